/*
 * Exposes the animator mirror, its event dispatcher and the clip attachment to scripts. Handlers
 * given to ListenEvent or WaitEvent are first wrapped by FromScript, so the dispatcher sees
 * ordinary native callbacks.
 */
#include "platform/script/script_function.h"
#include "pools/animation/animation_attach.h"
#include "scene_components/mirrors/rgui_animator.h"

namespace Quorvel {
namespace {

using Name = std::string_view;

// The handler is captured by value, so the callback does not depend on the caller's reference
// after the binding returns. An event without state info calls the script with one argument
// instead of passing it a null, so handlers must accept both forms.
RGUISignalHandle::Callback FromScript(const ScriptFunction& handler) {
  return [handler](std::string_view param, const AnimatorStateInfo* info) {
    info ? handler.Call(param, *info) : handler.Call(param);
  };
}

}  // namespace

void BindAnimatorComponents(ScriptModule& globals) {
  globals.Class<RGUIAnimator>("RGUIAnimator")
      .Method("GetAnimator", &RGUIAnimator::GetAnimator)
      .Method("GetComponent", [](const RGUIAnimator& com) { return com.GetAnimator(); })
      .Method("Release", &RGUIAnimator::Release);
  globals.Class<RGUIAnimatorEventDispatcher>("RGUIAnimatorEventDispatcher")
      .Method("ListenEvent", [](RGUIAnimatorEventDispatcher& d, Name name, const ScriptFunction& handler,
                                bool autoDispose) { return d.ListenEvent(name, FromScript(handler), autoDispose); })
      .Method("WaitEvent", [](RGUIAnimatorEventDispatcher& d, Name name,
                              const ScriptFunction& handler) { d.WaitEvent(name, FromScript(handler)); })
      .Method("DispatchEvent", &RGUIAnimatorEventDispatcher::DispatchEvent)
      .Method("Release", &RGUIAnimatorEventDispatcher::Release);
  globals.Class<AnimationAttach>("AnimationAttach").Method("PlayClip", &AnimationAttach::PlayClip);
}

}  // namespace Quorvel
