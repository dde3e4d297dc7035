/*
 * Wraps a script event table so that native listeners can be added and later taken back as a
 * group. The constructor finds the table and its two functions, Add and Remove keep a native list
 * in step with the table, and Dispose replays that list as removals.
 */
#include "app/script/lua_event.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/script/script_state.h"

namespace Quorvel {

LuaEvent::LuaEvent(ScriptState& state, std::string_view name) : table(state.GetValue(name)) {
  if (!table) throw ScriptException(fmt::format("Lua table {} not exists", name));
  // The methods lie on the table's metatable; the base library reaches them without running any text.
  const ScriptValue methods = state.GetFunction("getmetatable").Call<ScriptValue>(table);
  const ScriptFunction rawget = state.GetFunction("rawget");
  add = rawget.Call<ScriptFunction>(methods, "Add");
  remove = rawget.Call<ScriptFunction>(methods, "Remove");
  if (!add || !remove) throw ScriptException(fmt::format("Lua table {} is no event", name));
}

void LuaEvent::Add(const ScriptFunction& func, const ScriptValue& owner) {
  if (!table) return;
  add.Call(table, static_cast<const ScriptValue&>(func), owner);
  added.emplace_back(func, owner);
}

void LuaEvent::Remove(const ScriptFunction& func, const ScriptValue& owner) {
  if (!table) return;
  remove.Call(table, static_cast<const ScriptValue&>(func), owner);
  // Only the first equal pair goes, so a listener added twice still has one entry for Dispose.
  const auto found = std::ranges::find(added, std::pair(func, owner));
  if (found != added.end()) added.erase(found);
}

void LuaEvent::Dispose() {
  // The list is emptied before the first call, so a removal that re-enters this object finds no
  // old entries.
  for (const auto& [func, owner] : std::exchange(added, {})) {
    remove.Call(table, static_cast<const ScriptValue&>(func), owner);
  }
  *this = {};
}

}  // namespace Quorvel
