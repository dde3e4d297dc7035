/*
 * Manages the life of the script state. Construction ties error limiting and the heap gauge to it,
 * Prepare fills it with libraries and bindings, and RunStartup runs the start script and collects
 * the functions that native code will call. Prepare has to come first if that script is to see the
 * interface, and the entry functions are looked up only after the script has run.
 */
#include "app/script/script_host.h"

#include <lauxlib.h>
#include <lua.h>

#include "app/script/lua_binder.h"
#include "app/script/lua_log.h"
#include "foundation/log/login_log.h"
#include "foundation/log/script_errors.h"
#include "loading/residency/memory_gauge.h"
#include "loading/tables/lua_confuse.h"
#include "platform/objects/log.h"
#include "platform/script/script_module.h"

namespace Quorvel {
namespace {

/// A function with no slot is one that the scripts are expected to have, though only their own tools call it.
constexpr std::pair<std::string_view, ScriptFunction ScriptEntries::*> kEntryFunctions[] = {
    {"GameUpdate", nullptr},
    {"GameStop", &ScriptEntries::luaStop},
    {"GameFocus", &ScriptEntries::luaFocus},
    {"GamePause", &ScriptEntries::luaPause},
    {"ExecuteGm", &ScriptEntries::luaExecuteGm},
    {"CheckMemoryLeak", nullptr},
    {"Collectgarbage", &ScriptEntries::luaCollectgarbage},
    {"GetMainRoleLevel", &ScriptEntries::luaGetMainRoleLevel},
    {"GetDebugTrackback", &ScriptEntries::luaGetDebugTrackback},
    {"SendInfoToLuaConsole", &ScriptEntries::luaConsoleGm},
    {"WebGLRuntimeAnalyzeCallback", &ScriptEntries::luaWebGLRuntimeAnalyzeCallback},
    {"GetAbMd5", nullptr},
    {"GetAbSize", nullptr},
    {"GetABExtension", nullptr},
    {"GetLuaProfileName", &ScriptEntries::luaGetLuaProfileName},
    {"OnLuaFileChange", &ScriptEntries::luaFileChange},
    {"ApplicationQuit", nullptr},
    {"OnPipelineMonitorRenderBegin", nullptr},
    {"PlayAudio", &ScriptEntries::luaPlayAudio},
    {"GetLuaMemoryInfo", &ScriptEntries::luaMemoryInfo},
};

/// `create_cfg_ud(metatable)`: an empty userdata, behind which the scripts hide a configuration table.
int CreateCfgUD(lua_State* L, const ScriptCallable&) {
  // A value that is not a table raises a script error before anything is created.
  luaL_checktype(L, 1, LUA_TTABLE);
  lua_newuserdata(L, 0);
  lua_pushvalue(L, 1);
  // Index -2 is the userdata, just below the copied metatable. The call pops that copy, which
  // leaves the userdata on top as the result.
  lua_setmetatable(L, -2);
  return 1;
}

}  // namespace

// The class declares the state before the loader, so the state is built first and destroyed after
// it. The entry functions are declared last and go before both.
ScriptHost::ScriptHost(bool allowPrecompiled) : bundles(state, allowPrecompiled) {
  LimitScriptErrors(state);
  MemoryGauge::scriptHeapBytes = [this] { return state.MemoryBytes(); };
}

// The gauge's function captures this host, so it must not outlive it.
ScriptHost::~ScriptHost() { MemoryGauge::scriptHeapBytes = nullptr; }

void ScriptHost::Prepare() {
  using enum ScriptState::Library;
  for (const ScriptState::Library library : {Struct, Bit, Mime, Json}) state.Open(library);
  LuaLog::OpenLibs(state);
  state.Globals()
      .RawFunction("create_cfg_ud", {&CreateCfgUD})
      .Constant("AddLuaBundle", state.GetValue("package.loaded"))
      .Constant("GAME_ASSETBUNDLE", true)
      .Constant("GAME_ANDROID", true);

  // Installed before LuaBinder runs, so it is in place for whatever that registers.
  state.renameMember = [](std::string_view name) { return std::string(WebGLLuaConfuse::TryGetNewName(name)); };
  LuaBinder::Bind(state);
}

bool ScriptHost::RunStartup() {
  Log::Info("lib/startup lua");
  if (const Result<> ran = state.RunFile("lib/startup.lua"); !ran) {
    Log::Write(LogType::Error, ran.Error());
    return false;
  }
  WebGLLoginLog::LogStep("[GameRoot] StartGame complete");
  for (const auto& [name, slot] : kEntryFunctions) {
    ScriptFunction function = state.GetFunction(name);
    // GameStop, for example, lands in entries.luaStop. GameUpdate has a null slot, so its function
    // is dropped here, and LuaLooper fetches that one for itself.
    if (slot) entries.*slot = std::move(function);
  }
  return true;
}

}  // namespace Quorvel
