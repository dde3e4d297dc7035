/*
 * Brings in the archives of queued bundles, dependencies first. UpdateDownloads works on the head
 * of one priority's list: it requests the head's dependencies, waits for them, then starts the
 * bundle's own download, which ends in OnDownloaded or OnDownloadFailed. A failure may lead
 * through the retry list back to QueueDownload. Callbacks keep plain references to the records and
 * run only while the bundle's `interest` lasts.
 */
#include <algorithm>

#include "foundation/log/logs.h"
#include "foundation/time/srp_time.h"
#include "loading/download/load_utility.h"
#include "loading/residency/bundle_cache.h"
#include "loading/tables/bundle_manifest.h"
#include "platform/objects/log.h"
#include "pools/core/asset_holds.h"
#include "pools/core/asset_records.h"

namespace Quorvel {
namespace {

constexpr float kRetrySeconds = 1;
constexpr float kUrgentRetrySeconds = 0.1f;

/// `done` is called only while `interest` lasts.
void Download(const std::string& bundleName, LoadPriority priority, LoadRequester requester,
              std::weak_ptr<bool> interest, BundleCallback done) {
  const auto complete = [bundleName, interest, done](Archive* archive, LoadResult result) {
    if (!interest.expired()) return done(archive, result);
    // Nobody waits for the archive any more, so the reference that came with it is given back.
    if (archive) WebGLBundleCache::ReleaseAssetBundle(bundleName);
  };
  WebGLLoadUtility::DownloadAssetBundle(bundleName, complete, priority, requester);
}

}  // namespace

void WebGLAssetPools::QueueDownload(AssetBundleItem& bundle, LoadPriority priority) {
  // A retry still has the dependencies of the attempt before.
  if (!bundle.interest) {
    // Only its lifetime matters, not its value: callbacks watch it through a weak_ptr. The
    // dependency list is filled in full here, since callbacks keep references to its elements.
    bundle.interest = std::make_shared<bool>();
    for (const std::string& name : WebGLAssetBundleManifest::GetABDepList(bundle.bundleName)) {
      bundle.depAbItems.emplace_back().bundleName = name;
    }
  }
  bundle.loadState = LoadState::WaitLoad;
  // Kept apart from loadPriority, which can differ: when a more urgent request queues a bundle
  // with dependencies again, Raise leaves loadPriority alone.
  bundle.queuedAt = priority;
  waitDownloadLists_[static_cast<size_t>(priority)].AddLast(&bundle);
  ++totalWaitDownloadCount_;
  ++totalPoolWaitDownloadCount;
  WatchBundle(bundle);
}

void WebGLAssetPools::UnqueueDownload(AssetBundleItem& bundle) {
  waitDownloadLists_[static_cast<size_t>(bundle.queuedAt)].RemoveValue(&bundle);
  --totalWaitDownloadCount_;
  --totalPoolWaitDownloadCount;
}

void WebGLAssetPools::UpdateDownloads(LoadPriority priority) {
  const auto& list = waitDownloadLists_[static_cast<size_t>(priority)];
  // The head is read afresh each round, since the calls below may change the list.
  while (const auto* head = list.First()) {
    AssetBundleItem& bundle = *head->Value;
    const auto hasDependencyIn = [&bundle](LoadState state) {
      return std::ranges::count(bundle.depAbItems, state, &DepAbItem::loadState) > 0;
    };
    if (hasDependencyIn(LoadState::WaitLoad)) {
      RequestDependencies(bundle);
      continue;
    }
    // The head holds up those behind it until its dependencies have all ended; a failed one is
    // acted on only then.
    if (hasDependencyIn(LoadState::Loading)) return;

    UnqueueDownload(bundle);
    if (hasDependencyIn(LoadState::LoadFail)) {
      OnDownloadFailed(bundle, false);
    } else {
      StartDownload(bundle);
    }
  }
}

void WebGLAssetPools::RequestDependencies(AssetBundleItem& bundle) {
  const std::weak_ptr<bool> interest = bundle.interest;
  // A completion inside Download could end the bundle, so `interest` is checked before the record
  // is touched again.
  for (size_t i = 0; !interest.expired() && i < bundle.depAbItems.size(); ++i) {
    DepAbItem& dependency = bundle.depAbItems[i];
    if (dependency.loadState != LoadState::WaitLoad) continue;
    // Set before the call, so that a result arriving inside it is not overwritten.
    dependency.loadState = LoadState::Loading;
    Download(dependency.bundleName, bundle.loadPriority, LoadRequester::Dependence, interest,
             [&dependency](Archive* archive, LoadResult) {
               dependency.assetBundle = archive;
               dependency.loadState = archive ? LoadState::LoadSucc : LoadState::LoadFail;
               AssetHolds::Add(archive);
             });
  }
}

void WebGLAssetPools::StartDownload(AssetBundleItem& bundle) {
  if (Archive* cached = WebGLBundleCache::GetAssetBundle(bundle.bundleName)) return OnDownloaded(bundle, *cached);
  bundle.loadState = LoadState::Loading;
  Download(bundle.bundleName, bundle.loadPriority, setting_.loadRequester, bundle.interest,
           [this, &bundle](Archive* archive, LoadResult result) {
             archive ? OnDownloaded(bundle, *archive) : OnDownloadFailed(bundle, result == LoadResult::BadError);
           });
}

void WebGLAssetPools::OnDownloaded(AssetBundleItem& bundle, Archive& archive) {
  bundle.assetBundle = &archive;
  bundle.loadState = LoadState::LoadSucc;
  bundle.reqSuccFrame = SRPTime::GetFrameCount();
  WatchBundle(bundle);
  // An urgent bundle's assets are loaded from here, without waiting for the next Update.
  if (IsServedAtOnce(bundle.loadPriority)) UpdateLoadAsset(bundle.loadPriority);
}

void WebGLAssetPools::OnDownloadFailed(AssetBundleItem& bundle, bool isWorthRetrying) {
  bundle.loadState = LoadState::LoadFail;
  // With the default of 30 and a count that starts at 0, failures 1 to 30 are each retried and the
  // 31st is final. GiveBackArchives is reached only then, so the dependencies stay for the
  // retries.
  if (isWorthRetrying && bundle.downloadRetryCount < setting_.maxDownloadRetryCount) {
    ++bundle.downloadRetryCount;
    const float delay = bundle.loadPriority >= LoadPriority::High ? kUrgentRetrySeconds : kRetrySeconds;
    bundle.downloadNextRetryTime = SRPTime::GetFrameTime() + delay;
    downloadFailList_.push_back(&bundle);
    return;
  }
  if (isWorthRetrying) {
    Log::Error("[WebGLAssetPools] UpdateDownloading 下载失败 {} {}", bundle.bundleName, bundle.downloadRetryCount);
  }
  GiveBackArchives(bundle);
}

void WebGLAssetPools::UpdateRetries() {
  // Backwards, so erasing an entry does not shift those still to be looked at.
  for (size_t i = downloadFailList_.size(); i-- > 0;) {
    AssetBundleItem& bundle = *downloadFailList_[i];
    if (SRPTime::GetFrameTime() < bundle.downloadNextRetryTime) continue;
    downloadFailList_.erase(downloadFailList_.begin() + static_cast<ptrdiff_t>(i));
    QueueDownload(bundle, bundle.loadPriority);
  }
}

}  // namespace Quorvel
