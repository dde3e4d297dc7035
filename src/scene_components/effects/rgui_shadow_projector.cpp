/*
 * Drives a node's projected shadow from a stored record. Awake takes two shared materials by id,
 * enabling starts the projection and the late update that places it, and destroying or releasing
 * gives the materials back. The ids must stay the same in between, as the materials are released
 * by id and not by reference.
 */
#include "scene_components/effects/rgui_shadow_projector.h"

#include "entity/components/inspector_rows.h"
#include "entity/data/classic_node.h"
#include "entity/nodes/rgui_runners.h"
#include "pools/materials/material_datas.h"

namespace Quorvel {

void ShadowProjectorItem::Describe(RecordFields& f) {
  f.Field("offset", offset);
  f.MaterialId<int16_t>("shadowCaster", shadowCasterMaterialId);
  f.MaterialId<int16_t>("shadowReceive", shadowReceiveMaterialId);
  // The stored ids are signed.
  shadowCasterMaterialId = static_cast<int16_t>(shadowCasterMaterialId);
  // A stored 65535 becomes -1 this way, while 12 stays 12.
  shadowReceiveMaterialId = static_cast<int16_t>(shadowReceiveMaterialId);
  f.Field("isUIProjector", isUIProjector);
  f.As<uint8_t>("rtDimensionSize", rtDimensionSize);
}

void ShadowProjectorItem::ToClassic(ClassicNode& node) const {
  auto& projector = node.Add<ShadowProjector>();
  projector.offset = offset;
  projector.shadowCasterMaterialId = shadowCasterMaterialId;
  projector.shadowReceiveMatrialId = shadowReceiveMaterialId;
  projector.isUIProjector = isUIProjector;
  projector.rtDimensionSize = rtDimensionSize;
}

void RGUIShadowProjector::ReadInPool(int index) {
  const auto& item = Record<ShadowProjectorItem>(index);
  offset = item.offset;
  shadowCasterMaterialId = item.shadowCasterMaterialId;
  shadowReceiveMatrialId = item.shadowReceiveMaterialId;
  isUIProjector = item.isUIProjector;
  // A size that is no tenth from 10 to 100 would ask for a texture of no size, or of many times the screen's.
  const auto percent = static_cast<int32_t>(item.rtDimensionSize);
  // 50 passes; 55 fails on the remainder, and 0 and 110 on the range, so each of those becomes
  // Full.
  const bool isValid = percent >= 10 && percent <= 100 && percent % 10 == 0;
  rtDimensionSize = isValid ? item.rtDimensionSize : RtDimensionSize::Full;
}

void RGUIShadowProjector::OnAwakeInNodeTree() {
  holdsMaterials_ = true;
  shadowCaster = MaterialDatas::GetSharedMaterial(shadowCasterMaterialId);
  shadowReceive = MaterialDatas::GetSharedMaterial(shadowReceiveMatrialId);
}

void RGUIShadowProjector::OnEnableInNodeTree() {
  RGUIRunners::AddLateUpdate(this, 1);
  EnableProjection(GetGameObject()->GetComponent<Projector>());
}

void RGUIShadowProjector::OnDisableInNodeTree() {
  // Updates stop before the projection goes, the reverse of enabling, so that no late update
  // places a disabled projection.
  RGUIRunners::RemoveLateUpdate(this);
  DisableProjection();
}

void RGUIShadowProjector::OnDestroyInNodeTree() {
  DisposeProjection();
  // Release runs this method too, often after a normal destroy; the exchange makes a second pass
  // skip the materials, so each is given back once per awake.
  if (!std::exchange(holdsMaterials_, false)) return;
  MaterialDatas::ReleaseSharedMaterial(shadowCasterMaterialId);
  MaterialDatas::ReleaseSharedMaterial(shadowReceiveMatrialId);
}

void RGUIShadowProjector::Release() {
  // Comes before the reset, while the ids still name the materials that were taken.
  OnDestroyInNodeTree();
  ResetShadowProjector();
}

void RGUIShadowProjector::GetInspectorInfo(InspectorRows& rows) const {
  rows.Float("offSet", offset);
  rows.Enum("rtDimensionSize", RtDimensionSizeName(rtDimensionSize));
  rows.Toggle("isUIProj", isUIProjector);
  rows.Object("shadowCaster", shadowCaster.Get());
  rows.Object("shadowReceive", shadowReceive.Get());
}

}  // namespace Quorvel
