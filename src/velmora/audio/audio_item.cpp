/*
 * Decides whether a sound may play, which candidate it uses and how its source is set. Play checks
 * the item's own limits, then the group's, and only then picks; a controller that comes out is
 * counted in both until its FinshAudio calls ReducePlayingCount. Counts, times and the pick
 * position live on the assets, so everyone who plays an item shares them.
 */
#include "velmora/audio/audio_item.h"

#include <limits>

#include "platform/assets/fields/fields.h"
#include "platform/math/random.h"
#include "platform/math/scalar.h"
#include "platform/media/audio_source.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "velmora/audio/audio_source_pool.h"
#include "velmora/core/extensions.h"

namespace Velmora {
namespace {

// A base of 1 with a spread of 0.2 gives 0.8 to 1.2. Each call draws anew, and a spread larger
// than the base can give a negative value.
float Spread(float base, float spread) { return base + Random::Range(-1.0f, 1.0f) * spread; }

}  // namespace

float AudioSubItem::GetVolume() const { return Spread(volume, randomVolume); }
float AudioSubItem::GetPitch() const { return Spread(pitch, randomPitch); }
float AudioSubItem::GetDelay() const { return Spread(delay, randomDelay); }
float AudioSubItem::GetStartAt() const { return Spread(startAt, randomStartAt); }

void AudioSubItem::Describe(Fields& f) {
  f.Field("audioClip", audioClip);
  f.Field("outputAudioMixerGroup", outputAudioMixerGroup);
  f.Field("weight", weight);
  f.Field("volume", volume);
  f.Field("randomVolume", randomVolume);
  f.Field("pitch", pitch);
  f.Field("randomPitch", randomPitch);
  f.Field("delay", delay);
  f.Field("randomDelay", randomDelay);
  f.Field("startAt", startAt);
  f.Field("randomStartAt", randomStartAt);
  f.Field("fadeInTime", fadeInTime);
  f.Field("fadeOutTime", fadeOutTime);
}

bool AudioGroup::IsPlayable() const {
  if (Time::RealTime() < lastTime_ + interval) return false;
  return maxCount < 1 || playingCount_ < maxCount;
}

bool AudioGroup::CheckPlayableAndTryToEliminate() {
  if (IsPlayable()) return true;
  if (eliminationMode == EliminationMode::SkipCurrent) return false;
  IAudioController* shortest = nullptr;
  float least = std::numeric_limits<float>::max();
  for (const AudioController& playing : playings_) {
    const float left = playing->LeftTime();
    // A sound that has ended stays listed until FinshAudio, so it is passed over here. Of equal
    // times the earliest started wins.
    if (playing->IsPlaying() && left >= 0 && left < least) {
      shortest = playing.get();
      least = left;
    }
  }
  if (!shortest) return false;
  // It fades out while the new sound starts.
  shortest->Stop();
  // The stopped sound keeps its place until it finishes, so playingCount_ can stand above maxCount
  // while it fades.
  return true;
}

void AudioGroup::AddPlaying(const AudioController& controller) {
  ++playingCount_;
  lastTime_ = Time::RealTime();
  if (eliminationMode == EliminationMode::StopByLeftTime) playings_.push_back(controller);
}

void AudioGroup::StopPlaying(const IAudioController& controller) {
  --playingCount_;
  if (eliminationMode == EliminationMode::StopByLeftTime) {
    std::erase_if(playings_, [&](const AudioController& playing) { return playing.get() == &controller; });
  }
}

void AudioGroup::Describe(Fields& f) {
  f.Enum("eliminationMode", eliminationMode, {"SkipCurrent", "StopByLeftTime"});
  f.Field("interval", interval);
  f.Field("maxCount", maxCount);
}

AudioController AudioItem::Play(const std::shared_ptr<AudioSourcePool>& pool) {
  const AudioController& dummy = AudioDummyController::Default();
  if (subItems.empty() || !pool) return dummy;
  const float now = Time::RealTime();
  if (now < lastTime_ + interval) return dummy;
  if (maxCount >= 1 && playingCount_ >= maxCount) return dummy;
  AudioGroup* group = audioGroup.Get();
  // Asked after the item's own limits, since this may stop another sound to make room.
  if (group && !group->CheckPlayableAndTryToEliminate()) return dummy;
  lastTime_ = now;
  AudioController picked = Pick(pool);
  // Default hands out one shared instance, so comparing pointers is enough.
  if (picked == dummy) return dummy;
  // Counted only once a sound exists: nothing would give back the place of one that was never made.
  ++playingCount_;
  if (group) group->AddPlaying(picked);
  return picked;
}

AudioController AudioItem::Pick(const std::shared_ptr<AudioSourcePool>& pool) {
  const int count = static_cast<int>(subItems.size());
  switch (playMode) {
    case AudioPlayMode::SequencePick:
      // Checked before use, as subItems may have shrunk since the last pick. With three the picks
      // run 0, 1, 2, 0.
      if (index_ >= count) index_ = 0;
      return Single(pool, subItems[static_cast<size_t>(index_++)], false);
    case AudioPlayMode::ShufflePick:
      // Shuffles a copy, which leaves the authored order alone, and rebuilds it when the count
      // changes. Each candidate plays once per round, though the last of one round may open the
      // next.
      if (static_cast<int>(sequence_.size()) != count) {
        sequence_ = subItems;
        index_ = 0;
        Shuffle(sequence_);
      }
      if (index_ >= count) {
        index_ = 0;
        Shuffle(sequence_);
      }
      return Single(pool, sequence_[static_cast<size_t>(index_++)], false);
    case AudioPlayMode::RandomPick: {
      float sum = 0;
      for (const AudioSubItem& subItem : subItems) sum += subItem.Weight();
      if (Math::Approximately(sum, 0))
        return Single(pool, subItems[static_cast<size_t>(Random::Range(0, count))], false);
      // The weights are taken off r until it is used up: for weights 1, 2, 1 and r at 2.5 it goes
      // to 1.5, then -0.5, so the second is picked.
      float r = Random::Range(0.0f, sum);
      for (const AudioSubItem& subItem : subItems) {
        r -= subItem.Weight();
        if (r <= 0) return Single(pool, subItem, false);
      }
      return AudioDummyController::Default();
    }
    case AudioPlayMode::SequenceLoop:
      if (count == 1) return Single(pool, subItems.front(), true);
      {
        AudioSource& source = pool->Allocate(Name());
        // The pool leaves the loop flag as it was, so a source last used for a looping sound must
        // have it cleared for its clip to end and the next to start.
        source.SetLoop(false);
        return std::make_shared<AudioSequenceController>(pool, this, &source);
      }
    case AudioPlayMode::ShuffleLoop: break;
  }
  return AudioDummyController::Default();
}

AudioController AudioItem::Single(const std::shared_ptr<AudioSourcePool>& pool, const AudioSubItem& subItem,
                                  bool loop) {
  return std::make_shared<AudioSingleController>(pool, this, subItem, loop);
}

bool AudioItem::IsValid() const {
  return std::ranges::all_of(subItems, [](const AudioSubItem& subItem) { return subItem.Clip() != nullptr; });
}

// Meant for when no sound of this item is running: a controller that finishes later would take the
// count below 0. The shuffled order is kept and starts over, and the group's counts are untouched.
void AudioItem::Reset() {
  index_ = 0;
  lastTime_ = 0;
  playingCount_ = 0;
}

// A pooled source still carries settings of the last sound, so they are all written again here,
// except the loop flag, which the callers set.
void AudioItem::SetupAudioSource(AudioSource& source, const AudioSubItem& subItem) const {
  Transform& placed = source.GetTransform();
  placed.SetPosition({});
  placed.SetRotation(Quaternion::Identity());
  placed.SetLocalScale({1, 1, 1});
  source.SetClip(subItem.Clip());
  source.SetOutputAudioMixerGroup(subItem.MixerGroup() ? subItem.MixerGroup() : outputAudioMixerGroup.Get());
  source.SetVolume(volume * subItem.GetVolume());
  source.SetPitch(subItem.GetPitch());
  source.SetTime(subItem.GetStartAt());
  source.SetSpatialBlend(spatialBlend);
}

void AudioItem::ReducePlayingCount(const IAudioController& controller) {
  --playingCount_;
  // The group is looked up again here, so audioGroup must not change while a sound runs, or
  // another group's count would drop.
  if (AudioGroup* group = audioGroup.Get()) group->StopPlaying(controller);
}

void AudioItem::Describe(Fields& f) {
  f.Enum("playMode", playMode, {"SequencePick", "ShufflePick", "RandomPick", "SequenceLoop", "ShuffleLoop"});
  f.Field("subItems", subItems);
  f.Field("outputAudioMixerGroup", outputAudioMixerGroup);
  f.Field("volume", volume);
  f.Field("delay", delay);
  f.Field("spatialBlend", spatialBlend);
  f.Field("interval", interval);
  f.Field("maxCount", maxCount);
  f.Field("audioGroup", audioGroup);
}

}  // namespace Velmora
