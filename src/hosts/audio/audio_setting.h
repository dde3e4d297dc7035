#pragma once

#include <string>
#include <vector>

#include "platform/assets/asset.h"

namespace Quorvel {

/// Lists the game's sounds, for every host's player.
class WebGLWXAudioSetting : public Asset {
  ENGINE_OBJECT(WebGLWXAudioSetting, Asset);

 public:
  static constexpr std::string_view kAssetName = "wxaudiosetting.asset";
  /// Where the files lie, under the content address and under the data folder.
  static constexpr std::string_view kFolder = "Assets";

  struct Mixer {
    void Describe(Fields& f);

    std::string name;
    /// Added to the volume of the sound's category.
    float volume = 0;
  };

  struct AudioCliptem {
    void Describe(Fields& f);
    /// Relative to `kFolder`.
    std::string FileName() const { return path + '_' + md5 + ext; }

    /// What callers ask for. It has no extension.
    std::string path;
    std::string md5;
    /// With its dot.
    std::string ext;
    int32_t size = 0;
    /// In seconds.
    float length = 0;
    /// The clip may go soon after its last use.
    bool isUnloadNow = false;
    /// Another record's path, which the mini-game hosts play in place of this one.
    std::string lowQualityPath;
    std::string minQualityPath;
    std::string mixerGroup;
  };

  void Describe(Fields& f) override;

  std::vector<Mixer> mixerList;
  std::vector<AudioCliptem> audioList;
};

}  // namespace Quorvel
