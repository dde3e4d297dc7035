/*
 * Keeps one signal for each event name that was listened to, and routes listening, waiting and
 * dispatch through it. A wait is a listener that is disposed of after one event and sets a flag.
 */
#include "entity/components/rgui_animator_event_dispatcher.h"

namespace Quorvel {

std::shared_ptr<RGUISignalHandle> RGUIAnimatorEventDispatcher::ListenEvent(std::string_view name,
                                                                           RGUISignalHandle::Callback handler,
                                                                           bool autoDispose) {
  auto found = eventTable_.find(name);
  // The map compares views directly, so a key string is built only for a new name.
  if (found == eventTable_.end()) found = eventTable_.emplace(std::string(name), RGUISignal()).first;
  return found->second.Add(std::move(handler), autoDispose);
}

Velmora::AnimatorEventWait RGUIAnimatorEventDispatcher::WaitEvent(std::string_view name) {
  // Handler and wait share the flag, so either may outlive the other.
  auto finished = std::make_shared<bool>(false);
  ListenEvent(
      name, [finished](std::string_view, const AnimatorStateInfo*) { *finished = true; }, true);
  return Velmora::AnimatorEventWait(std::move(finished));
}

void RGUIAnimatorEventDispatcher::DispatchEvent(std::string_view name, std::string_view param,
                                                const AnimatorStateInfo& info) {
  // An event without a signal is dropped and adds no entry.
  const auto found = eventTable_.find(name);
  if (found != eventTable_.end()) found->second.Invoke(param, &info);
}

}  // namespace Quorvel
