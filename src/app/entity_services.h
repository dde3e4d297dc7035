#pragma once

#include "entity/runtime/rgui_engine.h"

namespace Quorvel {

/// The services of the higher layers that start, run and stop with the entity runtime. Also fills the slots through
/// which the runtime's own components reach those layers.
RGUIEngine::Services EntityServices();

}  // namespace Quorvel
