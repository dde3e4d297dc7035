#pragma once

#include "platform/script/script_module.h"

namespace Velmora {

/// The animator's events, listened to through its object's dispatcher, as methods of "Engine.Animator".
void BindAnimatorEvents(ScriptModule& globals);
/// Makes the state behaviours and the animator components known to archives.
void RegisterAnimatorTypes();

}  // namespace Velmora
