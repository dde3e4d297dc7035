/*
 * Streams meshes onto the renderers of linked nodes. ReadInPool copies the record into the mesh
 * items of MeshAttachLogic and the links beside them, OnLinkInNodeTree turns links into nodes and
 * renderers, and enabling starts the logic, which OnUpdate then drives. ApplyMesh is the override
 * that puts a mesh on its renderer. The items, links_ and rendererNodes_ are matched by index, so
 * they must be filled and cleared together.
 */
#include "scene_components/attachments/rgui_mesh_attach.h"

#include <algorithm>

#include "entity/components/inspector_rows.h"
#include "entity/data/classic_node.h"
#include "entity/data/com_kinds.h"
#include "entity/nodes/rgui_runners.h"
#include "platform/animation/skinned_mesh_renderer.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/log.h"
#include "platform/particles/particle_system_renderer.h"
#include "platform/physics/mesh_collider.h"
#include "pools/meshes/mesh_attach.h"

namespace Quorvel {

// The stored count is that of the values, four to a mesh; a remainder is ignored. The source lists the meshes.
void MeshAttachItem::Describe(RecordFields& f) {
  f.Enum("lodEnableMethod", lodEnableMethod,
         {"AutoEnableLevel0", "AutoEnableLevel1", "DynamicEnable", "AutoEnableLevel2"});
  // Shared by the source form and the binary form, so that both describe the fields of a mesh in
  // the same order.
  const auto describeItem = [&f](MeshItemData& item) {
    f.Record({}, [&] {
      f.Link<int16_t>("renderer", item.rendererLinkID);
      f.AssetId("guidStrId", item.guidStrId);
      f.AssetId("guidStrIdLod1", item.guidStrIdLod1);
      f.AssetId("guidStrIdLod2", item.guidStrIdLod2);
    });
  };
  if (f.IsSource()) return f.Array<int16_t>("meshs", meshItems, describeItem);

  // Three meshes give a count of 12. The cap of 32767 / 4 = 8191 meshes keeps the product at
  // 32764, which still fits the 16 bits; without it the cast could wrap to a wrong or negative
  // count.
  auto valueCount = static_cast<int16_t>(std::min<size_t>(meshItems.size(), INT16_MAX / 4) * 4);
  // On reading, the stored count replaces the one worked out above, and the list is resized from
  // it: 14 values give 14 / 4 = 3 meshes, and a negative count gives none.
  f.Field("valueCount", valueCount);
  // At most 8191 meshes: a 16-bit count bounds what a damaged record can make us allocate.
  meshItems.resize(std::max(valueCount / 4, 0));
  for (MeshItemData& item : meshItems) describeItem(item);
}

void MeshAttachItem::ListAttachAssets(std::vector<AttachAsset>& assets) const {
  for (const MeshItemData& mesh : meshItems) assets.push_back({mesh.guidStrId, &Mesh::kType});
}

void MeshAttachItem::ToClassic(ClassicNode& node) const {
  auto& attach = node.Add<MeshAttach>();
  attach.lodEnableMethod = lodEnableMethod;
  for (const MeshItemData& item : meshItems) {
    // An item enters the classic list through this callback, once its renderer is found, so that
    // list can be shorter than the record's.
    node.WithLinked<Renderer>(item.rendererLinkID, [&attach, item](Renderer& renderer) {
      attach.meshs.push_back({&renderer, item.guidStrId, item.guidStrIdLod1, item.guidStrIdLod2});
    });
  }
}

void RGUIMeshAttach::ReadInPool(int index) {
  const auto& item = Record<MeshAttachItem>(index);
  lodEnableMethod = item.lodEnableMethod;
  for (const auto& [link, guidStrId, guidStrIdLod1, guidStrIdLod2] : item.meshItems) {
    // The renderer stays null until OnLinkInNodeTree. The link is pushed in the same pass, which
    // keeps both lists at the same length and order.
    meshs.push_back({nullptr, guidStrId, guidStrIdLod1, guidStrIdLod2});
    links_.push_back(link);
  }
}

void RGUIMeshAttach::OnLinkInNodeTree() {
  // Sized up front, so that a failed link leaves null at its own index and the later nodes still
  // line up with their items.
  rendererNodes_.assign(meshs.size(), nullptr);
  for (size_t i = 0; i < meshs.size(); ++i) {
    RGUINode* linked = Linked(links_[i]);
    if (!linked) {
      Log::Error("[RGUIMeshAttach] OnLinkInNodeTree 失败，节点不存在，请重新提取！{}", Name());
      continue;
    }
    rendererNodes_[i] = linked;
    meshs[i].renderer = linked->GetRenderer();
  }
}

void RGUIMeshAttach::OnEnableInNodeTree() {
  RGUIRunners::AddUpdate(this);
  EnableMeshes();
}

void RGUIMeshAttach::OnDisableInNodeTree() {
  RGUIRunners::RemoveUpdate(this);
  TryReleaseMesh();
}

// Where the mesh goes depends on the kind of renderer. Skinned and particle renderers hold it
// themselves, while a plain mesh renderer draws what the mesh filter on its node holds, so that
// case has to find the node first.
void RGUIMeshAttach::ApplyMesh(Renderer& renderer, Mesh* mesh) {
  if (auto* skinned = Cast<SkinnedMeshRenderer>(&renderer)) {
    skinned->sharedMesh = mesh;
    return;
  }
  // That kind exactly: a kind made from it draws something else.
  if (&renderer.GetType() == &ParticleSystemRenderer::kType) {
    static_cast<ParticleSystemRenderer&>(renderer).mesh = mesh;
    return;
  }
  if (!renderer.IsA(MeshRenderer::kType)) {
    return Log::Error("[MeshAttach] TryGetMesh, 不支持的Renderer类似应该在脚本生成时剔除, {}, {}", Name(),
                      renderer.Name());
  }
  // The item's position is also the node's position. A renderer that is not in the list gives
  // meshs.size(), which the bounds check below turns into no node, and the mesh is then not
  // applied.
  const auto found = std::ranges::find(meshs, Ref(&renderer), &MeshItem::renderer);
  const auto index = static_cast<size_t>(found - meshs.begin());
  const RGUINode* rendererNode = index < rendererNodes_.size() ? rendererNodes_[index].Get() : nullptr;
  if (!rendererNode) return;
  if (auto* filter = rendererNode->GetCom(ComType::MeshFilter)) {
    if (auto* engineFilter = Cast<MeshFilter>(filter->GetComponent())) engineFilter->sharedMesh = mesh;
  }
  // A collider shaped by the drawn mesh takes the streamed one as well.
  if (auto* collider = rendererNode->GetCom(ComType::MeshCollider)) {
    if (auto* engineCollider = Cast<MeshCollider>(collider->GetComponent())) engineCollider->sharedMesh = mesh;
  }
}

// Also after a change of skin or level while disabled, which requests meshes too.
void RGUIMeshAttach::Release() {
  // The links and nodes are this class's own, so they are cleared here too. Left behind, old links
  // would come before those of the next record and pair its items with the wrong nodes.
  ResetMeshAttach();
  links_.clear();
  rendererNodes_.clear();
}

void RGUIMeshAttach::GetInspectorInfo(InspectorRows& rows) const {
  // Looked up by the enum's number, so the order must match the one in Describe: AutoEnableLevel2
  // comes last, after DynamicEnable.
  constexpr std::string_view kLodEnableMethods[] = {"AutoEnableLevel0", "AutoEnableLevel1", "DynamicEnable",
                                                    "AutoEnableLevel2"};
  rows.Enum("LodEnableMethod", EnumName(kLodEnableMethods, static_cast<int>(lodEnableMethod)));
  rows.Int("MeshItems", static_cast<int>(meshs.size()));
  for (const MeshItem& item : meshs) {
    const Renderer* renderer = item.renderer.Get();
    rows.Object("", renderer ? &renderer->GetObject() : nullptr);
  }
}

}  // namespace Quorvel
