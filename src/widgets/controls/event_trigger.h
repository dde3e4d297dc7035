#pragma once

#include "platform/objects/behaviour.h"
#include "widgets/controls/logic/pointer/event_trigger_logic.h"

namespace Engine {

/// The classic component that hands every event of its object to callbacks.
class EventTrigger : public Behaviour, public EventTriggerLogic {
  ENGINE_OBJECT(EventTrigger, Behaviour);
};

}  // namespace Engine
