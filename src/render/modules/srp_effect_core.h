#pragma once

#include <vector>

#include "foundation/containers/object_pool.h"
#include "platform/graphics/scene/renderer.h"
#include "render/modules/bounds_cullings.h"
#include "render/modules/effects.h"

namespace Engine {
class Material;
class Transform;
}  // namespace Engine

namespace Quorvel {

/// What an effect component does with its listed renderers, whether it is built of ordinary objects or of entity data.
/// Per renderer it decides whether it is drawn and simulated, by five criteria: the quality level, screen-size
/// culling, the distance's quality level, a size much below the effect's average, and a forced off. It also switches
/// the effect's extra materials on, slows the particles while no main camera exists, and has an in-interface mode in
/// which nothing is optimised. The component that holds it lists the renderers and calls the life-cycle steps.
class SRPEffectCore : public ISrpEffect, public IBoundsCullingObserver {
 public:
  /// The optimisations that the effect takes part in.
  struct CullingFlag {
    static constexpr int32_t ScreenSize = 1, QualityLod = 2, ParticleAvageSize = 4;
  };
  /// The criteria that may switch a renderer off.
  struct CalcRenderingFlag {
    static constexpr int32_t Quality = 1, ScreenSize = 2, QualityLod = 4, ForceRenderingOff = 8, ParticleSize = 16;
  };
  enum class MaterialActiveState : int32_t { None, EnableAndLoading, EnableAndLoaded, Disable };
  enum class ActiveState : int32_t { None, Enable, Disable };

  struct RenderCullingItem {
    Ref<Renderer> renderer;
    /// The whole edge of the renderer's culling box, in its own units.
    float size = 0;
  };

  /// Over the effects of both kinds.
  static inline int totalParticleSystemCount = 0;
  static inline int totalActParticleSystemCount = 0;

  // The manager's calls; each returns its cost.
  void DisableOptimizeInUI() override;
  int32_t GetAssetMask() override { return assetMask; }
  int GetOverdraw() override { return overdraw; }
  int UpdateRendererOrder(int startOrder) override;
  void SetDirtyScreenSizeCulling() override { isDirtyScreenSizeCulling = true; }
  int TryDisableScreenSizeCulling(bool isResetRender) override;
  void TryDisableQualityLod() override;
  bool IsActive() override { return activeState == ActiveState::Enable; }
  int SetQualityLevel(SRPQualityLevel level) override;
  int TryCalcBounds(const EffectSetting& effectCullingSetting) override;
  int TryEnableScreenSizeCulling(const EffectSetting& effectSetting) override;
  int UpdateQualityLod(const EffectSetting& effectSetting, Vector3 cameraPos, SRPQualityLevel level) override;
  int OnCullingInvoke(bool active, int param) override { return SetRendererCullingState(param, active); }

  void ResumeOptimizeInUI();
  void SetOverrideQualityLevel(int v);
  void SetOverrideCalcRenderingFlag(int v);
  void SetForceRendereringOff(bool off);
  void SetAssetMaskFlag(int32_t mask) { assetMask = mask; }
  int GetActParticleSystemCount() const { return actParticleSystemCount; }
  /// Whether renderer i may draw by the criteria in force; true before any criterion applies.
  bool CalcIsRendererActive(int index) const;
  int CullingRendererCount() const { return static_cast<int>(cullingRendererList.size()); }

  int32_t assetMask = AssetMaskFlag::Default;
  int32_t cullingFlag = CullingFlag::ScreenSize | CullingFlag::QualityLod | CullingFlag::ParticleAvageSize;
  float cullingNear = 0;
  float screenSizeCulling = 0;
  int overdraw = 0;
  int actParticleSystemCount = 0;
  float defaultCullingNear = 0;
  float defaultCullingSize = 0;
  std::vector<RenderCullingItem> cullingRendererList;
  ActiveState activeState = ActiveState::None;
  bool isDirtyScreenSizeCulling = false;
  Vector3 oldPositionWS;
  Vector3 oldScaleWS;
  bool isRenderOrdered = false;
  SRPQualityLevel qualityLevel = SRPQualityLevel::Perfect;
  int overrideQualityLevel = -1;
  SRPQualityLevel qualityLodLevel = SRPQualityLevel::Perfect;
  int32_t usingCalcRenderingFlag = 0;
  int overrideCalcRenderingFlag = -1;
  bool isNeedUpdateMatActState = true;
  bool isUsingInUI = false;
  /// The speed last given to the particles; 0 while the dynamic speed is off.
  float simulationSpeed = 0;

 protected:
  SRPEffectCore() = default;
  ~SRPEffectCore() = default;

  /// Where the effect stands, for the distance and for the test of whether it has moved.
  virtual const Transform& EffectTransform() const = 0;
  /// The effect's material attachment, if it has one, through which its extra materials are switched.
  virtual bool HasMaterialAttach() const = 0;
  virtual void EnableMaterial(Material* material, bool isUseLod) = 0;
  virtual void DisableMaterial(Material* material) = 0;
  virtual bool IsMaterialCanRendering(Material* material) const = 0;

  // The life cycle, once the renderers are listed. Destroy gives back every slot and list.
  void Awake();
  void Enable();
  void Update();
  void Disable();
  void Destroy();
  /// Every field back to what a new effect has, and the lists back to their pools; for a pooled component.
  void ResetState();

 private:
  int32_t FlagsInForce() const {
    return overrideCalcRenderingFlag >= 0 ? overrideCalcRenderingFlag : usingCalcRenderingFlag;
  }
  void TryCreateRenderingFlags();
  int UpdateRendererActive(int index);
  void SetRenderActive(int index, Renderer& renderer, bool active, bool stop);
  int CalcRenderersQualityActive(SRPQualityLevel level, int32_t criterion);
  void CalcCullingSetting(const EffectSetting& setting, float& near, float& size);
  bool IsCanEnableCulling() const;
  int SetRendererCullingState(int index, bool active);
  void CullingBox(const RenderCullingItem& item, Vector3& center, Vector3& extents) const;
  void CalcPartilceAvageSize();
  void ResetMaterialStates();
  void UpdateMaterialStates();
  void UpdateSimulationSpeed();

  ListPool<int>::Handle cullingIds;
  /// Beside each slot of `cullingIds`, the index of the renderer it was taken for.
  ListPool<int>::Handle cullingRenderers;
  ListPool<int>::Handle renderingFlags;
  ListPool<bool>::Handle rendereringActives;
  ContainerPool<std::vector<MaterialActiveState>>::Handle materialActiveStates;
};

}  // namespace Quorvel
