#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/containers/linked_list.h"
#include "foundation/text/string_map.h"
#include "loading/residency/memory.h"
#include "platform/assets/asset.h"
#include "pools/core/load_groups.h"

namespace Engine {
class Archive;
}

namespace Quorvel {

/// Shares the assets of one type by bundle and asset name. It downloads the bundles, loads within per-frame budgets,
/// retries, and unloads what nobody holds once its lifetime, which grows with use, has run out. Main thread only.
///
/// Each get that gives an asset is one reference, to be given back by one ReleaseAsset. A request that has not
/// delivered holds none, and is withdrawn by TryCancleLoadAsset. An empty name is never found and never requested.
class WebGLAssetPools {
 public:
  using Name = std::string_view;

  enum class LoadState { None, WaitLoad, Loading, LoadFail, LoadSucc, LoadSuccButUnloadFlase, LoadBeCancel };

  /// What a typed pool hears of its assets.
  class IAssetPool {
   public:
    /// Before any requester can get the asset.
    virtual void OnLoadAsset(Name /*bundleName*/, Name /*assetName*/, Archive& /*bundle*/, Asset& /*asset*/) {}
    /// False ends this update's unload pass. The asset is null if someone else has destroyed it.
    virtual bool CanUnloadAsset(Name /*bundleName*/, Name /*assetName*/, Asset* /*asset*/) { return true; }
    virtual void OnUnloadAsset(Name /*bundleName*/, Name /*assetName*/, Asset* /*asset*/) {}

   protected:
    ~IAssetPool() = default;
  };

  struct Setting {
    using ByLifeLevel = std::array<int16_t, 4>;

    /// The loads that one pass may start in each group, and that one update may start in all.
    CountsByGroup maxLoadCountInFrames{1, 3, 5, 7, 20};
    /// The group of each priority, and the same while a full-screen view is open.
    GroupsByPriority inLimitCountGroups = kInLimitCountGroups;
    GroupsByPriority inLimitCountGroupsOnFullUI = kInLimitCountGroupsOnFullUI;
    int maxTotalLoadCountInFrame = 10;
    int maxDownloadRetryCount = 30;
    /// The assets are object templates.
    bool isGameObject = false;
    /// A use earns experience, at most once in `addExpLimitTime` seconds, and experience earns a longer life.
    int16_t addExpOnUes = 10;
    int16_t addExpLimitTime = 5;
    ByLifeLevel lifeLevelUpExps{50, 100, 200, 350};
    /// In seconds.
    ByLifeLevel lifeTimes = LifeTimesOfDevice();
    /// Where memory is low, an archive that nothing was loaded from for this many seconds is closed.
    int autoUnloadFalseInOverTime = 60;
    LoadRequester loadRequester = LoadRequester::Unknown;
    IAssetPool* assetPool = nullptr;

    static ByLifeLevel LifeTimesOfDevice();
  };

  WebGLAssetPools();
  ~WebGLAssetPools();

  void Initialize(const Type& assetType, const Setting& setting);
  /// Once per run of the loading block.
  void Update();
  /// Unloads its assets and forgets everything, for a restart, which closes the archives. Downloads that arrive later
  /// only give their bundle back.
  void Destroy();
  bool IsInitialized() const { return isInitialized_; }

  bool IsExistsAsset(Name bundleName, Name assetName) const;
  /// Also true between two timed retries of the download.
  bool IsLoadAssetFail(Name bundleName, Name assetName) const;

  /// What it gives is of the pool's type.
  Asset* TryGetAsset(Name bundleName, Name assetName);
  /// Queues what is missing, and takes no reference. True if that was anything new, or if the priority is one that is
  /// served inside the call; false if the asset was loaded already.
  bool TryLoadAsset(Name bundleName, Name assetName, LoadPriority loadPriority, bool isRetryDownloadAgain,
                    MemoryTag memoryTag = MemoryTag::Defualt);
  /// The bytes of an asset that was loaded already move to `memoryTag`.
  Asset* TryGetOrLoadAsset(Name bundleName, Name assetName, LoadPriority loadPriority, bool isRetryDownloadAgain,
                           MemoryTag memoryTag = MemoryTag::Defualt);
  void ReleaseAsset(Name bundleName, Name assetName);
  /// Only ever raises.
  void TryChangeLoadPriority(Name bundleName, Name assetName, LoadPriority newLoadPriority);
  /// Requests are not counted: whoever else waits for the asset must ask again. Asynchronous loads run to their end.
  void TryCancleLoadAsset(Name bundleName, Name assetName);

  /// The references that are out; 0 for an asset that is not loaded.
  int GetRefCount(Name bundleName, Name assetName) const;
  int AssetCount() const { return assetCount_; }
  int64_t AssetSize() const { return assetSize_; }
  int TotalLoadAssetTimes() const { return totalLoadAssetTimes_; }
  int64_t TotalLoadAssetSize() const { return totalLoadAssetSize_; }

  /// At the start of every run of the loading block.
  static void ClearInEveryFrame() { curTotalPoolsLoadCountInFrame = 0; }
  static void DestroyGlobalPoolData();

  /// Off while the loading-scene view is open.
  static inline bool isUseBudgetLimit = true;
  static constexpr int maxTotalPoolsLoadCountInFrame = 20;
  static inline int curTotalPoolsLoadCountInFrame = 0;

  // Over all pools, for the statistics display.
  static inline int totalPoolWaitDownloadCount = 0;
  static inline int totalPoolWaitLoadCount = 0;
  static inline int totalAssetMemPolicyCount = 0;
  static inline int totalPoolLoadAssetTimes = 0;
  static inline int64_t totalPoolLoadAssetSize = 0;

 private:
  struct AssetBundleItem;
  struct AssetItem;
  struct DepAbItem;
  using AssetList = RLinkedList<AssetItem*>;
  using BundleList = RLinkedList<AssetBundleItem*>;

  static constexpr size_t kLifeLevelCount = std::tuple_size_v<Setting::ByLifeLevel>;
  static constexpr size_t kMemoryTagCount = static_cast<size_t>(MemoryTag::MaxCount);
  static constexpr size_t kUnloadPolicyCount = static_cast<size_t>(AssetUnloadPolicy::NotUnload) + 1;

  AssetBundleItem* FindBundle(Name bundleName) const;
  AssetItem* FindAsset(Name bundleName, Name assetName) const;
  AssetBundleItem& AddBundle(Name bundleName, LoadPriority priority);
  AssetItem& AddAsset(AssetBundleItem& bundle, Name assetName, LoadPriority priority, MemoryTag memoryTag);
  void RemoveBundle(AssetBundleItem& bundle);
  void RemoveAsset(AssetItem& item);
  void Raise(AssetBundleItem& bundle, LoadPriority priority);
  void Raise(AssetItem& item, LoadPriority priority);
  Asset* Take(AssetItem& item);

  // asset_pools_downloads.cpp
  void QueueDownload(AssetBundleItem& bundle, LoadPriority priority);
  void UnqueueDownload(AssetBundleItem& bundle);
  void UpdateDownloads(LoadPriority priority);
  void RequestDependencies(AssetBundleItem& bundle);
  void StartDownload(AssetBundleItem& bundle);
  void OnDownloaded(AssetBundleItem& bundle, Archive& archive);
  void OnDownloadFailed(AssetBundleItem& bundle, bool isWorthRetrying);
  void UpdateRetries();

  // asset_pools_loads.cpp
  void QueueLoad(AssetItem& item);
  void UnqueueLoad(AssetItem& item);
  void UpdateLoadAsset(LoadPriority priority);
  void FinishLoad(AssetItem& item);
  void CountLoaded(const AssetItem& item);

  // asset_pools_unloads.cpp
  void UpdateUnloadAsset();
  void PromoteDueAssets();
  bool HasExpired(const AssetItem& item) const;
  float EarliestExpiry(const AssetItem& item) const;
  void FileResting(AssetItem& item);
  void File(AssetItem& item, AssetList& list, AssetList::Node* before = nullptr);
  void Unfile(AssetItem& item);
  void Unload(AssetItem& item);
  /// The records that are loading or loaded, but for `leaving`.
  int CountUnloadCandidates(const AssetItem& leaving) const;
  void WatchBundle(AssetBundleItem& bundle);
  void ParkBundle(AssetBundleItem& bundle, BundleList* list);
  void UpdateUnloadBundles();
  bool TryDropArchive(AssetBundleItem& bundle);
  void GiveBackArchives(AssetBundleItem& bundle);
  void ForgetArchive(AssetBundleItem& bundle);
  void UpdateDelayDestroy();

  const Type* assetType_ = nullptr;
  Setting setting_;
  bool isInitialized_ = false;

  ObjectPool<AssetBundleItem> bundleItemPool_;
  ObjectPool<AssetItem> assetItemPool_;
  StringMap<AssetBundleItem*> abDic_;

  std::array<RLinkedList<AssetBundleItem*>, kLoadPriorityCount> waitDownloadLists_;
  std::array<RLinkedList<AssetItem*>, kLoadPriorityCount> waitLoadLists_;
  std::vector<AssetBundleItem*> downloadFailList_;
  // An unheld loaded record rests, in the order of its release, until it may have expired; the unload pass then
  // examines it. One that the memory state refuses to unload waits for the state to change. So an idle frame looks at
  // the heads of the lists and nothing more, however many assets there are.
  AssetList waitUnloadAssetList_;
  std::array<AssetList, kLifeLevelCount * kMemoryTagCount> restingAssetLists_;
  std::array<AssetList, kUnloadPolicyCount> refusedAssetLists_;
  /// Until then, and while the kill percentage and the warming tags stay these, no resting record can have expired.
  float nextExpiryTime_ = 0;
  float expiryKillPercent_ = 0;
  uint32_t expiryWarmingTags_ = 0;

  // The bundle pass looks only at the bundles that something happened to, and at those that wait for their time.
  BundleList waitUnloadABList_;
  BundleList idleABList_;
  float nextIdleABTime_ = 0;
  std::vector<Ref<Asset>> waitDelayDestroyList_;

  int totalWaitDownloadCount_ = 0;
  int totalWaitLoadCount_ = 0;
  int curTotalLoadCount_ = 0;
  int assetCount_ = 0;
  int64_t assetSize_ = 0;
  int totalLoadAssetTimes_ = 0;
  int64_t totalLoadAssetSize_ = 0;
};

}  // namespace Quorvel
