/*
 * Runs the callbacks registered for an event kind, either from a trigger's shared list of entries
 * or from one chain per kind. The list is created when it is first read, so a trigger without one
 * does nothing.
 */
#include "widgets/controls/logic/pointer/event_trigger_logic.h"

namespace Engine {

const std::shared_ptr<EventTriggerLogic::Entries>& EventTriggerLogic::Triggers() {
  if (!delegates_) delegates_ = std::make_shared<Entries>();
  return delegates_;
}

void EventTriggerLogic::Execute(EventKind kind, BaseEvent& event) {
  if (!delegates_) return;
  // Held: a callback may put another list in its place.
  const std::shared_ptr<Entries> entries = delegates_;
  const std::vector<std::shared_ptr<Entry>>& items = entries->items;
  // Both bounds matter: count leaves out entries added by a callback, and the live size stops the
  // loop if a callback shortens the list.
  for (size_t i = 0, count = items.size(); i < count && i < items.size(); ++i) {
    const std::shared_ptr<Entry> entry = items[i];
    if (entry && entry->eventID == kind) entry->callback.Invoke(event);
  }
}

void EventChains::RaiseChain(EventTriggerLogic& trigger, EventKind kind, BaseEvent& event) {
  if (kUnchained.Has(kind))
    trigger.Execute(kind, event);
  else
    Chain(kind).Invoke(event);
}

void EventChains::ClearChains() {
  for (auto& chain : chains_) chain.Clear();
}

}  // namespace Engine
