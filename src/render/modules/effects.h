#pragma once

#include <map>
#include <unordered_map>

#include "foundation/containers/singleton.h"
#include "platform/objects/scene_object.h"
#include "render/core/execute.h"
#include "render/modules/modules_setting.h"
#include "render/modules/slot_table.h"

namespace Quorvel {

/// What Effects needs of a visual effect. Unless said otherwise, a number returned is the cost of the call, which is
/// taken from the frame's budget.
class ISrpEffect {
 public:
  /// Leaves Effects, which does not own it.
  virtual ~ISrpEffect();

  /// From now on it is always drawn, at full quality.
  virtual void DisableOptimizeInUI() = 0;
  /// Bits of AssetMaskFlag.
  virtual int32_t GetAssetMask() = 0;
  virtual int GetOverdraw() = 0;
  virtual SceneObject* GetGameObject() = 0;
  /// Once in its life, adds `startOrder` to the sorting order of its renderers. Gives how many it changed.
  virtual int UpdateRendererOrder(int startOrder) = 0;
  /// Has its culling boxes rebuilt at the next visit.
  virtual void SetDirtyScreenSizeCulling() = 0;
  /// Gives its culling boxes back; with `enable`, also shows what they hid.
  virtual int TryDisableScreenSizeCulling(bool enable) = 0;
  virtual void TryDisableQualityLod() = 0;
  virtual bool IsActive() = 0;
  virtual int SetQualityLevel(SRPQualityLevel level) = 0;
  /// Refreshes its culling boxes if it has moved.
  virtual int TryCalcBounds(const EffectSetting& setting) = 0;
  virtual int TryEnableScreenSizeCulling(const EffectSetting& setting) = 0;
  virtual int UpdateQualityLod(const EffectSetting& setting, Vector3 cameraPos, SRPQualityLevel level) = 0;
};

/// Knows every living effect. Each frame it visits as many as the budget allows, in turn, so that they follow the
/// quality level and their distance from the main camera.
class Effects : public IExecute, public Singleton<Effects> {
 public:
  void Initialize();
  /// Stops the visits and puts the two switches back. The effects stay registered.
  void Dispose();

  /// At an effect's first enable. It gets the sorting offset of its object's name.
  void AddEffect(ISrpEffect& effect);
  void RemoveEffect(ISrpEffect& effect);
  /// The first two must come in pairs.
  void OnEffectEnable(ISrpEffect& effect);
  void OnEffectDisable(ISrpEffect& effect);
  void OnEffectDestroy(ISrpEffect& effect);

  void SetIsDynamicSimulationSpeedOff(bool value) { isDynamicSimulationSpeedOff = value; }
  bool GetIsDynamicSimulationSpeedOff() const { return isDynamicSimulationSpeedOff; }

  /// A depth map, while an effect with soft particles is enabled.
  AttributeFlag GetAttributeFlag(const PipelineContext& context) const;
  void Execute(ProcessStep processStep, PipelineContext& context) override;

  /// Each effect with its slot.
  const std::unordered_map<ISrpEffect*, int>& EffectDic() const { return effectDic_; }

  static inline bool isUseLodTexture = true;
  /// While on, each effect that is added counts as part of the interface.
  bool isDisableOptimizeInUI = false;
  bool isDynamicSimulationSpeedOff = false;

 private:
  friend class Singleton<Effects>;
  Effects() = default;

  void TryUpateRendererOrder(ISrpEffect& effect);
  void ApplyChangedSetting(const EffectSetting& setting);
  void UpdateScreenSizeCulling(PipelineContext& context);

  bool isInitialized_ = false;
  std::unordered_map<ISrpEffect*, int> effectDic_;
  SlotTable<ISrpEffect*> effectList_;
  int cullingUpdateOffset_ = 0;
  int softParticleEffect_ = 0;
  std::map<std::string, int, std::less<>> offsetOrderDic_;
  int curOrderOffset_ = 0;
};

}  // namespace Quorvel
