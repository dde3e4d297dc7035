#pragma once

#include "platform/objects/object.h"

namespace Engine {
class ScriptState;
}

namespace Quorvel {

/// The scripts' log functions: print_log, c_print, print_warning, print_error and console_error. Each takes any values
/// and writes them as one line, tables spelt out.
class LuaLog {
 public:
  static void OpenLibs(ScriptState& state);
};

}  // namespace Quorvel
