#include "scene_components/attachments/rgui_material_attach.h"

#include "entity/components/inspector_rows.h"
#include "entity/components/rgui_entity.h"
#include "entity/data/classic_node.h"
#include "entity/data/com_kinds.h"
#include "platform/graphics/resources/texture.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/log.h"
#include "platform/particles/particle_system_renderer.h"
#include "pools/materials/material_attach.h"
#include "pools/materials/material_datas.h"

namespace Quorvel {
namespace {

/// The engine renderer that a renderer kind stands for: the particle system draws through its particle renderer.
const Type* RendererTypeOf(ComType kind) {
  if (kind == ComType::ParticleSystem) return &ParticleSystemRenderer::kType;
  const ComKind* described = ComKinds::Find(kind);
  return described ? described->engineType : nullptr;
}

/// Another renderer than `first` on the same object, of the first renderer kind that has one; else `first`.
Renderer* OtherRenderer(const SceneObject& object, Renderer* first) {
  for (const ComType kind : RGUICore::rendererTypes) {
    const Type* type = RendererTypeOf(kind);
    if (!type || type == &first->GetType()) continue;
    if (auto* other = Cast<Renderer>(object.GetComponent(*type))) return other;
  }
  return first;
}

}  // namespace

void MaterialAttachItem::Describe(RecordFields& f) {
  f.Array<uint8_t>("renderers", renderers, [&f](RendererEntry& entry) {
    f.Record({}, [&] {
      f.Link<uint16_t>("renderer", entry.rendererLinkId);
      f.MaterialId<uint16_t>("materialId", entry.materialId);
    });
  });
  f.Array<uint8_t>("materials", materials, [&f](MaterialEntry& entry) {
    f.Record({}, [&] {
      f.MaterialId<uint16_t>("materialId", entry.materialId);
      f.Field("isAutoEnable", entry.isAutoEnable);
    });
  });
}

void MaterialAttachItem::ListAttachAssets(std::vector<AttachAsset>& assets) const {
  for (const MaterialEntry& entry : materials) {
    const MaterialTextures textures = MaterialDatas::GetSharedMaterialAttachTextures(entry.materialId);
    if (!textures) continue;
    for (const MaterialTexture& texture : *textures) assets.push_back({texture.assetGuidStrId, &Texture::kType});
  }
}

// A classic template has one material attachment, on its root: the template pool gives the renderers it lists their
// materials as the template loads, and looks nowhere else. So every node's entries gather there, where a node below
// the root would give its renderers none.
void MaterialAttachItem::ToClassic(ClassicNode& node) const {
  SceneObject& root = node.GetRoot();
  MaterialAttach* gathered = root.GetComponent<MaterialAttach>();
  if (!gathered) {
    gathered = root.AddComponent<MaterialAttach>();
    gathered->SetEnabled(node.IsEnabled());
  }
  MaterialAttach& attach = *gathered;
  for (const MaterialEntry& entry : materials) {
    attach.materials.push_back({.materialId = entry.materialId, .isAutoEnable = entry.isAutoEnable});
  }
  for (const RendererEntry& entry : renderers) {
    node.WithLinked<Renderer>(entry.rendererLinkId, [&attach, id = entry.materialId](Renderer& renderer) {
      attach.renderers.push_back({&renderer, id});
    });
  }
}

void RGUIMaterialAttach::ReadInPool(int index) {
  const auto& item = Record<MaterialAttachItem>(index);
  for (const auto& [link, materialId] : item.renderers) renderers_.push_back({nullptr, link, materialId});
  for (const auto& [materialId, isAutoEnable] : item.materials) {
    materials_.push_back({.materialId = materialId, .isAutoEnable = isAutoEnable});
  }
}

void RGUIMaterialAttach::OnLinkInNodeTree() {
  const RGUINode* current = nullptr;
  for (RendererItem& item : renderers_) {
    const RGUINode* linked = Linked(item.rendererLinkId);
    RGUICom* com = linked && linked->entity ? linked->entity->TryGetRendererCom() : nullptr;
    Renderer* renderer = com ? com->GetRenderer() : nullptr;
    if (!renderer) continue;
    if (linked != current) {
      item.renderer = renderer;
      current = linked;
      continue;
    }
    // Two entries in a row on one object: the second means its renderer of another kind, where there is one.
    item.renderer = OtherRenderer(*linked->GetGameObject(), renderer);
    if (item.renderer == renderer) {
      Log::Warning("[RGUIMaterialAttach] OnLinkInNodeTree，同一对象没有另一种Renderer: {}, {}", Name(),
                   linked->GetGameObject()->Name());
    }
  }
}

void RGUIMaterialAttach::OnAwakeInNodeTree() {
  for (const RendererItem& item : renderers_) {
    if (item.renderer) item.renderer->SetSharedMaterial(MaterialDatas::GetSharedMaterial(item.materialId));
  }
  for (AttachedMaterial& item : materials_) {
    item.material = MaterialDatas::GetSharedMaterial(item.materialId);
    item.properties = MaterialDatas::GetSharedMaterialAttachTextures(item.materialId);
  }
}

void RGUIMaterialAttach::TryInitialize() { logic_.TryInitialize(materials_); }

void RGUIMaterialAttach::OnEnableInNodeTree() {
  TryInitialize();
  logic_.Enable();
}

void RGUIMaterialAttach::EnableMaterial(Material* material, int32_t flag, bool useLod) {
  if (logic_.IsActive()) TryInitialize();
  logic_.EnableMaterial(material, flag, useLod);
}

void RGUIMaterialAttach::AddAttachItem(int32_t id, std::span<const AttachedMaterial> materials) {
  if (id < 0) return;
  TryInitialize();
  logic_.AddAttachItem(id, materials);
}

void RGUIMaterialAttach::OnDestroyInNodeTree() {
  for (const RendererItem& item : renderers_) {
    if (item.renderer) MaterialDatas::ReleaseSharedMaterial(item.materialId);
  }
  for (const AttachedMaterial& item : materials_) MaterialDatas::ReleaseSharedMaterial(item.materialId);
  // Gives back, group by group, the textures that are still held: also those that a change of skin requested while
  // the component was not active.
  logic_.TryDestroy();
}

void RGUIMaterialAttach::Release() {
  logic_.TryDestroy();
  logic_ = MaterialAttachLogic{};
  renderers_.clear();
  materials_.clear();
}

void RGUIMaterialAttach::GetInspectorInfo(InspectorRows& rows) const {
  for (const RendererItem& item : renderers_) {
    rows.BeginRow();
    rows.Object("", item.renderer.Get());
    rows.Int("materialId", item.materialId);
    rows.EndRow();
  }
  for (const AttachedMaterial& item : materials_) {
    rows.BeginRow();
    rows.Object("", item.material.Get());
    rows.Int("materialId", item.materialId);
    rows.Toggle("isAutoEnable", item.isAutoEnable);
    rows.EndRow();
  }
}

}  // namespace Quorvel
