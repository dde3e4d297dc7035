#pragma once

#include "platform/script/script_module.h"

namespace Velmora {

/// Registers the event trigger listener, and `LoadUrlImg` on the raw image.
void BindInputComponents(ScriptModule& globals);

/// Lets archives hold the event trigger listener, the click sound, the event table and its binds.
void RegisterInputComponentTypes();

}  // namespace Velmora
