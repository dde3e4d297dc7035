#pragma once

#include "foundation/text/string_map.h"
#include "hosts/audio/audio_setting.h"

namespace Quorvel {

/// What every player that makes sound keeps: the records by path, the mixers, and the volumes of music and effects.
class AudioMix {
 public:
  using Record = WebGLWXAudioSetting::AudioCliptem;
  /// Where a mixed volume is cut to 1.
  enum class Limit { OnWindowsWx, Always };

  explicit AudioMix(Limit limit = Limit::OnWindowsWx) : limit_(limit) {}

  /// Throws std::invalid_argument at a path or mixer name that repeats, and leaves out what follows it.
  void SetAudioSetting(const WebGLWXAudioSetting& setting);
  void ClearSetting();
  /// Null when the path has no record.
  const Record* Find(std::string_view path) const;

  float Volume(bool isBgm) const { return isBgm ? bgmVoulme : audioClipVolume; }
  void SetVolume(float volume, bool isBgm) { (isBgm ? bgmVoulme : audioClipVolume) = volume; }
  /// The category's volume with the offset of the sound's mixer.
  float GetMixVolume(std::string_view path, bool isBgm) const;

  /// Whether music may start now. If not, it is remembered until the volume is raised.
  bool AdmitBgm(std::string_view path);
  bool IsMutedBgmDue() const { return !muteBgmPath.empty() && bgmVoulme > 0; }

  std::string muteBgmPath;

 private:
  Limit limit_;
  StringMap<Record> audioSettingDic;
  StringMap<float> audioMixerDic;
  float bgmVoulme = 1;
  float audioClipVolume = 1;
};

/// The network address of the folder that holds the sound files.
std::string AudioRootUrl();

}  // namespace Quorvel
