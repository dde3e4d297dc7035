// The scheduler's two plain requests, which take no slot: a text file and a pack, each with a number of tries.

#include "foundation/log/login_log.h"
#include "foundation/packs/pack_file.h"
#include "foundation/profile_hooks.h"
#include "loading/download/checksums.h"
#include "loading/download/load_cache.h"
#include "loading/download/scheduler_state.h"
#include "loading/download/update_url.h"
#include "loading/download/webgl_load.h"
#include "platform/io/http/web_request.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

using Self = WebGLLoadUtility;

/// Empty for an address that is not on the content network, such as the query service's.
std::string PathUnderContentAddress(std::string_view url) {
  // The slash belongs to the prefix so that only whole folder names match. With `cdn/a` in force,
  // `cdn/a/b/x.bin` gives `b/x.bin`, while `cdn/ab/x.bin` gives an empty path. The answer depends
  // on the address in force at the moment of the call.
  const std::string prefix = WebGLUpdateUrl::curUpdateUrl + '/';
  return std::string(url.starts_with(prefix) ? url.substr(prefix.size()) : std::string_view{});
}

/// The name under which a host's file cache knows the file; empty if it has none.
std::string HostCacheName(std::string_view url) {
  // `host/StreamingAssets/ui/a.br` gives `ui/a.br`. An address that holds the folder twice gives
  // an empty name, as one without it does, and callers then leave the host's cache alone.
  constexpr std::string_view kRoot = "/StreamingAssets/";
  const size_t at = url.find(kRoot);
  if (at == url.npos) return {};
  const std::string_view name = url.substr(at + kRoot.size());
  return std::string(name.find(kRoot) == name.npos ? name : std::string_view{});
}

// The format is tested before the checksum, and only a checksum mismatch is logged. Bytes that do
// not look like a pack at all are refused without a line here.
bool IsSoundPack(ByteSpan file, std::string_view checksum, std::string_view source) {
  if (!MemoryStreamUtility::CheckVaildLzmaBytes(file)) return false;
  if (Download::MatchesChecksum(file, checksum)) return true;
  Log::Error("[WebGLLoadUtility] RequestGetLzma, the file does not match its checksum: {}", source);
  return false;
}

// Null means that the caller has to fetch the pack by other means. A buffer that is returned has
// passed both tests and belongs to the caller; a refused one is released here.
SharedBufferPtr TryReadHostCache(std::string_view url, std::string_view checksum) {
  const std::string name = HostCacheName(url);
  if (!Self::isUseSyncLoadFromWxCache || !Self::iWebglLoad || name.empty()) return nullptr;
  SharedBufferPtr buffer = WebGLSharedBuffers::Allocate(BufferSizeType::CompressBr, "RequestGet_LoadBytes_" + name);
  // A negative count becomes a length of 0, so the span checked on the next line never gets a
  // negative size.
  buffer->length = std::max(Self::iWebglLoad->TryLoadBytesInWxCache(name, *buffer), 0);
  if (IsSoundPack(buffer->Span(), checksum, name)) return buffer;
  WebGLSharedBuffers::Release(std::move(buffer), DestroyType::Delay);
  return nullptr;
}

// A copy shipped with the game goes before one in the cache folder. Empty if caching is off or
// neither exists.
std::string FindLocalCopy(const std::string& relativePath) {
  if (!WebGLLoadCache::isUseCache) return {};
  const std::string shipped = WebGLLoadCache::GetStreamingAssetPath(relativePath, false);
  return shipped.empty() ? WebGLLoadCache::TryGetCacheFilePath(relativePath) : shipped;
}

void DeleteHostCopy(std::string_view url) {
  if (!Self::delDiskCacheFileAction) return;
  Log::Error("[WebGLLoadUtility] InternalDownloadAssetBundleInWeb 下载异常，调用宿主的删除缓存文件 {}", url);
  if (const std::string name = HostCacheName(url); !name.empty()) Self::DelDiskCacheFile(name);
}

// The strings and the callback are taken by value because the routine lives on across its waits,
// after RequestGet has returned. The callback is called once, after the first success or the last
// failure.
Routine FetchText(std::string url, Self::TextCallback callback, int32_t triesLeft, int32_t timeout) {
  const std::string relativePath = PathUnderContentAddress(url);
  for (;;) {
    WebRequest request = WebRequest::Get(url, timeout);
    co_await request;
    // `triesLeft` counts requests, not repeats. With 2, the first failure lowers it to 1 and asks
    // again, and the second falls through to report failure. With 1 or less there is still one
    // request.
    if (!request.Succeeded() && triesLeft-- > 1) continue;

    const std::string text = request.Text();
    if (request.Succeeded()) WebGLLoadCache::TryCacheTextToFile(relativePath, text);
    callback(request.Succeeded(), text);
    co_return;
  }
}

// Each pass asks the host's cache, then a local copy, then the network. The callback is called
// once, whichever source ends the loop.
Routine FetchPack(std::string url, Self::PackCallback callback, int32_t triesLeft, int32_t timeout, bool tryHostCache) {
  // Worked out before the first wait: the address in force may switch while a request runs, and
  // this url would then no longer lie under it.
  const std::string relativePath = PathUnderContentAddress(url);
  const std::string checksum = Download::ChecksumOfPack(relativePath);
  bool tryLocalCopy = true;
  for (;;) {
    WebGLLoginLog::LogReqDownload(url, 0);
    // The caller's flag rules the first pass only. The exchange sets it to true, so every later
    // pass looks into the host's cache first.
    if (SharedBufferPtr cached = std::exchange(tryHostCache, true) ? TryReadHostCache(url, checksum) : nullptr) {
      Self::totalDownloadedAssetBundleSize += cached->length;
      callback(true, std::move(cached));
      co_return;
    }

    // A local copy gets one chance. The flag is down from here on, so the `continue` after a bad
    // copy cannot loop on the same file.
    const std::string localPath = std::exchange(tryLocalCopy, false) ? FindLocalCopy(relativePath) : std::string();
    const std::string useUrl = localPath.empty() ? url : WebGLLoadCache::PathToLocalUrl(localPath);
    if (auto* profile = ProfileHooks::listener) profile->OnDownloadStart(useUrl, 0, LoadPriority::Normal);
    WebRequest request = WebRequest::Get(useUrl, timeout);
    co_await request;

    const bool isPack = IsSoundPack(request.Body(), checksum, useUrl);
    const bool success = isPack && request.Succeeded();
    if (!success && !localPath.empty()) {
      // A bad copy says nothing about the network, so it costs no try.
      WebGLLoadCache::DeleteCacheFile(relativePath);
      continue;
    }
    // This comes before the retry because the next pass reads the host's cache first and could
    // meet the same damaged file again.
    if (!isPack) DeleteHostCopy(url);
    if (!success && triesLeft-- > 1) continue;

    // Success and the last failure both get here, so the bytes of a final failed request are
    // logged and counted, and those of earlier tries are not.
    const auto length = static_cast<int64_t>(request.ReceivedBytes());
    WebGLLoginLog::LogDownloadComplete(url, length);
    if (auto* profile = ProfileHooks::listener) profile->OnDownloadComplete(useUrl, length);
    Self::totalDownloadedAssetBundleSize += length;
    // It must stay ahead of TakeBody below, which hands the bytes away. A pack that was read from
    // a local copy is not written again.
    if (success && localPath.empty()) WebGLLoadCache::TryCacheBytesToFile(relativePath, request.Body());

    const std::string fileName = useUrl.substr(useUrl.rfind('/') + 1);
    // The body is wrapped after a failure too, since the callback in RequestPack reads the
    // buffer's length before it looks at success.
    callback(success, WebGLSharedBuffers::Wrap(request.TakeBody(), "RequestGet_WWW_" + fileName));
    co_return;
  }
}

}  // namespace

void WebGLLoadUtility::RequestGet(std::string url, TextCallback callback, int32_t tryCount, int32_t timeout) {
  Download::State().transfers.Start(FetchText(std::move(url), std::move(callback), tryCount, timeout));
}

void WebGLLoadUtility::RequestGetLzma(std::string url, PackCallback callback, int32_t tryCount, int32_t timeout,
                                      bool isTryUseSyncLoadFromWxCache) {
  Download::State().transfers.Start(
      FetchPack(std::move(url), std::move(callback), tryCount, timeout, isTryUseSyncLoadFromWxCache));
}

}  // namespace Quorvel
