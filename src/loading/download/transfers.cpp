// How the scheduler's items travel: singly into the data folder, singly through the host's web cache, or in a pack.

#include <algorithm>
#include <cmath>

#include "foundation/log/login_log.h"
#include "foundation/profile_hooks.h"
#include "foundation/time/srp_time.h"
#include "loading/download/checksums.h"
#include "loading/download/load_cache.h"
#include "loading/download/scheduler_state.h"
#include "loading/download/update_url.h"
#include "loading/packs/lzma_bundles.h"
#include "loading/residency/bundle_cache.h"
#include "platform/assets/archive/archive.h"
#include "platform/io/http/web_request.h"
#include "platform/objects/log.h"
#include "platform/objects/loop/time.h"

namespace Quorvel::Download {
namespace {

/// An item is given up at the failure after this many, and tries the other content address after half of them.
constexpr int32_t kMaxRetryCount = 15;

// A bundle `ui` with md5 `ab12` and extension `.br` gives `ui_ab12.br`. Members of one pack all
// get the pack's name, because their md5 and extension describe the pack.
std::string FileNameOf(const LoadItem& item) {
  return fmt::format("{}_{}{}", item.IsPackMember() ? item.lzmaName : item.bundleName, item.md5, item.extension);
}

// Built anew for each attempt, so an item that is retried after a switch goes to the other
// address.
std::string UrlOf(const LoadItem& item) { return fmt::format("{}/{}", WebGLUpdateUrl::curUpdateUrl, FileNameOf(item)); }

void ReportStart(const LoadItem& item) {
  if (auto* profile = ProfileHooks::listener) {
    profile->OnDownloadStart(item.bundleName, SRPTime::GetFrameCount() - item.frameOnAddQueue, item.loadPriority);
  }
}

/// Queues the item again, to be tried once its wait has passed.
void OnDownloadFail(LoadItem& item, std::string_view url) {
  Enqueue(item);
  // 15 / 2 is 7, so the seventh failure asks for the switch. The test is for equality, which lets
  // one item ask once and not at each later failure.
  if (++item.retryCount == kMaxRetryCount / 2) WebGLUpdateUrl::SwitchUpdateUrl(url);
  // The count is already raised, so the first failure has exponent 0. With a first wait of 1
  // second the waits are 1, 2, 4, 8 and then 8 for each further failure.
  const double wait = WebGLLoadUtility::firstRetryWait * std::ldexp(1.0, std::min(item.retryCount - 1, 3));
  item.retryAt = Time::PreciseRealTime() + wait;
}

/// The same bytes would come back at every try of the round.
void GiveUpUnreadable(LoadItem& item, std::string_view url) {
  Log::Error("[WebGLLoadUtility] 文件与校验和对得上，却读不出bundle，本轮不再重试 {} {}", url, item.size);
  OnDownloadComplete(item, nullptr, LoadResult::ErrorFile);
}

// A size of 0 means that none is known, and then no length counts as wrong.
bool HasWrongSize(const LoadItem& item, const WebRequest& request) {
  return item.size > 0 && request.ReceivedBytes() != static_cast<uint64_t>(item.size);
}

bool HasArrivedWhole(const LoadItem& item, const WebRequest& request) {
  return request.Succeeded() && request.ReceivedBytes() > 0 && !HasWrongSize(item, request);
}

/// What a failure line adds to its usual words when the request itself succeeded, and so the network is not to
/// blame: why what came is of no use. Empty otherwise.
std::string_view CauseOf(const LoadItem& item, const WebRequest& request) {
  if (!request.Succeeded()) return "";
  if (request.ReceivedBytes() == 0) return ", 收到的内容为空";
  return HasWrongSize(item, request) ? ", 文件大小对不上" : "";
}

// The checked body goes to the cache writer, which reports back through `complete`. The failures
// found here go through the same callback, so one place decides between ending the item and
// queueing it again.
Routine DownloadInFileSystem(LoadItem& item) {
  ReportStart(item);
  WebRequest request = WebRequest::Get(UrlOf(item), item.timeout);
  co_await request;
  // The slot is returned as soon as the network is done, so checking and writing the file do not
  // hold up the next download.
  ReturnSlot(item);

  const bool isWhole = HasArrivedWhole(item, request);
  const bool isChecked = isWhole && MatchesChecksum(request.Body(), item.md5);
  // Bytes that match their digest and still hold no bundle are what the content network has: they would come back.
  const bool isVerified = isChecked && IsDigest(item.md5);
  // The callback may run after this routine has ended, so it holds its own copy of the address. It
  // also holds the generation, since the item it refers to is gone once the scheduler has been
  // cleared.
  auto complete = [&item, isVerified, url = request.Address(), generation = State().generation](Archive* bundle,
                                                                                                LoadResult result) {
    // This has to come before any use of `item`. After a restart nobody waits for the bundle, so
    // it is destroyed here.
    if (generation != State().generation) return DestroyImmediate(bundle);
    // Failures 1 to 15 find a count of 0 to 14 and queue the item again. The sixteenth finds 15
    // and ends it. A bundle ends the item at any count.
    if (bundle || item.retryCount >= kMaxRetryCount) return OnDownloadComplete(item, bundle, result);
    if (isVerified && result == LoadResult::ExceptionFile) return GiveUpUnreadable(item, url);
    OnDownloadFail(item, url);
  };
  if (isChecked) {
    WebGLLoadCache::TryWriteCache(item.bundleName, item.md5, item.extension, item.size, request.TakeBody(),
                                  std::move(complete), item.loadPriority >= LoadPriority::High);
    // `complete` has been moved into the call above and must not be used after it.
    co_return;
  }
  // The length fits but the bytes do not match. `isVerified` is false in this case, so the item is
  // tried again until its retries run out.
  if (isWhole) {
    Log::Error("[WebGLLoadUtility] CoroutineDownloadInFileSystem, the file does not match its checksum: {} {}",
               request.Address(), item.md5);
    co_return complete(nullptr, LoadResult::ExceptionFile);
  }
  Log::Error(
      "[WebGLLoadUtility] CoroutineDownloadInWeb 下载失败, 可能网络不好， {} {} {}, 尝试次数：{}, 错误code:{}, "
      "clientIP:{}{}",
      request.Address(), item.size, request.ReceivedBytes(), item.retryCount, ToString(request.Outcome()),
      State().ipAddress, CauseOf(item, request));
  complete(nullptr, LoadResult::BadError);
}

/// Logs why a web transfer gave no usable bundle, and says what kind of failure that is.
LoadResult JudgeWebFailure(LoadItem& item, const WebRequest& request, bool wasBundleBuilt, bool matchesChecksum) {
  const auto received = static_cast<int64_t>(request.ReceivedBytes());
  // The comparison must come before the new count is stored. For a size of 100, a first bundle of
  // 90 bytes differs from the stored 0 and is retried as BadError; a second one of 90 bytes equals
  // the last and becomes ErrorFile, which ends the item.
  const bool isSameAsLast = wasBundleBuilt && item.lastDownloadedBytes == received;
  item.lastDownloadedBytes = received;
  const std::string facts = fmt::format("{} {} {}, 尝试次数：{}, 错误code:{}", request.Address(), item.size, received,
                                        item.retryCount, ToString(request.Outcome()));
  if (HasWrongSize(item, request) && isSameAsLast) {
    Log::Error("[WebGLLoadUtility] CoroutineDownloadInWeb 下载失败, 可能出Bug，文件大小对不上， {}, clientIP: {}",
               facts, State().ipAddress);
    return LoadResult::ErrorFile;
  }
  if (HasWrongSize(item, request) || (request.Succeeded() && received == 0)) {
    Log::Error("[WebGLLoadUtility] CoroutineDownloadInWeb 下载失败, 可能网络不好， {}  超时时间:{}{}", facts,
               item.timeout, CauseOf(item, request));
    return LoadResult::BadError;
  }
  // ExceptionFile is more than a label: DownloadInWeb answers it by getting round the host's cache
  // at the next attempt.
  if (wasBundleBuilt && !matchesChecksum) {
    Log::Error("[WebGLLoadUtility] CoroutineDownloadInWeb 下载失败, 可能网络不好， {}  超时时间:{}, 文件与校验和对不上",
               facts, item.timeout);
    return LoadResult::ExceptionFile;
  }
  // What is left gave no bundle, though its size fits or is not known.
  Log::Error(
      "[WebGLLoadUtility] CoroutineDownloadInWeb "
      "文件大小对得上，但是Engine却告知downloadAssetBundle失败，下次启动绕过缓存重新下载 {}, clientIP: {}",
      facts, State().ipAddress);
  return LoadResult::ExceptionFile;
}

Routine DownloadInWeb(LoadItem& item) {
  std::string url = UrlOf(item);
  // With a delete action the suspect file was removed at the failure, and the plain address will
  // do. Without one, the frame time is added as a query, such as `?v=12.5`, to make the address a
  // new one for a cache. It still contains the address in force, which SwitchUpdateUrl looks for.
  if (item.skipDiskCache && !WebGLLoadUtility::delDiskCacheFileAction) {
    url = fmt::format("{}?v={}", url, SRPTime::GetFrameTime());
    Log::Error("[WebGLLoadUtility] InternalDownloadAssetBundleInWeb 下载异常，跳过缓存开启强制重新下载 {}", url);
  }
  WebGLLoginLog::LogReqDownload(item.bundleName, item.size);
  ReportStart(item);
  WebRequest request = WebRequest::Get(url, item.timeout);
  co_await request;
  WebGLLoginLog::LogDownloadComplete(item.bundleName, item.size);
  ReturnSlot(item);

  Archive* bundle = request.Succeeded() ? Archive::Open(request.Body()).ValueOr(nullptr) : nullptr;
  // False without a bundle, whatever the bytes are. That is why the test for an unreadable file
  // further down compares the checksum itself.
  const bool matchesChecksum = bundle && MatchesChecksum(request.Body(), item.md5);
  if (matchesChecksum && HasArrivedWhole(item, request)) {
    OnDownloadComplete(item, bundle, LoadResult::Succ);
    co_return;
  }
  if (!bundle && HasArrivedWhole(item, request) && IsDigest(item.md5) && MatchesChecksum(request.Body(), item.md5)) {
    co_return GiveUpUnreadable(item, url);
  }
  const LoadResult result = JudgeWebFailure(item, request, bundle != nullptr, matchesChecksum);
  // Nobody takes over a refused bundle, so it is unloaded before the item is ended or queued
  // again.
  if (bundle) bundle->Unload(true);
  if (result == LoadResult::ErrorFile || item.retryCount >= kMaxRetryCount) {
    OnDownloadComplete(item, nullptr, result);
    co_return;
  }
  // The item is only queued here, not ended, so it may still be changed below. The flag set there
  // counts from its next attempt.
  OnDownloadFail(item, url);
  if (result != LoadResult::ExceptionFile) co_return;

  // The host's cache may be what is damaged.
  item.skipDiskCache = true;
  if (WebGLLoadUtility::delDiskCacheFileAction) {
    Log::Error("[WebGLLoadUtility] InternalDownloadAssetBundleInWeb 下载异常，调用宿主的删除缓存文件 {}",
               FileNameOf(item));
    WebGLLoadUtility::DelDiskCacheFile(FileNameOf(item));
  }
}

void LogPackFailure(const LoadItem& starter, std::string_view url, size_t received) {
  // A pack that came whole and was still refused is damaged: the network is not to blame, and the line says so.
  const std::string_view cause =
      starter.size > 0 && std::cmp_equal(received, starter.size) ? ", 文件与校验和对不上" : "";
  if (WebGLLoadCache::isUseCache) {
    Log::Error(
        "[WebGLLoadUtility] InternalDownloadLzmaBundleInFileSystem 下载失败, 可能网络不好， {} {} {} timeout:{}{}", url,
        starter.size, received, starter.timeout, cause);
  } else {
    Log::Error("[WebGLLoadUtility] InternalDownloadLzmaBundleInWeb 下载失败, 可能网络不好， {} {} {}{}", url,
               starter.size, received, cause);
  }
}

void CompletePackMembers(const LoadItem& starter, LoadResult resultIfMissing) {
  ReturnSlot(starter);
  // The list leaves the map before any requester is called. A callback that asks for the same pack
  // again then starts a new entry and does not change the list being walked. The starter is itself
  // a member, so its name is read before the loop ends it.
  const std::vector<LoadItem*> members = std::move(State().loadingLzmaDic.extract(starter.lzmaName).mapped());
  const uint32_t generation = State().generation;
  for (LoadItem* member : members) {
    // Tested before each member, because the callbacks of the one before may have cleared the
    // scheduler and with it the remaining items.
    if (generation != State().generation) return;
    OnDownloadComplete(*member, nullptr, resultIfMissing);
  }
}

/// A pack gets two attempts, the second on the other content address.
void RequestPack(LoadItem& starter, bool isLastAttempt) {
  // The callback keeps this address, since SwitchUpdateUrl has to be told the one that failed and
  // not the one in force by then.
  const std::string url = UrlOf(starter);
  auto complete = [&starter, url, isLastAttempt](bool hasArrived, SharedBufferPtr buffer) {
    // Read first, because the buffer is moved away in both branches and the failure line still
    // needs its length.
    const size_t received = buffer->length;
    bool isRead = false;
    if (hasArrived) {
      isRead =
          WebGLLzmaBundles::ReadLzmaAndLoadAB(starter.lzmaName, starter.md5, std::move(buffer), FileNameOf(starter));
    } else {
      WebGLSharedBuffers::Release(std::move(buffer), DestroyType::Immediate);
    }
    // A pack that arrived but could not be read also gets the second attempt. If there is no
    // backup address, that attempt goes to the same one.
    if (!isRead && !isLastAttempt) {
      WebGLUpdateUrl::SwitchUpdateUrl(url);
      return RequestPack(starter, true);
    }
    if (!hasArrived) LogPackFailure(starter, url, received);
    CompletePackMembers(starter, hasArrived ? LoadResult::ExceptionFile : LoadResult::BadError);
  };
  // One try, because the repeat is made here and not in FetchPack. The starter keeps its slot
  // through both attempts, until CompletePackMembers returns it.
  WebGLLoadUtility::RequestGetLzma(url, std::move(complete), 1, starter.timeout, true);
}

void DownloadInPack(LoadItem& item) {
  // An earlier pack may have brought this bundle while the item was waiting.
  if (WebGLBundleCache::IsExistsBundle(item.bundleName)) {
    ReturnSlot(item);
    return OnDownloadComplete(item, nullptr, LoadResult::Succ);
  }
  std::vector<LoadItem*>& members = State().loadingLzmaDic[item.lzmaName];
  // The item joins the list before the request begins, because a hit in the host's cache lets
  // FetchPack finish without a wait, and CompletePackMembers then takes the list. Of three
  // members, the first sends the request and keeps its slot; the other two return theirs and wait
  // for it.
  members.push_back(&item);
  members.size() == 1 ? RequestPack(item, false) : ReturnSlot(item);
}

}  // namespace

void StartTransfer(LoadItem& item) {
  if (item.IsPackMember()) return DownloadInPack(item);
  // Only items outside packs get here. With a cache folder the file is written there; otherwise it
  // is opened straight from the response.
  State().transfers.Start(WebGLLoadCache::isUseCache ? DownloadInFileSystem(item) : DownloadInWeb(item));
}

}  // namespace Quorvel::Download
