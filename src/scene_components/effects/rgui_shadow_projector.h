#pragma once

#include "entity/components/rgui_com.h"
#include "scenes/shadows/shadow_projector.h"

namespace Quorvel {

struct ShadowProjectorItem {
  float offset = 0;
  int32_t shadowCasterMaterialId = 0;
  int32_t shadowReceiveMaterialId = 0;
  bool isUIProjector = false;
  RtDimensionSize rtDimensionSize = RtDimensionSize::Full;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// Gives a target a soft projected shadow along the scene's light, through the projector of its node.
class RGUIShadowProjector final : public RGUICom, public ShadowProjectorLogic {
  ENGINE_OBJECT(RGUIShadowProjector, RGUICom);

 public:
  void Release() override;
  void ReadInPool(int index) override;
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnDestroyInNodeTree() override;
  void OnLateUpdate() override { Place(*node->transform); }
  /// Only the streamed map's light: a classic scene's light does not turn an entity shadow.
  Vector3 GetSceneLightForward() const override { return GetSceneLightForwardInAB(); }
  void GetInspectorInfo(InspectorRows& rows) const override;

 private:
  bool holdsMaterials_ = false;
};

}  // namespace Quorvel
