#pragma once

#include <vector>

#include "platform/assets/asset.h"
#include "platform/media/audio_source.h"
#include "velmora/audio/audio_controllers.h"

namespace Velmora {

enum class AudioPlayMode : int32_t { SequencePick, ShufflePick, RandomPick, SequenceLoop, ShuffleLoop };

/// One candidate sound of an item. Each random spread widens its value by a draw from -1 to 1.
struct AudioSubItem {
  Ref<AudioClip> audioClip;
  /// None takes the item's.
  Ref<AudioMixerGroup> outputAudioMixerGroup;
  float weight = 1;
  float volume = 1;
  float randomVolume = 0;
  float pitch = 1;
  float randomPitch = 0;
  float delay = 0;
  float randomDelay = 0;
  float startAt = 0;
  float randomStartAt = 0;
  float fadeInTime = 0;
  float fadeOutTime = 0;

  AudioClip* Clip() const { return audioClip.Get(); }
  AudioMixerGroup* MixerGroup() const { return outputAudioMixerGroup.Get(); }
  float Weight() const { return weight; }
  float GetVolume() const;
  float GetPitch() const;
  float GetDelay() const;
  float GetStartAt() const;
  float GetFadeInTime() const { return fadeInTime; }
  float GetFadeOutTime() const { return fadeOutTime; }

  void Describe(Fields& f);
};

/// Limits that several items share. Counts and times live on the asset, so every play of its items shares them.
class AudioGroup : public Asset {
  ENGINE_OBJECT(AudioGroup, Asset);

 public:
  enum class EliminationMode : int32_t { SkipCurrent, StopByLeftTime };

  bool IsPlayable() const;
  /// When full, StopByLeftTime stops the sound with the least time left to make room; SkipCurrent refuses.
  bool CheckPlayableAndTryToEliminate();
  void AddPlaying(const AudioController& controller);
  void StopPlaying(const IAudioController& controller);
  int PlayingCount() const { return playingCount_; }

  void Describe(Fields& f) override;

  EliminationMode eliminationMode = EliminationMode::SkipCurrent;
  float interval = 0;
  int32_t maxCount = 0;  ///< Below 1: no limit.

 private:
  std::vector<AudioController> playings_;  ///< Only in StopByLeftTime, in the order they started.
  float lastTime_ = 0;
  int playingCount_ = 0;
};

/// A sound as authored: candidates, how to pick one, and limits on repetition and concurrency.
class AudioItem : public Asset {
  ENGINE_OBJECT(AudioItem, Asset);

 public:
  /// Set up, not started; the dummy when the limits refuse or nothing is picked.
  AudioController Play(const std::shared_ptr<AudioSourcePool>& pool);
  /// False when a sub-item has no clip.
  bool IsValid() const;
  void Reset();
  float Delay() const { return delay; }
  AudioPlayMode PlayMode() const { return playMode; }
  const std::vector<AudioSubItem>& SubItems() const { return subItems; }
  int PlayingCount() const { return playingCount_; }

  /// Readies a source for a sub-item: placement, clip, volume, pitch and start, with fresh draws.
  void SetupAudioSource(AudioSource& source, const AudioSubItem& subItem) const;
  /// A controller of this item has finished.
  void ReducePlayingCount(const IAudioController& controller);

  void Describe(Fields& f) override;

  AudioPlayMode playMode = AudioPlayMode::SequencePick;
  std::vector<AudioSubItem> subItems;
  /// For the sub-items that name none.
  Ref<AudioMixerGroup> outputAudioMixerGroup;
  float volume = 1;
  float delay = 0;
  float spatialBlend = 0;  ///< 0 flat, 1 fully positional; handed to the sources.
  float interval = 0;
  int32_t maxCount = 0;  ///< Below 1: no limit.
  Ref<AudioGroup> audioGroup;

 private:
  AudioController Pick(const std::shared_ptr<AudioSourcePool>& pool);
  AudioController Single(const std::shared_ptr<AudioSourcePool>& pool, const AudioSubItem& subItem, bool loop);

  std::vector<AudioSubItem> sequence_;
  int index_ = 0;
  float lastTime_ = 0;
  int playingCount_ = 0;
};

}  // namespace Velmora
