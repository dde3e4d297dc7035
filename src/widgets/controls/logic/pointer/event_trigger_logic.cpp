#include "widgets/controls/logic/pointer/event_trigger_logic.h"

namespace Engine {

void EventTriggerLogic::Execute(EventKind kind, BaseEvent& event) {
  for (size_t i = 0, count = triggers.size(); i < count && i < triggers.size(); ++i) {
    const std::shared_ptr<Entry> entry = triggers[i];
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
