#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/skeleton2d/skeleton.h"

namespace Engine {

/// What animation states of one skeleton kind share: the data and the mix time between animations.
class AnimationStateData {
 public:
  explicit AnimationStateData(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

  const SkeletonData& Data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& SharedData() const { return data_; }
  /// Seconds over which one animation gives way to the next when the pair has no time of its own.
  float defaultMix = 0;
  void SetMix(std::string_view from, std::string_view to, float duration);
  float GetMix(const SkeletonAnimation* from, const SkeletonAnimation* to) const;

 private:
  struct Mix {
    const SkeletonAnimation* from;
    const SkeletonAnimation* to;
    float duration;
  };

  std::shared_ptr<const SkeletonData> data_;
  std::vector<Mix> mixes_;
};

/// The animation that a track plays.
struct TrackEntry {
  /// Null for the empty animation, which eases the skeleton back to its setup pose.
  const SkeletonAnimation* animation = nullptr;
  bool loop = false;
  float trackTime = 0;
  /// The track time at the last Apply, -1 before the first.
  float lastTime = -1;
  float timeScale = 1;
  /// Seconds that it takes to replace what played before; 0 is at once.
  float mixDuration = 0;
  float mixTime = 0;
  /// Played out while this one mixes in.
  const SkeletonAnimation* mixingFrom = nullptr;
  float mixingFromTime = 0;
  bool mixingFromLoop = false;

  bool IsEmpty() const { return !animation && !mixingFrom; }
};

/// Plays animations on tracks, mixing each track's new animation in over the last, and poses a skeleton with them.
/// Tracks are applied in order, each on top of the ones below. Steady use allocates nothing.
class SkeletonAnimationState {
 public:
  explicit SkeletonAnimationState(std::shared_ptr<const AnimationStateData> data) : data_(std::move(data)) {}

  const AnimationStateData& Data() const { return *data_; }

  /// Null, and no change, when the data has no animation of that name.
  TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
  TrackEntry* SetAnimation(int track, const SkeletonAnimation* animation, bool loop);
  /// Eases the track back to the setup pose over `mixDuration` seconds.
  TrackEntry* SetEmptyAnimation(int track, float mixDuration);
  void ClearTracks();
  /// Null for a track that plays nothing.
  TrackEntry* GetCurrent(int track);
  int TrackCount() const { return static_cast<int>(tracks_.size()); }

  void Update(float delta);
  /// Sets the skeleton to its setup pose and applies every track. False if no track plays anything.
  bool Apply(Skeleton& skeleton);

  /// The events fired by the last Apply.
  const std::vector<SkeletonEvent>& Events() const { return events_; }
  float timeScale = 1;

 private:
  TrackEntry& Track(int track);
  TrackEntry* Begin(int track, const SkeletonAnimation* animation, bool loop, float mixDuration);

  std::shared_ptr<const AnimationStateData> data_;
  std::vector<TrackEntry> tracks_;
  std::vector<SkeletonEvent> events_;
};

}  // namespace Engine
