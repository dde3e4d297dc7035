#pragma once

#include "platform/input/events/events.h"
#include "platform/script/script_module.h"

namespace Engine {

/// Registers input, keys, the clipboard and gestures in "Engine", and the event system in "Engine.Events".
void BindInput(ScriptModule& globals);

/// A script gets a copy of the event as what it really is, so it may keep it or pass it on.
template <>
struct ScriptConvert<BaseEvent> {
  static bool Is(lua_State* L, int index);
  static BaseEvent& Get(lua_State* L, int index);
  static void Push(lua_State* L, const BaseEvent& event);
};

/// Adds a script function so that the script can remove it again. Nil adds nothing.
template <class... Args>
void AddListener(Listeners<Args...>& listeners, const ScriptFunction& function) {
  if (function) listeners.Add(function, function.Identity());
}

}  // namespace Engine
