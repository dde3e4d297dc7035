#include "loading/download/load_utility.h"

#include <algorithm>
#include <cmath>

#include "foundation/log/logs.h"
#include "foundation/profile_hooks.h"
#include "foundation/tables/game_flags.h"
#include "foundation/time/srp_time.h"
#include "loading/download/load_cache.h"
#include "loading/download/scheduler_state.h"
#include "loading/download/webgl_load.h"
#include "loading/residency/bundle_cache.h"
#include "loading/tables/bundle_manifest.h"
#include "platform/assets/archive/archive.h"
#include "platform/math/scalar.h"
#include "platform/objects/log.h"
#include "platform/objects/loop/time.h"

namespace Quorvel {

using Download::LoadItem;
using Download::State;

namespace {

using Self = WebGLLoadUtility;

/// Transfers in flight, by LimitCountGroup.
constexpr std::array kGroupLimits = {1, 4, 6, 8, 12};
/// New players get no more transfers than this, whatever the scripts ask for, until they reach the level.
constexpr int32_t kNewPlayerLimit = 10;
constexpr int kNewPlayerLevel = 10;
constexpr int64_t kFallbackByteLimit = 100 * 1024;
constexpr int32_t kMinTimeout = 15;
constexpr int32_t kSlowestBytesPerSecond = 70000;
constexpr int kLastHighPriorityLevel = 3;
/// How long a file that failed a whole round of tries is left alone. Each round that fails after the wait doubles it:
/// a damaged file must not cost the content network a round for every renderer that comes into view.
constexpr double kFirstBackoffSeconds = 60;

/// Behind a full-screen view, the scene and its actors make do with the slots of the Low group.
LimitCountGroup GroupOf(LoadPriority priority) {
  if (priority >= LoadPriority::RenderSync) return LimitCountGroup::Sync;
  if (priority >= LoadPriority::UISprite) return LimitCountGroup::High;
  if (priority == LoadPriority::Steal) return LimitCountGroup::Steal;
  if (priority <= LoadPriority::Low || GameFlags::isInFullScreenView) return LimitCountGroup::Low;
  return priority == LoadPriority::SceneActorHigh ? LimitCountGroup::High : LimitCountGroup::Middle;
}

RLinkedList<LoadItem*>& QueueOf(LoadPriority priority) {
  return State().waitLoadPriorityQueues[static_cast<size_t>(priority)];
}

void Dequeue(LoadItem& item) { QueueOf(item.loadPriority).Remove(std::exchange(item.queueNode, nullptr)); }

LoadItem* FindItem(std::string_view bundleName) {
  const auto found = State().loadingDic.find(bundleName);
  return found == State().loadingDic.end() ? nullptr : found->second;
}

/// The item is gone before anyone hears, so that a callback which asks for the bundle again starts afresh.
void Finish(LoadItem& item, Ref<Archive> bundle, LoadResult result) {
  const auto completes = ListPool<BundleCallback>::Get();
  completes->swap(item.completes);
  State().loadingDic.erase(item.bundleName);
  State().loadObjectPool.Release(&item);

  const uint32_t generation = State().generation;
  for (const BundleCallback& complete : *completes) {
    if (complete && generation == State().generation) Guarded([&] { complete(bundle.Get(), result); });
  }
}

/// The file that a request for a bundle fetches: the bundle's own, or that of its pack.
std::string FileKey(std::string_view bundleName, std::string_view lzmaName, std::string_view md5) {
  return fmt::format("{}_{}", lzmaName.empty() ? bundleName : lzmaName, md5);
}

/// The result of the round that failed, while its file waits out its backoff.
std::optional<LoadResult> HeldBackResult(std::string_view bundleName, std::string_view lzmaName, std::string_view md5) {
  auto& held = State().heldBackFiles;
  if (held.empty()) return std::nullopt;
  const auto found = held.find(FileKey(bundleName, lzmaName, md5));
  if (found == held.end() || Time::PreciseRealTime() >= found->second.retryAt) return std::nullopt;
  return found->second.result;
}

void HoldBack(const LoadItem& item, LoadResult result) {
  const double now = Time::PreciseRealTime();
  const auto [at, isFirst] = State().heldBackFiles.try_emplace(FileKey(item.bundleName, item.lzmaName, item.md5));
  Download::HeldBackFile& file = at->second;
  // The members of a pack fail together, in one round.
  if (!isFirst && now < file.retryAt) return;
  file.backoff = isFirst ? kFirstBackoffSeconds : file.backoff * 2;
  file.retryAt = now + file.backoff;
  file.result = result;
  Log::Error("[WebGLLoadUtility] {} 整轮重试后仍然下载失败, {}秒内不再下载 {}", item.bundleName, file.backoff,
             at->first);
}

bool CalcIsUseWxSyncLoad(const LoadItem& item) {
  if (!Self::isUseSyncLoadFromWxCache || !Self::iWebglLoad) return false;
  if (item.loadPriority == LoadPriority::WxSync) return true;
  return item.loadPriority == LoadPriority::UIRenderSync && GameFlags::isInFullScreenView &&
         Self::downloadingCount > Self::busyQueueDownloadingCount;
}

/// The host has the file, but this pass has read its share of them.
bool WaitsForHostCache(const LoadItem& item) {
  return !WebGLLoadCache::isUseCache && CalcIsUseWxSyncLoad(item) &&
         State().syncLoadCountOnce >= Self::maxSyncLoadingCountOnce &&
         Self::iWebglLoad->IsExistABInWxCache(item.bundleName, item.md5);
}

Archive* TryReadWithoutTransfer(LoadItem& item) {
  if (item.IsPackMember()) return nullptr;
  if (WebGLLoadCache::isUseCache) {
    if (std::exchange(item.isMissingLocally, true)) return nullptr;
    return WebGLLoadCache::TryReadCache(item.bundleName, item.md5, item.extension, item.size);
  }
  if (!CalcIsUseWxSyncLoad(item) || State().syncLoadCountOnce >= Self::maxSyncLoadingCountOnce) return nullptr;
  Archive* bundle = Self::iWebglLoad->TryLoadABInWxCache(item.bundleName, item.md5, item.extension, false, item.size);
  if (bundle) ++State().syncLoadCountOnce;
  return bundle;
}

/// The bytes are tested before the item's own are added, so that a file larger than the limit still gets its turn.
bool TryAdmit(LoadItem& item) {
  const std::optional<LimitCountGroup> group = Self::downloadingByteSize < Self::GetLimitMaxDownloadByteSize()
                                                   ? Self::TryTakeSlot(item.loadPriority)
                                                   : std::nullopt;
  if (!group) return false;
  item.limitCountGroup = *group;
  Self::downloadingByteSize += item.size;
  return true;
}

void Visit(LoadItem& item) {
  if (item.loadRequesterFlag == 0) {
    Dequeue(item);
    Finish(item, nullptr, LoadResult::Cancel);
  } else if (item.retryAt > 0 && Time::PreciseRealTime() < item.retryAt) {
    // Waits out the pause after a failed transfer.
  } else if (Archive* bundle = TryReadWithoutTransfer(item)) {
    Dequeue(item);
    Download::OnDownloadComplete(item, bundle, LoadResult::Succ);
  } else if (!WaitsForHostCache(item) && TryAdmit(item)) {
    Dequeue(item);
    Download::StartTransfer(item);
  }
}

/// Goes to the end of the queue even when the limits are reached: later items may need no transfer.
void UpdateDownloadInPriority(LoadPriority priority) {
  RLinkedList<LoadItem*>& queue = QueueOf(priority);
  if (queue.Count() == 0) return;  // As nearly every priority is in nearly every frame.
  // A walk does not reach what the last item's callbacks append, so that takes another.
  for (bool hasGrown = true; std::exchange(hasGrown, false);) {
    queue.Walk([&](RLinkedListNode<LoadItem*>* node) {
      const uint32_t enqueued = State().enqueuedCount;
      Visit(*node->Value);
      hasGrown = State().enqueuedCount != enqueued;
    });
  }
}

}  // namespace

namespace Download {

void LoadItem::Clear() {
  // The texts and the list are only emptied, so that a pooled item keeps their room.
  for (std::string* text : {&bundleName, &lzmaName, &md5, &extension}) text->clear();
  completes.clear();
  queueNode = nullptr;
  loadRequesterFlag = retryCount = 0;
  retryAt = 0;
  lastDownloadedBytes = 0;
  skipDiskCache = false;
}

SchedulerState& State() {
  // Never destroyed: transfers in flight at exit would outlive the services they call.
  static auto& state = *new SchedulerState;
  return state;
}

void Enqueue(LoadItem& item) {
  ++State().enqueuedCount;
  item.isMissingLocally = false;
  item.queueNode = QueueOf(item.loadPriority).AddLast(&item);
}

void ReturnSlot(const LoadItem& item) {
  Self::ReturnSlot(item.limitCountGroup);
  Self::downloadingByteSize -= item.size;
}

void OnDownloadComplete(LoadItem& item, Archive* bundle, LoadResult result) {
  const int32_t size = item.IsPackMember() ? WebGLAssetBundleManifest::TryGetABSize(item.bundleName) : item.size;
  if (auto* profile = ProfileHooks::listener) profile->OnDownloadComplete(item.bundleName, size);
  Self::totalDownloadedAssetBundleSize += item.size;

  if (bundle && !item.IsPackMember()) {
    WebGLBundleCache::CacheAssetBundle(item.bundleName, *bundle, size);
    if (WebGLBundleCache::PeekAssetBundle(item.bundleName) != bundle) bundle->Unload(true);
  }
  // Every reference is taken first, so that one requester's release cannot unload the bundle under the next.
  Archive* shared = nullptr;
  for (size_t i = 0; i < item.completes.size(); ++i) shared = WebGLBundleCache::GetAssetBundle(item.bundleName);
  if (bundle || shared) {
    if (!State().heldBackFiles.empty()) State().heldBackFiles.erase(FileKey(item.bundleName, item.lzmaName, item.md5));
  } else if (result != LoadResult::Succ) {
    HoldBack(item, result);
  }
  Finish(item, shared, shared ? LoadResult::Succ : result);
}

}  // namespace Download

void WebGLLoadUtility::Initialize(std::string_view ipAddress) {
  State().ipAddress = ipAddress;
  backgroundLoadingPriority = BackgroundPriority::High;
  isInitialized = true;
}

void WebGLLoadUtility::Clear() {
  Download::SchedulerState& state = State();
  ++state.generation;
  state.transfers.StopAll();
  if (!std::exchange(isInitialized, false)) return;

  downloadingCount = totaDownloadCount = downloadedAsstetBundleCount = 0;
  downloadingByteSize = totalDownloadedAssetBundleSize = downloadedAssetBundleSize = 0;
  downloadSpeedRatio = 1;
  isUseUIHighPriority = false;
  delDiskCacheFileAction = nullptr;

  state.syncLoadCountOnce = 0;
  state.curDownloadingCountInFrames = {};
  state.downloadedAbNameSet.clear();
  state.heldBackFiles.clear();
  state.loadingLzmaDic.clear();
  for (auto& queue : state.waitLoadPriorityQueues) queue.Clear();
  for (const auto& [name, item] : std::exchange(state.loadingDic, {})) state.loadObjectPool.Release(item);
}

void WebGLLoadUtility::Update() {
  if (!isInitialized || (isPassHeld && isPassHeld())) return;
  State().syncLoadCountOnce = 0;
  const auto entityWaits = [] { return updateEntityDownloads && (!entityDownloadsWait || entityDownloadsWait()); };
  bool isEntityWaiting = entityWaits();
  const auto& queues = State().waitLoadPriorityQueues;
  // Most frames find every queue empty: one pass without branches tells, and then no priority has anything to run.
  int waitingCount = 0;
  for (const auto& queue : queues) waitingCount |= queue.Count();
  if (!isEntityWaiting && waitingCount == 0) return;
  for (int index = kLoadPriorityCount - 1; index >= 0 && isInitialized; --index) {
    const auto priority = static_cast<LoadPriority>(index);
    // Where nothing waits, nothing runs, so the limit comes out the same at the next priority that has work.
    if (!isEntityWaiting && queues[static_cast<size_t>(index)].Count() == 0) continue;
    const int64_t passLimit = int64_t{GetLimitMaxDownloadCount()} + std::max(maxSyncLoadingCountOnce, 0);
    if (int64_t{State().syncLoadCountOnce} + downloadingCount >= passLimit) return;
    if (isEntityWaiting) updateEntityDownloads(priority);
    UpdateDownloadInPriority(priority);
    isEntityWaiting = entityWaits();  // What ran may have asked for more.
  }
}

void WebGLLoadUtility::FlushWxSyncReqDownload() { UpdateDownloadInPriority(LoadPriority::WxSync); }

void WebGLLoadUtility::DownloadAssetBundle(std::string_view bundleName, BundleCallback complete,
                                           LoadPriority loadPriority, LoadRequester loadRequester) {
  if (!isInitialized) return;
  const auto info = WebGLAssetBundleManifest::TryGetInfo(bundleName);
  if (!info) return complete(nullptr, LoadResult::NotExists);
  ReqDownloadAssetBundle(bundleName, info->md5, {}, info->size, info->lzmaName, std::move(complete), loadPriority,
                         loadRequester);
}

void WebGLLoadUtility::ReqDownloadAssetBundle(std::string_view bundleName, std::string_view md5,
                                              std::string_view extension, int32_t size, std::string_view lzmaName,
                                              BundleCallback complete, LoadPriority loadPriority,
                                              LoadRequester loadRequester) {
  if (!isInitialized) return;
  if (bundleName.empty() || md5.empty()) {
    WebGLLogs::LogError(WebGLLogType::Error_One,
                        fmt::format("[WebGLLoadUtility] DownloadAssetBundle失败，加载的bundle不在manifest中 "
                                    "bundleName={}, md5={}",
                                    bundleName, md5));
    return complete(nullptr, LoadResult::NotExists);
  }
  if (Archive* cached = WebGLBundleCache::GetAssetBundle(bundleName)) return complete(cached, LoadResult::Succ);

  const auto requester = static_cast<int32_t>(loadRequester);
  LoadItem* item = FindItem(bundleName);
  if (!item) {
    if (const std::optional<LoadResult> failed = HeldBackResult(bundleName, lzmaName, md5)) {
      return complete(nullptr, *failed);
    }
  }
  if (item) {
    TryChangeDownloadPriority(bundleName, loadPriority);
    if (item->loadRequesterFlag & requester) {
      Log::Error("[WebGLLoadUtility] BigBug!!!, 同个模块在请求相同的资源加载 {}, {}, {}", bundleName,
                 item->loadRequesterFlag, requester);
    }
  } else {
    if (!State().downloadedAbNameSet.contains(bundleName)) {
      State().downloadedAbNameSet.emplace(bundleName);
      downloadedAssetBundleSize += size;
      ++downloadedAsstetBundleCount;
    }
    item = State().loadObjectPool.Get();
    item->bundleName = bundleName;
    item->lzmaName = lzmaName;
    item->md5 = md5;
    item->extension = extension;
    item->size = size;
    item->timeout = CalTimeoutBySize(size);
    item->loadPriority = ClampedPriority(loadPriority);
    item->frameOnAddQueue = SRPTime::GetFrameCount();
    State().loadingDic.emplace(item->bundleName, item);
    Download::Enqueue(*item);
  }
  item->loadRequesterFlag |= requester;
  item->completes.push_back(std::move(complete));
}

void WebGLLoadUtility::CancleDownload(std::string_view bundleName, LoadRequester loadRequester) {
  if (LoadItem* item = FindItem(bundleName)) item->loadRequesterFlag &= ~static_cast<int32_t>(loadRequester);
}

void WebGLLoadUtility::TryChangeDownloadPriority(std::string_view bundleName, LoadPriority newLoadPriority) {
  LoadItem* item = FindItem(bundleName);
  if (!item || !item->queueNode || ClampedPriority(newLoadPriority) <= item->loadPriority) return;
  Dequeue(*item);
  item->loadPriority = ClampedPriority(newLoadPriority);
  Download::Enqueue(*item);
}

bool WebGLLoadUtility::StealDownload(std::string_view bundleName, bool includeDeps, StealCallback callback,
                                     int32_t cacheTime) {
  const auto info = WebGLAssetBundleManifest::TryGetInfo(bundleName);
  const bool canSteal = info && info->lzmaName.empty();

  std::vector<std::string> names;
  if (canSteal) {
    names.emplace_back(bundleName);
    if (includeDeps) std::ranges::copy(WebGLAssetBundleManifest::GetABDepList(bundleName), std::back_inserter(names));
    std::erase_if(names, [](const std::string& name) { return State().downloadedAbNameSet.contains(name); });
  }
  if (names.empty()) {
    callback(std::string(bundleName), canSteal);
    return false;
  }

  struct Progress {
    size_t left;
    StealCallback callback;
    bool isAllSucc = true;
  };
  const auto progress = std::make_shared<Progress>(names.size(), std::move(callback));
  for (const std::string& name : names) {
    const auto complete = [progress, name, cacheTime](Archive*, LoadResult result) {
      if (result != LoadResult::Succ) {
        progress->isAllSucc = false;
      } else if (cacheTime < 1) {
        WebGLBundleCache::ReleaseAssetBundle(name);
      } else {
        WebGLBundleCache::DelayReleaseAssetBundle(name, cacheTime, false);
      }
      if (--progress->left == 0) progress->callback(name, progress->isAllSucc);
    };
    DownloadAssetBundle(name, complete, LoadPriority::Steal, LoadRequester::Steal);
  }
  return true;
}

std::optional<LimitCountGroup> WebGLLoadUtility::TryTakeSlot(LoadPriority loadPriority) {
  const LimitCountGroup group = GroupOf(ClampedPriority(loadPriority));
  int32_t& inGroup = State().curDownloadingCountInFrames[static_cast<size_t>(group)];
  if (inGroup >= kGroupLimits[static_cast<size_t>(group)] || downloadingCount >= GetLimitMaxDownloadCount()) {
    return std::nullopt;
  }
  ++inGroup;
  ++downloadingCount;
  ++totaDownloadCount;
  return group;
}

void WebGLLoadUtility::ReturnSlot(LimitCountGroup group) {
  --State().curDownloadingCountInFrames.at(static_cast<size_t>(group));
  --downloadingCount;
}

int32_t WebGLLoadUtility::GetLimitMaxDownloadCount() {
  const float wanted = downloadSpeedRatio * static_cast<float>(maxDownloadingCount);
  const int32_t count = std::isfinite(wanted) ? std::max(Math::ToInt(wanted), 1) : 1;
  return GameFlags::roleLevel < kNewPlayerLevel ? std::min(count, kNewPlayerLimit) : count;
}

int64_t WebGLLoadUtility::GetLimitMaxDownloadByteSize() {
  const auto bytes = Math::ToInt<int64_t>(downloadSpeedRatio * static_cast<float>(maxDownloadingByteSize));
  return bytes < 1 ? kFallbackByteLimit : bytes;
}

int32_t WebGLLoadUtility::CalTimeoutBySize(int32_t size) {
  return std::max(kMinTimeout, size / kSlowestBytesPerSecond);
}

void WebGLLoadUtility::CalcBackgroundLoadingPriority() {
  if (GameFlags::roleLevel <= kLastHighPriorityLevel) {
    backgroundLoadingPriority = BackgroundPriority::High;
  } else {
    backgroundLoadingPriority = GameFlags::isInFullScreenView ? BackgroundPriority::Normal : BackgroundPriority::Low;
  }
}

void WebGLLoadUtility::DelDiskCacheFile(const std::string& name) {
  if (delDiskCacheFileAction) delDiskCacheFileAction(name);
}

}  // namespace Quorvel
