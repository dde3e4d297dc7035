#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "platform/script/script_function.h"

namespace Quorvel {

/// Native hands on one of the scripts' event tables ("UpdateBeat" and the like): native code adds and removes its own
/// listeners, and Dispose takes back every listener added through it. Empty until made from a state.
class LuaEvent {
 public:
  LuaEvent() = default;
  /// Throws a ScriptException when the state has no such table.
  LuaEvent(ScriptState& state, std::string_view name);

  explicit operator bool() const { return static_cast<bool>(table); }

  /// Calls `func(owner, ...)` each time the event fires, or `func(...)` without an owner.
  void Add(const ScriptFunction& func, const ScriptValue& owner = {});
  void Remove(const ScriptFunction& func, const ScriptValue& owner = {});
  void Dispose();

 private:
  ScriptValue table;
  ScriptFunction add, remove;
  std::vector<std::pair<ScriptFunction, ScriptValue>> added;
};

}  // namespace Quorvel
