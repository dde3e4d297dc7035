#pragma once

#include "platform/objects/object.h"

namespace Engine {
class ScriptState;
}

namespace Quorvel {

class LuaBinder {
 public:
  /// Registers the whole script interface, once for each state.
  static void Bind(ScriptState& state);
};

}  // namespace Quorvel
