#pragma once

#include <string>
#include <vector>

#include "platform/assets/asset.h"

namespace Quorvel {

/// Lists the game's video clips.
class WebGLVideoSetting : public Asset {
  ENGINE_OBJECT(WebGLVideoSetting, Asset);

 public:
  static constexpr std::string_view kAssetName = "videosetting.asset";
  /// Where the files lie, under the content address, the package and the data folder.
  static constexpr std::string_view kFolder = "Assets/videos";

  struct VideoItem {
    void Describe(Fields& f);
    /// Relative to `kFolder`.
    std::string FileName() const { return name + '_' + md5 + ext; }

    /// Only a name in lower case can be found.
    std::string name;
    std::string md5;
    /// With its dot.
    std::string ext;
    int32_t size = 0;
  };

  void Describe(Fields& f) override;

  std::vector<VideoItem> videoList;
};

}  // namespace Quorvel
