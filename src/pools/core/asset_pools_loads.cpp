/*
 * Takes assets from the wait lists into memory. QueueLoad puts a record on the list of its
 * priority; UpdateLoadAsset walks one such list, charges new loads to the frame's budgets and,
 * once the archive is open and the asset can be had, calls FinishLoad. That takes the record off
 * the list, notes success or failure on it and its bundle and, on success, files it for the unload
 * pass and lets CountLoaded raise the totals.
 */
#include "foundation/log/logs.h"
#include "foundation/profile_hooks.h"
#include "foundation/time/srp_time.h"
#include "loading/residency/base_res.h"
#include "loading/residency/bundle_cache.h"
#include "platform/assets/object_template.h"
#include "platform/objects/log.h"
#include "pools/core/asset_holds.h"
#include "pools/core/asset_records.h"
#include "pools/lods/ui_lods.h"
#include "pools/lods/ui_min_lods.h"

namespace Quorvel {

void WebGLAssetPools::QueueLoad(AssetItem& item) {
  waitLoadLists_[static_cast<size_t>(item.loadPriority)].AddLast(&item);
  ++totalWaitLoadCount_;
  ++totalPoolWaitLoadCount;
}

void WebGLAssetPools::UnqueueLoad(AssetItem& item) {
  // The priority picks the list, so it must not change while the record is queued, or this would
  // search the wrong one.
  waitLoadLists_[static_cast<size_t>(item.loadPriority)].RemoveValue(&item);
  --totalWaitLoadCount_;
  --totalPoolWaitLoadCount;
}

void WebGLAssetPools::UpdateLoadAsset(LoadPriority priority) {
  const bool isLimited = isUseBudgetLimit && !IsExemptFromBudgets(priority);
  int leftInGroup = setting_.maxLoadCountInFrames[static_cast<size_t>(
      GetLimitCountGroup(priority, setting_.inLimitCountGroups, setting_.inLimitCountGroupsOnFullUI))];

  waitLoadLists_[static_cast<size_t>(priority)].Walk([&](const auto* node) {
    // Tested before the state, so a spent budget also holds back loads that began earlier. With 2
    // left in the group and three new records ready, two start and the third ends the walk.
    if (isLimited && (leftInGroup <= 0 || curTotalLoadCount_ >= setting_.maxTotalLoadCountInFrame ||
                      curTotalPoolsLoadCountInFrame >= maxTotalPoolsLoadCountInFrame)) {
      return false;
    }
    AssetItem& item = *node->Value;
    Archive* archive = item.ownABItem->assetBundle.Get();
    if (!archive) return true;

    if (item.loadState == LoadState::WaitLoad) {
      item.loadState = LoadState::Loading;
      --leftInGroup;
      ++curTotalLoadCount_;
      ++curTotalPoolsLoadCountInFrame;
    }
    if (item.isLoadPrefabLod && !UIMinLods::IsUse() &&
        !UILods::IsPrefabLodLoadComplete(item.ownABItem->bundleName, item.assetName)) {
      return false;
    }
    if (item.isAsyncLoad) {
      // Begun once, then polled by later updates, which charge nothing since the state is already
      // Loading.
      if (!item.assetBundleRequest) item.assetBundleRequest = archive->LoadAsync(item.assetName, *assetType_);
      if (!item.assetBundleRequest->IsDone()) return true;
    }
    FinishLoad(item);
    return true;
  });
}

void WebGLAssetPools::FinishLoad(AssetItem& item) {
  AssetBundleItem& bundle = *item.ownABItem;
  Archive& archive = *bundle.assetBundle;
  UnqueueLoad(item);
  const auto request = std::exchange(item.assetBundleRequest, std::nullopt);
  Asset* asset = request ? request->Get() : archive.Load(item.assetName, *assetType_);
  item.lastReleaseTime = bundle.lastLoadAssetEndTime = SRPTime::GetFrameTime();
  WatchBundle(bundle);  // Its archive may go now.

  if (!asset) {
    item.loadState = LoadState::LoadFail;
    // Failures count as settled: with 3 records, 2 loaded and 1 failed, HasPendingAssets is false
    // and the bundle can let its archive go.
    ++bundle.failedAssetCount;
    WebGLLogs::LogError(WebGLLogType::Error_One,
                        fmt::format("[WebGLAssetPools] UpdateLoadAsset 加载失败 {}, {}, {}, {}", bundle.bundleName,
                                    item.assetName, archive.Name(), assetType_->name));
    return;
  }

  item.asset = asset;
  item.loadState = LoadState::LoadSucc;
  item.mem = WebGLMemory::CalcAssetMemSize(asset);
  AssetHolds::Add(asset);
  // A template loaded again is in use, so it must leave this list before TryDropArchive hands the
  // list over for destruction.
  std::erase(bundle.delayDestorys, item.asset);
  FileResting(item);

  const auto* loadedTemplate = setting_.isGameObject ? Cast<ObjectTemplate>(asset) : nullptr;
  if (loadedTemplate && WebGLBundleCache::baseRes) {
    WebGLBundleCache::baseRes->OnLoadGameObject(item.assetName, loadedTemplate->Root());
  }
  if (setting_.assetPool) setting_.assetPool->OnLoadAsset(bundle.bundleName, item.assetName, archive, *asset);

  if (++bundle.loadedAssetCount > bundle.abAssetCount) {
    Log::Error("[WebGLAssetPools] BigBug!!!, UpdateLoadAsset 加载的Asset数量超出记录的大小 {}, {}, {}, {}",
               bundle.bundleName, item.assetName, bundle.loadedAssetCount, bundle.abAssetCount);
  }
  // If this refuses, the bundle is still on the watch list from WatchBundle above, and the bundle
  // pass asks again.
  if (bundle.loadedAssetCount >= bundle.abAssetCount) TryDropArchive(bundle);
  CountLoaded(item);
}

// Unload subtracts the same size, tag and policy from the current totals, so these must not change
// in between. The load times and loaded sizes only grow here.
void WebGLAssetPools::CountLoaded(const AssetItem& item) {
  ++assetCount_;
  ++totalLoadAssetTimes_;
  ++totalPoolLoadAssetTimes;
  if (item.unloadPolicy != AssetUnloadPolicy::Normal) ++totalAssetMemPolicyCount;
  assetSize_ += item.mem;
  totalLoadAssetSize_ += item.mem;
  totalPoolLoadAssetSize += item.mem;
  WebGLMemory::graphicMem += item.mem;
  WebGLMemory::IncMemoryTagSize(item.memoryTag, item.mem);

  if (auto* profile = ProfileHooks::listener) {
    const AssetBundleItem& bundle = *item.ownABItem;
    // Requested at frame 100, arrived at 130, now 142: 30 downloading, 12 loading. A bundle that
    // arrived before the request gives 0 downloading.
    const int framesDownloading = std::max(bundle.reqSuccFrame - item.reqFrame, 0);
    const int framesLoading = SRPTime::GetFrameCount() - item.reqFrame - framesDownloading;
    profile->OnLoadAsset(bundle.bundleName, item.assetName, item.asset.Get(), item.mem);
    profile->OnLoadComplete(bundle.bundleName, item.assetName, framesDownloading, framesLoading);
  }
}

}  // namespace Quorvel
