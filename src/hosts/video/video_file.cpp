/*
 * Keeps one clip's file on disk and fetches it when it is missing. The constructor works out the
 * address and the local path; a caller asks CanBeCached, then CheckCopy, and starts Download only
 * when there is no copy. Download stores the file through WebGLLoadCache and reports what
 * CheckCopy then finds.
 */
#include "hosts/video/video_file.h"

#include "foundation/tables/system_infos.h"
#include "loading/download/checksums.h"
#include "loading/download/load_cache.h"
#include "platform/io/files.h"
#include "platform/io/folders.h"
#include "platform/io/http/web_request.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

constexpr int kMaxAttempts = 8;
constexpr int kTimeoutSeconds = 15;

}  // namespace

VideoFile::VideoFile(const std::string& rootUrl, const WebGLVideoSetting::VideoItem& item)
    : url_(fmt::format("{}/{}", rootUrl, item.FileName())),
      relativePath_(fmt::format("{}/{}", WebGLVideoSetting::kFolder, item.FileName())),
      md5_(item.md5),
      size_(item.size) {
  if (!WebGLLoadCache::IsUseCache() || !SystemInfos::s_isAssetBundle) return;
  const std::string folder = fmt::format("{}/{}", Folders::Data(), WebGLVideoSetting::kFolder);
  localFile_ = PathInside(folder, item.FileName()).value_or("");
}

std::string VideoFile::LocalUrl() const { return WebGLLoadCache::PathToLocalUrl(localFile_); }

bool VideoFile::CheckCopy() const {
  // Only the length is compared, because Download checks the checksum before it writes. cmp_equal
  // keeps a negative listed size from matching a huge unsigned length.
  if (const std::optional<uint64_t> length = FileSize(localFile_); length && std::cmp_equal(*length, size_))
    return true;
  DeleteCopy();
  return false;
}

void VideoFile::DeleteCopy() const { RemoveFile(localFile_); }

// The file is taken by value, since the coroutine outlives the call that starts it.
Routine VideoFile::Download(VideoFile file, std::function<void(bool)> callback) {
  const std::string shipped = WebGLLoadCache::GetStreamingAssetPath(file.relativePath_, /*isAssetsPath=*/true);
  WebRequest request =
      WebRequest::Get(shipped.empty() ? file.url_ : WebGLLoadCache::PathToLocalUrl(shipped), kTimeoutSeconds);
  co_await request;
  // The first request may have read the shipped file. Up to seven more go to the network, and only
  // after a failed request; a body that fails the checks below is not fetched again.
  for (int attempt = 1; attempt < kMaxAttempts && !request.Succeeded(); ++attempt) {
    request = WebRequest::Get(file.url_, kTimeoutSeconds);
    co_await request;
  }

  if (!request.Succeeded()) {
    Log::Error("[WebGLVideo] {} cannot be downloaded: {}", file.url_, request.Error());
  } else if (std::ssize(request.Body()) != file.size_) {
    Log::Error("[WebGLVideo] {} has {} bytes instead of {}", file.url_, request.Body().size(), file.size_);
  } else if (!Quorvel::Download::MatchesChecksum(request.Body(), file.md5_)) {
    Log::Error("[WebGLVideo] {} does not match its checksum", file.url_);
  } else {
    WebGLLoadCache::TryCacheBytesToFile(file.relativePath_, request.Body());
  }
  // The disk is asked, so a write that failed is reported as a failure too.
  if (callback) callback(file.CheckCopy());
}

}  // namespace Quorvel
