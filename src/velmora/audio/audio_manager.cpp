/*
 * Starts sounds on request and drives them frame by frame until they end. Play asks the item for a
 * controller, places it, starts it and adds it to controllers_; OnUpdate then runs each one and,
 * when it no longer plays, finishes it and drops it from the list. Stopping removes nothing by
 * itself: the sources go back to the pool in OnUpdate.
 */
#include "velmora/audio/audio_manager.h"

#include "platform/objects/log.h"
#include "platform/objects/scene_object.h"
#include "velmora/audio/audio_source_pool.h"

namespace Velmora {

std::shared_ptr<IAudioPlayer> AudioManager::Play(AudioItem* item) { return Play(item, Vector3{}, nullptr); }
std::shared_ptr<IAudioPlayer> AudioManager::Play(AudioItem* item, Vector3 position) {
  return Play(item, position, nullptr);
}
std::shared_ptr<IAudioPlayer> AudioManager::Play(AudioItem* item, Transform* transform) {
  return Play(item, Vector3{}, transform);
}

std::shared_ptr<IAudioPlayer> AudioManager::Play(AudioItem* item, Vector3 position, Transform* transform) {
  if (!item) Log::Write(LogType::Assert, "[AudioManager] Play, item is null");
  AudioManager& manager = Instance();
  if (!item) return AudioDummyController::Default();
  AudioController controller = item->Play(manager.sourcePool_);
  if (transform) {
    controller->SetTransform(transform);
  } else {
    controller->SetPosition(position);
  }
  controller->Play();
  // A dummy joins the list too; it never plays, so the next OnUpdate drops it without effect.
  manager.controllers_.push_back(controller);
  return controller;
}

void AudioManager::StopAll() {
  // A copy: stopping may end a sound whose owner plays another at once.
  for (const AudioController& controller : std::vector(Instance().controllers_)) controller->Stop();
}

void AudioManager::OnCreate() {
  if (sourcePool_) Log::Write(LogType::Assert, "[AudioManager] Awake, the pool exists already");
  SceneObject& cache = *New<SceneObject>("Audio Source Pool");
  cache.GetTransform().SetParent(&GetTransform(), false);
  sourcePool_ = std::make_shared<AudioSourcePool>(&GetTransform(), &cache.GetTransform());
  GetObject().KeepAcrossSceneLoads();
}

void AudioManager::OnUpdate() {
  // By index: a finished sound may start another, which joins the end of the list.
  for (size_t i = 0; i < controllers_.size();) {
    // A copy, not a reference: a sound started during these calls may reallocate the list, and
    // FinshAudio may drop the group's share of the controller.
    const AudioController controller = controllers_[i];
    if (controller->IsPlaying()) {
      controller->Update();
      ++i;
    } else {
      controller->FinshAudio();
      // New sounds join at the end, so i still marks the finished one. It is not advanced, as the
      // next controller moves into this slot.
      controllers_.erase(controllers_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

void AudioManager::OnDestroy() {
  for (const AudioController& controller : std::vector(controllers_)) controller->Stop();
}

}  // namespace Velmora
