#pragma once

#include "platform/script/script_module.h"

namespace Engine {

/// Registers the timeline asset and the director in "Engine".
void BindTimeline(ScriptModule& globals);

}  // namespace Engine
