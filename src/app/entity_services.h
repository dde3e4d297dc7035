#pragma once

#include "entity/runtime/rgui_engine.h"

namespace Quorvel {

/// Adds the component kinds of every layer, for the client and the packer alike.
void RegisterComponentKinds();

/// The services of the higher layers that start, run and stop with the entity runtime.
RGUIEngine::Services EntityServices();

}  // namespace Quorvel
