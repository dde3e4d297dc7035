#include "velmora/ui/toolkit_bindings.h"

#include "platform/assets/fields/stored_types.h"
#include "platform/input/input_bindings.h"
#include "velmora/ui/accordion_element.h"
#include "velmora/ui/button_reactions.h"
#include "velmora/ui/circle_image.h"
#include "velmora/ui/load_raw_image_url.h"
#include "velmora/ui/pass_events.h"
#include "velmora/ui/rich_text_group.h"
#include "velmora/ui/small_buttons.h"
#include "velmora/ui/toggle_reactions.h"

namespace Velmora {

void BindToolkit(ScriptModule& globals) {
  ScriptModule velmora = globals.Module("Velmora");
  velmora.Class<AccordionElement>("AccordionElement").Method("Refresh", &AccordionElement::Refresh);
  velmora.Class<CircleImage>("CircleImage").Property("FillPercent", &CircleImage::FillPercent);

  // The dropdown's own members serve; the class only has to be known by its name.
  globals.Class<DropdownEx>("DropdownEx");
  globals.Class<ToggleClickHandler>("ToggleClickHandler")
      .Method("AddClickListener",
              [](ToggleClickHandler& self, const ScriptFunction& f) { AddListener(self.PointerClickEvent(), f); })
      .Method("RemoveAllListeners", &ToggleClickHandler::RemoveAllListeners)
      .Part("PointerClickEvent", &ToggleClickHandler::PointerClickEvent)
      .Delegates({"PointerEventDelegate"});
}

void RegisterToolkitTypes() {
  StoredTypes::Add<Accordion, AccordionElement, CircleImage, CircleRawImage, LoadRawImageURL>();
  StoredTypes::Add<PassPointerClickEvent, PassPointerDownEvent, PassPointerUpEvent, PassDragEvent, UIBlock,
                   UIBlockPolygon>();
  StoredTypes::Add<ButtonClickScale, DelaySetDisactive, DropdownEx, ToggleClickHandler>();
  StoredTypes::Add<RichTextGroup2, UIClipModifier>();
  StoredTypes::Add<ButtonActivator, ButtonEx, ButtonTransition, ToggleActivator, ToggleAnimator, ToggleColor,
                   ToggleInteractable, ToggleSprite, UIToggleSprite>();
}

}  // namespace Velmora
