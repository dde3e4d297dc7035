#pragma once

#include "hosts/seams/host_value.h"
#include "platform/script/script_convert.h"

/// Lets whatever a script passes to a host service cross as it is: a table as a list of texts, and a function as a
/// callback that goes inert with its state.
template <>
struct Engine::ScriptConvert<Quorvel::HostValue> {
  static bool Is(lua_State*, int) { return true; }
  static Quorvel::HostValue Get(lua_State* L, int index);
  static void Push(lua_State* L, const Quorvel::HostValue& value);
};
