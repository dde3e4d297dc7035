#pragma once

#include "platform/objects/behaviour.h"
#include "pools/scene/material_property_blocks.h"
#include "render/modules/srp_effect_core.h"

namespace Quorvel {

class MaterialAttach;

/// Puts an effect built of ordinary objects under the effects manager: its renderers are listed in its template, its
/// extra materials are those of the object's material attachment, and a looping template shares property blocks.
class SRPEffect : public Behaviour, public SRPEffectCore, public IPropertyBlockEffect {
  ENGINE_OBJECT(SRPEffect, Behaviour);

 public:
  SRPEffect();
  ~SRPEffect() override;

  SceneObject* GetGameObject() override { return &GetObject(); }

  Component& EffectComponent() override { return *this; }
  int CullingRendererCount() const override { return SRPEffectCore::CullingRendererCount(); }
  Renderer* CullingRenderer(int index) const override { return cullingRendererList[index].renderer.Get(); }

  void Describe(Fields& f) override;

 protected:
  void OnCreate() override;
  void OnEnable() override { Enable(); }
  void OnDisable() override { Disable(); }
  void OnDestroy() override;

  const Transform& EffectTransform() const override { return GetTransform(); }
  bool HasMaterialAttach() const override;
  void EnableMaterial(Material* material, bool isUseLod) override;
  void DisableMaterial(Material* material) override;
  bool IsMaterialCanRendering(Material* material) const override;

 private:
  void OnUpdate() override { Update(); }

  Ref<MaterialAttach> materialAttach;
};

}  // namespace Quorvel
