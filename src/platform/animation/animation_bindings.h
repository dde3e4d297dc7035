#pragma once

#include "platform/script/script_module.h"

namespace Engine {

/// Registers the animator, its controllers, clips, the clip-list animation and the skinned renderer in "Engine".
void BindAnimation(ScriptModule& globals);

}  // namespace Engine
