/*
 * Runs animations on numbered tracks and poses a skeleton with them. Setting an animation replaces
 * the track's entry and may keep the old animation to mix out of; Update moves the clocks and ends
 * finished mixes; Apply rebuilds the pose from the setup pose instead of building on the last
 * frame. Apply writes local bone values, so Skeleton::UpdateWorldTransform has to run after it
 * before bone matrices are read.
 */
#include "platform/skeleton2d/animation_state.h"

#include <algorithm>

namespace Engine {

void AnimationStateData::SetMix(std::string_view from, std::string_view to, float duration) {
  const SkeletonAnimation* a = data_->FindAnimation(from);
  const SkeletonAnimation* b = data_->FindAnimation(to);
  if (!a || !b) return;
  for (Mix& mix : mixes_) {
    // A pair has a direction, so a time set from a to b does not count from b to a. Overwriting in
    // place keeps one entry for each pair.
    if (mix.from == a && mix.to == b) {
      mix.duration = duration;
      return;
    }
  }
  mixes_.push_back({a, b, duration});
}

float AnimationStateData::GetMix(const SkeletonAnimation* from, const SkeletonAnimation* to) const {
  for (const Mix& mix : mixes_) {
    if (mix.from == from && mix.to == to) return mix.duration;
  }
  return defaultMix;
}

TrackEntry& SkeletonAnimationState::Track(int track) {
  // Growth may move the entries, so a TrackEntry pointer handed out earlier must not be kept
  // across the first use of a higher track.
  if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
  return tracks_[static_cast<size_t>(track)];
}

TrackEntry* SkeletonAnimationState::GetCurrent(int track) {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  TrackEntry& entry = tracks_[static_cast<size_t>(track)];
  return entry.IsEmpty() ? nullptr : &entry;
}

TrackEntry* SkeletonAnimationState::Begin(int track, const SkeletonAnimation* animation, bool loop, float mixDuration) {
  if (track < 0 || track > 255) return nullptr;
  TrackEntry& entry = Track(track);
  const SkeletonAnimation* previous = entry.animation;
  const float previousTime = entry.trackTime;
  const bool previousLoop = entry.loop;
  // Resets the clocks, with lastTime at -1, so what is needed of the old entry is copied out
  // first. A mix still running in it is dropped: a track blends two animations at the most.
  entry = TrackEntry{.animation = animation, .loop = loop, .mixDuration = mixDuration};
  // Only an animation that was showing has something to mix out of.
  if (previous && mixDuration > 0) {
    entry.mixingFrom = previous;
    entry.mixingFromTime = previousTime;
    entry.mixingFromLoop = previousLoop;
  }
  return &entry;
}

TrackEntry* SkeletonAnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  const SkeletonAnimation* animation = data_->Data().FindAnimation(name);
  return animation ? SetAnimation(track, animation, loop) : nullptr;
}

TrackEntry* SkeletonAnimationState::SetAnimation(int track, const SkeletonAnimation* animation, bool loop) {
  if (!animation) return nullptr;
  const TrackEntry* current = GetCurrent(track);
  const float mix = current && current->animation ? data_->GetMix(current->animation, animation) : 0;
  return Begin(track, animation, loop, mix);
}

TrackEntry* SkeletonAnimationState::SetEmptyAnimation(int track, float mixDuration) {
  // With a duration of 0 the entry has nothing to play or mix out of, so it is empty at once and
  // Apply skips it.
  return Begin(track, nullptr, false, std::max(mixDuration, 0.f));
}

void SkeletonAnimationState::ClearTracks() { tracks_.clear(); }

void SkeletonAnimationState::Update(float delta) {
  delta *= timeScale;
  for (TrackEntry& entry : tracks_) {
    const float step = delta * entry.timeScale;
    entry.trackTime += step;
    if (!entry.mixingFrom) continue;
    entry.mixingFromTime += step;
    entry.mixTime += step;
    if (entry.mixTime >= entry.mixDuration) entry.mixingFrom = nullptr;
  }
}

bool SkeletonAnimationState::Apply(Skeleton& skeleton) {
  events_.clear();
  skeleton.SetToSetupPose();
  bool applied = false;
  for (TrackEntry& entry : tracks_) {
    if (entry.IsEmpty()) continue;
    applied = true;
    const float mix =
        entry.mixingFrom && entry.mixDuration > 0 ? std::min(entry.mixTime / entry.mixDuration, 1.f) : 1.f;
    // With mixTime 0.1 of 0.4, mix is 0.25: the old animation goes on at 0.75, then the new one at
    // 0.25. The null event list keeps the outgoing animation from firing events.
    if (entry.mixingFrom)
      entry.mixingFrom->Apply(skeleton, -1, entry.mixingFromTime, entry.mixingFromLoop, nullptr, 1 - mix);
    if (entry.animation) entry.animation->Apply(skeleton, entry.lastTime, entry.trackTime, entry.loop, &events_, mix);
    // The next Apply fires the events after this time, so none fires twice.
    entry.lastTime = entry.trackTime;
  }
  return applied;
}

}  // namespace Engine
