/*
 * Measures whole frames of the forward pipeline over a generated scene of lit cubes, at three
 * scene sizes. Each run starts the engine, builds the scene, renders two untimed frames, then
 * times the rest and reports allocations and draws. The engine is shut down last, as the next run
 * starts it and builds a scene again.
 */
#include <benchmark/benchmark.h>

#include "platform/graphics/device/device.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/scene/camera.h"
#include "platform/graphics/scene/light.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/math/random.h"
#include "platform/objects/log.h"
#include "platform/objects/loop/application.h"
#include "render/core/quorvel_engine.h"
#include "tests/support/allocation_counter.h"

namespace Quorvel {
namespace {

constexpr int kMaterials = 50;
constexpr int kPointLights = 4;

Vector3 PlaceInView() { return {Random::Range(-50.f, 50.f), Random::Range(-50.f, 50.f), Random::Range(200.f, 600.f)}; }

template <class T>
T& AddAt(Vector3 position) {
  auto* object = New<SceneObject>();
  object->GetTransform().SetPosition(position);
  return *object->AddComponent<T>();
}

/// Lit cubes, all in view. One material in five is transparent.
void BuildScene(int renderers) {
  // A fixed seed gives each run the same places and colours, so adding or moving a Random call
  // below changes the scene being measured.
  Random::Seed(1);
  AddAt<Camera>({}).GetObject().SetTag("MainCamera");
  AddAt<Light>({}).type = LightType::Directional;
  for (int i = 0; i < kPointLights; ++i) AddAt<Light>(PlaceInView()).range = 100;

  std::vector<Material*> materials;
  for (int i = 0; i < kMaterials; ++i) {
    Material* material = materials.emplace_back(New<Material>(Shader::Find("Quorvel/Lit")));
    material->SetMainColor({Random::Value(), Random::Value(), Random::Value()});
    // Picks materials 0, 5, up to 45, ten of the 50. With 1250 renderers each material is shared
    // by 25 cubes, so 250 cubes are transparent.
    if (i % 5 == 0) material->SetRenderQueue(RenderQueue::Transparent);
  }
  for (int i = 0; i < renderers; ++i) {
    MeshRenderer& renderer = AddAt<MeshRenderer>(PlaceInView());
    renderer.SetSharedMaterial(materials[i % kMaterials]);
    renderer.GetObject().AddComponent<MeshFilter>()->sharedMesh = &Mesh::Cube();
  }
}

/// A whole frame of the forward pipeline on the null device: culling, sorting and submitting.
void Renderers(benchmark::State& state) {
  Log::SetFilter(LogType::Warning);
  QuorvelEngine::OnProgramLoaded();
  BuildScene(static_cast<int>(state.range(0)));
  for (int warm = 0; warm < 2; ++warm) Graphics::RenderFrame();

  // The draw count is not assumed to start at zero: the warm frames have already drawn, so only
  // the difference is reported.
  const int64_t drawsBefore = GraphicsDevice::Current().Counters().draws;
  const AllocationCounter allocations;
  for (auto _ : state) Graphics::RenderFrame();
  const auto allocated = static_cast<double>(allocations.Count());
  const auto draws = static_cast<double>(GraphicsDevice::Current().Counters().draws - drawsBefore);
  state.counters["allocations"] = allocated;
  // Divided by the iterations, so this is draws per frame, while allocations is the total over all
  // timed frames.
  state.counters["draws"] = {draws, benchmark::Counter::kAvgIterations};
  Application::Shutdown();
}
BENCHMARK(Renderers)->Name("Pipeline/Renderers")->Arg(1250)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Quorvel
