#pragma once

#include "platform/script/script_module.h"

namespace Velmora {

/// Registers the accordion element and the circle image.
void BindToolkit(ScriptModule& globals);

/// Lets archives hold the accordion, its elements and the circle images.
void RegisterToolkitTypes();

}  // namespace Velmora
