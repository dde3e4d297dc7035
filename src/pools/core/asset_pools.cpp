/*
 * Keeps the records of bundles and of the assets in them, and takes them from request through
 * download, load and use to unload. TryLoadAsset creates and queues what is missing, Update works
 * the queues off, and Take and ReleaseAsset count the references that decide when an asset may
 * rest and expire. These steps share the records, lists and counters, so a record has to leave its
 * lists before it goes back to its object pool. Initialize must come first: until then Update does
 * nothing and TryLoadAsset refuses.
 */
#include "pools/core/asset_pools.h"

#include "foundation/profile_hooks.h"
#include "foundation/time/srp_time.h"
#include "loading/download/load_utility.h"
#include "loading/residency/base_res.h"
#include "loading/residency/bundle_cache.h"
#include "loading/tables/bundle_manifest.h"
#include "platform/objects/log.h"
#include "pools/core/asset_holds.h"
#include "pools/core/asset_records.h"
#include "pools/lods/ui_lods.h"

namespace Quorvel {

WebGLAssetPools::Setting::ByLifeLevel WebGLAssetPools::Setting::LifeTimesOfDevice() {
  // The seconds for life levels 0 to 3: with Normal memory, 120 at first and 300 at the top.
  // Setting calls this for its default, so memoryCapacity has to be known before a Setting is
  // made.
  switch (WebGLMemory::memoryCapacity) {
    case MemoryCapacity::Big: return {180, 320, 640, 1000};
    case MemoryCapacity::Normal: return {120, 180, 240, 300};
    case MemoryCapacity::Low: return {60, 120, 180, 240};
    default: return {30, 60, 120, 180};
  }
}

WebGLAssetPools::WebGLAssetPools()
    : bundleItemPool_([](AssetBundleItem& bundle) { bundle = {}; }),
      assetItemPool_([](AssetItem& item) { item = {}; }) {}

// Defined here because the header only declares the record types that the object pools contain.
WebGLAssetPools::~WebGLAssetPools() = default;

void WebGLAssetPools::Initialize(const Type& assetType, const Setting& setting) {
  assetType_ = &assetType;
  setting_ = setting;
  isInitialized_ = true;
}

void WebGLAssetPools::Update() {
  if (!isInitialized_) return;
  // Downloads come before loads, so a bundle whose archive is cached can have its assets loaded in
  // the same update. Retries come last, so what they queue waits for the next update or an urgent
  // request.
  UpdateUnloadAsset();
  UpdateUnloadBundles();
  UpdateDelayDestroy();
  for (int priority = kLoadPriorityCount - 1; priority >= 0 && totalWaitDownloadCount_ > 0; --priority) {
    UpdateDownloads(LoadPriority{priority});
  }
  curTotalLoadCount_ = 0;
  for (int priority = kLoadPriorityCount - 1; priority >= 0 && totalWaitLoadCount_ > 0; --priority) {
    UpdateLoadAsset(LoadPriority{priority});
  }
  UpdateRetries();
}

void WebGLAssetPools::Destroy() {
  isInitialized_ = false;
  // The lists hold plain pointers to records, so they are emptied before the records are released
  // below.
  for (auto& list : waitDownloadLists_) list.Clear();
  for (auto& list : waitLoadLists_) list.Clear();
  downloadFailList_.clear();
  waitUnloadAssetList_.Clear();
  for (auto& list : restingAssetLists_) list.Clear();
  for (auto& list : refusedAssetLists_) list.Clear();
  nextExpiryTime_ = 0;
  waitUnloadABList_.Clear();
  idleABList_.Clear();
  nextIdleABTime_ = 0;
  totalWaitDownloadCount_ = totalWaitLoadCount_ = curTotalLoadCount_ = assetCount_ = 0;
  assetSize_ = 0;

  // Nobody else knows of the assets whose archive is closed already.
  std::vector<Ref<Asset>> assets = std::exchange(waitDelayDestroyList_, {});
  for (const auto& [bundleName, bundle] : std::exchange(abDic_, {})) {
    for (const auto& [assetName, item] : bundle->assets) {
      // A record that never loaded passes null here, for which no hold exists.
      AssetHolds::Remove(assets.emplace_back(item->asset));
      assetItemPool_.Release(item);
    }
    for (const DepAbItem& dependency : bundle->depAbItems) AssetHolds::Remove(dependency.assetBundle);
    assets.insert(assets.end(), bundle->delayDestorys.begin(), bundle->delayDestorys.end());
    bundleItemPool_.Release(bundle);
  }
  // Comes after the loop, when this pool's own holds are gone, so only what others still hold
  // survives.
  for (const Ref<Asset> asset : assets) AssetHolds::DestroyUnheld(asset);
}

void WebGLAssetPools::DestroyGlobalPoolData() {
  isUseBudgetLimit = true;
  totalPoolWaitDownloadCount = totalPoolWaitLoadCount = totalAssetMemPolicyCount = totalPoolLoadAssetTimes = 0;
  totalPoolLoadAssetSize = 0;
}

WebGLAssetPools::AssetBundleItem* WebGLAssetPools::FindBundle(Name bundleName) const {
  const auto found = abDic_.find(bundleName);
  return found == abDic_.end() ? nullptr : found->second;
}

WebGLAssetPools::AssetItem* WebGLAssetPools::FindAsset(Name bundleName, Name assetName) const {
  const AssetBundleItem* bundle = FindBundle(bundleName);
  if (!bundle) return nullptr;
  const auto found = bundle->assets.find(assetName);
  return found == bundle->assets.end() ? nullptr : found->second;
}

bool WebGLAssetPools::IsExistsAsset(Name bundleName, Name assetName) const {
  const AssetItem* item = FindAsset(bundleName, assetName);
  return item && item->asset;
}

bool WebGLAssetPools::IsLoadAssetFail(Name bundleName, Name assetName) const {
  const AssetItem* item = FindAsset(bundleName, assetName);
  // A failed download marks only the bundle, so an asset that still waits for it has to be judged
  // by the bundle's state too.
  return item && (item->loadState == LoadState::LoadFail || item->ownABItem->loadState == LoadState::LoadFail);
}

int WebGLAssetPools::GetRefCount(Name bundleName, Name assetName) const {
  const AssetItem* item = FindAsset(bundleName, assetName);
  return item ? item->refCount : 0;
}

Asset* WebGLAssetPools::Take(AssetItem& item) {
  ++item.refCount;
  const float now = SRPTime::GetFrameTime();
  // With the default setting, uses at least 5 seconds apart earn 10 each, so from 0 the fifth
  // reaches 50 and lifts level 0 to 1, and the tenth reaches 100 and lifts it to 2. A use sooner
  // than that counts as a reference but earns nothing.
  if (now - item.lastAddExpTime >= setting_.addExpLimitTime) {
    item.lastAddExpTime = now;
    item.lifeExp += setting_.addExpOnUes;
    const bool isTopLevel = item.lifeLevel + 1 == setting_.lifeTimes.size();
    if (!isTopLevel && item.lifeExp >= setting_.lifeLevelUpExps[item.lifeLevel]) ++item.lifeLevel;
  }
  // Held from now on, even where a release too many leaves the count at 0: only its next release lets it go.
  item.lastReleaseTime = 0;
  Unfile(item);
  if (auto* profile = ProfileHooks::listener) profile->OnUseAsset(item.ownABItem->bundleName, item.assetName);
  return item.asset.Get();
}

Asset* WebGLAssetPools::TryGetAsset(Name bundleName, Name assetName) {
  AssetItem* item = FindAsset(bundleName, assetName);
  return item && item->asset ? Take(*item) : nullptr;
}

Asset* WebGLAssetPools::TryGetOrLoadAsset(Name bundleName, Name assetName, LoadPriority loadPriority,
                                          bool isRetryDownloadAgain, MemoryTag memoryTag) {
  if (AssetItem* item = FindAsset(bundleName, assetName); item && item->asset) {
    if (item->memoryTag != memoryTag) {
      // The exchange yields the old tag, so the bytes leave that one and enter the new.
      WebGLMemory::DecMemoryTagSize(std::exchange(item->memoryTag, memoryTag), item->mem);
      WebGLMemory::IncMemoryTagSize(memoryTag, item->mem);
    }
    return Take(*item);
  }
  if (!TryLoadAsset(bundleName, assetName, loadPriority, isRetryDownloadAgain, memoryTag)) return nullptr;
  // An urgent request may have been served inside TryLoadAsset; otherwise this finds nothing yet
  // and takes no reference.
  return TryGetAsset(bundleName, assetName);
}

bool WebGLAssetPools::TryLoadAsset(Name bundleName, Name assetName, LoadPriority loadPriority,
                                   bool isRetryDownloadAgain, MemoryTag memoryTag) {
  if (!isInitialized_ || bundleName.empty() || assetName.empty()) return false;
  const LoadPriority priority = ClampedPriority(loadPriority);

  AssetItem* item = FindAsset(bundleName, assetName);
  if (item && item->asset) return false;
  bool isNew = !item;
  if (isNew) {
    AssetBundleItem* known = FindBundle(bundleName);
    item = &AddAsset(known ? *known : AddBundle(bundleName, priority), assetName, priority, memoryTag);
  }

  AssetBundleItem& bundle = *item->ownABItem;
  // A bundle needs a download when it is new, when its archive was closed while its assets stayed,
  // or when it failed and the caller wants another try.
  const bool needsDownload = bundle.loadState == LoadState::None ||
                             bundle.loadState == LoadState::LoadSuccButUnloadFlase ||
                             (bundle.loadState == LoadState::LoadFail && isRetryDownloadAgain);
  if (needsDownload && item->IsPending()) {
    // Off the retry list first, or UpdateRetries would queue the bundle a second time.
    std::erase(downloadFailList_, &bundle);
    QueueDownload(bundle, priority);
    isNew = true;
  }
  Raise(bundle, priority);
  Raise(*item, priority);
  if (isNew && item->isLoadPrefabLod) UILods::TryLoadPrefabLod(bundleName, assetName, priority);

  if (!IsServedAtOnce(priority)) return isNew;
  // Downloads first, since a load needs the archive. Both passes work on the whole list of this
  // priority, so other requests in it may be served as well.
  UpdateDownloads(priority);
  UpdateLoadAsset(priority);
  return true;
}

void WebGLAssetPools::ReleaseAsset(Name bundleName, Name assetName) {
  AssetItem* item = FindAsset(bundleName, assetName);
  // A request that has not delivered holds no reference, so there is nothing to give back.
  if (!item || item->loadState != LoadState::LoadSucc) return;
  item->lastReleaseTime = SRPTime::GetFrameTime();
  if (--item->refCount < 0) Log::Error("[WebGLAssetPools] BigBug!!! {} {}，引用小于0", bundleName, assetName);
  // Below 1 rather than at 0, so a count that went negative still lets the record rest.
  if (item->refCount < 1) FileResting(*item);
}

void WebGLAssetPools::TryChangeLoadPriority(Name bundleName, Name assetName, LoadPriority newLoadPriority) {
  if (AssetBundleItem* bundle = FindBundle(bundleName)) Raise(*bundle, ClampedPriority(newLoadPriority));
  if (AssetItem* item = FindAsset(bundleName, assetName)) Raise(*item, ClampedPriority(newLoadPriority));
}

void WebGLAssetPools::TryCancleLoadAsset(Name bundleName, Name assetName) {
  AssetItem* item = FindAsset(bundleName, assetName);
  if (!item || !item->IsPending() || item->isAsyncLoad) return;
  // Fetched now, since RemoveAsset gives the item back to its pool.
  AssetBundleItem& bundle = *item->ownABItem;
  UnqueueLoad(*item);
  RemoveAsset(*item);
  const bool isOnItsWay = bundle.loadState == LoadState::WaitLoad || bundle.loadState == LoadState::Loading;
  // A download is dropped only when no other asset wants it and the bundle has no dependencies;
  // other bundles are left to the bundle pass.
  if (isOnItsWay && bundle.assets.empty() && bundle.depAbItems.empty()) RemoveBundle(bundle);
}

WebGLAssetPools::AssetBundleItem& WebGLAssetPools::AddBundle(Name bundleName, LoadPriority priority) {
  AssetBundleItem& bundle = *bundleItemPool_.Get();
  bundle.bundleName = bundleName;
  bundle.loadPriority = priority;
  bundle.abAssetCount = WebGLAssetBundleManifest::GetABAssetCount(bundleName);
  abDic_.emplace(bundleName, &bundle);
  return bundle;
}

WebGLAssetPools::AssetItem& WebGLAssetPools::AddAsset(AssetBundleItem& bundle, Name assetName, LoadPriority priority,
                                                      MemoryTag memoryTag) {
  AssetItem& item = *assetItemPool_.Get();
  item.ownABItem = &bundle;
  item.assetName = assetName;
  item.loadState = LoadState::WaitLoad;
  item.loadPriority = priority;
  item.memoryTag = memoryTag;
  item.reqFrame = SRPTime::GetFrameCount();
  if (const auto& baseRes = WebGLBundleCache::baseRes) {
    item.unloadPolicy = baseRes->GetAssetUnloadPolicy(bundle.bundleName, assetName);
  }
  // Object templates may load asynchronously up to Normal, other assets up to Steal. A higher
  // priority or a resident bundle rules it out.
  const bool isUnhurried = priority <= (setting_.isGameObject ? LoadPriority::Normal : LoadPriority::Steal);
  const bool isResident = WebGLBundleCache::IsBundleDontDestory(bundle.bundleName);
  item.isAsyncLoad = isUnhurried && !isResident;
  item.isLoadPrefabLod = setting_.isGameObject && priority != LoadPriority::LogicSync && !isResident &&
                         UILods::IsNeedLoadPrefabLod(bundle.bundleName, assetName);

  bundle.assets.emplace(assetName, &item);
  QueueLoad(item);
  if (auto* profile = ProfileHooks::listener) {
    profile->OnLoadStart(bundle.bundleName, assetName, priority, item.isAsyncLoad);
  }
  return item;
}

void WebGLAssetPools::RemoveBundle(AssetBundleItem& bundle) {
  if (bundle.loadState == LoadState::WaitLoad) UnqueueDownload(bundle);
  if (bundle.loadState == LoadState::Loading) {
    WebGLLoadUtility::CancleDownload(bundle.bundleName, setting_.loadRequester);
  }
  ParkBundle(bundle, nullptr);
  // The key is read from the record, which therefore goes back to its pool last.
  abDic_.erase(bundle.bundleName);
  GiveBackArchives(bundle);
  bundleItemPool_.Release(&bundle);
}

// Does not touch the wait lists: a queued item needs UnqueueLoad first, as in TryCancleLoadAsset.
void WebGLAssetPools::RemoveAsset(AssetItem& item) {
  AssetBundleItem& bundle = *item.ownABItem;
  bundle.assets.erase(item.assetName);
  Unfile(item);
  assetItemPool_.Release(&item);
  if (bundle.assets.empty()) WatchBundle(bundle);
}

void WebGLAssetPools::Raise(AssetBundleItem& bundle, LoadPriority priority) {
  // A bundle with dependencies is left as it is, whatever the new priority.
  if (priority <= bundle.loadPriority || !bundle.depAbItems.empty()) return;
  if (bundle.loadState == LoadState::Loading) WebGLLoadUtility::TryChangeDownloadPriority(bundle.bundleName, priority);
  if (bundle.loadState != LoadState::WaitLoad) return;
  bundle.loadPriority = priority;
  // The order matters: QueueDownload overwrites queuedAt, which UnqueueDownload needs to find the
  // right list.
  UnqueueDownload(bundle);
  QueueDownload(bundle, priority);
}

void WebGLAssetPools::Raise(AssetItem& item, LoadPriority priority) {
  if (priority <= item.loadPriority) return;
  // Before the state check, so an urgent request also clears it for a record that has left the
  // wait list.
  if (IsServedAtOnce(priority)) item.isAsyncLoad = false;
  if (item.loadState != LoadState::WaitLoad) return;
  // The item is taken out while loadPriority still has its old value, then queued under the new
  // one.
  UnqueueLoad(item);
  item.loadPriority = priority;
  QueueLoad(item);
  if (auto* profile = ProfileHooks::listener) {
    profile->ChangeLoadPriority(item.ownABItem->bundleName, item.assetName, priority);
  }
}

}  // namespace Quorvel
