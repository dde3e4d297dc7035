/*
 * Turns the arguments of a script's log call into one line of text and passes it to a native log.
 * Print walks the call's arguments, PrintVariable writes one value by its type, and it and
 * PrintTable call each other to spell out nested tables. OpenLibs registers the same Print under
 * each name, with the sink to use carried in the callable.
 */
#include "app/script/lua_log.h"

#include <fmt/format.h>
#include <lauxlib.h>
#include <lua.h>

#include "foundation/log/logs.h"
#include "platform/script/script_module.h"
#include "platform/script/script_state.h"

namespace Quorvel {
namespace {

using Sink = void (*)(std::string_view line);

/// Tables below this are only hinted at, which also ends cycles.
constexpr int kMaxTableDepth = 3;
constexpr std::string_view kSeparator = "    ";

void PrintVariable(lua_State* L, int index, int depth, std::string& line);

// The index must be absolute, because the key and value pushed during the walk would shift a
// relative one.
void PrintTable(lua_State* L, int index, int depth, std::string& line) {
  line += '{';
  lua_pushnil(L);
  for (bool isFirst = true; lua_next(L, index) != 0; isFirst = false) {
    if (!isFirst) line += ", ";
    PrintVariable(L, lua_gettop(L) - 1, depth + 1, line);
    line += " = ";
    PrintVariable(L, lua_gettop(L), depth + 1, line);
    // Drops the value but leaves the key, from which lua_next finds the following entry.
    lua_pop(L, 1);
  }
  line += '}';
}

void PrintVariable(lua_State* L, int index, int depth, std::string& line) {
  // Covers what one level pushes: a table's key and value, or the copy of a text.
  luaL_checkstack(L, 3, "too deep to print");
  if (lua_isstring(L, index)) {
    // From a copy: turning a number key into a string would lose lua_next its place.
    lua_pushvalue(L, index);
    line += ScriptStack::CheckText(L, lua_gettop(L));
    lua_pop(L, 1);
  } else if (lua_isboolean(L, index)) {
    line += lua_toboolean(L, index) ? "true" : "false";
  } else if (lua_istable(L, index)) {
    // An argument of Print has depth 0, so tables at depths 0 to 3 are spelt out and one at depth
    // 4 becomes {...}.
    if (depth <= kMaxTableDepth) return PrintTable(L, index, depth, line);
    line += "{...}";
  } else if (const void* address = lua_topointer(L, index)) {
    line += fmt::format("{}:0x{:X}", luaL_typename(L, index), reinterpret_cast<uintptr_t>(address));
  } else {
    line += "nil";
  }
}

int Print(lua_State* L, const ScriptCallable& callable) {
  std::string line;
  for (int index = 1, count = lua_gettop(L); index <= count; ++index) {
    if (index > 1) line += kSeparator;
    PrintVariable(L, index, 0, line);
  }
  callable.TargetAs<Sink>()(line);
  return 0;
}

void LogScriptError(std::string_view line) { WebGLLogs::LogLuaError(line, line, false); }

}  // namespace

void LuaLog::OpenLibs(ScriptState& state) {
  const std::pair<std::string_view, Sink> functions[] = {
      {"print_log", &WebGLLogs::Log},   {"print_warning", &WebGLLogs::LogWarning},
      {"print_error", &LogScriptError}, {"console_error", &LogScriptError},
      {"c_print", &WebGLLogs::Log},
  };
  ScriptModule globals = state.Globals();
  for (const auto& [name, sink] : functions) globals.RawFunction(name, ScriptCallable::Holding(sink, 0, &Print));
}

}  // namespace Quorvel
