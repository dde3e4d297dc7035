/*
 * Lets animator states raise events and reset triggers as they start, run and end. Events go out
 * through AnimatorAction::TriggerAction, while triggers are reset directly on the animator by
 * hash. Only the timeline tracks progress between calls, with a loop count and a flag for each
 * event, and entering the state clears both.
 */
#include "velmora/animation/animator_behaviours.h"

#include <cmath>

#include "platform/assets/fields/fields.h"

namespace Velmora {
namespace {

void Reset(Animator& animator, std::optional<std::vector<std::string>>& names, std::vector<int32_t>& keys) {
  // Fresh names replace the old keys as a whole and are then dropped. Reading the fields again
  // brings names back and so forces a new hashing.
  if (names) {
    keys.clear();
    for (const std::string& name : *names) keys.push_back(Animator::StringToHash(name));
    names.reset();
  }
  for (const int32_t key : keys) animator.ResetTrigger(key);
}

void DescribeNames(Fields& f, std::string_view name, std::optional<std::vector<std::string>>& names) {
  std::vector<std::string> stored = names.value_or(std::vector<std::string>());
  f.Field(name, stored);
  if (f.IsReading()) names = std::move(stored);
}

}  // namespace

void AnimatorStateBehaviour::OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int) {
  for (const AnimatorAction& action : enterActions) action.TriggerAction(animator, info);
}

void AnimatorStateBehaviour::OnStateExit(Animator& animator, const AnimatorStateInfo& info, int) {
  for (const AnimatorAction& action : exitActions) action.TriggerAction(animator, info);
}

void AnimatorStateBehaviour::Describe(Fields& f) {
  f.Field("enterActions", enterActions);
  f.Field("exitActions", exitActions);
}

void AnimatorResetBehaviour::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  Reset(animator, enterResets, enterResetKeys);
}

void AnimatorResetBehaviour::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
  Reset(animator, exitResets, exitResetKeys);
}

void AnimatorResetBehaviour::Describe(Fields& f) {
  DescribeNames(f, "enterResets", enterResets);
  DescribeNames(f, "exitResets", exitResets);
}

void AnimatorTimelineBehaviour::TimelineEvent::Describe(Fields& f) {
  f.Field("normalizedTime", normalizedTime);
  f.Field("action", action);
}

void AnimatorTimelineBehaviour::OnStateEnter(Animator&, const AnimatorStateInfo&, int) {
  for (TimelineEvent& event : timelineEvents) {
    event.hasTriggered = false;
    event.loopCount = 0;
  }
}

void AnimatorTimelineBehaviour::OnStateUpdate(Animator& animator, const AnimatorStateInfo& info, int) {
  const float time = info.normalizedTime;
  const auto loops = static_cast<int>(std::floor(time));
  for (TimelineEvent& event : timelineEvents) {
    // A new loop has begun. An event at 0.9 with updates at 0.8 and 1.1 is raised here at 1.1; had
    // it gone off at 0.95, only its flag would be cleared. A jump from 0.5 to 3.2 makes up one
    // raise, not three.
    if (loops > event.loopCount) {
      if (event.hasTriggered) {
        event.hasTriggered = false;
      } else if (event.normalizedTime >= 0 && event.normalizedTime <= 1) {
        event.TriggerAction(animator, info);  // The loop in which it was passed over.
      }
      event.loopCount = loops;
    }
    // Compares the part of the current loop already played: at time 1.1 that is 0.1, enough for an
    // event at 0.05. The part stays below 1, so an event at exactly 1 is raised only by the step
    // above, when the next loop begins.
    if (!event.hasTriggered && time - static_cast<float>(loops) >= event.normalizedTime) {
      event.TriggerAction(animator, info);
      event.hasTriggered = true;
    }
  }
}

void AnimatorTimelineBehaviour::Describe(Fields& f) { f.Field("timelineEvents", timelineEvents); }

}  // namespace Velmora
