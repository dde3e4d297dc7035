#include "app/entity_services.h"

#include "entity/components/canvas_components.h"
#include "render/core/cameras.h"

namespace Quorvel {

RGUIEngine::Services EntityServices() {
  RGUICanvas::uiCamera = &Cameras::UICamera;

  RGUIEngine::Services services;
  return services;
}

}  // namespace Quorvel
