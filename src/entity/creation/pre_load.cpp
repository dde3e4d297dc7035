/*
 * Keeps a list of preload entries, each with a count of loads still running, the pool ids it holds
 * and a time before which they stay held. A request opens an entry, the pools' callbacks add ids
 * and lower the count, and the callback that brings it to zero runs the completion. Update later
 * returns the ids to the pools and drops the entry. Initialize must come first: until then, and
 * again after OnGameStop, requests return without loading or calling their completion.
 */
#include "entity/creation/pre_load.h"

#include <algorithm>
#include <memory>
#include <string>

#include "entity/creation/asset_load_pools.h"
#include "entity/data/com_kinds.h"
#include "entity/data/rgui_datas.h"
#include "entity/runtime/rgui_engine.h"
#include "foundation/tables/system_infos.h"
#include "foundation/time/srp_time.h"
#include "loading/tables/database.h"
#include "platform/animation/animation_clip.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/resources/texture.h"
#include "platform/timeline/timeline_asset.h"
#include "pools/animation/timeline_asset_attach.h"
#include "pools/materials/material_attach.h"
#include "pools/meshes/mesh_attach.h"

namespace Quorvel {
namespace {

struct PreloadItem {
  WebGLPreLoad::Complete loadComplete;
  LoadPriority loadPriority;
  /// Its holds in the load pools.
  std::vector<int> assetIds;
  // Loads not yet ended, plus one for the request that is still starting them. Update keeps the
  // entry while this is above zero.
  int loadingCount = 0;
  // Frame time at which Update may let go. In LoadAsset it stays 0 until the asset arrives, and
  // until then the count alone keeps the entry.
  float releaseTime = 0;
};
/// Completions hold an item weakly, so that those that come after a restart find nothing.
using SharedItem = std::shared_ptr<PreloadItem>;

bool isInitialized = false;
// Allocated once and never freed, so no destructor runs for it at process exit. It is the lasting
// owner of the entries; dropping one here makes the weak pointers in pending callbacks expire.
std::vector<SharedItem>& waitUnloadList = *new std::vector<SharedItem>;

/// With the entity runtime on, a template is data until an object is made from it: its root's stored records say.
std::vector<AttachAsset> ListStoredAttachAssets(std::string_view bundleName, std::string_view assetName) {
  std::vector<AttachAsset> listed;
  const NodeTree tree = RGUIDatas::TryGetNodeTreeItem(bundleName, assetName);
  if (!tree || tree.item->nodes.empty()) return listed;
  const ComBlockItem& block = tree.data->comBlockPool[tree.item->nodes.front().comblockId];
  for (const ComBlockItem::ComItem& com : block.comItems) {
    const ComKind* kind = ComKinds::Find(com.poolType);
    const IRGUIComDataPool* pool = tree.data->GetPool(com.poolType);
    // A negative index means there is no stored record to ask.
    if (kind && kind->listAttachAssets && pool && com.poolIndex >= 0)
      kind->listAttachAssets(*pool, com.poolIndex, listed);
  }
  return listed;
}

// Lists what the template's attachments will load, without repeats. A null template, or a run
// without asset bundles, gives an empty list, which callers treat as nothing to wait for.
std::vector<AttachAsset> CollectAttachAssets(const SceneObject* prefab, std::string_view bundleName,
                                             std::string_view assetName) {
  std::vector<AttachAsset> assets;
  if (!prefab || !SystemInfos::s_isAssetBundle) return assets;
  const auto add = [&](int32_t guidStrId, const Type& type) {
    // The first mention of an id decides the type it is loaded as, and ids of 0 or less are
    // dropped. Ids 7, 0, 7, 9 give 7 and 9.
    const bool isNew = std::ranges::find(assets, guidStrId, &AttachAsset::guidStrId) == assets.end();
    if (guidStrId > 0 && isNew) assets.push_back({guidStrId, &type});
  };
  // Here the template object matters only for the null test above; the names lead to the records.
  if (RGUIEngine::IsOpen()) {
    for (const AttachAsset& asset : ListStoredAttachAssets(bundleName, assetName)) add(asset.guidStrId, *asset.type);
    return assets;
  }
  if (const auto* attach = prefab->GetComponent<MaterialAttach>()) {
    for (const AttachedMaterial& material : attach->materials) {
      if (!material.properties) continue;
      for (const MaterialTexture& texture : *material.properties) add(texture.assetGuidStrId, Texture::kType);
    }
  }
  if (const auto* attach = prefab->GetComponent<MeshAttach>()) {
    for (const MeshAttach::MeshItem& mesh : attach->meshs) add(mesh.guidStrId, Mesh::kType);
  }
  if (const auto* attach = prefab->GetComponent<TimelineAssetAttach>()) {
    add(attach->playableAssetGuidStrId, TimelineAsset::kType);
    // The reader knows animation tracks only, so no other kind of track reaches here.
    for (const TimelineAssetLoads::TrackItem& track : attach->tracks) {
      for (const int32_t clip : track.assetGuidStrIds) add(clip, AnimationClip::kType);
    }
  }
  return assets;
}

/// Counts as loading until the caller's own EndLoad.
SharedItem BeginItem(WebGLPreLoad::Complete loadComplete, LoadPriority loadPriority) {
  return waitUnloadList.emplace_back(new PreloadItem{std::move(loadComplete), loadPriority, {}, 1});
}

void EndLoad(PreloadItem& item) {
  // The completion is taken out before it is called, so it cannot run twice, even if it leads back
  // here.
  if (--item.loadingCount > 0) return;
  if (const auto complete = std::exchange(item.loadComplete, nullptr)) complete();
}

// The caller must still hold its own count from BeginItem, or an attachment that arrives inside
// the loop could end the entry before the rest are started.
void LoadAttachAssets(const SharedItem& item, const std::vector<AttachAsset>& assets) {
  const auto onLoaded = [weak = std::weak_ptr(item)](int id, Object*) {
    if (const SharedItem alive = weak.lock(); alive && isInitialized) {
      // The object is not looked at: a load that ended without one still counts as ended, and its
      // id is released with the others.
      alive->assetIds.push_back(id);
      EndLoad(*alive);
    }
  };
  for (const AttachAsset& asset : assets) {
    const std::optional<AssetPath> path = WebGLDatabase::GuidToPath(asset.guidStrId);
    if (!path) continue;
    // Counted before the call, since the callback may run inside it. An id without a path is
    // skipped above and never counted.
    ++item->loadingCount;
    AssetLoadPools::LoadAsset(path->bundleName, path->assetName, *asset.type, onLoaded, item->loadPriority, false,
                              false);
  }
}

}  // namespace

void WebGLPreLoad::Initialize() { isInitialized = true; }

void WebGLPreLoad::Update() {
  std::erase_if(waitUnloadList, [](const SharedItem& item) {
    // Both conditions must have passed. With an arrival at 100 and a keep-alive of 30, the ids go
    // at the first update from 130 on, or later if attachments are still loading then.
    if (item->loadingCount > 0 || item->releaseTime > SRPTime::GetFrameTime()) return false;
    for (const int id : item->assetIds) AssetLoadPools::Release(id);
    return true;
  });
}

void WebGLPreLoad::OnGameStop() {
  isInitialized = false;
  waitUnloadList.clear();
}

void WebGLPreLoad::LoadAsset(std::string_view bundleName, std::string_view assetName, const Type& type,
                             Complete loadComplete, LoadPriority loadPriority, int keepAliveTime,
                             bool isIncludeAttachAssets) {
  if (!isInitialized) return;
  // Weak, because the callback outlives this call and must not keep an entry alive that OnGameStop
  // has cleared.
  const std::weak_ptr weak = BeginItem(std::move(loadComplete), loadPriority);
  // The names are copied: the completion may come frames later, when the caller's text is long gone.
  const auto onLoaded = [=, bundleName = std::string(bundleName), assetName = std::string(assetName)](int id,
                                                                                                      Object* asset) {
    const SharedItem item = weak.lock();
    if (!item) return;
    item->assetIds.push_back(id);
    item->releaseTime = SRPTime::GetFrameTime() + static_cast<float>(keepAliveTime);
    if (isIncludeAttachAssets) {
      // Attachments are counted before the asset's own EndLoad. With two still on their way the
      // count goes 1, 3, then 2, and reaches 0 when the second arrives.
      LoadAttachAssets(item, CollectAttachAssets(Cast<SceneObject>(asset), bundleName, assetName));
    }
    EndLoad(*item);
  };
  AssetLoadPools::LoadAsset(bundleName, assetName, type, onLoaded, loadPriority, false, false);
}

void WebGLPreLoad::LoadAttachAsset(SceneObject* prefab, std::string_view bundleName, std::string_view assetName,
                                   Complete loadComplete, LoadPriority loadPriority, int keepAliveTime) {
  if (!isInitialized) return;
  const std::vector<AttachAsset> assets = CollectAttachAssets(prefab, bundleName, assetName);
  // With nothing to load, the completion runs at once and no entry is made.
  if (assets.empty()) return loadComplete ? loadComplete() : void();

  const SharedItem item = BeginItem(std::move(loadComplete), loadPriority);
  item->releaseTime = SRPTime::GetFrameTime() + static_cast<float>(keepAliveTime);
  LoadAttachAssets(item, assets);
  EndLoad(*item);
}

}  // namespace Quorvel
