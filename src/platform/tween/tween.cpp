/*
 * Runs the clock of one tween. Advance turns frame time into a position, after any delay, and Seek
 * turns that position into a loop, a phase and an eased progress for the step function. A sequence
 * has no step: it seeks its members itself, so their own delay and play flags no longer count.
 * Finish and Retire end a tween by marking it, and Tweens clears the marked ones later. Steps and
 * callbacks may kill or restart the tween that runs them, so the flags are read again after such
 * calls.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <limits>

#include "platform/tween/tweens.h"

namespace Engine {
namespace {

/// Frame times are floats, so their sum may fall a hair short of the duration that they add up to.
constexpr double kTimeTolerance = 1e-6;

/// Calls a copy, since the callback may replace itself.
void Call(const std::shared_ptr<const Tween::Callback>& callback) {
  if (const auto running = callback) (*running)();
}

std::shared_ptr<const Tween::Callback> Share(Tween::Callback callback) {
  // An empty function becomes a null pointer, so Call has just the pointer to test.
  return callback ? std::make_shared<const Tween::Callback>(std::move(callback)) : nullptr;
}

}  // namespace

Tween& Tween::SetEase(Ease value) { return Set(state_.ease, value); }
// The comparison also turns NaN into 0.
Tween& Tween::SetDelay(float seconds) { return Set(state_.delay, seconds > 0 ? seconds : 0); }
Tween& Tween::SetUnscaled(bool value) { return Set(state_.isUnscaled, value); }
Tween& Tween::SetSnapping(bool value) { return Set(state_.snapping, value); }
Tween& Tween::SetAutoKill(bool value) { return Set(state_.autoKill, value); }
Tween& Tween::SetRecyclable(bool value) { return Set(state_.isRecyclable, value); }
Tween& Tween::SetTarget(Object* object) { return Set(state_.target, object); }
Tween& Tween::SetId(Object* object) { return Set(state_.id, object); }
Tween& Tween::OnUpdate(Callback callback) { return Set(state_.onUpdate, Share(std::move(callback))); }
Tween& Tween::OnComplete(Callback callback) { return Set(state_.onComplete, Share(std::move(callback))); }
Tween& Tween::BindToNode(std::function<bool()> isNodeValid) { return Set(state_.isNodeValid, std::move(isNodeValid)); }

// A member's loops are fixed, since its sequence has already counted them into its own duration.
// Otherwise 0 becomes 1 and -3 becomes kEndless.
Tween& Tween::SetLoops(int count, LoopType type) {
  if (state_.isMember) return *this;
  state_.loopType = type;
  return Set(state_.loops, count < 0 ? kEndless : std::max(count, 1));
}

bool Tween::IsRGUIValid() const {
  if (state_.isSequence) return std::ranges::all_of(state_.members, [](Member m) { return m.tween->IsRGUIValid(); });
  return !state_.isNodeValid || state_.isNodeValid();
}

// Leaves out the delay. Infinity keeps Advance from ever reaching the end of an endless tween.
double Tween::TotalDuration() const {
  return state_.loops == kEndless ? std::numeric_limits<double>::infinity() : double(state_.duration) * state_.loops;
}

// Does nothing for a tween that already stands at the end it would run to: backwards that is
// position 0, forwards it is completion.
void Tween::Play() { state_.isPlaying = state_.isBackwards ? state_.position > 0 : !state_.isComplete; }
void Tween::Pause() { state_.isPlaying = false; }
bool Tween::PlayForward() { return PlayTowards(false); }
bool Tween::PlayBackwards() { return PlayTowards(true); }

bool Tween::PlayTowards(bool backwards) {
  const bool turned = std::exchange(state_.isBackwards, backwards) != backwards;
  const bool wasPlaying = state_.isPlaying;
  Play();
  return turned || state_.isPlaying != wasPlaying;
}

// A tween that never started is not sought, since its first step is what reads the start value.
// The members' time goes back to -1, because from 0 a callback placed at time 0 would count as
// already passed.
void Tween::Restart() {
  if (state_.isMember) return;
  if (state_.hasStarted) Seek(0, true);
  state_.delayWaited = 0;
  state_.membersTime = -1;
  state_.isBackwards = state_.isComplete = false;
  state_.isPlaying = true;
}

void Tween::Complete() {
  if (!state_.isActive || state_.isMember || state_.isComplete || state_.loops == kEndless) return;
  // Set before the seek, so that a callback that calls Complete again returns at once, and so that
  // Finish can tell whether one has restarted the tween.
  state_.isComplete = true;
  Seek(TotalDuration(), false);
  Finish();
}

void Tween::Kill(bool complete) {
  if (state_.isMember) return;
  if (complete) Complete();
  Retire();
}

// Time left over from the delay goes to the tween: with a delay of 0.5, 0.4 waited and a frame of
// 0.2, it moves by 0.1. Running backwards skips the delay.
void Tween::Advance(float deltaTime) {
  if (!state_.isBackwards && state_.delayWaited < state_.delay) {
    state_.delayWaited += deltaTime;
    if (state_.delayWaited < state_.delay) return;
    deltaTime = state_.delayWaited - state_.delay;
  }
  if (state_.isBackwards) {
    const double time = std::max(state_.position - deltaTime, 0.0);
    state_.isComplete = false;
    // Set before the seek, so that an update callback that plays or pauses the tween has the last
    // word. Reaching 0 backwards calls no completion.
    state_.isPlaying = time > 0;
    Seek(time, false);
  } else if (state_.position + deltaTime >= TotalDuration() - kTimeTolerance) {
    Complete();
  } else {
    Seek(state_.position + deltaTime, false);
  }
}

// With a duration of 2 and 3 loops, time 5 is loop 2 at phase 0.5. Time 6 would be loop 3, but is
// held to loop 2 at phase 1, so that the end is shown and not a new beginning. A duration of 0
// goes straight to the end of the last loop, without dividing by it.
void Tween::Seek(double time, bool isSilent) {
  state_.hasStarted = true;
  state_.position = time;
  const bool isInstant = state_.duration == 0;
  const int64_t lastLoop = state_.loops == kEndless ? std::numeric_limits<int64_t>::max() : state_.loops - 1;
  const int64_t loop =
      isInstant ? std::max(state_.loops - 1, 0) : std::min(Math::ToInt<int64_t>(time / state_.duration), lastLoop);
  float phase = isInstant ? 1 : float(time / state_.duration - double(loop));
  // Two Yoyo loops end in loop 1 at phase 1, which becomes 0: back at the start.
  if (state_.loopType == LoopType::Yoyo && loop % 2 == 1) phase = 1 - phase;
  const float progress = EvaluateEase(state_.ease, phase);

  if (state_.isSequence)
    SeekSequence(loop, progress * state_.duration, isSilent);
  else if (state_.step)
    state_.step(state_.loopType == LoopType::Incremental ? progress + float(loop) : progress, state_.snapping);
  if (!isSilent && state_.isActive) Call(state_.onUpdate);
}

void Tween::Finish() {
  // A step or update callback may have killed or restarted it.
  if (!state_.isActive || !state_.isComplete) return;
  state_.isPlaying = false;
  Call(state_.onComplete);
  // A completion callback that calls Restart clears isComplete, which spares the tween here.
  if (state_.autoKill && state_.isComplete) Retire();
}

void Tween::Retire() {
  // The exchange makes a second call harmless, as when Kill follows a Complete that has already
  // retired the tween.
  if (!std::exchange(state_.isActive, false)) return;
  state_.isPlaying = false;
  for (const Member& member : state_.members) member.tween->Retire();
  Recycle();
}

// Append A of 1 second, then B of 2, then Join C: B and C both start at 1.
Tween& Tween::Append(Tween& member) { return Insert(state_.lastAppendTime = state_.duration, member); }
Tween& Tween::Join(Tween& member) { return Insert(state_.lastAppendTime, member); }

Tween& Tween::Insert(float time, Tween& member) {
  State& added = member.state_;
  // A tween that already belongs to a sequence is refused, as two clocks would drive it.
  if (!AcceptsMembers() || &member == this || !added.isActive || added.isMember) return *this;
  // An endless member would make the sequence's duration infinite.
  if (added.loops == kEndless) added.loops = 1;
  added.isMember = true;
  const float start = (time > 0 ? time : 0) + added.delay;
  // Keeps the members sorted by start, with equal starts in the order of insertion; SeekMembers
  // relies on this.
  state_.members.insert(std::ranges::upper_bound(state_.members, start, {}, &Member::start), {&member, start});
  return Set(state_.duration, std::max(state_.duration, start + float(member.TotalDuration())));
}

Tween& Tween::AppendInterval(float seconds) {
  if (!AcceptsMembers() || !(seconds > 0)) return *this;
  // A Join after the interval starts where the interval starts, not where it ends.
  state_.lastAppendTime = state_.duration;
  return Set(state_.duration, state_.duration + seconds);
}

Tween& Tween::AppendCallback(Callback callback) {
  // The callback is the completion of a tween of no length. The check comes first, or a refused
  // one would be left to run by itself.
  return AcceptsMembers() ? Append(Tweens::Animate(0, nullptr).OnComplete(std::move(callback))) : *this;
}

// Positions are worked out from the duration, so it may not grow after the start, nor once a
// parent sequence has counted it.
bool Tween::AcceptsMembers() const {
  return state_.isSequence && state_.isActive && !state_.isMember && !state_.hasStarted;
}

// With a duration of 2, going from 1.9 in loop 0 to 0.1 in loop 1 seeks the members to 2, then
// silently to -1, then to 0.1. Yoyo leaves out the silent jump, because its next loop sets out
// from where this one ended.
void Tween::SeekSequence(int64_t loop, float time, bool isSilent) {
  if (const int64_t previous = std::exchange(state_.membersLoop, loop); previous != loop) {
    // The loop that is left runs out first, so that no member misses its end.
    const bool isYoyo = state_.loopType == LoopType::Yoyo;
    const bool ranForwards = (loop > previous) != (isYoyo && previous % 2 == 1);
    SeekMembers(ranForwards ? state_.duration : -1, isSilent);
    if (!isYoyo) SeekMembers(ranForwards ? -1 : state_.duration, true);
  }
  SeekMembers(time, isSilent);
}

// Goes through the members in the direction of time, so that where two change the same value, the
// one reached last prevails.
void Tween::SeekMembers(double time, bool isSilent) {
  const double before = std::exchange(state_.membersTime, time);
  const bool forwards = time >= before;
  const size_t count = state_.members.size();
  for (size_t i = 0; i < count && state_.isActive; ++i) {
    const auto [member, start] = state_.members[forwards ? i : count - 1 - i];
    // Rounded to float just as in Insert, so that the sequence's own end also reaches the end of
    // its last member.
    const double end = start + float(member->TotalDuration());
    // Skips members that lie wholly outside the span just crossed. One of no length at 1 runs when
    // time goes from 0.9 to 1.1, and not again from there on.
    if (std::max(before, time) < start || std::min(before, time) >= end) continue;
    member->Seek(time >= end ? member->TotalDuration() : std::max(time - start, 0.0), isSilent);
    // A nested sequence that is rewound past its start must meet its callbacks at time 0 anew.
    if (time < start) member->state_.membersTime = -1;
    // Reached only when time crosses the end forwards, since going backwards the test above has
    // skipped the member.
    if (time >= end && !isSilent && state_.isActive) Call(member->state_.onComplete);
  }
}

}  // namespace Engine
