#pragma once

#include "entity/components/rgui_com.h"
#include "render/modules/srp_effect_core.h"

namespace Quorvel {

class RGUIMaterialAttach;

struct SRPEffectItem {
  static constexpr std::string_view kPoolName = "RGUISRPEffectComDataPool";

  struct RenderCullingEntry {
    LinkId rendererLinkId = kNoLink;
    float size = 0;
  };

  int32_t assetMask = AssetMaskFlag::Default;
  int32_t cullingFlag = SRPEffectCore::CullingFlag::ScreenSize;
  float cullingNear = 0;
  float screenSizeCulling = 0;
  std::vector<RenderCullingEntry> cullingRendererList;

  void Describe(RecordFields& f);
  void ToClassic(ClassicNode& node) const;
};

/// Puts an effect of entity data under the effects manager. Its record names the nodes whose renderers it controls;
/// on a node named twice in a row, the second entry takes the node's next kind of renderer. Unlike the effect of
/// ordinary objects it takes part only in screen-size culling unless its record says otherwise, and joins no shared
/// property blocks. Its extra materials are those of the node's material attachment.
class RGUISRPEffect final : public RGUICom, public SRPEffectCore {
  ENGINE_OBJECT(RGUISRPEffect, RGUICom);

 public:
  RGUISRPEffect() { Release(); }

  SceneObject* GetGameObject() override { return RGUICom::GetGameObject(); }

  void Release() override;
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnDestroyInNodeTree() override { SRPEffectCore::Destroy(); }
  void OnUpdate() override { SRPEffectCore::Update(); }
  void GetInspectorInfo(InspectorRows& rows) const override;

 protected:
  const Transform& EffectTransform() const override { return *node->transform; }
  bool HasMaterialAttach() const override;
  void EnableMaterial(Material* material, bool isUseLod) override;
  void DisableMaterial(Material* material) override;
  bool IsMaterialCanRendering(Material* material) const override;

 private:
  /// The record's entries, whose link ids name the renderers.
  std::span<const SRPEffectItem::RenderCullingEntry> entries_;
  Ref<RGUIMaterialAttach> materialAttach_;
};

}  // namespace Quorvel
