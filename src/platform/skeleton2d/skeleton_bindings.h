#pragma once

#include "platform/script/script_module.h"

namespace Engine {

/// Registers the animation state of 2D skeletons in "Engine", for scripts that drive a skeleton's tracks.
void BindSkeletons(ScriptModule& globals);

}  // namespace Engine
