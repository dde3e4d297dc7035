/*
 * Gives particle systems the meshes that their shapes emit from. Reading fills the shape items of
 * ShapeMeshAttachLogic and links_ in step, linking finds the particle system of each item, and
 * enabling starts the requests that updates carry on. Disabling releases the meshes and stops the
 * updates.
 */
#include "scene_components/attachments/rgui_shape_mesh_attach.h"

#include "entity/components/inspector_rows.h"
#include "entity/data/classic_node.h"
#include "entity/nodes/rgui_runners.h"
#include "platform/particles/particle_system.h"
#include "pools/meshes/shape_mesh_attach.h"

namespace Quorvel {

// A count of one byte bounds what a damaged record can make us allocate.
void ShapeMeshAttachItem::Describe(RecordFields& f) {
  f.Array<uint8_t>("meshs", meshs, [&f](ShapeMeshItem& item) {
    f.Record({}, [&] {
      f.AssetId("guidStrId", item.guidStrId);
      f.Link<uint16_t>("particleSystem", item.particleSystemID);
    });
  });
}

void ShapeMeshAttachItem::ToClassic(ClassicNode& node) const {
  auto& attach = node.Add<ShapeMeshAttach>();
  for (const auto& [guidStrId, link] : meshs) {
    // A link that finds no particle system keeps its place, as it does in the entity form.
    const size_t at = attach.meshs.size();
    attach.meshs.push_back({nullptr, guidStrId});
    // Captures the index because the vector may still grow, and growing can move its elements.
    node.WithLinked<ParticleSystem>(
        link, [&attach, at](ParticleSystem& system) { attach.meshs[at].particleSystem = &system; });
  }
}

void RGUIShapeMeshAttach::ReadInPool(int index) {
  // The record stores the mesh id before the link, while the runtime item starts with the particle
  // system, which is null until linking.
  for (const auto& [guidStrId, link] : Record<ShapeMeshAttachItem>(index).meshs) {
    meshs.push_back({nullptr, guidStrId});
    links_.push_back(link);
  }
}

void RGUIShapeMeshAttach::OnLinkInNodeTree() {
  // Writes into the existing items, so linking again refreshes them without adding any. It relies
  // on links_ having an entry for each item.
  for (size_t i = 0; i < meshs.size(); ++i) {
    const RGUINode* linked = Linked(links_[i]);
    const SceneObject* object = linked ? linked->GetGameObject() : nullptr;
    // A missing node or object resets the pointer to null, so no system from an earlier linking
    // stays behind.
    meshs[i].particleSystem = object ? object->GetComponent<ParticleSystem>() : nullptr;
  }
}

void RGUIShapeMeshAttach::OnEnableInNodeTree() {
  EnableMeshes();
  RGUIRunners::AddUpdate(this);
}

void RGUIShapeMeshAttach::OnDisableInNodeTree() {
  TryReleaseMesh();
  RGUIRunners::RemoveUpdate(this);
}

void RGUIShapeMeshAttach::Release() {
  ResetShapeMeshAttach();
  // Must be emptied for reuse: old links would push those of the next record to higher indices
  // than their items.
  links_.clear();
}

void RGUIShapeMeshAttach::GetInspectorInfo(InspectorRows& rows) const {
  for (const ShapeMeshItem& item : meshs) {
    rows.Object("particleSystem", item.particleSystem.Get());
    rows.Int("guidStrId", item.guidStrId);
  }
}

}  // namespace Quorvel
