/*
 * Gives a scene's renderers their shared materials and loads the textures of those materials in
 * two steps. The low-detail step enables each material that has a complete low-detail set and
 * waits for them; after it, full textures are loaded only for materials that culled-in renderers
 * ask for through TryLoadMaterial. Renderers that share a material share one MaterialItem, which
 * holds the load state and the renderers waiting on it. Update drives both steps, and the full one
 * needs StartLoadMaterial(false) after the low one has ended.
 */
#include "scenes/assets/scene_materials.h"

#include <algorithm>

#include "foundation/time/srp_time.h"
#include "loading/tables/database.h"
#include "platform/graphics/resources/material.h"
#include "platform/objects/log.h"
#include "pools/materials/material_attach.h"
#include "pools/materials/material_datas.h"
#include "scenes/assets/two_pass_loader.h"
#include "scenes/culling/scene_culling.h"
#include "scenes/streaming/node_tree.h"

namespace Quorvel {
namespace {

// An id below 1 means no low-detail texture; an id without a path, or one whose bundle name lacks
// the mark, does not count either.
bool IsInLowDetailBundle(const MaterialTexture& texture) {
  if (texture.assetGuidStrIdLod1 < 1) return false;
  const std::optional<AssetPath> path = WebGLDatabase::GuidToPath(texture.assetGuidStrIdLod1);
  return path && path->bundleName.find(kLowDetailBundleMark) != std::string_view::npos;
}

bool HasLowDetail(const AttachedMaterial& entry) {
  // The emptiness check is needed because all_of is true for an empty list. One texture without
  // low detail rules out the whole material.
  return !entry.properties->empty() && std::ranges::all_of(*entry.properties, IsInLowDetailBundle);
}

}  // namespace

void RSceneMaterialAttach::Initialize(std::vector<AttachedMaterial> materials) {
  materials_ = std::move(materials);
  attachItem_.Initialize(materials_);
}

void RSceneMaterialAttach::Release() {
  // Has to come before the reset, which wipes the list of materials to detach from.
  attachItem_.TryDisableMatAttach();
  *this = {};
}

void RSceneMaterialAttach::SetLoadPriority(LoadPriority loadPriority) {
  // Only a higher priority is passed on to requests already made; a lower one applies just to
  // materials enabled later.
  if (loadPriority > loadPriority_) attachItem_.TryChangePriority(loadPriority);
  loadPriority_ = loadPriority;
}

bool RSceneMaterialAttach::IsMaterialCanRendering(Material* material) const {
  return material && attachItem_.IsMaterialCanRendering(material);
}

void RSceneMaterialAttach::EnableMaterial(Material* material, bool isUseLod) {
  if (material) attachItem_.EnableMaterial(material, MaterialAttach::Scene, loadPriority_, isUseLod, memoryTag_);
}

void RSceneMaterialAttach::DisableMaterial(Material* material) {
  if (material) attachItem_.DisableMaterial(material, MaterialAttach::Scene);
}

void RSceneMaterials::Initialize(const RSceneData& sceneData, const RSceneNodeTree& nodeTree) {
  std::vector<MaterialHolder> holders;
  for (const RSceneNodeTree::RendererNode& node : nodeTree.GetRendererNodes()) {
    // The size before the push is the node's index, so the renderer nodes and sceneData.renderers
    // must be in the same order.
    holders.push_back({node.meshRenderer, sceneData.renderers[holders.size()].materialId});
  }
  Initialize(sceneData.sceneName, holders);
  // Set after the call, because the shared Initialize turns it off.
  isGivingUpLowDetail_ = true;
}

// Makes one item and one attach entry for each distinct material. Holders with ids 7, 7 and 0 give
// a single entry, and rendererMaterials_ becomes item, same item, null.
void RSceneMaterials::Initialize(std::string sceneName, std::span<const MaterialHolder> holders) {
  sceneName_ = std::move(sceneName);
  isGivingUpLowDetail_ = false;
  std::vector<AttachedMaterial> entries;
  const auto itemOf = [&](int32_t id) -> MaterialItem* {
    if (id <= 0) return nullptr;
    const auto [place, isNew] = sharedMaterialDic_.try_emplace(id);
    MaterialItem& item = place->second;
    // Fetched once per id. An id without a material stays in the dictionary with a null one, so
    // later holders get null without asking again.
    if (isNew) item.material = MaterialDatas::GetSharedMaterial(id);
    if (!item.material) return nullptr;
    if (isNew) entries.push_back({item.material, id, MaterialDatas::GetSharedMaterialAttachTextures(id), false});
    return &item;
  };
  rendererMaterials_.reserve(holders.size());
  for (const MaterialHolder& holder : holders) {
    MaterialItem* item = itemOf(holder.materialId);
    if (holder.renderer) holder.renderer->SetSharedMaterial(item ? item->material.Get() : nullptr);
    // Pushed even when null, because TryLoadMaterial finds the item by the renderer's index. The
    // pointers lead into sharedMaterialDic_, which must keep its elements in place as it grows.
    rendererMaterials_.push_back(item);
  }
  materialAttach_.Initialize(std::move(entries));
}

void RSceneMaterials::Release() {
  // A copy, because releasing the attachment empties its list while the ids are still needed. Each
  // id is in it once, matching the single GetSharedMaterial call.
  const std::vector<AttachedMaterial> entries = materialAttach_.GetMaterials();
  materialAttach_.Release();
  for (const AttachedMaterial& entry : entries) MaterialDatas::ReleaseSharedMaterial(entry.materialId);
  *this = {};
}

void RSceneMaterials::StartLoadMaterial(bool isUseLod, std::function<void(bool)> complete) {
  // The low-detail step counts as done even when it failed or was given up, so full detail can
  // still follow.
  if (!isUseLod && lodLoadState_ != LoadState::LoadSucc) {
    return Log::Error("[RSceneMaterials] LoadMaterials失败，清晰图必须在LOD加载完成后才能启动");
  }
  loadCompleteCallback_ = std::move(complete);
  isFullDetail_ = !isUseLod;
  // For the full-detail step this reports success right away; the textures follow from Update as
  // renderers ask for them.
  if (lodLoadState_ == LoadState::LoadSucc) return FinishLodLoading(true);
  if (!AreAllTexturesKnown()) {
    Log::Error("[SceneMaterialLoader] 资源需要重新提取, 否则将影响渲染效果! {}", sceneName_);
    return FinishLodLoading(false);
  }
  // A second call during loading only replaces the callback and keeps the deadline. The check that
  // follows can finish within this call, for example when no material has low detail.
  if (lodLoadState_ == LoadState::None) StartLodLoading();
  UpdateLodLoading();
}

void RSceneMaterials::Update() {
  if (lodLoadState_ == LoadState::Loading) return UpdateLodLoading();
  if (!isFullDetail_) return;
  // Two sweeps, so that high-priority materials are requested before the rest.
  UpdateLoading(true);
  UpdateLoading(false);
}

bool RSceneMaterials::AreAllTexturesKnown() const {
  bool areKnown = true;  // No early exit: the database names each id that it lacks.
  for (const AttachedMaterial& entry : materialAttach_.GetMaterials()) {
    for (const MaterialTexture& texture : *entry.properties) {
      if (!WebGLDatabase::GuidToPath(texture.assetGuidStrId)) areKnown = false;
      if (texture.assetGuidStrIdLod1 >= 1 && !WebGLDatabase::GuidToPath(texture.assetGuidStrIdLod1)) areKnown = false;
    }
  }
  return areKnown;
}

void RSceneMaterials::StartLodLoading() {
  lodLoadState_ = LoadState::Loading;
  lodDeadline_ = SRPTime::GetFrameTime() + kLowDetailPatienceSeconds;
  materialAttach_.SetLoadPriority(LoadPriority::WxSync);
  for (const AttachedMaterial& entry : materialAttach_.GetMaterials()) {
    if (!HasLowDetail(entry)) continue;
    waitLoadLodMaterialList_.push_back(entry.material);
    materialAttach_.EnableMaterial(entry.material.Get(), true);
  }
}

void RSceneMaterials::UpdateLodLoading() {
  const bool areAllIn = std::ranges::all_of(waitLoadLodMaterialList_, [this](Ref<Material> material) {
    return materialAttach_.IsMaterialCanRendering(material.Get());
  });
  // Only a map gives up at the deadline, and then reports failure; a scene file waits until every
  // listed material can render.
  if (areAllIn || (isGivingUpLowDetail_ && SRPTime::GetFrameTime() >= lodDeadline_)) FinishLodLoading(areAllIn);
}

void RSceneMaterials::FinishLodLoading(bool isSucc) {
  // Set before the callback runs, since the callback may start the full-detail step, which is
  // refused in another state.
  lodLoadState_ = LoadState::LoadSucc;
  waitLoadLodMaterialList_.clear();
  // Renderers that asked during the low-detail step have been held back until now; later ones are
  // let through in TryLoadMaterial.
  for (const MaterialItem* item : waitLoadMaterialList_) {
    for (CullingRenderItem* renderer : item->cullingRenderItems) {
      if (!renderer->isMaterialCanRendering) renderer->SetIsMaterialCanRendering(true);
    }
  }
  // The member is emptied before the call, so a callback that starts another step can store a new
  // one without losing it.
  if (const auto complete = std::exchange(loadCompleteCallback_, nullptr)) complete(isSucc);
}

void RSceneMaterials::TryLoadMaterial(CullingRenderItem& renderer) {
  if (renderer.index >= rendererMaterials_.size()) return;
  MaterialItem* item = rendererMaterials_[renderer.index];
  if (!item || !renderer.renderer) return;
  if (lodLoadState_ == LoadState::LoadSucc && !renderer.isMaterialCanRendering)
    renderer.SetIsMaterialCanRendering(true);
  if (item->loadState == LoadState::LoadSucc) return;

  // One high-priority renderer raises the shared material for all its renderers, and cancelling
  // does not lower it again.
  if (renderer.renderer->renderingLayerMask & RSceneData::kHighPriorityBit) item->highPriority = true;
  item->loadState = LoadState::WaitLoad;
  item->cullingRenderItems.insert(&renderer);
  // A cancelled item stays listed until the next sweep, so asking again before that must not add
  // it a second time.
  if (!std::exchange(item->isListed, true)) waitLoadMaterialList_.push_back(item);
}

void RSceneMaterials::TryCancelLoadMaterial(CullingRenderItem& renderer) {
  if (renderer.index >= rendererMaterials_.size()) return;
  MaterialItem* item = rendererMaterials_[renderer.index];
  if (!item || item->loadState != LoadState::WaitLoad) return;
  item->cullingRenderItems.erase(&renderer);
  // With two renderers waiting on one material, the first to leave changes nothing; only the last
  // cancels the load.
  if (item->cullingRenderItems.empty()) item->loadState = LoadState::LoadBeCancel;
}

// Requests the full textures of waiting items and takes them off the list. Cancelled items go
// without a request, and a high-priority sweep leaves the others in place.
void RSceneMaterials::UpdateLoading(bool isOnlyHighPriority) {
  std::erase_if(waitLoadMaterialList_, [&](MaterialItem* item) {
    if (isOnlyHighPriority && !item->highPriority) return false;
    if (item->loadState == LoadState::WaitLoad) {
      materialAttach_.SetLoadPriority(LoadPriority::High);
      materialAttach_.SetMemoryTag(MemoryTag::SceneTexture);
      // The material keeps showing its low-detail textures until all the full ones are in.
      materialAttach_.DisableMaterial(item->material.Get());
      materialAttach_.EnableMaterial(item->material.Get(), false);
      // Marks that the full textures were requested, not that they are in; TryLoadMaterial then
      // stops listing the item.
      item->loadState = LoadState::LoadSucc;
      item->cullingRenderItems.clear();
    }
    // Cleared for cancelled items too, so that a renderer coming back into view can list them
    // again.
    item->isListed = false;
    return true;
  });
}

}  // namespace Quorvel
