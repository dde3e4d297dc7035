#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/assets/archive/archive.h"
#include "pools/core/asset_pools.h"

namespace Quorvel {

/// A bundle that another depends on. Once it has arrived, it holds one reference of the bundle cache.
struct WebGLAssetPools::DepAbItem {
  std::string bundleName;
  Ref<Archive> assetBundle;
  LoadState loadState = LoadState::WaitLoad;
};

/// A bundle that the pool was asked for. In LoadSucc it holds one reference of the bundle cache.
struct WebGLAssetPools::AssetBundleItem {
  /// Whether any of its assets is still to be loaded.
  bool HasPendingAssets() const { return std::ssize(assets) > loadedAssetCount + failedAssetCount; }

  std::string bundleName;
  Ref<Archive> assetBundle;
  LoadState loadState = LoadState::None;
  LoadPriority loadPriority = LoadPriority::Steal;
  /// The download list that it is on, in WaitLoad.
  LoadPriority queuedAt = LoadPriority::Steal;
  /// Download callbacks watch this, and once it is gone they only give back what they bring.
  std::shared_ptr<bool> interest;
  int downloadRetryCount = 0;
  float downloadNextRetryTime = 0;

  StringMap<AssetItem*> assets;
  std::vector<DepAbItem> depAbItems;
  /// Templates that were unloaded while the archive was open. Until it closes, loading one again costs nothing.
  std::vector<Ref<Asset>> delayDestorys;
  /// By the manifest.
  int abAssetCount = 0;
  int loadedAssetCount = 0;
  int failedAssetCount = 0;
  float lastLoadAssetEndTime = 0;
  int reqSuccFrame = 0;

  /// Where the bundle pass finds it: its list, or the idle bundles that wait for their time. In no list while it
  /// waits for an event of its own.
  RListPlace<AssetBundleItem*> watch;
};

struct WebGLAssetPools::AssetItem {
  bool IsPending() const { return loadState == LoadState::WaitLoad || loadState == LoadState::Loading; }

  AssetBundleItem* ownABItem = nullptr;
  std::string assetName;
  Ref<Asset> asset;
  std::optional<AssetRequest> assetBundleRequest;
  LoadState loadState = LoadState::None;
  LoadPriority loadPriority = LoadPriority::Steal;
  MemoryTag memoryTag = MemoryTag::Defualt;
  AssetUnloadPolicy unloadPolicy = AssetUnloadPolicy::Normal;
  bool isAsyncLoad = false;
  /// A template that waits for its window's reduced pictures.
  bool isLoadPrefabLod = false;
  int reqFrame = 0;

  int refCount = 0;
  int64_t mem = 0;
  /// Of the load or of the last release; 0 once a get has taken it.
  float lastReleaseTime = 0;
  float lastAddExpTime = 0;
  size_t lifeLevel = 0;
  int lifeExp = 0;

  /// Which of the unload pass's lists it is on, if any: a loaded record is on one from its load or its release to
  /// the next get.
  RListPlace<AssetItem*> unloadPlace;
};

}  // namespace Quorvel
