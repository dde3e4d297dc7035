/*
 * Names the fields of the audio setting, its mixers and its sound records for the asset system.
 * The quoted names are passed on as data, so renaming a member does not change them.
 */
#include "hosts/audio/audio_setting.h"

#include "platform/assets/fields/fields.h"

namespace Quorvel {

void WebGLWXAudioSetting::Mixer::Describe(Fields& f) {
  f.Field("name", name);
  f.Field("volume", volume);
}

void WebGLWXAudioSetting::AudioCliptem::Describe(Fields& f) {
  f.Field("path", path);
  f.Field("md5", md5);
  f.Field("ext", ext);
  f.Field("size", size);
  f.Field("length", length);
  f.Field("isUnloadNow", isUnloadNow);
  f.Field("lowQualityPath", lowQualityPath);
  f.Field("minQualityPath", minQualityPath);
  f.Field("mixerGroup", mixerGroup);
}

void WebGLWXAudioSetting::Describe(Fields& f) {
  f.Field("mixerList", mixerList);
  f.Field("audioList", audioList);
}

}  // namespace Quorvel
