/*
 * Shows and hides a map's renderers by their distance from the sweep's centre, and starts or
 * cancels the loading of their meshes and materials to match. Initialize fills two lists that
 * share their indices: the full items, and small probes for the sweep to read. Update checks a
 * limited number of probes, and a change goes through SetRendererActive, which keeps probe, item
 * and loaders in step.
 */
#include "scenes/culling/scene_culling.h"

#include "foundation/tables/game_layers.h"
#include "pools/scene/renderer_visibles.h"
#include "scenes/assets/scene_materials.h"
#include "scenes/assets/scene_meshes.h"
#include "scenes/streaming/node_tree.h"

namespace Quorvel {
namespace {

// The four nearest classes reach further than their names say.
constexpr CullingSweep::Radii kRadii{70, 80, 90, 110, 120, 150, 180, 220, 260, 300};
// Step adds one index of overlap, so a list of 1000 takes five updates a round: 0 to 200, 200 to
// 400, and so on up to 999.
constexpr size_t kChecksInFrame = 200;
constexpr size_t kChecksAtLoad = 99999;

}  // namespace

void CullingRenderItem::SetIsActive(bool value) {
  isActive = value;
  UpdateRenderVisibility();
}

void CullingRenderItem::SetIsMaterialCanRendering(bool value) {
  isMaterialCanRendering = value;
  UpdateRenderVisibility();
}

void CullingRenderItem::UpdateRenderVisibility() {
  // Items with a collider do not wait for a material; range alone decides whether they show.
  if (isCollider) isMaterialCanRendering = true;
  if (!renderer) return;
  const bool isShown = isActive && isMaterialCanRendering;
  RendererVisibles::SetForceRenderingOff(renderer.Get(), !isShown, RendererVisibles::RenderingReason::Culling);
  SceneObject& object = renderer->GetObject();
  // A walkable object keeps its layer even while hidden, since showing it again would put it on
  // the default layer.
  if (object.Layer() == RGameLayers::Walkable()) return;
  object.SetLayer(isShown ? RGameLayers::Default() : RGameLayers::Invisible());
}

RSceneCulling::RSceneCulling() : sweep_(kRadii) {}

void RSceneCulling::Initialize(const RSceneData& sceneData, const RSceneNodeTree& nodeTree, RSceneMeshs& meshs,
                               RSceneMaterials& materials) {
  sceneMeshs_ = &meshs;
  sceneMaterials_ = &materials;
  for (const RSceneNodeTree::RendererNode& node : nodeTree.GetRendererNodes()) {
    // The index also picks the record in sceneData.renderers, so the nodes must come in that order
    // and the list must be empty at the start.
    const auto index = static_cast<uint32_t>(cullingList_.size());
    cullingList_.push_back({.renderer = node.meshRenderer,
                            .postion = node.gameObject->GetTransform().Position(),
                            .index = index,
                            .cullingDisType = sceneData.renderers[index].cullingDisType,
                            .isCollider = node.meshCollider.IsSet()});
    probes_.push_back({cullingList_.back().postion, cullingList_.back().cullingDisType});
  }
}

void RSceneCulling::Release() {
  // Has to run before the list is cleared, which drops the renderers it needs.
  for (const CullingRenderItem& item : cullingList_) RendererVisibles::UnRegister(item.renderer);
  cullingList_.clear();
  probes_.clear();
  sweep_.Reset();
  sceneMeshs_ = nullptr;
  sceneMaterials_ = nullptr;
  isCullEnable_ = true;
}

// Hides the items directly, without the load cancelling in SetRendererActive. The probes are
// cleared too, so that the check sees a change for what is in range and starts its loading.
void RSceneCulling::StartCullingForLoad() {
  for (CullingRenderItem& item : cullingList_) item.SetIsActive(false);
  for (RangeProbe& probe : probes_) probe.isActive = false;
  UpdateCull(kChecksAtLoad);
}

void RSceneCulling::Update() { UpdateCull(kChecksInFrame); }

void RSceneCulling::UpdateCull(size_t maxCheckCount) {
  sweep_.Step(probes_.size(), maxCheckCount, [this](size_t index) {
    const RangeProbe& probe = probes_[index];
    const bool isInRange = !isCullEnable_ || sweep_.CalcDistanceVisible(probe.cullingDisType, probe.position);
    if (isInRange != probe.isActive) SetRendererActive(index, isInRange);
  });
}

void RSceneCulling::SetCullEnable(bool enable, bool immediately) {
  isCullEnable_ = enable;
  // Otherwise the change is left to later sweeps, which rest while the centre does.
  if (enable || !immediately) return;
  for (size_t index = 0; index < probes_.size(); ++index) {
    // CullNone items are left to the sweep, whose squared radius of 1e11 reaches about 316000
    // units.
    if (probes_[index].cullingDisType < CullingDisType::CullNone) SetRendererActive(index, true);
  }
}

void RSceneCulling::SetRendererActive(size_t index, bool isActive) {
  if (probes_[index].isActive == isActive) return;
  CullingRenderItem& item = cullingList_[index];
  // Leaving before the probe changes means that nothing is loaded for a renderer that is gone.
  if (!item.renderer) return;
  probes_[index].isActive = isActive;
  item.SetIsActive(isActive);
  if (isActive) {
    sceneMeshs_->TryLoadMesh(item.index);
    sceneMaterials_->TryLoadMaterial(item);
  } else {
    sceneMeshs_->TryCancelLoadMesh(item.index);
    sceneMaterials_->TryCancelLoadMaterial(item);
  }
}

}  // namespace Quorvel
