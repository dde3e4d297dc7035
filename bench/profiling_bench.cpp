#include <benchmark/benchmark.h>

#include <string_view>

#include "foundation/frame_hooks.h"
#include "foundation/profile_hooks.h"
#include "platform/graphics/scene/camera.h"
#include "platform/objects/scene_object.h"
#include "profiling/devtools/show_fps.h"
#include "profiling/profiles.h"
#include "profiling/profiles/content/bundle_profiles.h"
#include "profiling/profiles/content/loading_profiles.h"
#include "profiling/profiles/frame/cpu_profile.h"
#include "profiling/profiles/frame/fps_profile.h"
#include "profiling/profiles/frame/memory_profile.h"
#include "profiling/profiles/game/error_log_profile.h"
#include "profiling/profiles/game/socket_profile.h"
#include "tests/support/allocation_counter.h"

namespace Quorvel {
namespace {

constexpr std::string_view kBundle = "uis/common_atlas";

/// Stand-ins for the frame's hooks that do nothing, kept out of line and opaque to the optimiser as the real ones are.
struct NoHooks {
  [[gnu::noipa]] static void GameUpdateBegin() {}
  [[gnu::noipa]] static void GameUpdateEnd() {}
  [[gnu::noipa]] static void LuaUpdateBegin() {}
  [[gnu::noipa]] static void LuaUpdateEnd() {}
  [[gnu::noipa]] static void NetClientProcessReadBufferBegin() {}
  [[gnu::noipa]] static void NetClientProcessReadBufferEnd() {}
  [[gnu::noipa]] static void PipelineMonitorRenderBegin() {}
  [[gnu::noipa]] static void PipelineMonitorRenderEnd() {}
  [[gnu::noipa]] static void CameraRenderBegin(Engine::Camera& /*camera*/) {}
};

/// The hooks one frame passes, in the order the frame passes them: the game update around the scripts' update and
/// the web socket's messages, then the pipeline around one camera.
template <typename Hooks>
void HookedFrame(benchmark::State& state) {
  ProfileHooks::listener = nullptr;
  auto* eye = Engine::New<Engine::SceneObject>("Camera");
  Engine::Camera& camera = *eye->AddComponent<Engine::Camera>();
  for (auto _ : state) {
    Hooks::GameUpdateBegin();
    Hooks::LuaUpdateBegin();
    Hooks::LuaUpdateEnd();
    Hooks::NetClientProcessReadBufferBegin();
    Hooks::NetClientProcessReadBufferEnd();
    Hooks::GameUpdateEnd();
    Hooks::PipelineMonitorRenderBegin();
    Hooks::CameraRenderBegin(camera);
    Hooks::PipelineMonitorRenderEnd();
  }
  Engine::DestroyImmediate(eye);
}

/// The frame's real hook sites with profiling closed, against the same calls into functions with nothing in them.
void ClosedHook(benchmark::State& state) { HookedFrame<FrameHooks>(state); }
void ClosedHookBaseline(benchmark::State& state) { HookedFrame<NoHooks>(state); }

/// One frame of the frame-rate profile: the script update and the network's messages timed, then the frame counted.
void OpenFps(benchmark::State& state) {
  WebGLFpsProfile fps;
  fps.Start();
  float time = 1.0f;
  for (auto _ : state) {
    fps.BeginModuleCall(WebGLFpsProfile::FPSModuleType::Lua);
    fps.EndModuleCall(WebGLFpsProfile::FPSModuleType::Lua);
    fps.BeginModuleCall(WebGLFpsProfile::FPSModuleType::Lua);
    fps.EndModuleCall(WebGLFpsProfile::FPSModuleType::Lua);
    fps.Step(time += 0.02f, 0.02f);
  }
}

/// One frame of the trace: the four sections that the hooks open, through the hub, as the engine calls them.
void OpenCpu(benchmark::State& state) {
  WebGLProfiles::OpenProfile();
  WebGLProfiles::Get<WebGLCpuProfile>().Start();
  ProfileListener& hooks = *ProfileHooks::listener;
  for (auto _ : state) {
    hooks.OnGameUpdateBegin();
    hooks.OnLuaUpdateBegin();
    hooks.OnLuaUpdateEnd();
    hooks.OnNetClientProcessReadBufferBegin();
    hooks.OnNetClientProcessReadBufferEnd();
    hooks.OnGameUpdateEnd();
    hooks.OnPipelineMonitorRenderBegin();
    hooks.OnPipelineMonitorRenderEnd();
  }
  WebGLProfiles::OnGameStop();
}

/// A frame of the memory curve that takes no sample: only the second is compared.
void OpenMemory(benchmark::State& state) {
  WebGLMemoryProfile memory;
  memory.Start();
  memory.Step(5.0f);
  for (auto _ : state) memory.Step(5.5f);
}

/// The cost that the hooks add on the loading and network paths while their profiles record.
void OpenBundleUse(benchmark::State& state) {
  WebGLABProfile bundles;
  bundles.Start();
  bundles.OnCacheAssetBundle(kBundle, 4096, 1);
  for (auto _ : state) bundles.OnUseBundle(kBundle);
}

void OpenSocketMessage(benchmark::State& state) {
  WebGLSocketProfile socket;
  socket.Start();
  for (auto _ : state) WebGLSocketProfile::OnReceiveMsg(1201, 200);
  socket.OnGameStop();
}

/// One error taken from the log; the profile keeps at most 10000, so the run is held to that many.
void OpenErrorLog(benchmark::State& state) {
  WebGLErrorLogProfile errors;
  for (auto _ : state)
    errors.OnLogCallback("[Lua报错] attempt to index a nil value, field 'x'", {}, Engine::LogType::Error);
}

/// An asset handed out by its pool while the load profile records: the lookups of its bundle and name.
void OpenLoad(benchmark::State& state) {
  WebGLLoadProfile loads;
  loads.Start();
  loads.OnLoadStart(kBundle, "panel", LoadPriority::UISprite, true, 1);
  for (auto _ : state) loads.OnLoadComplete(kBundle, "panel", 1, 1);
}

/// A frame of the statistics over the game: every figure gathered and the 37 segments written into the kept text.
void Statistics(benchmark::State& state) {
  auto* object = Engine::New<Engine::SceneObject>("FPSControl");
  ShowFPS& show = *object->AddComponent<ShowFPS>();
  show.isUseRecored = true;
  std::string text;
  show.BuildStatistics(text);  // warm: the text reaches its size
  const AllocationCounter allocations;
  for (auto _ : state) {
    show.BuildStatistics(text);
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["allocations"] = static_cast<double>(allocations.Count());
  Engine::DestroyImmediate(object);
}

BENCHMARK(ClosedHook)->Name("Profiles/ClosedHook");
BENCHMARK(ClosedHookBaseline)->Name("Profiles/ClosedHookBaseline");
BENCHMARK(Statistics)->Name("Profiles/Statistics");
BENCHMARK(OpenFps)->Name("Profiles/Open/FpsProfile");
BENCHMARK(OpenMemory)->Name("Profiles/Open/MemProfile");
BENCHMARK(OpenBundleUse)->Name("Profiles/Open/AssetBundle");
BENCHMARK(OpenSocketMessage)->Name("Profiles/Open/Socket");
BENCHMARK(OpenErrorLog)->Name("Profiles/Open/ErrorLog")->Iterations(10'000);
BENCHMARK(OpenLoad)->Name("Profiles/Open/Load");
// Its records grow with every frame, as they do in the game, so the run is held to an hour of frames.
BENCHMARK(OpenCpu)->Name("Profiles/Open/CpuProfile")->Iterations(180'000);

}  // namespace
}  // namespace Quorvel
