/*
 * Opens the UI input components to two consumers: scripts, which reach classes, delegate types and
 * a method through the module handed in, and archives, which can hold the types added to
 * StoredTypes. The two functions share no state, and neither list follows from the other, so a new
 * component may need an entry in both.
 */
#include "velmora/ui/input_bindings.h"

#include "platform/assets/fields/stored_types.h"
#include "platform/graphics/resources/texture.h"
#include "velmora/ui/input_components.h"
#include "velmora/ui/ui_event_binds.h"
#include "velmora/ui/url_image.h"
#include "widgets/controls/control_bindings.h"
#include "widgets/graphics/raw_image.h"

namespace Velmora {

void BindInputComponents(ScriptModule& globals) {
  WithChainMembers(globals.Class<EventTriggerListener>("EventTriggerListener"));
  globals.Module("Velmora.EventTriggerListener")
      .Delegates({"PointerEventDelegate", "BaseEventDelegate", "AxisEventDelegate"});
  globals.Module("Engine.UI").Class<RawImage>("RawImage").Method("LoadUrlImg", LoadUrlImg);
}

void RegisterInputComponentTypes() {
  StoredTypes::Add<EventTriggerListener, ClickSound, UIEventTable>();
  StoredTypes::Add<UIEventBindClick, UIEventBindPressDown, UIEventBindPressUp, UIEventBindTouch>();
  StoredTypes::Add<UIEventBindDropdown, UIEventBindInputField, UIEventBindSlider, UIEventBindToggle>();
  StoredTypes::Add<UIEventBindInputFieldKey>();
}

}  // namespace Velmora
