/*
 * Makes the media classes known to scripts under their script names, and registers the stored
 * types in a separate call that needs no script module.
 */
#include "platform/media/media_bindings.h"

#include "platform/assets/fields/stored_types.h"
#include "platform/media/audio_listener.h"
#include "platform/media/audio_source.h"
#include "platform/script/script_module.h"

namespace Engine {

void BindMedia(ScriptModule& globals) {
  ScriptModule engine = globals.Module("Engine");
  // Both properties are bound with a getter alone, so a script is given no setter for them;
  // isPlaying below is bound the same way.
  engine.Class<AudioClip>("AudioClip")
      .Property("channels", &AudioClip::Channels)
      .Property("length", &AudioClip::Seconds);
  engine.Class<AudioSource>("AudioSource")
      .Property("clip", &AudioSource::Clip, &AudioSource::SetClip)
      .Property("volume", &AudioSource::Volume, &AudioSource::SetVolume)
      .Property("loop", &AudioSource::Loop, &AudioSource::SetLoop)
      .Property("isPlaying", &AudioSource::IsPlaying)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop);
  engine.Class<AudioListener>("AudioListener");
  engine.Module("Audio").Class<AudioMixerGroup>("AudioMixerGroup");
}

void InstallMediaTypes() { StoredTypes::Add<AudioClip, AudioListener>(); }

}  // namespace Engine
