/*
 * Exposes the audio classes to scripts in the "Velmora" module and, in a separate call, lists the
 * audio types that archives may hold. The quoted names are what scripts use: changing one breaks
 * the scripts that use it, while renaming the C++ member behind it does not.
 */
#include "velmora/audio/audio_bindings.h"

#include "platform/assets/fields/stored_types.h"
#include "platform/media/audio_source.h"
#include "platform/objects/scene_object.h"
#include "velmora/audio/audio_item.h"
#include "velmora/audio/audio_source_pool.h"

namespace Velmora {

void BindAudio(ScriptModule& globals) {
  ScriptModule velmora = globals.Module("Velmora");
  velmora.Class<AudioSubItem>("AudioSubItem")
      .Property("Clip", &AudioSubItem::Clip)
      .Property("MixerGroup", &AudioSubItem::MixerGroup)
      .Property("Weight", &AudioSubItem::Weight)
      .Method("GetVolume", &AudioSubItem::GetVolume)
      .Method("GetPitch", &AudioSubItem::GetPitch)
      .Method("GetDelay", &AudioSubItem::GetDelay)
      .Method("GetStartAt", &AudioSubItem::GetStartAt)
      .Method("GetFadeInTime", &AudioSubItem::GetFadeInTime)
      .Method("GetFadeOutTime", &AudioSubItem::GetFadeOutTime);

  // Play gives a controller, set up and silent: the caller starts it, updates it every frame while it plays, and
  // finishes it once.
  velmora.Class<IAudioController>("IAudioController")
      .Property("IsPlaying", &IAudioController::IsPlaying)
      .Property("LeftTime", &IAudioController::LeftTime)
      .Method("Stop", &IAudioController::Stop)
      .Method("SetPosition", &IAudioController::SetPosition)
      .Method("SetTransform", &IAudioController::SetTransform)
      .Method("Play", &IAudioController::Play)
      .Method("Update", &IAudioController::Update)
      .Method("FinshAudio", &IAudioController::FinshAudio);

  // The mode names are given without numbers, so their order is what ties them to the
  // AudioPlayMode values.
  velmora.Class<AudioItem>("AudioItem")
      .Enum<AudioPlayMode>("AudioPlayMode",
                           {"SequencePick", "ShufflePick", "RandomPick", "SequenceLoop", "ShuffleLoop"})
      .Method("Reset", &AudioItem::Reset)
      .Method("Play", &AudioItem::Play)
      .Method("IsValid", &AudioItem::IsValid)
      .Property("Delay", &AudioItem::Delay)
      .Property("PlayMode", &AudioItem::PlayMode)
      .Property("SubItems", &AudioItem::SubItems);

  // Both roots have the same type, so nothing but their order tells them apart: usingRoot first,
  // then cacheRoot. The pool is made as a shared pointer, so its life does not hang on a single
  // holder. No methods are bound on it here.
  velmora.Class<AudioSourcePool>("AudioSourcePool").Constructor([](Transform* usingRoot, Transform* cacheRoot) {
    return std::make_shared<AudioSourcePool>(usingRoot, cacheRoot);
  });
}

// AudioGroup and AudioMixerGroup are stored types without a script class here, while AudioSubItem
// has a script class but no entry in this list.
void RegisterAudioTypes() { StoredTypes::Add<AudioItem, AudioGroup, AudioMixerGroup>(); }

}  // namespace Velmora
