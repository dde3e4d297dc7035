/*
 * Loads the meshes that a template names and hands them to its renderers through ApplyMesh. Each
 * entry of meshs has a slot at the same index in loadedMeshAssets_, which goes from None through
 * Loading to Loaded, or straight to UnNeedLoad; repeated calls to TryGetMesh move the slots on. A
 * slot keeps the names it asked MeshPools for, so TryReleaseMesh gives back exactly those. A
 * change of level or ids therefore releases first and then asks anew.
 */
#include "pools/meshes/mesh_attach_logic.h"

#include <algorithm>

#include "foundation/tables/system_infos.h"
#include "loading/tables/content_ids.h"
#include "loading/tables/database.h"
#include "platform/graphics/scene/renderer.h"
#include "pools/meshes/mesh_pools.h"

namespace Quorvel {
namespace {

constexpr int32_t kLevelWithoutMesh = 3;

// Relies on the order of LoadState: None and Loading must stay below Loaded.
bool IsSettled(MeshAttachLogic::LoadState state) { return state >= MeshAttachLogic::LoadState::Loaded; }

}  // namespace

void MeshAttachLogic::MeshItem::Describe(Fields& f) {
  f.Field("renderer", renderer);
  DescribeId(f, "guidStrId", guidStrId, ContentId::Asset);
  DescribeId(f, "guidStrIdLod1", guidStrIdLod1, ContentId::Asset);
  DescribeId(f, "guidStrIdLod2", guidStrIdLod2, ContentId::Asset);
}

void MeshAttachLogic::EnableMeshes() {
  isInitialized_ = true;
  if (lodEnableMethod != LodEnableMethod::DynamicEnable) TryGetMesh(true);
}

void MeshAttachLogic::UpdateMeshes() {
  // Once a level has been chosen, this also brings the meshes back after a disable, as
  // EnableMeshes leaves DynamicEnable alone.
  if (lodEnableMethod != LodEnableMethod::DynamicEnable || isHadDynamicEnable_) TryGetMesh(false);
}

void MeshAttachLogic::TryDynamicEnable(int32_t lodLevel) {
  if (lodEnableMethod != LodEnableMethod::DynamicEnable) return;
  // TryGetMesh skips settled slots, so a new level takes effect only once they are back to None.
  if (std::exchange(dynamicUseLodLevel_, lodLevel) != lodLevel) TryReleaseMesh();
  isHadDynamicEnable_ = true;
  TryGetMesh(false);
}

bool MeshAttachLogic::IsCanRendering() const {
  return loadedMeshAssets_.size() == meshs.size() &&
         std::ranges::all_of(loadedMeshAssets_, IsSettled, &MeshLoadedItem::loadState);
}

void MeshAttachLogic::SetLoadPriority(LoadPriority priority) {
  // The new priority is stored in either case, but only a rise is passed on to loads under way.
  if (priority <= std::exchange(loadPriority, priority)) return;
  for (const auto& [abName, assetName, loadState] : loadedMeshAssets_) {
    if (loadState == LoadState::Loading) MeshPools::Instance().TryChangeLoadPriority(abName, assetName, priority);
  }
}

const MeshAttachLogic::MeshItem* MeshAttachLogic::GetMeshItem(Renderer* renderer) const {
  const auto found = std::ranges::find(meshs, Ref(renderer), &MeshItem::renderer);
  return found == meshs.end() ? nullptr : &*found;
}

void MeshAttachLogic::ChangeRendererUseMeshData(Renderer* renderer, int32_t guidStrId, int32_t guidStrIdLod1,
                                                int32_t guidStrIdLod2) {
  const std::tuple wanted(guidStrId, guidStrIdLod1, guidStrIdLod2);
  bool isChanged = false;
  for (MeshItem& item : meshs) {
    auto ids = std::tie(item.guidStrId, item.guidStrIdLod1, item.guidStrIdLod2);
    if (item.renderer != renderer || ids == wanted) continue;
    // The tuple holds references, so this writes into the item.
    ids = wanted;
    isChanged = true;
  }
  if (!isChanged) return;
  TryReleaseMesh();
  TryGetMesh(false);
}

int32_t MeshAttachLogic::ChooseMesh(const MeshItem& item) const {
  const bool wantsLod2 = dynamicUseLodLevel_ == 2 || lodEnableMethod == LodEnableMethod::AutoEnableLevel2;
  const bool wantsLod1 = dynamicUseLodLevel_ >= 1 || lodEnableMethod == LodEnableMethod::AutoEnableLevel1;
  // With ids 5, 7 and 0 at level 2, the missing second reduction is passed over and 7 is chosen;
  // with 5, 0 and 0 it is 5.
  if (wantsLod2 && item.guidStrIdLod2 > 0) return item.guidStrIdLod2;
  return wantsLod1 && item.guidStrIdLod1 > 0 ? item.guidStrIdLod1 : item.guidStrId;
}

void MeshAttachLogic::TryGetMesh(bool isRetryDownloadAgain) {
  isInitialized_ = true;
  if (!SystemInfos::s_isAssetBundle) return;
  if (loadedMeshAssets_.size() != meshs.size()) {
    TryReleaseMesh();
    loadedMeshAssets_.resize(meshs.size());
  }

  for (size_t i = 0; i < meshs.size(); ++i) {
    MeshLoadedItem& slot = loadedMeshAssets_[i];
    if (IsSettled(slot.loadState)) continue;
    Renderer* renderer = meshs[i].renderer.Get();
    // Only a slot that has asked for nothing may end here. One that is Loading still goes on to
    // Loaded when its renderer is gone, so that its mesh is released later.
    if (slot.loadState == LoadState::None && (!renderer || dynamicUseLodLevel_ >= kLevelWithoutMesh)) {
      slot.loadState = LoadState::UnNeedLoad;
      if (renderer) ApplyMesh(*renderer, nullptr);
      continue;
    }
    if (std::exchange(slot.loadState, LoadState::Loading) == LoadState::None) {
      const AssetPath path = WebGLDatabase::GuidToPath(ChooseMesh(meshs[i])).value_or(AssetPath{});
      slot.abName = path.bundleName;
      slot.assetName = path.assetName;
    }

    MeshPools& pools = MeshPools::Instance();
    if (Mesh* mesh =
            pools.TryGetOrLoadMesh(slot.abName, slot.assetName, loadPriority, isRetryDownloadAgain, memoryTag)) {
      slot.loadState = LoadState::Loaded;
      if (renderer) ApplyMesh(*renderer, mesh);
    }
  }
}

void MeshAttachLogic::TryReleaseMesh() {
  for (auto& [abName, assetName, loadState] : loadedMeshAssets_) {
    // Set to None as it is read, so a second call, as when OnDestroy follows OnDisable, releases
    // nothing twice.
    const LoadState state = std::exchange(loadState, LoadState::None);
    if (state == LoadState::Loading) MeshPools::Instance().TryCancleLoadAsset(abName, assetName);
    if (state == LoadState::Loaded) MeshPools::Instance().ReleaseMesh(abName, assetName);
  }
}

void MeshAttachLogic::ResetMeshAttach() {
  // Must come before the clear: the names to release by are in the slots.
  TryReleaseMesh();
  loadedMeshAssets_.clear();
  meshs.clear();
  lodEnableMethod = LodEnableMethod::AutoEnableLevel0;
  loadPriority = LoadPriority::Normal;
  memoryTag = MemoryTag::Defualt;
  dynamicUseLodLevel_ = 0;
  isInitialized_ = false;
  isHadDynamicEnable_ = false;
}

}  // namespace Quorvel
