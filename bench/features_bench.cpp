/*
 * Times whole rendered frames under two loads: a large group of instanced cubes, and a varying
 * number of culling boxes. Each benchmark starts the engine with a tagged camera, adds its load,
 * hands the timing to one shared loop, and shuts the application down at the end. Building the
 * load stays outside the timed part, so the figures are for frames alone.
 */
#include <benchmark/benchmark.h>

#include "platform/graphics/device/device.h"
#include "platform/graphics/graphics.h"
#include "platform/math/random.h"
#include "platform/objects/log.h"
#include "platform/objects/loop/application.h"
#include "render/core/quorvel_engine.h"
#include "render/modules/bounds_cullings.h"
#include "render/modules/gpu_instances.h"
#include "tests/support/allocation_counter.h"

namespace Quorvel {
namespace {

// At twelve triangles a cube, the whole group comes to 120,000.
constexpr int kInstances = 10000;

Vector3 AnyPlace() { return {Random::Range(-200.f, 200.f), 0, Random::Range(-200.f, 200.f)}; }

SceneObject& StartEngine() {
  Log::SetFilter(LogType::Warning);
  // With a fixed seed AnyPlace gives the same places in every run, so that times and counts can be
  // compared.
  Random::Seed(1);
  QuorvelEngine::OnProgramLoaded();
  auto* eye = New<SceneObject>();
  eye->SetTag("MainCamera");
  eye->AddComponent<Camera>();
  return *eye;
}

/// Whole frames of the forward pipeline, on the null device.
void RunFrames(benchmark::State& state) {
  // Work that only the first frames do falls before the snapshots and the timing.
  for (int warm = 0; warm < 2; ++warm) Graphics::RenderFrame();
  const DeviceCounters before = GraphicsDevice::Current().Counters();
  const AllocationCounter allocations;
  for (auto _ : state) Graphics::RenderFrame();
  // Read before the report is filled in, since adding counters allocates too.
  const auto allocated = static_cast<double>(allocations.Count());
  const DeviceCounters after = GraphicsDevice::Current().Counters();
  // A total over all iterations, unlike the draws and triangles, which are averaged per frame.
  state.counters["allocations"] = allocated;
  state.counters["draws"] = {static_cast<double>(after.draws - before.draws), benchmark::Counter::kAvgIterations};
  state.counters["triangles"] = {static_cast<double>(after.triangles - before.triangles),
                                 benchmark::Counter::kAvgIterations};
}

/// One group of cubes, of twelve triangles each.
void Instances(benchmark::State& state) {
  SceneObject& object = StartEngine();
  InstancingDrawItem cubes{&Mesh::Cube(), New<Material>(Shader::Find("Quorvel/Lit"))};
  for (int i = 0; i < kInstances; ++i) cubes.matrices.push_back(Matrix4x4::Translate(AnyPlace()));
  object.AddComponent<SRPScene>()->SetInstances({cubes});
  RunFrames(state);
  Application::Shutdown();
}
BENCHMARK(Instances)->Name("Features/Instances")->Unit(benchmark::kMicrosecond);

/// The time must not grow with the number of boxes.
void BoundsCulling(benchmark::State& state) {
  StartEngine();
  WebGLBoundsCullings& cullings = WebGLBoundsCullings::Instance();
  std::vector<int> slots(state.range(0));
  for (int& slot : slots) slot = cullings.AddCullingBounds(AnyPlace(), Vector3::One(), 30, 0.01f, nullptr, 0);
  RunFrames(state);
  for (const int slot : slots) cullings.RemoveCullingBounds(slot);
  Application::Shutdown();
}
BENCHMARK(BoundsCulling)->Name("Features/BoundsCulling")->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Quorvel
