#pragma once

#include <functional>
#include <string>

#include "hosts/video/video_setting.h"
#include "platform/objects/loop/routine.h"

namespace Quorvel {

/// A clip's file: on the content network, and as a copy in the data folder.
class VideoFile {
 public:
  VideoFile(const std::string& rootUrl, const WebGLVideoSetting::VideoItem& item);

  const std::string& Url() const { return url_; }
  /// False while there is no cache, and for a name that would lead outside its folder. Such a clip is only streamed.
  bool CanBeCached() const { return !localFile_.empty(); }
  std::string LocalUrl() const;

  /// Whether a copy of the right length is there. One of another length is deleted.
  bool CheckCopy() const;
  void DeleteCopy() const;

  /// Makes the copy, from the package if the clip was shipped, and tells whether that worked. A failure is logged.
  static Routine Download(VideoFile file, std::function<void(bool)> callback);

 private:
  std::string url_;
  std::string relativePath_;
  std::string localFile_;
  std::string md5_;
  int32_t size_;
};

}  // namespace Quorvel
