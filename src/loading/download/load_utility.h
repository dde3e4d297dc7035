#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/packs/shared_buffers.h"
#include "loading/download/load_priority.h"
#include "platform/objects/object.h"

namespace Engine {
class Archive;
}

namespace Quorvel {

class IWebGLLoad;

/// With a bundle comes one reference of the bundle cache, which the receiver gives back.
using BundleCallback = std::function<void(Archive* bundle, LoadResult result)>;

/// The download scheduler. Merges requests for one bundle, and starts transfers from the highest priority down, within
/// limits on their number, their number per group and their bytes. Main thread only.
///
/// A callback runs once: inside the request when the bundle is cached or unknown, otherwise in a later frame. It may
/// call the scheduler again. Requests made before Initialize, and those that Clear drops, are never answered.
///
/// A file that has failed a whole round of tries is held back: until a backoff has passed (a minute, doubling with
/// each round that fails after it) or the game restarts, a request that needs it gets that round's result at once.
class WebGLLoadUtility {
 public:
  using TextCallback = std::function<void(bool success, const std::string& text)>;
  /// Always gets a buffer, which it must release or hand to a pack reader.
  using PackCallback = std::function<void(bool success, SharedBufferPtr buffer)>;
  using StealCallback = std::function<void(const std::string& bundleName, bool success)>;

  enum class BackgroundPriority { Low = 0, Normal = 2, High = 4 };

  /// `ipAddress` is the client's own, for failure messages.
  static void Initialize(std::string_view ipAddress);
  /// Drops every waiting request and every transfer in flight, those of RequestGet and RequestGetLzma too.
  static void Clear();
  /// One pass over the queues.
  static void Update();
  static void FlushWxSyncReqDownload();

  static void DownloadAssetBundle(std::string_view bundleName, BundleCallback complete, LoadPriority loadPriority,
                                  LoadRequester loadRequester = LoadRequester::Unknown);
  /// For a member of a pack, `md5` and `size` are the pack's.
  static void ReqDownloadAssetBundle(std::string_view bundleName, std::string_view md5, std::string_view extension,
                                     int32_t size, std::string_view lzmaName, BundleCallback complete,
                                     LoadPriority loadPriority, LoadRequester loadRequester);
  /// The callback stays. Once nobody wants a waiting bundle, the next pass answers all with Cancel.
  static void CancleDownload(std::string_view bundleName, LoadRequester loadRequester);
  /// Only ever raises, and only while the bundle is still waiting.
  static void TryChangeDownloadPriority(std::string_view bundleName, LoadPriority newLoadPriority);
  /// Fetches in idle time what was never asked for, and keeps it for `cacheTime` seconds. False if there was nothing
  /// to fetch; the callback has then run already.
  static bool StealDownload(std::string_view bundleName, bool includeDeps, StealCallback callback, int32_t cacheTime);

  /// Both make at least one attempt, and never switch the content address.
  static void RequestGet(std::string url, TextCallback callback, int32_t tryCount, int32_t timeout);
  /// Prefers a copy in the host's cache, the package or the data folder. A pack with a sound header is kept in the
  /// data folder: a reader that then finds it damaged calls WebGLLoadCache::DeleteCacheFile.
  static void RequestGetLzma(std::string url, PackCallback callback, int32_t tryCount, int32_t timeout,
                             bool isTryUseSyncLoadFromWxCache);

  /// Lets another downloader count its transfers against the same limits. Nothing while they are reached.
  static std::optional<LimitCountGroup> TryTakeSlot(LoadPriority loadPriority);
  static void ReturnSlot(LimitCountGroup group);

  static int32_t GetLimitMaxDownloadCount();
  static int64_t GetLimitMaxDownloadByteSize();
  /// In seconds.
  static int32_t CalTimeoutBySize(int32_t size);
  static void CalcBackgroundLoadingPriority();
  static void DelDiskCacheFile(const std::string& name);

  static void SetDoloadSpeedRatio(float ratio) { downloadSpeedRatio = ratio; }
  static void SetMaxDownloadCount(int32_t count) { maxDownloadingCount = count; }
  static void SetMaxDownloadKbSize(int32_t kilobytes) { maxDownloadingByteSize = int64_t{kilobytes} * 1024; }
  static void SetBusyQueueDownloadingCount(int32_t count) { busyQueueDownloadingCount = count; }
  static void SetMaxSynLoadCountOnce(int32_t count) { maxSyncLoadingCountOnce = count; }
  static void SetWebGlLoadInterface(IWebGLLoad* host) { iWebglLoad = host; }
  static void SetDelDiskCacheFileAction(std::function<void(const std::string&)> action) {
    delDiskCacheFileAction = std::move(action);
  }
  static void SetIsUseSyncLoadFromWxCache(bool value) { isUseSyncLoadFromWxCache = value; }
  static void SetIsUseUIHighPriority(bool value) { isUseUIHighPriority = value; }
  static void SetIsOffDownloadLoginAttachLzma(bool value) { isOffDownloadLoginAttachLzma = value; }

  /// May be null: the host then has no file cache.
  static inline IWebGLLoad* iWebglLoad = nullptr;
  static inline std::function<void(const std::string&)> delDiskCacheFileAction;
  /// While this answers true, passes start nothing: an interface pack is being loaded synchronously.
  static inline bool (*isPassHeld)() = nullptr;
  /// The entity data loader's turn, given before the scheduler's own queue of each priority.
  static inline void (*updateEntityDownloads)(LoadPriority) = nullptr;
  /// Whether the entity data loader has anything waiting. Without it, its turn comes at every priority.
  static inline bool (*entityDownloadsWait)() = nullptr;

  static inline bool isInitialized = false;
  /// A full-screen view is open, so the frame repeats its loading block.
  static inline bool isUseUIHighPriority = false;
  static inline bool isOffDownloadLoginAttachLzma = false;
  static inline BackgroundPriority backgroundLoadingPriority = BackgroundPriority::High;

  static inline int32_t downloadingCount = 0;
  static inline int64_t downloadingByteSize = 0;
  /// Transfers started, and bytes delivered.
  static inline int32_t totaDownloadCount = 0;
  static inline int64_t totalDownloadedAssetBundleSize = 0;
  /// The distinct bundles ever asked for, and their bytes.
  static inline int32_t downloadedAsstetBundleCount = 0;
  static inline int64_t downloadedAssetBundleSize = 0;

  static inline float downloadSpeedRatio = 1;
  static inline int32_t maxDownloadingCount = 20;
  static inline int64_t maxDownloadingByteSize = 10 * 1024 * 1024;
  static inline int32_t busyQueueDownloadingCount = 10;
  static inline int32_t maxSyncLoadingCountOnce = 10;
  static inline bool isUseSyncLoadFromWxCache = true;
  /// Seconds of real time before the first new try of a failed transfer; each later one waits twice as long as the
  /// one before, up to eight times this. A content network that is down for a moment is not asked again at once.
  static constexpr double kFirstRetryWait = 0.1;
  static inline double firstRetryWait = kFirstRetryWait;
};

}  // namespace Quorvel
