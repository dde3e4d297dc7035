#pragma once

#include "platform/script/script_state.h"

namespace Quorvel {

/// Scripts know some classes both with and without their namespace. Each layer registers a class under one name; this
/// adds the other, so it runs after all of them.
void BindSecondNames(ScriptState& state);

}  // namespace Quorvel
