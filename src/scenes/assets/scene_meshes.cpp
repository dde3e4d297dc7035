/*
 * Downloads mesh bundles, takes meshes out of them and hands them to renderers, a limited number
 * per Update. TryLoadMesh serves a renderer at once if its mesh is already loaded or in
 * SceneMeshPools; otherwise the renderer joins a wait list and its bundle a download queue. Update
 * then moves both on: request, perhaps a retry, load, UseMesh. Renderers point to an asset and
 * assets to a bundle, so renderers of one mesh share one load. The lists and queues hold raw
 * pointers into these items, which must therefore stay in place until Release.
 */
#include "scenes/assets/scene_meshes.h"

#include "foundation/log/logs.h"
#include "foundation/text/string_map.h"
#include "foundation/time/srp_time.h"
#include "loading/download/load_utility.h"
#include "loading/residency/bundle_cache.h"
#include "loading/tables/bundle_manifest.h"
#include "platform/assets/archive/archive.h"
#include "pools/meshes/scene_mesh_pools.h"
#include "pools/scene/renderer_visibles.h"
#include "scenes/streaming/node_tree.h"

namespace Quorvel {
namespace {

/// Downloads of high priority count towards it, but do not wait for it.
constexpr int kMaxDownloads = 5;
// Counts the tries after the first, so a bundle that keeps failing is downloaded nine times in all
// and then stays in LoadFail.
constexpr int kMaxRetries = 8;
constexpr int kHighPriorityLoadsInFrame = 100;
constexpr int kLoadsInFrame = 5;

}  // namespace

void RSceneMeshs::Initialize(const RSceneData& sceneData, const RSceneNodeTree& nodeTree) {
  std::vector<MeshHolder> holders;
  for (const RSceneNodeTree::RendererNode& node : nodeTree.GetRendererNodes()) {
    // One holder is added per node, so holders.size() is the number of the node in hand. The
    // records must stand in the order of the nodes and be no fewer.
    const RSceneData::RendererItem& record = sceneData.renderers[holders.size()];
    holders.push_back({record.meshSizeType, record.meshId,
                       (record.renderingLayerMask & RSceneData::kHighPriorityBit) != 0, node.meshFilter,
                       node.meshRenderer, node.meshCollider});
  }
  Initialize(RSceneData::MeshDirectory(sceneData.sceneName), holders);
}

void RSceneMeshs::Initialize(std::string_view directory, std::span<const MeshHolder> holders) {
  // Both maps serve only to find duplicates: holders with mesh ids 7, 7 and 9 make three renderers
  // but two assets, and a single bundle if both locations name the same archive.
  std::unordered_map<int32_t, MeshAssetItem*> assetsById;
  StringMap<MeshAbItem*> bundlesByName;
  renderers_.reserve(holders.size());
  for (const MeshHolder& holder : holders) {
    // The first renderer of a mesh decides its bundle.
    MeshAssetItem*& asset = assetsById[holder.meshId];
    if (!asset) {
      const AssetLocation location = RSceneData::MeshLocation(directory, holder.meshSizeType, holder.meshId);
      MeshAbItem*& bundle = bundlesByName[location.archive];
      if (!bundle) {
        bundle = bundles_.emplace_back(std::make_shared<MeshAbItem>()).get();
        bundle->abName = location.archive;
        bundle->totalAssetCount = WebGLAssetBundleManifest::GetABAssetCount(location.archive);
      }
      // A deque keeps its elements in place as it grows at the end; in a vector the asset pointers
      // already given to renderers would dangle.
      asset = &assets_.emplace_back(MeshAssetItem{bundle, location.name});
    }
    renderers_.push_back({asset, holder.meshFilter, holder.meshRenderer, holder.meshCollider, holder.highPriority});
    Renderers::Add(holder.meshRenderer.Get(), Renderers::RendererTag::Scene);
  }
}

void RSceneMeshs::Release() {
  for (const MeshRendererItem& item : renderers_) Renderers::Remove(item.meshRenderer);
  for (const MeshAssetItem& asset : assets_) {
    if (asset.mesh) SceneMeshPools::Instance().ReleaseMesh(asset.bundle->abName, asset.assetName, asset.mesh.Get());
  }
  for (const auto& bundle : bundles_) {
    if (bundle->loadState == LoadState::LoadSucc) GiveBack(*bundle);
    // A download still on its way finishes into nothing (its completion only gives the bundle back), so this
    // loader's interest is withdrawn; else the next map's loader asking for the same bundle would look like a
    // second request from one module.
    if (bundle->loadState == LoadState::Loading) WebGLLoadUtility::CancleDownload(bundle->abName, Requester(*bundle));
  }
  *this = {};
}

// Renderers may be asked for earlier, but are only queued until this is called. The first Update
// that finds no high-priority download queued or running fires the callback, so those renderers
// have to be asked for before it.
void RSceneMeshs::StartLoadMesh(std::function<void(bool)> highPriorityMeshLoadComplete) {
  highPriorityMeshLoadComplete_ = std::move(highPriorityMeshLoadComplete);
  isStartLoad_ = true;
}

void RSceneMeshs::Update() {
  if (!isStartLoad_) return;
  UpdateDownloading();
  UpdateRetryReqDownload();
  UpdateLoading(waitLoadMeshHighList_, kHighPriorityLoadsInFrame);
  // A failed bundle that waits in downloadFailList_ is in neither the queue nor the count, so it
  // does not hold up the callback.
  if (highPriorityMeshLoadComplete_ && waitDownloadingABHighQueue_.empty() && highPriorityDownloadingCount_ == 0) {
    // Emptied before the call, so that it runs once and may itself set a new callback through
    // StartLoadMesh.
    std::exchange(highPriorityMeshLoadComplete_, nullptr)(true);
  }
  // Ordinary bundles may download earlier, but their meshes are loaded only once the callback has
  // gone out.
  if (!highPriorityMeshLoadComplete_) UpdateLoading(waitLoadMeshList_, kLoadsInFrame);
}

void RSceneMeshs::TryLoadMesh(size_t rendererIndex) {
  if (rendererIndex >= renderers_.size()) return;
  MeshRendererItem& item = renderers_[rendererIndex];
  if (item.loadState == LoadState::LoadSucc) return;
  MeshAssetItem& asset = *item.asset;
  MeshAbItem& bundle = *asset.bundle;
  if (!asset.isLoaded) {
    asset.mesh = SceneMeshPools::Instance().GetMesh(bundle.abName, asset.assetName);
    asset.isLoaded = asset.mesh.IsSet();
  }
  if (asset.isLoaded) return item.UseMesh(asset.mesh.Get());

  const bool isNew = bundle.loadState == LoadState::None;
  // Promotion is possible only before the request goes out. The bundle then stands in both queues;
  // the high one is drained first, and the entry left in the ordinary one is skipped because the
  // state is no longer WaitLoad.
  const bool isPromoted =
      item.highPriority && !bundle.highPriority && (isNew || bundle.loadState == LoadState::WaitLoad);
  if (isPromoted) bundle.highPriority = true;
  if (isNew || isPromoted) QueueDownload(bundle);

  item.SetState(LoadState::WaitLoad);
  WaitList& list = item.highPriority ? waitLoadMeshHighList_ : waitLoadMeshList_;
  // A renderer cancelled and asked for again may still be in the list; a second entry would apply
  // its mesh twice.
  if (!std::exchange(item.isListed, true)) list.push_back(&item);
}

void RSceneMeshs::TryCancelLoadMesh(size_t rendererIndex) {
  if (rendererIndex >= renderers_.size()) return;
  MeshRendererItem& item = renderers_[rendererIndex];
  MeshAbItem& bundle = *item.asset->bundle;
  if (item.loadState != LoadState::WaitLoad || bundle.highPriority || bundle.totalAssetCount > 1) return;
  item.SetState(LoadState::LoadBeCancel);
  // With two renderers waiting for one mesh, the first cancel leaves the count at 1 and the
  // download stands; the second brings it to 0 and withdraws it. The queue entry remains, and
  // requestNext passes over it. A download already running is left to finish.
  if (bundle.loadState == LoadState::WaitLoad && bundle.waitingRendererCount == 0) bundle.loadState = LoadState::None;
}

void RSceneMeshs::QueueDownload(MeshAbItem& bundle) {
  bundle.loadState = LoadState::WaitLoad;
  (bundle.highPriority ? waitDownloadingABHighQueue_ : waitDownloadingABQueue_).push_back(&bundle);
}

void RSceneMeshs::UpdateDownloading() {
  const auto requestNext = [this](std::deque<MeshAbItem*>& queue) {
    MeshAbItem& bundle = *queue.front();
    queue.pop_front();
    if (bundle.loadState == LoadState::WaitLoad) ReqDownloadAssetBundle(bundle);
  };
  while (!waitDownloadingABHighQueue_.empty()) requestNext(waitDownloadingABHighQueue_);
  while (!waitDownloadingABQueue_.empty() && downloadingCount_ < kMaxDownloads) requestNext(waitDownloadingABQueue_);
}

void RSceneMeshs::ReqDownloadAssetBundle(MeshAbItem& bundle) {
  const bool isHigh = bundle.highPriority;
  bundle.loadState = LoadState::Loading;
  // Counted before the request, so the completion's decrements balance even if it runs inside the
  // call. It uses the captured isHigh to lower the same counters that were raised here.
  ++downloadingCount_;
  if (isHigh) ++highPriorityDownloadingCount_;

  auto complete = [this, weak = bundle.weak_from_this(), name = bundle.abName, isHigh](Archive* archive, LoadResult) {
    // The lock must come before any use of `this`: once Release has dropped the bundle, the
    // counters belong to another map or to nothing. The name is captured by value for the same
    // reason.
    const std::shared_ptr<MeshAbItem> item = weak.lock();
    if (!item) {
      if (archive) WebGLBundleCache::ReleaseAssetBundle(name);
      return;
    }
    --downloadingCount_;
    if (isHigh) --highPriorityDownloadingCount_;
    OnDownloaded(*item, archive);
  };
  WebGLLoadUtility::DownloadAssetBundle(bundle.abName, std::move(complete),
                                        isHigh ? LoadPriority::WxSync : LoadPriority::Normal, Requester(bundle));
}

void RSceneMeshs::OnDownloaded(MeshAbItem& bundle, Archive* archive) {
  bundle.ab = archive;
  bundle.loadState = archive ? LoadState::LoadSucc : LoadState::LoadFail;
  if (archive) return;
  if (bundle.downloadRetryCount >= kMaxRetries) {
    return WebGLLogs::LogError(WebGLLogType::Error_One, "[SceneMeshLoader] ReqDownloadAssetBundle，下载mesh失败");
  }
  ++bundle.downloadRetryCount;
  // The next whole second: a failure at 12.7 is tried again from 13.0, one at 12.0 also from 13.0.
  bundle.downloadNextRetryTime = std::floor(SRPTime::GetFrameTime()) + 1;
  downloadFailList_.push_back(&bundle);
}

void RSceneMeshs::UpdateRetryReqDownload() {
  // Runs backwards, so that an erase shifts only entries already visited. The bundle is requested
  // in the next Update, as UpdateDownloading has already run in this one.
  for (auto index = std::ssize(downloadFailList_) - 1; index >= 0; --index) {
    MeshAbItem& bundle = *downloadFailList_[index];
    if (bundle.downloadNextRetryTime > SRPTime::GetFrameTime()) continue;
    downloadFailList_.erase(downloadFailList_.begin() + index);
    QueueDownload(bundle);
  }
}

void RSceneMeshs::UpdateLoading(WaitList& list, int maxLoadCount) {
  int loadCount = 0;
  // Returning true takes the renderer off the list, which is also how cancelled ones leave it.
  std::erase_if(list, [&](MeshRendererItem* item) {
    MeshAssetItem& asset = *item->asset;
    if (item->loadState == LoadState::WaitLoad) {
      if (!asset.isLoaded) {
        // Only loads out of a bundle use up the limit. With a limit of 5 and seven meshes ready,
        // five load now and two in a later Update, while a renderer whose mesh is already loaded
        // is served regardless.
        if (loadCount >= maxLoadCount || !asset.bundle->ab) return false;
        ++loadCount;
        LoadMesh(asset);
      }
      item->UseMesh(asset.mesh.Get());
    }
    item->isListed = false;
    return true;
  });
}

void RSceneMeshs::LoadMesh(MeshAssetItem& asset) {
  MeshAbItem& bundle = *asset.bundle;
  asset.mesh = bundle.ab->Load<Mesh>(asset.assetName);
  // Set even if the bundle lacks the mesh, and counted below as well; otherwise the load would be
  // repeated in each Update.
  asset.isLoaded = true;
  SceneMeshPools::Instance().OnLoadMesh(bundle.abName, asset.assetName, asset.mesh.Get());
  if (!asset.mesh) WebGLLogs::LogError(WebGLLogType::Error_One, "[SceneMeshLoader] UpdateLoading，加载mesh失败");
  if (++bundle.loadedAssetCount >= bundle.totalAssetCount) GiveBack(bundle);
}

void RSceneMeshs::GiveBack(MeshAbItem& bundle) {
  // The meshes must outlive the bundle, so an ordinary release will not do.
  if (!WebGLBundleCache::TryAssetBundleUnloadFalse(bundle.abName))
    WebGLBundleCache::TryDecAssetBundleRef(bundle.abName);
  bundle.ab = nullptr;
  // Keeps Release from giving the same bundle back a second time.
  bundle.loadState = LoadState::None;
}

// highPriority changes only while a bundle is new or queued, so a cancel in Release names the same
// requester as the download did.
LoadRequester RSceneMeshs::Requester(const MeshAbItem& bundle) {
  return bundle.highPriority ? LoadRequester::SceneMeshHighLoader : LoadRequester::SceneMeshLoader;
}

// Every change of loadState must go through here to keep the bundle's count right: entering
// WaitLoad adds 1, leaving it subtracts 1, and setting it again adds 1 - 1 = 0.
void RSceneMeshs::MeshRendererItem::SetState(LoadState state) {
  asset->bundle->waitingRendererCount += (state == LoadState::WaitLoad) - (loadState == LoadState::WaitLoad);
  loadState = state;
}

void RSceneMeshs::MeshRendererItem::UseMesh(Mesh* mesh) {
  SetState(LoadState::LoadSucc);
  if (meshFilter) meshFilter->sharedMesh = mesh;
  if (!collider) return;
  collider->sharedMesh = mesh;
  // A collider takes its shape when it is switched on.
  collider->SetEnabled(false);
  collider->SetEnabled(true);
}

}  // namespace Quorvel
