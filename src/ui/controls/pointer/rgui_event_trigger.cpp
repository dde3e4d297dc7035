/*
 * Empties the listener's event chains when it is released, and builds its classic counterpart from
 * the stored item.
 */
#include "ui/controls/pointer/rgui_event_trigger.h"

#include "entity/data/classic_node.h"
#include "velmora/ui/input_components.h"

namespace Quorvel {

void EventTriggerListenerItem::ToClassic(ClassicNode& node) const { node.Add<Velmora::EventTriggerListener>(); }

void RGUIEventTriggerListener::Release() {
  Super::Release();
  ClearChains();
}

}  // namespace Quorvel
