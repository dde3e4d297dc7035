#include "profiling/profiling_bindings.h"

#include "platform/script/script_module.h"
#include "profiling/profiles.h"

namespace Quorvel {

void BindProfiles(Engine::ScriptModule& globals) {
  /// IsOpenProfile(): whether the game runs in profile mode. IsPowerProfiling(): whether the power test runs.
  globals.Module("Quorvel.WebGL.WebGLProfiles")
      .Function("IsOpenProfile", &WebGLProfiles::IsOpenProfile)
      .Function("IsPowerProfiling", &WebGLProfiles::IsPowerProfiling)
      .Delegates({"GetPixelRatioAction", "LuaCollectgarbageAction"});

  // The server's profile calls, which the scripts may make at any time; the profiles are started from the panel.
  const auto nothing = [] {};
  globals.Module("WebGLProfileServer")
      .Function("StartCollectFps", nothing)
      .Function("StopCollectFps", nothing)
      .Function("StartCollectMem", nothing)
      .Function("StopCollectMem", nothing)
      .Function("StartCpuProfile", nothing)
      .Function("StopCpuProfile", nothing);
}

}  // namespace Quorvel
