/*
 * Gives scripts the animator events, the wait object and the parameter groups, and lists the
 * stored types. FromScript wraps a script callback in the dispatcher's own callback type. It is
 * then registered on a dispatcher directly, or through the animator, where AnimatorExtensions
 * finds or adds the dispatcher.
 */
#include "velmora/animation/animator_bindings.h"

#include "platform/assets/fields/stored_types.h"
#include "platform/script/script_function.h"
#include "velmora/animation/animator_behaviours.h"
#include "velmora/animation/animator_components.h"

namespace Velmora {
namespace {

using Name = std::string_view;

AnimatorEventDispatcher::Callback FromScript(ScriptFunction function) {
  // The function is moved into the closure, so it is held for as long as the listener that owns
  // the closure.
  return [function = std::move(function)](std::string_view parameter, const AnimatorStateInfo& info) {
    function.Call(parameter, info);
  };
}

}  // namespace

void BindAnimatorEvents(ScriptModule& globals) {
  ScriptModule engine = globals.Module("Engine");
  // Lambdas stand where a script function needs converting or an overload of WaitEvent needs
  // choosing; DispatchEvent has one form and is bound directly. ListenEvent returns its handle to
  // the script, while WaitEvent returns nothing because it disposes its own.
  engine.Class<AnimatorEventDispatcher>("AnimatorEventDispatcher")
      .Method("ListenEvent", [](AnimatorEventDispatcher& d, Name name,
                                ScriptFunction f) { return d.ListenEvent(name, FromScript(f)); })
      .Method("WaitEvent",
              [](AnimatorEventDispatcher& d, Name name, ScriptFunction f) { d.WaitEvent(name, FromScript(f)); })
      .Method("DispatchEvent", &AnimatorEventDispatcher::DispatchEvent);
  // What the one-argument WaitEvent hands back: a routine waits while keepWaiting is true.
  globals.Module("Velmora")
      .Class<AnimatorEventWait>("AnimatorEventWait")
      .Property("keepWaiting", [](const AnimatorEventWait& wait) { return !wait.IsDone(); });
  engine.Class<Animator>("Animator")
      .Method("ListenEvent", [](Animator& a, Name name,
                                ScriptFunction f) { return AnimatorExtensions::ListenEvent(a, name, FromScript(f)); })
      .Method("WaitEvent",
              [](Animator& a, Name name, ScriptFunction f) { AnimatorExtensions::WaitEvent(a, name, FromScript(f)); })
      .Method("GetAnimationClip", &AnimatorExtensions::GetAnimationClip);
  // SetParameters lets a script apply a group whose activeOnInitialize is off, or apply any group
  // again later.
  engine.Class<AnimatorParameterGroup>("AnimatorParameterGroup")
      .Method("GetAnimator", &AnimatorParameterGroup::GetAnimator)
      .Method("SetParameters", &AnimatorParameterGroup::SetParameters);
}

void RegisterAnimatorTypes() {
  StoredTypes::Add<AnimatorEventDispatcher, AnimatorParameterGroup, PreserveAnimatorOnDisable, AnimatorStateBehaviour,
                   AnimatorResetBehaviour, AnimatorTimelineBehaviour>();
}

}  // namespace Velmora
