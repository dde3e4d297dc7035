#include "app/entity_services.h"

#include "entity/data/com_kinds.h"
#include "ui/controls/control_kinds.h"

namespace Quorvel {

// By layer, lowest first.
void RegisterComponentKinds() {
  RegisterEntityKinds();
  RegisterControlKinds();
}

RGUIEngine::Services EntityServices() {
  RGUIEngine::Services services;
  return services;
}

}  // namespace Quorvel
