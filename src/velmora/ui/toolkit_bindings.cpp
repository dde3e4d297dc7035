#include "velmora/ui/toolkit_bindings.h"

#include "platform/assets/fields/stored_types.h"
#include "velmora/ui/accordion_element.h"
#include "velmora/ui/circle_image.h"
#include "velmora/ui/load_raw_image_url.h"
#include "velmora/ui/pass_events.h"

namespace Velmora {

void BindToolkit(ScriptModule& globals) {
  ScriptModule velmora = globals.Module("Velmora");
  velmora.Class<AccordionElement>("AccordionElement").Method("Refresh", &AccordionElement::Refresh);
  velmora.Class<CircleImage>("CircleImage").Property("FillPercent", &CircleImage::FillPercent);
}

void RegisterToolkitTypes() {
  StoredTypes::Add<Accordion, AccordionElement, CircleImage, CircleRawImage, LoadRawImageURL>();
  StoredTypes::Add<PassPointerClickEvent, PassPointerDownEvent, PassPointerUpEvent, UIBlock, UIBlockPolygon>();
}

}  // namespace Velmora
