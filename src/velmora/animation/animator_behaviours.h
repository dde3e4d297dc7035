#pragma once

#include <optional>
#include <vector>

#include "velmora/animation/animator_events.h"

namespace Velmora {

/// Raises its enter actions when the state starts and its exit actions when it ends.
class AnimatorStateBehaviour : public StateMachineBehaviour {
  ENGINE_OBJECT(AnimatorStateBehaviour, StateMachineBehaviour);

 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layer) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& info, int layer) override;
  void Describe(Fields& f) override;

  std::vector<AnimatorAction> enterActions;
  std::vector<AnimatorAction> exitActions;
};

/// Resets triggers when the state starts and when it ends. The names are hashed on first use.
class AnimatorResetBehaviour : public StateMachineBehaviour {
  ENGINE_OBJECT(AnimatorResetBehaviour, StateMachineBehaviour);

 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layer) override;
  void OnStateExit(Animator& animator, const AnimatorStateInfo& info, int layer) override;
  void Describe(Fields& f) override;

  std::optional<std::vector<std::string>> enterResets;
  std::optional<std::vector<std::string>> exitResets;
  std::vector<int32_t> enterResetKeys;
  std::vector<int32_t> exitResetKeys;
};

/// Raises events at normalised times within each loop of the state, making up one that a long step passed over.
class AnimatorTimelineBehaviour : public StateMachineBehaviour {
  ENGINE_OBJECT(AnimatorTimelineBehaviour, StateMachineBehaviour);

 public:
  struct TimelineEvent {
    float normalizedTime = 0;
    AnimatorAction action;
    int loopCount = 0;
    bool hasTriggered = false;

    const std::string& EventName() const { return action.eventName; }
    void TriggerAction(Animator& animator, const AnimatorStateInfo& info) const {
      action.TriggerAction(animator, info);
    }
    void Describe(Fields& f);
  };

  void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layer) override;
  void OnStateUpdate(Animator& animator, const AnimatorStateInfo& info, int layer) override;
  void Describe(Fields& f) override;

  std::vector<TimelineEvent> timelineEvents;
};

}  // namespace Velmora
