/*
 * Hands out parked audio sources, the last freed first, and makes a new one when none is left,
 * without an upper limit.
 */
#include "velmora/audio/audio_source_pool.h"

#include "platform/media/audio_source.h"
#include "platform/objects/scene_object.h"

namespace Velmora {

AudioSource& AudioSourcePool::Allocate(std::string_view name) {
  while (!cache_.empty()) {
    AudioSource* source = cache_.back().Get();
    cache_.pop_back();
    if (!source) continue;  // Destroyed with its parent meanwhile.
    SceneObject& object = source->GetObject();
    object.SetName(name);
    object.GetTransform().SetParent(usingRoot_.Get(), false);
    object.SetActive(true);
    return *source;
  }
  SceneObject& object = *New<SceneObject>(name);
  object.GetTransform().SetParent(usingRoot_.Get(), false);
  return *object.AddComponent<AudioSource>();
}

// Must be called once per Allocate: a source parked twice would be handed to two sounds. Volume,
// pitch and loop keep their old values, so the next user sets them.
void AudioSourcePool::Free(AudioSource* source) {
  if (!source) return;
  SceneObject& object = source->GetObject();
  object.SetName("Free Audio Source");
  object.GetTransform().SetParent(cacheRoot_.Get(), false);
  source->SetClip(nullptr);
  source->SetOutputAudioMixerGroup(nullptr);
  object.SetActive(false);
  cache_.push_back(source);
}

}  // namespace Velmora
