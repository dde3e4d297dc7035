/*
 * Ties an effect component to SRPEffectCore: object callbacks run the core's life-cycle steps, and
 * the core's material calls go to the object's material attachment. OnCreate looks the attachment
 * up before anything asks for it, and the property blocks join after Awake and leave before
 * Destroy.
 */
#include "render/modules/srp_effect.h"

#include "platform/assets/fields/fields.h"
#include "platform/objects/scene_object.h"
#include "pools/materials/material_attach.h"

namespace Quorvel {

SRPEffect::SRPEffect() = default;
SRPEffect::~SRPEffect() = default;

void SRPEffect::OnCreate() {
  materialAttach = GetObject().GetComponent<MaterialAttach>();
  Awake();
  MaterialPropertyBlocks::OnEffectAwake(this);
}

void SRPEffect::OnDestroy() {
  MaterialPropertyBlocks::OnEffectDestroy(this);
  Destroy();
}

bool SRPEffect::HasMaterialAttach() const { return materialAttach.Get() != nullptr; }

void SRPEffect::EnableMaterial(Material* material, bool isUseLod) {
  // There is no null test here or below: the core asks HasMaterialAttach first and leaves
  // materials alone without one.
  materialAttach->EnableMaterial(material, MaterialAttach::SRPEffect, isUseLod);
}

void SRPEffect::DisableMaterial(Material* material) {
  materialAttach->DisableMaterial(material, MaterialAttach::SRPEffect);
}

bool SRPEffect::IsMaterialCanRendering(Material* material) const {
  return materialAttach->IsMaterialCanRendering(material);
}

void SRPEffect::Describe(Fields& f) {
  f.Field("assetMask", assetMask);
  f.Field("cullingFlag", cullingFlag);
  f.Field("cullingNear", cullingNear);
  f.Field("screenSizeCulling", screenSizeCulling);
  f.Field("overdraw", overdraw);
  f.Array("cullingRendererList", cullingRendererList, [&](RenderCullingItem& item) {
    f.Record({}, [&] {
      f.Field("renderer", item.renderer);
      f.Field("size", item.size);
    });
  });
}

}  // namespace Quorvel
