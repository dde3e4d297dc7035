/*
 * Stores downloaded files in the data folder and finds them again, there or among the files
 * shipped in the package. Initialize must run first: it switches the cache on and reads the
 * package's list. Bundles go through TryWriteCache, which writes at once or queues them for Update
 * to write a few per pass; texts and other bytes are written directly. A bundle's callback
 * receives the opened archive, or null with the reason.
 */
#include "loading/download/load_cache.h"

#include <deque>

#include "foundation/files/encrypt_mgr.h"
#include "foundation/files/streaming_assets.h"
#include "foundation/text/string_map.h"
#include "platform/assets/archive/archive.h"
#include "platform/io/files.h"
#include "platform/io/folders.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

constexpr std::string_view kPackageList = "file_list.txt";
/// What one pass may write. The file that crosses the byte limit is finished.
constexpr int kMaxWritingCount = 10;
constexpr size_t kMaxWritingSize = 3 * 1024 * 1024;

struct WriteCacheItem {
  std::string path;
  Bytes content;
  BundleCallback writeComplete;
};

std::deque<WriteCacheItem> waitCacheQueue;
// Holds the package's files by their listed names, before any alias is applied.
StringSet streamingAssetsSet;

// Gives none when the cache is off, the name is empty or it leads outside the data folder. The
// functions below form their cache paths here, so this check covers reads, writes and deletions.
std::optional<std::string> CachePath(std::string_view relativePath) {
  if (!WebGLLoadCache::isUseCache || relativePath.empty()) return std::nullopt;
  return PathInside(Folders::Data(), relativePath);
}

std::string FileNameOf(std::string_view bundleName, std::string_view md5, std::string_view extension) {
  return fmt::format("{}_{}{}", bundleName, md5, extension);
}

std::string PackagePath(std::string_view path) {
  return fmt::format("{}/{}", Folders::Package(), EncryptMgr::GetAliasResPath(std::string(path)));
}

std::string ReadPackageList() {
  if (EncryptMgr::IsEncryptAsset()) return EncryptMgr::ReadEncryptFile(PackagePath(kPackageList));
  return StreamingAssets::ReadAllText(std::string(kPackageList));
}

/// The bundle is opened first, so that nothing reaches the disk that the next start could not use.
void WriteCache(const WriteCacheItem& item) {
  const Result<Archive*> bundle = Archive::Open(item.content);
  if (!bundle) {
    Log::Error("[WebGLLoadCache] WriteCache, not a bundle: {}, {}", item.path, bundle.Error());
    return item.writeComplete(nullptr, LoadResult::ExceptionFile);
  }
  // Logged only; the write goes ahead.
  if (FileExists(item.path)) Log::Error("[WebGLLoadCache] WriteCache BigBugg!!! Write File Repeat {}", item.path);
  if (const auto written = WriteFile(item.path, item.content); !written) {
    Log::Error("数据写入本地失败,path:{} error:{}", item.path, written.Error());
    (*bundle)->Unload(true);
    // The receiver gets null and could not close the bundle, so it has been unloaded here.
    return item.writeComplete(nullptr, LoadResult::ErrorFile);
  }
  item.writeComplete(*bundle, LoadResult::Succ);
}

void CacheNewFile(std::string_view relativePath, ByteSpan content, std::string_view gapInLog) {
  const std::optional<std::string> path = CachePath(relativePath);
  // A file that exists is left as it is. To replace its content under the same name, it must be
  // deleted first.
  if (!path || FileExists(*path)) return;
  if (const auto written = WriteFile(*path, content); !written) {
    Log::Error("数据写入本地失败,path:{}{}error:{}", *path, gapInLog, written.Error());
  }
}

}  // namespace

void WebGLLoadCache::Initialize() {
  isUseCache = true;
  const std::string list = ReadPackageList();
  for (size_t start = 0, end; start < list.size(); start = end + 1) {
    // The last line may lack its line break: for "a\nb" the second search finds nothing, and min
    // sets the end to 3, so b is still added. Empty lines are skipped.
    end = std::min(list.find('\n', start), list.size());
    if (end > start) streamingAssetsSet.insert(list.substr(start, end - start));
  }
}

void WebGLLoadCache::Update() {
  size_t written = 0;
  // The size is tested before each file, not after. With files of 2 MB, the second still starts
  // because 2 is below 3, and the pass stops at 4 MB.
  for (int count = 0; count < kMaxWritingCount && written < kMaxWritingSize && !waitCacheQueue.empty(); ++count) {
    // Taken out first: its callback may clear the queue.
    const WriteCacheItem item = std::move(waitCacheQueue.front());
    waitCacheQueue.pop_front();
    written += item.content.size();
    WriteCache(item);
  }
}

void WebGLLoadCache::Clear() {
  // Writes that still wait are dropped, and their callbacks are not called.
  waitCacheQueue.clear();
  streamingAssetsSet.clear();
}

bool WebGLLoadCache::IsInStreamingAssets(std::string_view path) {
  return isUseCache && streamingAssetsSet.contains(path);
}

std::string WebGLLoadCache::GetStreamingAssetPath(std::string_view relativePath, bool isAssetsPath) {
  const std::string listed = fmt::format("{}{}", isAssetsPath ? "" : "AssetBundle/", relativePath);
  // The list is asked for the plain name, as the alias comes in only with PackagePath. A bundle
  // a_1 is thus listed as AssetBundle/a_1.
  if (!IsInStreamingAssets(listed)) return {};
  const std::string path = PackagePath(listed);
  return EncryptMgr::IsEncryptAsset() ? EncryptMgr::DecryptAgentAssets(path) : path;
}

std::string WebGLLoadCache::TryGetCacheFilePath(std::string_view relativePath) {
  const std::optional<std::string> path = CachePath(relativePath);
  return path && FileExists(*path) ? *path : std::string();
}

std::string WebGLLoadCache::PathToLocalUrl(std::string_view localPath) {
  return fmt::format("{}{}", localPath.find("file://") == localPath.npos ? "jar:file://" : "", localPath);
}

Archive* WebGLLoadCache::TryReadCache(std::string_view bundleName, std::string_view md5, std::string_view extension,
                                      int32_t size) {
  const std::string fileName = FileNameOf(bundleName, md5, extension);
  const std::optional<std::string> cached = CachePath(fileName);
  if (const std::optional<uint64_t> length = cached ? FileSize(*cached) : std::nullopt) {
    // A cached file takes precedence over the shipped one. If its length is wrong the result is
    // null, and the package is not tried.
    return std::cmp_equal(*length, size) ? Archive::OpenFile(*cached).ValueOr(nullptr) : nullptr;
  }
  const std::string shipped = GetStreamingAssetPath(fileName, false);
  // The size is not compared for a shipped file; one that cannot be opened gives null.
  return shipped.empty() ? nullptr : Archive::OpenFile(shipped).ValueOr(nullptr);
}

void WebGLLoadCache::TryWriteCache(std::string_view bundleName, std::string_view md5, std::string_view extension,
                                   int32_t size, Bytes content, BundleCallback writeComplete, bool isSync) {
  // The checks here report through the callback at once, even for a write that was to be queued,
  // so a caller must be ready for it to run before this function returns.
  if (std::cmp_not_equal(content.size(), size)) {
    Log::Error("[WebGLLoadCache] TryWriteCache 失败, 大小不一致, {} {} {} {}", bundleName, md5, content.size(), size);
    return writeComplete(nullptr, LoadResult::ErrorFile);
  }
  std::optional<std::string> path = CachePath(FileNameOf(bundleName, md5, extension));
  if (!path) {
    Log::Error("[WebGLLoadCache] TryWriteCache, the name leads outside the data folder: {} {}", bundleName, md5);
    return writeComplete(nullptr, LoadResult::ErrorFile);
  }
  WriteCacheItem item{std::move(*path), std::move(content), std::move(writeComplete)};
  // A queued bundle is neither on disk nor handed to its callback until Update reaches it.
  isSync ? WriteCache(item) : waitCacheQueue.push_back(std::move(item));
}

void WebGLLoadCache::TryCacheTextToFile(std::string_view relativePath, std::string_view text) {
  CacheNewFile(relativePath, AsBytes(text), "   ");
}

void WebGLLoadCache::TryCacheBytesToFile(std::string_view relativePath, ByteSpan data) {
  CacheNewFile(relativePath, data, " ");
}

void WebGLLoadCache::DeleteCacheFile(std::string_view relativePath) {
  // Affects the disk only; a write for the same path that still waits in the queue goes ahead
  // later.
  if (const std::optional<std::string> path = CachePath(relativePath)) RemoveFile(*path);
}

}  // namespace Quorvel
