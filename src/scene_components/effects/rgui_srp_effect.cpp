/*
 * Ties a culling and material effect to the renderers of linked nodes. ReadInPool copies the
 * settings and sizes, OnLinkInNodeTree then fills in the renderer for each list position it can
 * resolve, and enabling and disabling drive the core and its per-frame update. Material changes go
 * through the node's material attach. The classic conversion matches renderers in a similar way,
 * by walking the components of the linked object.
 */
#include "scene_components/effects/rgui_srp_effect.h"

#include "entity/components/inspector_rows.h"
#include "entity/components/rgui_com_block.h"
#include "entity/data/classic_node.h"
#include "entity/data/com_kinds.h"
#include "entity/data/rgui_core.h"
#include "entity/nodes/rgui_runners.h"
#include "platform/objects/log.h"
#include "platform/objects/scene_object.h"
#include "render/modules/srp_effect.h"
#include "scene_components/attachments/rgui_material_attach.h"

namespace Quorvel {

void SRPEffectItem::Describe(RecordFields& f) {
  f.As<uint8_t>("assetMask", assetMask);
  f.As<uint8_t>("cullingFlag", cullingFlag);
  f.Field("cullingNear", cullingNear);
  f.Field("screenSizeCulling", screenSizeCulling);
  f.Array<uint8_t>("cullingRendererList", cullingRendererList, [&](RenderCullingEntry& entry) {
    f.Record({}, [&] {
      f.Link<int16_t>("rendererLinkId", entry.rendererLinkId);
      f.Field("size", entry.size);
    });
  });
}

void SRPEffectItem::ToClassic(ClassicNode& node) const {
  auto& effect = node.Add<SRPEffect>();
  effect.assetMask = assetMask;
  effect.cullingFlag = cullingFlag;
  effect.cullingNear = cullingNear;
  effect.screenSizeCulling = screenSizeCulling;
  // Sized up front, as the callbacks below write by index.
  effect.cullingRendererList.assign(cullingRendererList.size(), {});
  for (size_t i = 0; i < cullingRendererList.size(); ++i) {
    const RenderCullingEntry& entry = cullingRendererList[i];
    effect.cullingRendererList[i].size = entry.size;
    // As in the tree: an object named twice in a row gives the second entry its next renderer.
    const bool isRepeat = i > 0 && cullingRendererList[i - 1].rendererLinkId == entry.rendererLinkId;
    node.WithLinkedObject(entry.rendererLinkId, [&effect, i, isRepeat](SceneObject& object) {
      Renderer* chosen = nullptr;
      // `chosen` follows the walk, so it ends on the last renderer if none meets the condition. On
      // an object with renderers A and B, a first entry stops at A; a repeat passes A, which the
      // entry before holds, and takes B. With A alone, the repeat gets A again. This relies on
      // entry i - 1 being filled before entry i.
      for (Component* component : object.Components()) {
        auto* renderer = Cast<Renderer>(component);
        if (!renderer) continue;
        chosen = renderer;
        if (!isRepeat || effect.cullingRendererList[i - 1].renderer != renderer) break;
      }
      effect.cullingRendererList[i].renderer = chosen;
    });
  }
}

void RGUISRPEffect::Release() {
  ResetState();
  // Set after ResetState, so that this value is the one that stays.
  cullingFlag = CullingFlag::ScreenSize;
  entries_ = {};
  materialAttach_ = nullptr;
}

void RGUISRPEffect::OnAwakeInNodeTree() {
  // Looked up before the core wakes, so that the overrides below can use it if the core calls
  // them.
  materialAttach_ = GetCom<RGUIMaterialAttach>(ComType::MaterialAttach);
  SRPEffectCore::Awake();
}

bool RGUISRPEffect::HasMaterialAttach() const { return materialAttach_.Get() != nullptr; }

void RGUISRPEffect::EnableMaterial(Material* material, bool isUseLod) {
  // The attach is used unchecked here and in the next two methods, so HasMaterialAttach must be
  // true before they are called.
  materialAttach_->EnableMaterial(material, IMaterialAttach::SRPEffect, isUseLod);
}

void RGUISRPEffect::DisableMaterial(Material* material) {
  materialAttach_->DisableMaterial(material, IMaterialAttach::SRPEffect);
}

bool RGUISRPEffect::IsMaterialCanRendering(Material* material) const {
  return materialAttach_->IsMaterialCanRendering(material);
}

void RGUISRPEffect::ReadInPool(int index) {
  const auto& item = Record<SRPEffectItem>(index);
  assetMask = item.assetMask;
  cullingFlag = item.cullingFlag;
  cullingNear = item.cullingNear;
  screenSizeCulling = item.screenSizeCulling;
  entries_ = item.cullingRendererList;
  // Both lists share their indexes; the renderers stay empty until the tree is linked.
  cullingRendererList.assign(entries_.size(), {});
  for (size_t i = 0; i < entries_.size(); ++i) cullingRendererList[i].size = entries_[i].size;
}

void RGUISRPEffect::OnLinkInNodeTree() {
  const RGUINode* previous = nullptr;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const RGUINode* linked = Linked(entries_[i].rendererLinkId);
    const RGUICom* rendererCom = linked && linked->comBlock ? linked->comBlock->TryGetRendererCom() : nullptr;
    // The position keeps an empty renderer and `previous` is not changed, so a repeat is still
    // recognised across a skipped entry.
    if (!rendererCom) continue;
    Renderer* primary = rendererCom->GetRenderer();
    if (linked != previous) {
      cullingRendererList[i].renderer = primary;
      previous = linked;
      continue;
    }
    // The same node as the entry before: that one took its first renderer, so this one takes another kind's.
    Renderer* other = nullptr;
    for (const ComType kind : RGUICore::rendererTypes) {
      const ComKind* description = ComKinds::Find(kind);
      // A kind with the primary's exact type is passed over, as it would lead back to the same
      // renderer. The order of rendererTypes decides between several others.
      if (!description || (primary && description->engineType == &primary->GetType())) continue;
      if (const RGUICom* com = linked->GetCom(kind)) {
        other = com->GetRenderer();
        if (other) break;
      }
    }
    // A node with just its primary renderer is no error: the repeated entry shares it.
    if (!other && !primary) {
      Log::Error("[RGUISRPEffect] OnLinkInNodeTree失败！重复绑定Renderer, 请重新提取: {}",
                 linked->GetGameObject()->Name());
    }
    cullingRendererList[i].renderer = other ? other : primary;
  }
}

void RGUISRPEffect::OnEnableInNodeTree() {
  SRPEffectCore::Enable();
  RGUIRunners::AddUpdate(this);
}

void RGUISRPEffect::OnDisableInNodeTree() {
  // Updates end first, the reverse of enabling, so that the core gets none once disabled.
  RGUIRunners::RemoveUpdate(this);
  SRPEffectCore::Disable();
}

void RGUISRPEffect::GetInspectorInfo(InspectorRows& rows) const {
  static constexpr std::string_view kAssetMaskNames[] = {"Default", "UI", "Scene", "SoftParticle"};
  static constexpr std::string_view kCullingNames[] = {"ScreenSize", "QualityLod", "ParticleAvageSize"};
  rows.Flags("AssetMaskFlag", FlagNames(kAssetMaskNames, assetMask));
  rows.Flags("CullingFlag", FlagNames(kCullingNames, cullingFlag));
  rows.Float("cullingNear", cullingNear);
  rows.Float("screenSizeCulling", screenSizeCulling);
  for (const RenderCullingItem& item : cullingRendererList) {
    rows.Object("Renderer", item.renderer.Get());
    rows.Float("Renderer Size", item.size);
  }
}

}  // namespace Quorvel
