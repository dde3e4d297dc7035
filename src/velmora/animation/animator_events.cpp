/*
 * Brings named events from animator states to listeners. TriggerAction sends an event to the
 * process-wide hook if one is set, or else to the dispatcher, which looks up the name and invokes
 * its Signal. Listening and waiting both rest on ListenEvent: a wait is a listener that disposes
 * its own handle. AnimatorExtensions offers the same calls on an animator, and adds the dispatcher
 * that TriggerAction only looks for.
 */
#include "velmora/animation/animator_events.h"

#include "platform/assets/fields/fields.h"
#include "velmora/core/extensions.h"

namespace Velmora {

void AnimatorAction::TriggerAction(Animator& animator, const AnimatorStateInfo& info) const {
  if (AnimatorEventDispatcher::DispatchEventCallback) {
    // A copy: the hook may clear itself.
    const AnimatorEventDispatcher::DispatchEventDel hook = AnimatorEventDispatcher::DispatchEventCallback;
    hook(animator.GetObject(), eventName, eventParam, info);
    return;
  }
  // No dispatcher is added here: without one there are no listeners, so the event is simply
  // dropped.
  if (auto* dispatcher = animator.GetObject().GetComponent<AnimatorEventDispatcher>()) {
    dispatcher->DispatchEvent(eventName, eventParam, info);
  }
}

void AnimatorAction::Describe(Fields& f) {
  f.Field("eventName", eventName);
  f.Field("eventParam", eventParam);
}

void AnimatorEventDispatcher::DispatchEvent(std::string_view name, std::string_view parameter,
                                            const AnimatorStateInfo& info) {
  const auto found = eventTable_.find(name);
  if (found == eventTable_.end()) return;
  // The order matters: the wrapper made in ListenEvent reads the text from slot 0 and the state
  // info from slot 1.
  const SignalArgument args[] = {std::string(parameter), info};
  found->second.Invoke(args);
}

SignalHandle AnimatorEventDispatcher::ListenEvent(std::string_view name, Callback callback) {
  auto found = eventTable_.find(name);
  if (found == eventTable_.end()) found = eventTable_.emplace(std::string(name), Signal()).first;
  return found->second.Add([callback = std::move(callback)](std::span<const SignalArgument> args) {
    // A slot that is absent or of another type becomes empty text or a default info. The text
    // handed on is a view into the argument, so a callback that keeps it must copy it.
    const std::string* parameter = args.size() > 0 ? std::get_if<std::string>(&args[0]) : nullptr;
    const AnimatorStateInfo* info = args.size() > 1 ? std::get_if<AnimatorStateInfo>(&args[1]) : nullptr;
    callback(parameter ? *parameter : std::string_view(), info ? *info : AnimatorStateInfo{});
  });
}

AnimatorEventWait AnimatorEventDispatcher::WaitEvent(std::string_view name) {
  AnimatorEventWait wait;
  // The handle is made before the listener so that the lambda can capture it, and is filled once
  // ListenEvent returns. The finished mark is shared as well, so the wait can still be read after
  // the dispatcher is gone.
  auto handle = std::make_shared<SignalHandle>();
  *handle = ListenEvent(name, [finished = wait.finished_, handle](std::string_view, const AnimatorStateInfo&) {
    *finished = true;
    handle->Dispose();
  });
  return wait;
}

void AnimatorEventDispatcher::WaitEvent(std::string_view name, Callback callback) {
  if (!callback) {
    Log::Write(LogType::Assert, "[AnimatorEventDispatcher] WaitEvent without a callback");
    return;
  }
  auto handle = std::make_shared<SignalHandle>();
  *handle = ListenEvent(
      name, [callback = std::move(callback), handle](std::string_view parameter, const AnimatorStateInfo& info) {
        // Only once it has returned: a callback that throws is called again at the next event.
        callback(parameter, info);
        handle->Dispose();
      });
}

void AnimatorEventDispatcher::WaitEvent(std::string_view name, std::function<void()> callback) {
  // Tested here because the lambda below is never empty: the other overload would accept it, and
  // the call would fail only when the event came.
  if (!callback) {
    Log::Write(LogType::Assert, "[AnimatorEventDispatcher] WaitEvent without a callback");
    return;
  }
  WaitEvent(name, [callback = std::move(callback)](std::string_view, const AnimatorStateInfo&) { callback(); });
}

AnimatorEventWait AnimatorExtensions::WaitEvent(Animator& animator, std::string_view name) {
  return GetOrAddComponentDontSave<AnimatorEventDispatcher>(animator)->WaitEvent(name);
}

void AnimatorExtensions::WaitEvent(Animator& animator, std::string_view name,
                                   AnimatorEventDispatcher::Callback callback) {
  GetOrAddComponentDontSave<AnimatorEventDispatcher>(animator)->WaitEvent(name, std::move(callback));
}

SignalHandle AnimatorExtensions::ListenEvent(Animator& animator, std::string_view name,
                                             AnimatorEventDispatcher::Callback callback) {
  return GetOrAddComponentDontSave<AnimatorEventDispatcher>(animator)->ListenEvent(name, std::move(callback));
}

AnimationClip* AnimatorExtensions::GetAnimationClip(const Animator& animator, std::string_view name) {
  const RuntimeAnimatorController* controller = animator.RuntimeController();
  if (!controller) return nullptr;
  if (const auto* over = Cast<AnimatorOverrideController>(controller)) {
    const RuntimeAnimatorController* base = over->Base();
    if (!base) return nullptr;
    // The name is matched against the base controller's clips and only then resolved. If "Run" is
    // overridden by a clip called "RunFast", asking for "Run" finds the replacement, but "RunFast"
    // is not looked for among the overrides.
    for (AnimationClip* clip : base->AnimationClips()) {
      if (clip->Name() == name) return over->Resolve(clip);
    }
    return nullptr;
  }
  for (AnimationClip* clip : controller->AnimationClips()) {
    if (clip->Name() == name) return clip;
  }
  return nullptr;
}

}  // namespace Velmora
