/*
 * Holds the sound records and mixers in tables by name and works out the volume at which a sound
 * is played. A setting fills both tables, `GetMixVolume` reads them, and `AdmitBgm` decides
 * whether music may start or has to be remembered.
 */
#include "hosts/audio/audio_mix.h"

#include <fmt/format.h>

#include <stdexcept>

#include "hosts/device/shared_content_url.h"
#include "hosts/device/webgl_device.h"

namespace Quorvel {
namespace {

template <class T>
void AddOnce(StringMap<T>& table, const std::string& key, const T& value) {
  if (!table.emplace(key, value).second) {
    throw std::invalid_argument(fmt::format("The audio setting lists \"{}\" twice", key));
  }
}

}  // namespace

void AudioMix::SetAudioSetting(const WebGLWXAudioSetting& setting) {
  audioSettingDic.clear();
  for (const Record& record : setting.audioList) AddOnce(audioSettingDic, record.path, record);
  audioMixerDic.clear();
  for (const auto& [name, offset] : setting.mixerList) AddOnce(audioMixerDic, name, offset);
}

void AudioMix::ClearSetting() {
  audioSettingDic.clear();
  audioMixerDic.clear();
}

const AudioMix::Record* AudioMix::Find(std::string_view path) const {
  // The pointer leads into the table and is valid only until the setting is next replaced or
  // cleared.
  const auto found = audioSettingDic.find(path);
  return found == audioSettingDic.end() ? nullptr : &found->second;
}

float AudioMix::GetMixVolume(std::string_view path, bool isBgm) const {
  float volume = Volume(isBgm);
  const Record* record = Find(path);
  if (const auto mixer = record ? audioMixerDic.find(record->mixerGroup) : audioMixerDic.end();
      mixer != audioMixerDic.end()) {
    volume = std::max(volume + mixer->second, 0.0f);
  }
  // With a category volume of 0.75 and a mixer offset of 0.5 the sum is 1.25, which becomes 1
  // where the limit applies. An offset of -1 gives 0, not -0.25.
  return volume > 1 && (limit_ == Limit::Always || WebGLDevice::IsWindowsWx()) ? 1 : volume;
}

bool AudioMix::AdmitBgm(std::string_view path) {
  const bool isAudible = bgmVoulme > 0;
  muteBgmPath = isAudible ? std::string_view() : path;
  return isAudible;
}

std::string AudioRootUrl() {
  return fmt::format("{}/{}", SharedContentUrl(HarmonyFolder::Remove), WebGLWXAudioSetting::kFolder);
}

}  // namespace Quorvel
