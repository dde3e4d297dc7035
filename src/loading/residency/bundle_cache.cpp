/*
 * Counts the users of each cached bundle and unloads it when the last one lets go, at once or
 * after a delay. CacheAssetBundle does nothing until Initialize has run. Both ways of unloading a
 * single bundle, with or without its assets, end in Unload, which keeps the table and the totals
 * in step. Delayed releases wait in a list of their own until Update finds them due, and then go
 * by the state of the table at that moment.
 */
#include "loading/residency/bundle_cache.h"

#include <limits>
#include <ranges>

#include "foundation/containers/object_pool.h"
#include "foundation/profile_hooks.h"
#include "foundation/text/string_map.h"
#include "foundation/time/srp_time.h"
#include "loading/residency/base_res.h"
#include "loading/tables/bundle_manifest.h"
#include "platform/assets/archive/archive.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

using Self = WebGLBundleCache;

// With infinity for an empty list, std::min takes the first real time without a special case.
constexpr float kNever = std::numeric_limits<float>::infinity();

struct AssetBundleItem {
  Ref<Archive> assetBundle;
  int32_t size = 0;
  // Zero after caching: only a release that follows a GetAssetBundle can bring it back to zero and
  // unload.
  int32_t refCount = 0;
  bool isResident = false;
};

struct DelayReleaseItem {
  std::string bundleName;
  float unloadTime = 0;
  int32_t size = 0;
  bool isOnlyTryUnloadTrue = false;
  /// The bundle that was cached at the time. A try must spare one that has taken its name since.
  Ref<Archive> assetBundle;
};

bool isInitialized = false;
StringMap<AssetBundleItem> abDic;
std::vector<DelayReleaseItem> delayReleaseList;
// The earliest unloadTime in the list, so that Update can return without walking it.
float nextReleaseTime = kNever;

AssetBundleItem* Find(std::string_view bundleName) {
  const auto found = abDic.find(bundleName);
  return found == abDic.end() ? nullptr : &found->second;
}

// Outside a running game it returns null without an error, since the table has been emptied and
// late releases are expected to miss.
AssetBundleItem* FindToRelease(std::string_view bundleName) {
  if (!isInitialized) return nullptr;
  AssetBundleItem* item = Find(bundleName);
  if (!item) Log::Error("[WebGLBundleCache] BigBug!!! ReleaseAssetBundle 释放一个不存在的AB, {}", bundleName);
  return item;
}

bool HasOneUser(const AssetBundleItem& item) { return !item.isResident && item.assetBundle && item.refCount == 1; }

// The name must be in the table with its archive present, because extract needs a valid iterator.
// Callers check both.
void Unload(std::string_view bundleName, bool withAssets) {
  if (auto* profile = ProfileHooks::listener) profile->OnUnloadAssetBundle(bundleName);
  // Off the books first: assets that are destroyed may call back here.
  const auto node = abDic.extract(abDic.find(bundleName));
  Self::totalABMemSize -= node.mapped().size;
  --Self::totalAbCount;
  node.mapped().assetBundle->Unload(withAssets);
}

void MarkIfResident(std::string_view bundleName, AssetBundleItem& item) {
  // Both CacheAssetBundle and OnBaseResInitialize come here; the flag keeps the size from being
  // added to the total twice.
  if (item.isResident || !Self::IsBundleDontDestory(bundleName)) return;
  item.isResident = true;
  Self::totalABSizeInMemPolicy += item.size;
}

void Run(const DelayReleaseItem& entry) {
  // A plain entry gives back a reference by name. A try gives back none: if the count is 2 by now,
  // the entry is dropped and the count stays at 2.
  if (!entry.isOnlyTryUnloadTrue) return Self::ReleaseAssetBundle(entry.bundleName);
  const AssetBundleItem* item = Find(entry.bundleName);
  if (item && item->assetBundle == entry.assetBundle && HasOneUser(*item)) Unload(entry.bundleName, true);
}

}  // namespace

void WebGLBundleCache::Initialize() { isInitialized = true; }

void WebGLBundleCache::Update() {
  if (delayReleaseList.empty()) return;
  const float now = SRPTime::GetFrameTime();
  if (now < nextReleaseTime) return;

  // Due entries are copied out before any of them runs, since a callback that delays another
  // release would grow the list during the walk.
  const auto due = ListPool<DelayReleaseItem>::Get();
  // Found again from the entries that stay. At time 10, with entries for 9, 12 and 15, the first
  // is due and 12 becomes the next time.
  nextReleaseTime = kNever;
  for (const DelayReleaseItem& entry : delayReleaseList) {
    if (entry.unloadTime > now) {
      nextReleaseTime = std::min(nextReleaseTime, entry.unloadTime);
    } else {
      totalDelayUnloadAbMemSize -= entry.size;
      due->push_back(entry);
    }
  }
  // Must be the exact opposite of the test in the loop, with the same `now`, or an entry would be
  // lost or run twice.
  std::erase_if(delayReleaseList, [now](const DelayReleaseItem& entry) { return entry.unloadTime <= now; });
  for (const DelayReleaseItem& entry : *due | std::views::reverse) Run(entry);
}

void WebGLBundleCache::OnGameStop() {
  // Cleared before the unloading, so that releases called back from destroyed assets return
  // quietly.
  isInitialized = false;
  for (const auto& [name, item] : std::exchange(abDic, {})) {
    if (item.assetBundle) item.assetBundle->Unload(true);
  }
  delayReleaseList.clear();
  nextReleaseTime = kNever;
  baseRes = nullptr;
  totalAbCount = 0;
  totalABMemSize = totalDelayUnloadAbMemSize = totalABSizeInMemPolicy = 0;
}

void WebGLBundleCache::CacheAssetBundle(Name bundleName, Archive& assetBundle, int32_t size) {
  if (!isInitialized) return;
  const auto [entry, isNew] = abDic.emplace(bundleName, AssetBundleItem{&assetBundle, size});
  // A duplicate leaves the first archive, its count and the totals as they were.
  if (!isNew) return Log::Error("[WebGLBundleCache] BigBug!!! CacheAssetBundle 重复Cache, {}", bundleName);
  MarkIfResident(bundleName, entry->second);
  totalABMemSize += size;
  ++totalAbCount;
  if (auto* profile = ProfileHooks::listener) profile->OnCacheAssetBundle(bundleName, size);
}

Archive* WebGLBundleCache::GetAssetBundle(Name bundleName) {
  AssetBundleItem* item = Find(bundleName);
  if (!item) return nullptr;
  // No reference is taken here, so the caller has none to give back.
  if (!item->assetBundle) {
    Log::Error("[WebGLBundleCache] BigBug!!! GetAssetBundle, AssetBundle已被其他地方非法释放, {}", bundleName);
    return nullptr;
  }
  ++item->refCount;
  if (auto* profile = ProfileHooks::listener) profile->OnUseBundle(bundleName);
  return item->assetBundle.Get();
}

Archive* WebGLBundleCache::PeekAssetBundle(Name bundleName) {
  const AssetBundleItem* item = Find(bundleName);
  return item ? item->assetBundle.Get() : nullptr;
}

void WebGLBundleCache::ReleaseAssetBundle(Name bundleName) {
  AssetBundleItem* item = FindToRelease(bundleName);
  // Residents return before the count is touched; it goes on rising with each GetAssetBundle.
  if (!item || item->isResident) return;
  if (--item->refCount < 0) {
    Log::Error("[WebGLBundleCache] BigBug!!! ReleaseAssetBundle 释放引用小于0， {}, {}", bundleName, item->refCount);
  } else if (!item->assetBundle) {
    Log::Error("[WebGLBundleCache] BigBug!!! ReleaseAssetBundle， AssetBunle被非法释放了 {}, {}", bundleName,
               item->refCount);
  } else if (item->refCount == 0) {
    Unload(bundleName, true);
  }
}

void WebGLBundleCache::TryDecAssetBundleRef(Name bundleName) {
  AssetBundleItem* item = Find(bundleName);
  // At zero the bundle stays cached without users, and a later GetAssetBundle can take it up
  // again.
  if (item && item->assetBundle && --item->refCount < 0) {
    Log::Error("[WebGLBundleCache] BigBug!!! TryDefAssetBundle 释放引用小于0， {}, {}", bundleName, item->refCount);
  }
}

bool WebGLBundleCache::TryAssetBundleUnloadFalse(Name bundleName) {
  const AssetBundleItem* item = FindToRelease(bundleName);
  if (!item || !HasOneUser(*item)) return false;
  Unload(bundleName, false);
  return true;
}

void WebGLBundleCache::DelayReleaseAssetBundle(Name bundleName, int32_t cacheTime, bool isOnlyTryUnloadTrue) {
  const float unloadTime = SRPTime::GetFrameTime() + static_cast<float>(cacheTime);
  // The size comes from the manifest, as the bundle need not be cached. It is stored in the entry
  // so that Update subtracts just what was added here.
  const int32_t size = WebGLAssetBundleManifest::TryGetABSize(bundleName);
  delayReleaseList.push_back(
      {std::string(bundleName), unloadTime, size, isOnlyTryUnloadTrue, PeekAssetBundle(bundleName)});
  nextReleaseTime = std::min(nextReleaseTime, unloadTime);
  totalDelayUnloadAbMemSize += size;
}

bool WebGLBundleCache::IsBundleDontDestory(Name bundleName) { return baseRes && baseRes->IsHoldCacheAb(bundleName); }

void WebGLBundleCache::OnBaseResInitialize() {
  // Until `baseRes` is set no bundle counts as resident, so it must be set before this call.
  for (auto& [name, item] : abDic) MarkIfResident(name, item);
}

}  // namespace Quorvel
