#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/animation/animator.h"
#include "velmora/core/signal.h"

namespace Velmora {

/// A named event that a state of the animator raises, with a text for its listeners.
struct AnimatorAction {
  std::string eventName;
  std::string eventParam;

  const std::string& EventName() const { return eventName; }
  /// Hands the event to the process-wide hook when one is set, or else to the dispatcher on the animator's object.
  void TriggerAction(Animator& animator, const AnimatorStateInfo& info) const;
  void Describe(Fields& f);
};

/// What a routine waits on until an event of a name has come.
class AnimatorEventWait {
 public:
  AnimatorEventWait() = default;
  /// Done once the mark is set.
  explicit AnimatorEventWait(std::shared_ptr<bool> finished) : finished_(std::move(finished)) {}
  bool IsDone() const { return *finished_; }

 private:
  friend class AnimatorEventDispatcher;
  std::shared_ptr<bool> finished_ = std::make_shared<bool>(false);
};

/// Hands the animator's named events to listeners, by exact name.
class AnimatorEventDispatcher : public Behaviour {
  ENGINE_OBJECT(AnimatorEventDispatcher, Behaviour);

 public:
  using Callback = std::function<void(std::string_view parameter, const AnimatorStateInfo& info)>;
  using DispatchEventDel = std::function<void(SceneObject& object, std::string_view name, std::string_view parameter,
                                              const AnimatorStateInfo&)>;

  /// While set, every event of every state goes here, and no dispatcher hears one.
  static inline DispatchEventDel DispatchEventCallback;

  /// Names without a listener are passed by.
  void DispatchEvent(std::string_view name, std::string_view parameter, const AnimatorStateInfo& info);
  SignalHandle ListenEvent(std::string_view name, Callback callback);
  /// Done at the next event of the name.
  AnimatorEventWait WaitEvent(std::string_view name);
  /// Once, at the next event of the name. An absent callback is reported as an assertion failure.
  void WaitEvent(std::string_view name, Callback callback);
  void WaitEvent(std::string_view name, std::function<void()> callback);

 private:
  std::map<std::string, Signal, std::less<>> eventTable_;
};

/// The dispatcher's calls on an animator, which add a dispatcher to its object when it has none.
struct AnimatorExtensions {
  static AnimatorEventWait WaitEvent(Animator& animator, std::string_view name);
  static void WaitEvent(Animator& animator, std::string_view name, AnimatorEventDispatcher::Callback callback);
  static SignalHandle ListenEvent(Animator& animator, std::string_view name,
                                  AnimatorEventDispatcher::Callback callback);
  /// The clip of that name that the animator's controller plays, after its overrides; null for none.
  static AnimationClip* GetAnimationClip(const Animator& animator, std::string_view name);
};

}  // namespace Velmora
