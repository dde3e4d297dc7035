#include <limits>

#include "foundation/profile_hooks.h"
#include "foundation/time/srp_time.h"
#include "loading/residency/bundle_cache.h"
#include "platform/assets/object_template.h"
#include "platform/objects/log.h"
#include "pools/core/asset_holds.h"
#include "pools/core/asset_records.h"
#include "pools/core/sweep.h"

namespace Quorvel {
namespace {

// What one update may spend on each of the two sweeps.
constexpr int kSweepBudget = 20;
constexpr int kVisitCost = 1;
constexpr int kWorkCost = 5;

/// No life is longer than this while the asset's memory tag is over its warming size.
constexpr float kWarmingLifeSeconds = 60;

}  // namespace

void WebGLAssetPools::UpdateUnloadAsset() {
  PromoteDueAssets();
  Sweep(waitUnloadAssetList_, kSweepBudget, [this](AssetItem* item) {
    if (item->refCount > 0) {
      Unfile(*item);
      return kVisitCost;
    }
    IAssetPool* owner = setting_.assetPool;
    if (owner && !owner->CanUnloadAsset(item->ownABItem->bundleName, item->assetName, item->asset.Get())) {
      return kEndOfSweep;
    }
    if (!HasExpired(*item)) {
      FileResting(*item);  // The memory state has eased since it came here.
      return kVisitCost;
    }
    if (!WebGLMemory::IsNeedUnloadAsset(item->unloadPolicy)) {
      item->lifeExp = 0;
      File(*item, refusedAssetLists_[static_cast<size_t>(item->unloadPolicy)]);
      return kVisitCost;
    }
    Unload(*item);
    return kVisitCost + kWorkCost + (owner ? kWorkCost : 0);
  });
}

void WebGLAssetPools::PromoteDueAssets() {
  for (size_t policy = 0; policy < kUnloadPolicyCount; ++policy) {
    AssetList& refused = refusedAssetLists_[policy];
    if (refused.Count() == 0 || !WebGLMemory::IsNeedUnloadAsset(AssetUnloadPolicy(policy))) continue;
    while (const auto* node = refused.First()) File(*node->Value, waitUnloadAssetList_);
  }

  const uint32_t warmingTags = WebGLMemory::WarmingMemoryTags();
  const float now = SRPTime::GetFrameTime();
  const float killPercent = WebGLMemory::curKillLessHpPercent;
  if (now < nextExpiryTime_ && killPercent == expiryKillPercent_ && warmingTags == expiryWarmingTags_) return;

  expiryKillPercent_ = killPercent;
  expiryWarmingTags_ = warmingTags;
  nextExpiryTime_ = std::numeric_limits<float>::infinity();
  // Each list is in the order of release and shares one life, so the first that has not expired ends it.
  for (AssetList& resting : restingAssetLists_) {
    while (const auto* node = resting.First()) {
      AssetItem& item = *node->Value;
      if (!HasExpired(item)) {
        nextExpiryTime_ = std::min(nextExpiryTime_, EarliestExpiry(item));
        break;
      }
      File(item, waitUnloadAssetList_);
    }
  }
}

bool WebGLAssetPools::HasExpired(const AssetItem& item) const {
  const float life = setting_.lifeTimes[item.lifeLevel];
  float elapsed = SRPTime::GetFrameTime() - item.lastReleaseTime;
  if (elapsed >= kWarmingLifeSeconds && WebGLMemory::IsMemoryTagWarming(item.memoryTag)) elapsed = life;
  return life - elapsed <= life * WebGLMemory::curKillLessHpPercent;
}

float WebGLAssetPools::EarliestExpiry(const AssetItem& item) const {
  // A little early, for the rounding of HasExpired, which decides.
  constexpr float kMargin = 0.01f;
  const float life = setting_.lifeTimes[item.lifeLevel];
  float wait = life - life * WebGLMemory::curKillLessHpPercent;
  if (WebGLMemory::IsMemoryTagWarming(item.memoryTag)) wait = std::min(wait, kWarmingLifeSeconds);
  return item.lastReleaseTime + wait - kMargin;
}

void WebGLAssetPools::FileResting(AssetItem& item) {
  const size_t tag = std::min(static_cast<size_t>(item.memoryTag), kMemoryTagCount - 1);
  AssetList& resting = restingAssetLists_[item.lifeLevel * kMemoryTagCount + tag];
  Unfile(item);
  // Releases come in the order of time and go to the end. One that comes back from the pass is older than most, and
  // its place is found from the front.
  const auto* last = resting.Last();
  auto* before = last && last->Value->lastReleaseTime > item.lastReleaseTime ? resting.First() : nullptr;
  while (before && before->Value->lastReleaseTime <= item.lastReleaseTime) before = before->Next();
  // A new head may expire before the time that the last promotion worked out.
  if (before == resting.First()) nextExpiryTime_ = std::min(nextExpiryTime_, item.lastReleaseTime);
  File(item, resting, before);
}

int WebGLAssetPools::CountUnloadCandidates(const AssetItem& leaving) const {
  // The pass's lists hold only the records that may be due; this counts every record that it may one day unload, from
  // its request on. Only a rare error asks, so it may walk them all.
  int count = 0;
  for (const auto& [bundleName, bundle] : abDic_) {
    for (const auto& [assetName, item] : bundle->assets) {
      if (item != &leaving && (item->IsPending() || item->loadState == LoadState::LoadSucc)) ++count;
    }
  }
  return count;
}

void WebGLAssetPools::File(AssetItem& item, AssetList& list, AssetList::Node* before) {
  item.unloadPlace.MoveTo(&list, &item, before);
}

void WebGLAssetPools::Unfile(AssetItem& item) { item.unloadPlace.Leave(); }

void WebGLAssetPools::Unload(AssetItem& item) {
  AssetBundleItem& bundle = *item.ownABItem;
  const Ref<Asset> asset = item.asset;
  Unfile(item);
  if (setting_.assetPool) setting_.assetPool->OnUnloadAsset(bundle.bundleName, item.assetName, asset.Get());
  if (!asset) {
    Log::Error("[WebGLAssetPools] BigBug!!!, UpdateUnloadAsset, 资源已被其他地方释放或者加载失败？: {} {} {}",
               bundle.bundleName, CountUnloadCandidates(item), item.assetName);
  }

  --bundle.loadedAssetCount;
  WatchBundle(bundle);
  --assetCount_;
  if (item.unloadPolicy != AssetUnloadPolicy::Normal) --totalAssetMemPolicyCount;
  assetSize_ -= item.mem;
  WebGLMemory::graphicMem -= item.mem;
  WebGLMemory::DecMemoryTagSize(item.memoryTag, item.mem);
  if (auto* profile = ProfileHooks::listener) profile->OnUnloadAsset(bundle.bundleName, item.assetName);
  AssetHolds::Remove(asset);
  RemoveAsset(item);

  // The assets of a bundle that depends on this one may refer to it. It then goes with its archive.
  if (AssetHolds::IsHeld(bundle.assetBundle)) return;
  if (Cast<ObjectTemplate>(asset.Get()) && bundle.assetBundle) {
    bundle.delayDestorys.push_back(asset);
  } else {
    AssetHolds::DestroyUnheld(asset);
  }
}

void WebGLAssetPools::WatchBundle(AssetBundleItem& bundle) {
  if (bundle.watch.List() != &waitUnloadABList_) ParkBundle(bundle, &waitUnloadABList_);
}

void WebGLAssetPools::ParkBundle(AssetBundleItem& bundle, BundleList* list) { bundle.watch.MoveTo(list, &bundle); }

void WebGLAssetPools::UpdateUnloadBundles() {
  if (SRPTime::GetFrameTime() >= nextIdleABTime_) {
    nextIdleABTime_ = std::numeric_limits<float>::infinity();
    while (const auto* node = idleABList_.First()) WatchBundle(*node->Value);
  }

  Sweep(waitUnloadABList_, kSweepBudget, [this](AssetBundleItem* bundle) {
    // A failed bundle stays known, so that only a request that asks for a retry downloads it again.
    const bool hasFailed = bundle->loadState == LoadState::LoadFail;
    if (!hasFailed && bundle->assets.empty()) {
      RemoveBundle(*bundle);
      return kVisitCost + kWorkCost;
    }
    if (hasFailed || bundle->loadState == LoadState::LoadSuccButUnloadFlase) {
      ParkBundle(*bundle, nullptr);
      return kVisitCost;
    }
    // On its way: it stays, since not every step of a download tells the bundle.
    if (bundle->loadState != LoadState::LoadSucc || bundle->HasPendingAssets()) return kVisitCost;

    if (bundle->loadedAssetCount == 0) {
      // Only the records of failed assets are left, and they need no archive.
      GiveBackArchives(*bundle);
      ParkBundle(*bundle, nullptr);
      return kVisitCost + kWorkCost;
    }
    // With dependencies it keeps its archive for as long as it lasts.
    if (!bundle->depAbItems.empty()) {
      ParkBundle(*bundle, nullptr);
      return kVisitCost;
    }
    const bool isAllLoaded = bundle->abAssetCount > 0 && bundle->loadedAssetCount >= bundle->abAssetCount;
    const bool isLowMemory = WebGLMemory::memoryCapacity == MemoryCapacity::Low;
    const float idleFrom = bundle->lastLoadAssetEndTime + static_cast<float>(setting_.autoUnloadFalseInOverTime);
    const bool isIdle = isLowMemory && SRPTime::GetFrameTime() >= idleFrom;
    // The bundle cache may refuse while others use the archive, and nobody tells this pool when they stop: ask again.
    if (isAllLoaded || isIdle) return TryDropArchive(*bundle) ? kVisitCost + kWorkCost : kVisitCost;

    // Nothing to do until one of its assets loads or unloads, or, where memory is low, until it has been idle.
    if (isLowMemory) nextIdleABTime_ = std::min(nextIdleABTime_, idleFrom);
    ParkBundle(*bundle, isLowMemory ? &idleABList_ : nullptr);
    return kVisitCost;
  });
}

bool WebGLAssetPools::TryDropArchive(AssetBundleItem& bundle) {
  if (!bundle.depAbItems.empty() || bundle.HasPendingAssets()) return false;
  if (!WebGLBundleCache::TryAssetBundleUnloadFalse(bundle.bundleName)) return false;
  ForgetArchive(bundle);
  ParkBundle(bundle, nullptr);
  return true;
}

void WebGLAssetPools::GiveBackArchives(AssetBundleItem& bundle) {
  bundle.interest.reset();
  if (bundle.loadState == LoadState::LoadSucc) {
    ForgetArchive(bundle);
    WebGLBundleCache::ReleaseAssetBundle(bundle.bundleName);
  }
  for (const DepAbItem& dependency : std::exchange(bundle.depAbItems, {})) {
    if (dependency.loadState != LoadState::LoadSucc) continue;
    AssetHolds::Remove(dependency.assetBundle);
    WebGLBundleCache::ReleaseAssetBundle(dependency.bundleName);
  }
}

void WebGLAssetPools::ForgetArchive(AssetBundleItem& bundle) {
  bundle.assetBundle = nullptr;
  bundle.loadState = LoadState::LoadSuccButUnloadFlase;
  waitDelayDestroyList_.insert(waitDelayDestroyList_.end(), bundle.delayDestorys.begin(), bundle.delayDestorys.end());
  bundle.delayDestorys.clear();
}

void WebGLAssetPools::UpdateDelayDestroy() {
  if (waitDelayDestroyList_.empty()) return;
  const Ref<Asset> last = waitDelayDestroyList_.back();
  waitDelayDestroyList_.pop_back();
  AssetHolds::DestroyUnheld(last);
}

}  // namespace Quorvel
