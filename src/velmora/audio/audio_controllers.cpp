/*
 * Runs sounds on pooled audio sources, with delays and fades timed by real time. Both controllers
 * hand their source to an AudioItemPlayer, which starts it, moves its volume in Update and drops
 * its reference once the sound is cut or faded out. The controller keeps a reference of its own,
 * so FinshAudio can still return the source to the pool. The calls run Play, then Update each
 * frame, then FinshAudio, which also gives back the place in the item's counts.
 */
#include "velmora/audio/audio_controllers.h"

#include "platform/media/audio_source.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "velmora/audio/audio_item.h"
#include "velmora/audio/audio_source_pool.h"

namespace Velmora {
namespace {

float ClipSeconds(const AudioSource* source) {
  const AudioClip* clip = source ? source->Clip() : nullptr;
  return clip ? clip->Seconds() : 0;
}

// Copies the placement instead of parenting, so the source stays under the pool's root and rests
// where it was last put once the target is gone.
void Follow(const Transform* target, AudioSource* source) {
  if (!target || !source) return;
  Transform& placed = source->GetTransform();
  placed.SetPosition(target->Position());
  placed.SetRotation(target->Rotation());
  placed.SetLocalScale(target->LocalScale());
}

void PlaceAt(AudioSource* source, Vector3 position) {
  if (source) source->GetTransform().SetPosition(position);
}

}  // namespace

const AudioController& AudioDummyController::Default() {
  static const AudioController dummy = std::make_shared<AudioDummyController>();
  return dummy;
}

void AudioItemPlayer::Play() {
  AudioSource* playing = source.Get();
  if (!playing) return;
  startTime = Time::RealTime();
  stopTime = -1;
  volume = playing->Volume();
  // A random spread can draw the delay below 0: 0.1 with a spread of 0.3 reaches down to -0.2,
  // which starts at once.
  playing->PlayDelayed(delay > 0 ? delay : 0);
}

void AudioItemPlayer::Stop() {
  // With a fade only the time is noted and Update does the rest; without one the source is dropped
  // here, so IsPlaying turns false at once.
  if (fadeoutTime > 0) {
    stopTime = Time::RealTime();
  } else if (AudioSource* playing = std::exchange(source, {}).Get()) {
    playing->Stop();
  }
}

void AudioItemPlayer::Update() {
  AudioSource* playing = source.Get();
  if (!playing) return;
  const float now = Time::RealTime();
  if (stopTime > 0) {
    const float left = fadeoutTime - (now - stopTime);
    if (left <= 0) {
      playing->Stop();
      source = {};
      return;
    }
    // Falls from full volume to 0: for a 2 second fade stopped at 10, left is 0.5 at 11.5 and the
    // volume a quarter of full.
    playing->SetVolume(left / fadeoutTime * volume);
  }
  if (startTime > 0) {
    const float left = fadeinTime - (now - startTime);
    if (left > 0) {
      // Reached only with a fadeinTime above 0, so the division holds. Half a second into a 2
      // second fade, left is 1.5 and the volume a quarter of full.
      playing->SetVolume((1 - left / fadeinTime) * volume);
    } else {
      playing->SetVolume(volume);
      startTime = -1;
    }
  }
}

bool AudioItemPlayer::IsPlaying() const {
  const AudioSource* playing = source.Get();
  return playing && playing->IsPlaying();
}

float AudioItemPlayer::PlayTime() const {
  const AudioSource* playing = source.Get();
  return playing ? playing->Time() : 0;
}

float AudioItemPlayer::TotalTime() const { return ClipSeconds(source.Get()); }

// The source comes from pool_, as the parameter has been moved from by then; this relies on pool_
// being declared before source_. The item is dereferenced at once and must not be null.
AudioSingleController::AudioSingleController(std::shared_ptr<AudioSourcePool> pool, Ref<AudioItem> item,
                                             const AudioSubItem& subItem, bool loop)
    : item_(item), pool_(std::move(pool)), source_(&pool_->Allocate(item->Name())) {
  item->SetupAudioSource(*source_, subItem);
  source_->SetLoop(loop);
  player_.source = source_;
  player_.delay = item->delay + subItem.GetDelay();
  player_.fadeinTime = subItem.GetFadeInTime();
  player_.fadeoutTime = subItem.GetFadeOutTime();
}

float AudioSingleController::LeftTime() const {
  const AudioSource* source = source_.Get();
  return source ? ClipSeconds(source) - source->Time() : 0;
}

void AudioSingleController::SetPosition(Vector3 position) { PlaceAt(source_.Get(), position); }
void AudioSingleController::SetTransform(Transform* transform) { trans3D_ = transform; }

void AudioSingleController::Update() {
  Follow(trans3D_.Get(), source_.Get());
  player_.Update();
}

void AudioSingleController::FinshAudio() {
  // Only once: a second call would hand the item and its group a place that was never taken.
  if (std::exchange(finished_, true)) return;
  if (AudioItem* item = item_.Get()) item->ReducePlayingCount(*this);
  pool_->Free(std::exchange(source_, {}).Get());
}

AudioSequenceController::AudioSequenceController(std::shared_ptr<AudioSourcePool> pool, Ref<AudioItem> item,
                                                 Ref<AudioSource> source)
    : item_(item), pool_(std::move(pool)), source_(source) {
  player_.source = source_;
}

// Stays true between two sub-items, so the manager keeps calling Update, which starts the next
// one.
bool AudioSequenceController::IsPlaying() const { return !stopped_ || player_.IsPlaying(); }

void AudioSequenceController::Stop() {
  stopped_ = true;
  player_.Stop();
}

float AudioSequenceController::LeftTime() const {
  const AudioSource* source = source_.Get();
  return stopped_ || !source ? 0 : ClipSeconds(source) - source->Time();
}

void AudioSequenceController::SetPosition(Vector3 position) { PlaceAt(source_.Get(), position); }
void AudioSequenceController::SetTransform(Transform* transform) { trans3D_ = transform; }

void AudioSequenceController::Play() {
  stopped_ = false;
  playIndex_ = 0;
  PlayCurrentSubItem();
}

void AudioSequenceController::PlayCurrentSubItem() {
  AudioItem* item = item_.Get();
  AudioSource* source = source_.Get();
  if (!item || !source || item->SubItems().empty()) {
    stopped_ = true;  // Nothing left to play: the controller ends with its source.
    return;
  }
  const AudioSubItem& subItem = item->SubItems()[static_cast<size_t>(playIndex_) % item->SubItems().size()];
  item->SetupAudioSource(*source, subItem);
  // A cut or a finished fade cleared the player's reference, so it is set again for each sub-item.
  player_.source = source_;
  player_.delay = item->delay + subItem.GetDelay();
  player_.fadeinTime = subItem.GetFadeInTime();
  player_.fadeoutTime = subItem.GetFadeOutTime();
  player_.Play();
}

void AudioSequenceController::Update() {
  if (stopped_ && !player_.IsPlaying()) return;
  Follow(trans3D_.Get(), source_.Get());
  player_.Update();
  // Starts the fade-out early enough to end with the clip.
  if (player_.fadeoutTime >= player_.TotalTime() - player_.PlayTime() && !player_.IsFadeout()) player_.Stop();
  // The fade-out above goes through the player's Stop, not this class's, so stopped_ is still
  // false when a clip ends and the next sub-item follows. After the last index it wraps: with
  // three, 0, 1, 2, 0.
  if (!stopped_ && !player_.IsPlaying()) {
    const AudioItem* item = item_.Get();
    const int count = item ? static_cast<int>(item->SubItems().size()) : 0;
    playIndex_ = count > 0 ? (playIndex_ + 1) % count : 0;
    PlayCurrentSubItem();
  }
}

void AudioSequenceController::FinshAudio() {
  if (std::exchange(finished_, true)) return;
  if (AudioItem* item = item_.Get()) item->ReducePlayingCount(*this);
  pool_->Free(std::exchange(source_, {}).Get());
}

}  // namespace Velmora
