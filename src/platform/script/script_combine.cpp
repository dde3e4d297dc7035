#include "platform/script/script_combine.h"

#include <lua.hpp>

#include "platform/script/script_state.h"

namespace Engine {
namespace {

// Takes the functions and gives the function that calls them all.
constexpr const char kCombiner[] = R"(
local functions = {...}
return function(...)
  for i = 1, #functions do functions[i](...) end
end)";

}  // namespace

ScriptFunction CombineScriptFunctions(std::span<const ScriptFunction> functions) {
  ScriptState* state = nullptr;
  int live = 0;
  for (const ScriptFunction& function : functions) {
    if (!function) continue;
    state = function.State();
    ++live;
  }
  if (live == 0) return {};
  if (live == 1) {
    for (const ScriptFunction& function : functions) {
      if (function) return function;
    }
  }
  lua_State* L = state->Lua();
  if (!lua_checkstack(L, live + 2)) return {};
  const int top = lua_gettop(L);
  if (luaL_loadstring(L, kCombiner) != 0) {
    lua_settop(L, top);
    return {};
  }
  for (const ScriptFunction& function : functions) {
    if (function) function.Push(L);
  }
  // The chunk only builds a table and a closure, which cannot fail short of memory.
  if (lua_pcall(L, live, 1, 0) != 0) {
    lua_settop(L, top);
    return {};
  }
  ScriptFunction combined(L, -1);
  lua_settop(L, top);
  return combined;
}

}  // namespace Engine
