#pragma once

#include <string>

#include "entity/components/rgui_com.h"
#include "entity/creation/game_objects.h"

namespace Quorvel {

struct GameObjAttachItem {
  static constexpr std::string_view kPoolName = "RGUIGameObjectAttachComDataPool";

  int32_t bundleNameStrId = 0;
  int32_t assetNameStrId = 0;
  float delayTime = 0;

  void Describe(RecordFields& f);
};

/// Makes an object from a template under its node, a while after it is enabled, and lets it go again when it is
/// disabled, when effects are switched off or when the object is not to be drawn. It holds at most one object.
class RGUIGameObjecAttach final : public RGUICom {
  ENGINE_OBJECT(RGUIGameObjecAttach, RGUICom);

 public:
  void Release() override;
  void ReadInPool(int index) override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnDestroyInNodeTree() override;
  void OnUpdate() override;

  /// By the scripts' string ids. The same names change nothing and do not complete.
  void ChangeAsset(int bundleNameId, int assetNameId, GameObjects::Complete complete);
  void OnLoadComplete(SceneObject* /*object*/) {}
  /// Off again, the object comes back after the delay.
  void SetIsDisableEffect(bool isDisableEffect);
  void SetIsSceneOptimize(bool isDisableEffect, int effectOverrideQualityLevel);
  void SetIsForceRenderingOff(bool isForceRenderingOff);
  bool IsLoadComplete() const { return GameObjects::IsLoadComplete(goItemId_); }
  int GetGoItemId() const { return goItemId_; }
  int GetEffectOverrideQualityLevel() const { return effectOverrideQualityLevel_; }
  void GetInspectorInfo(std::string& bundleName, std::string& assetName, float& delayTime) const;

  std::string bundleName;
  std::string assetName;

 private:
  int UpdateAttachGo(GameObjects::Complete complete);
  void ReleaseGo(bool isDelayDestroy);

  bool isDisableEffect_ = false;
  int effectOverrideQualityLevel_ = -1;
  int goItemId_ = 0;
  bool m_disable = false;
  bool isForceRendereringOff_ = false;
  float delayTime_ = 0;
  /// When to make the object; 0 for never.
  float timeStamp_ = 0;
};

}  // namespace Quorvel
