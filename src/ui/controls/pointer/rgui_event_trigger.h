#pragma once

#include "entity/components/rgui_com.h"
#include "widgets/controls/logic/pointer/click_helpers.h"
#include "widgets/controls/logic/pointer/event_trigger_logic.h"

namespace Quorvel {

/// Hands every event of its node to the entries of `triggers`. Only a base. The entries stay when the component goes
/// back to its pool: they belong to whoever set them up, and a reused node keeps them.
class RGUIEventTrigger : public RGUICom, public EventTriggerLogic {
  ENGINE_OBJECT(RGUIEventTrigger, RGUICom);
};

struct EventTriggerListenerItem {
  void ToClassic(ClassicNode& node) const;
};

/// Lets scripts hear the raw events of a node. It handles every kind, so a button above the node no longer gets the
/// presses that start on it.
class RGUIEventTriggerListener : public RGUIEventTrigger, public EventChains {
  ENGINE_OBJECT(RGUIEventTriggerListener, RGUIEventTrigger);

 public:
  void Release() override;

 private:
  void Raise(EventKind kind, BaseEvent& event) override { RaiseChain(*this, kind, event); }
};

/// Hands its node's clicks on to the next object under the pointer, as a submit and then a click.
class RGUIPassPointerClickEvent : public RGUICom, public EventHandler {
  ENGINE_OBJECT(RGUIPassPointerClickEvent, RGUICom);

 public:
  EventKinds HandledEvents() const override { return {EventKind::PointerClick}; }
  void OnPointerClick(PointerEvent& event) override { passer_.PassClick(event); }

 private:
  EventPasser passer_;
};

}  // namespace Quorvel
