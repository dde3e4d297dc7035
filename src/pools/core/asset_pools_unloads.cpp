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
  Sweep(waitUnloadAssetList_, kSweepBudget, [this](AssetItem* item) {
    if (item->refCount > 0) return kVisitCost;
    IAssetPool* owner = setting_.assetPool;
    if (owner && !owner->CanUnloadAsset(item->ownABItem->bundleName, item->assetName, item->asset.Get())) {
      return kEndOfSweep;
    }
    if (!HasExpired(*item)) return kVisitCost;
    if (!WebGLMemory::IsNeedUnloadAsset(item->unloadPolicy)) {
      item->lifeExp = 0;
      return kVisitCost;
    }
    Unload(*item);
    return kVisitCost + kWorkCost + (owner ? kWorkCost : 0);
  });
}

bool WebGLAssetPools::HasExpired(const AssetItem& item) const {
  const float life = setting_.lifeTimes[item.lifeLevel];
  float elapsed = SRPTime::GetFrameTime() - item.lastReleaseTime;
  if (elapsed >= kWarmingLifeSeconds && WebGLMemory::IsMemoryTagWarming(item.memoryTag)) elapsed = life;
  return life - elapsed <= life * WebGLMemory::curKillLessHpPercent;
}

void WebGLAssetPools::Unload(AssetItem& item) {
  AssetBundleItem& bundle = *item.ownABItem;
  const Ref<Asset> asset = item.asset;
  waitUnloadAssetList_.RemoveValue(&item);
  if (setting_.assetPool) setting_.assetPool->OnUnloadAsset(bundle.bundleName, item.assetName, asset.Get());
  if (!asset) {
    Log::Error("[WebGLAssetPools] BigBug!!!, UpdateUnloadAsset, 资源已被其他地方释放或者加载失败？: {} {} {}",
               bundle.bundleName, waitUnloadAssetList_.Count(), item.assetName);
  }

  --bundle.loadedAssetCount;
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
  if (!waitUnloadABList_.ContainsValue(&bundle)) waitUnloadABList_.AddLast(&bundle);
}

void WebGLAssetPools::UpdateUnloadBundles() {
  Sweep(waitUnloadABList_, kSweepBudget, [this](AssetBundleItem* bundle) {
    // A failed bundle stays known, so that only a request that asks for a retry downloads it again.
    const bool hasFailed = bundle->loadState == LoadState::LoadFail;
    if (!hasFailed && bundle->assets.empty()) {
      RemoveBundle(*bundle);
      return kVisitCost + kWorkCost;
    }
    if (hasFailed || bundle->loadState == LoadState::LoadSuccButUnloadFlase) {
      waitUnloadABList_.RemoveValue(bundle);
      return kVisitCost;
    }
    if (bundle->loadState != LoadState::LoadSucc || bundle->HasPendingAssets()) return kVisitCost;

    if (bundle->loadedAssetCount == 0) {
      // Only the records of failed assets are left, and they need no archive.
      GiveBackArchives(*bundle);
      return kVisitCost + kWorkCost;
    }
    const bool isAllLoaded = bundle->abAssetCount > 0 && bundle->loadedAssetCount >= bundle->abAssetCount;
    const bool isIdle = WebGLMemory::memoryCapacity == MemoryCapacity::Low &&
                        SRPTime::GetFrameTime() - bundle->lastLoadAssetEndTime >=
                            static_cast<float>(setting_.autoUnloadFalseInOverTime);
    return (isAllLoaded || isIdle) && TryDropArchive(*bundle) ? kVisitCost + kWorkCost : kVisitCost;
  });
}

bool WebGLAssetPools::TryDropArchive(AssetBundleItem& bundle) {
  if (!bundle.depAbItems.empty() || bundle.HasPendingAssets()) return false;
  if (!WebGLBundleCache::TryAssetBundleUnloadFalse(bundle.bundleName)) return false;
  ForgetArchive(bundle);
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
