#pragma once

#include "app/script/lua_bundle_loader.h"
#include "platform/script/script_function.h"
#include "platform/script/script_state.h"

namespace Quorvel {

/// The global functions through which the client calls the scripts. One that they did not define is empty, and calling
/// it does nothing.
struct ScriptEntries {
  ScriptFunction luaStop, luaFocus, luaPause;
  ScriptFunction luaExecuteGm, luaConsoleGm, luaFileChange, luaPlayAudio;
  ScriptFunction luaCollectgarbage, luaGetMainRoleLevel, luaGetDebugTrackback, luaMemoryInfo;
  ScriptFunction luaWebGLRuntimeAnalyzeCallback, luaGetLuaProfileName;
};

/// The game's one script state, with the loader that feeds it. It lasts from one start-up to the next.
class ScriptHost {
 public:
  explicit ScriptHost(bool allowPrecompiled);
  ScriptHost(const ScriptHost&) = delete;
  ScriptHost& operator=(const ScriptHost&) = delete;
  ~ScriptHost();

  /// Opens the libraries and registers the script interface.
  void Prepare();
  /// Runs "lib/startup.lua" and fetches the entry functions. False, with the error logged, if the script fails.
  bool RunStartup();

  ScriptState state;
  LuaBundleLoader bundles;
  ScriptEntries entries;
};

}  // namespace Quorvel
