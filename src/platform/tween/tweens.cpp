/*
 * Owns the tweens and advances them once a frame. Animate adds a tween to the list, Update steps
 * the active ones, and Sweep then removes those that ended. Killing only marks a tween, so it may
 * happen in the middle of a step. Callbacks may also add tweens, so loops that can run them go by
 * index up to a count taken beforehand.
 */
#include "platform/tween/tweens.h"

#include <algorithm>

#include "platform/objects/loop/application.h"
#include "platform/objects/loop/frame_step.h"
#include "platform/objects/loop/time.h"

namespace Engine {
namespace {

// Bounds the storage kept for reuse; beyond it, ended tweens are freed.
constexpr size_t kMostRecycled = 256;

/// In the order of their making. A killed tween stays here, inactive, until no step or callback can still be running.
std::vector<std::unique_ptr<Tween>> tweens;
std::vector<std::unique_ptr<Tween>> recycled;
bool defaultRecyclable = false;
bool isUpdating = false;

FrameStep stepping(Phase::PostUpdate, [] { Tweens::Update(Time::DeltaTime(), Time::UnscaledDeltaTime()); });

void JoinFrame() {
  // Registered once, with the first tween. KillAll only marks, the update sweeps, and the pool
  // goes last because that sweep may still add to it.
  [[maybe_unused]] static const ListenerId killAtQuit = Application::OnQuit().Add([] {
    Tweens::KillAll();
    Tweens::Update(0, 0);
    recycled.clear();
  });
  stepping.Join();
}

template <class V>
V InterpolateAxes(V from, V to, float progress, bool snapping) {
  // Counts the axes by size, so V must consist of floats and nothing else.
  for (int axis = 0; axis < int(sizeof(V) / sizeof(float)); ++axis)
    from[axis] = Interpolate(from[axis], to[axis], progress, snapping);
  return from;
}

}  // namespace

float Interpolate(float from, float to, float progress, bool snapping) {
  // The exact end avoids a rounding error. Progress may leave 0 to 1: at 2.5, as in an Incremental
  // loop, 0 to 10 gives 25.
  const float value = progress == 1 ? to : Math::LerpUnclamped(from, to, progress);
  return snapping ? Math::Round(value) : value;
}

// Both ends are returned as they are, since a double cannot hold every large 64-bit integer.
int64_t Interpolate(int64_t from, int64_t to, float progress, bool) {
  if (progress == 0) return from;
  if (progress == 1) return to;
  return Math::ToInt<int64_t>(std::rint(double(from) + (double(to) - double(from)) * progress));
}

Vector2 Interpolate(Vector2 from, Vector2 to, float progress, bool snapping) {
  return InterpolateAxes(from, to, progress, snapping);
}

Vector3 Interpolate(Vector3 from, Vector3 to, float progress, bool snapping) {
  return InterpolateAxes(from, to, progress, snapping);
}

Color Interpolate(Color from, Color to, float progress, bool) { return InterpolateAxes(from, to, progress, false); }

Tween& Tweens::Animate(float duration, Tween::Step step) {
  JoinFrame();
  if (recycled.empty()) {
    tweens.push_back(std::make_unique<Tween>());
  } else {
    tweens.push_back(std::move(recycled.back()));
    recycled.pop_back();
    tweens.back()->Recycle();
  }
  Tween& tween = *tweens.back();
  // Negative and NaN durations become 0, which Seek treats as instant.
  tween.state_.duration = duration > 0 ? duration : 0;
  tween.state_.step = std::move(step);
  return tween.SetRecyclable(defaultRecyclable);
}

Tween& Tweens::Sequence() {
  Tween& sequence = Animate(0, nullptr);
  sequence.state_.isSequence = true;
  // The eased progress is the members' clock, so any other ease would bend their timing.
  return sequence.SetEase(Ease::Linear);
}

// Skips members, which only their sequence may control. A tween whose target and id both match is
// acted on once.
int Tweens::ForEachOf(const Object& targetOrId, const std::function<bool(Tween&)>& act) {
  int affected = 0;
  for (size_t i = 0, count = tweens.size(); i < count; ++i) {
    const Tween::State& state = tweens[i]->state_;
    const bool matches = state.target.Get() == &targetOrId || state.id.Get() == &targetOrId;
    if (state.isActive && !state.isMember && matches) affected += act(*tweens[i]);
  }
  return affected;
}

int Tweens::Kill(const Object& targetOrId, bool complete) {
  return ForEachOf(targetOrId, [complete](Tween& tween) {
    tween.Kill(complete);
    return true;
  });
}

// Counts only the tweens whose direction or playing state changed.
int Tweens::PlayForward(const Object& targetOrId) { return ForEachOf(targetOrId, &Tween::PlayForward); }
int Tweens::PlayBackwards(const Object& targetOrId) { return ForEachOf(targetOrId, &Tween::PlayBackwards); }

void Tweens::KillAll() {
  for (const auto& tween : tweens) tween->Retire();
}

void Tweens::Update(float deltaTime, float unscaledDeltaTime) {
  // A callback that calls Update returns here, or its sweep would clear tweens that are still
  // running.
  if (std::exchange(isUpdating, true)) return;
  for (size_t i = 0, count = tweens.size(); i < count; ++i) {
    Tween& tween = *tweens[i];
    if (!tween.state_.isActive || tween.state_.isMember) continue;
    // One failing tween must not stop the rest. An exception that escaped would also leave
    // isUpdating set, and later updates would all return at once.
    try {
      // Asked of paused tweens too, and before the step, which might use what is gone.
      if (!tween.IsRGUIValid())
        tween.Retire();
      else if (tween.state_.isPlaying)
        tween.Advance(tween.state_.isUnscaled ? unscaledDeltaTime : deltaTime);
    } catch (const std::exception& error) {
      Log::Error("[Tweens] A tween failed and was killed: {}", error.what());
      tween.Retire();
    }
  }
  Sweep();
  isUpdating = false;
}

void Tweens::Sweep() {
  for (auto& tween : tweens) {
    if (tween->state_.isActive) continue;
    // Decided before the reset, which clears isRecyclable too.
    const bool keep = tween->state_.isRecyclable && recycled.size() < kMostRecycled;
    tween->state_ = {};
    if (keep) recycled.push_back(std::move(tween));
    tween = nullptr;
  }
  std::erase(tweens, nullptr);
}

// Includes paused tweens and the members of sequences.
int Tweens::ActiveCount() {
  return int(std::ranges::count_if(tweens, [](const auto& tween) { return tween->state_.isActive; }));
}

void Tweens::SetDefaultRecyclable(bool recyclable) { defaultRecyclable = recyclable; }

}  // namespace Engine
