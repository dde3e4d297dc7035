#pragma once

#include "platform/script/script_module.h"

namespace Velmora {

/// Registers the classic effect control and the projectiles.
void BindEffectControls(ScriptModule& globals);

/// Lets stored templates hold the effect control, the constraints, the projectiles and the spinner.
void RegisterEffectTypes();

}  // namespace Velmora
