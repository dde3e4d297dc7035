#pragma once

#include <memory>

struct lua_State;

namespace Engine {

class ScriptState;

/// Keeps any script value alive from the native side. It goes inert, and reads as nil, when its state is gone.
class ScriptValue {
 public:
  ScriptValue() = default;
  ScriptValue(lua_State* L, int index);

  explicit operator bool() const { return State() != nullptr; }
  /// Null for nil and for an inert value.
  ScriptState* State() const;
  /// The same for every hold on one function, table or object: the key by which a script removes its listener.
  const void* Identity() const;

  void Push(lua_State* L) const;

  friend bool operator==(const ScriptValue& a, const ScriptValue& b) { return a.Identity() == b.Identity(); }

 private:
  struct Hold;
  std::shared_ptr<const Hold> hold_;
};

}  // namespace Engine
