#pragma once

#include <span>

#include "platform/script/script_function.h"

namespace Engine {

/// One script function that calls each of `functions` in turn with its own arguments, as a multicast callback
/// does. Empty for none, the function itself for one. All must belong to one state; inert ones are left out.
ScriptFunction CombineScriptFunctions(std::span<const ScriptFunction> functions);

}  // namespace Engine
