/*
 * Times giving a particle system its settings from a stored record and then resetting it, against
 * copying the same settings from sources in memory. A shared fixture makes the object with its
 * system and renderer and writes both records, the defaults and a campfire. The pool is built on
 * that data once the fixture is complete, and each pass ends on the defaults, so that every pass
 * starts from the same settings.
 */
#include <benchmark/benchmark.h>

#include "platform/objects/loop/application.h"
#include "platform/objects/scene_object.h"
#include "scene_components/effects/rgui_particle_system.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/content/particle_pools.h"

namespace Quorvel {
namespace {

/// The campfire of the sample, as its source has it.
ParticleSource Campfire() {
  ParticleSource s;
  s.main.duration = 1;
  s.main.prewarm = true;
  s.main.startLifetime = MinMaxCurve::Between(0.6f, 1.1f);
  s.main.startSpeed = MinMaxCurve::Between(1.2f, 2.2f);
  s.main.startSizeX = MinMaxCurve::Between(0.9f, 1.4f);
  s.main.startRotationZ = MinMaxCurve::Between(0, 360);
  s.main.startColor.mode = MinMaxGradientMode::TwoColors;
  s.main.startColor.colorMin = {0.88f, 0.25f, 0.06f, 0.38f};
  // Negative, so the particles rise: against a pull of 9.81 they gain about 1.47 upwards each
  // second.
  s.main.gravityModifier = -0.15f;
  s.main.simulationSpace = ParticleSimulationSpace::World;
  s.main.maxParticles = 200;
  // Forty a second, living 1.1 seconds at most, keep about 44 alive, well under the limit of 200.
  s.emission.rateOverTime = 40;
  s.shape.angle = 12;
  s.shape.radius = 0.25f;
  s.shape.rotation = {-90, 0, 0};
  s.colorOverLifetime.enabled = true;
  s.colorOverLifetime.color.mode = MinMaxGradientMode::Gradient;
  s.sizeOverLifetime.enabled = true;
  // Size falls over a particle's life from its full start value to a fifth of it.
  s.sizeOverLifetime.x = MinMaxCurve::Over({{{0, 1, 0, 0}, {1, 0.2f, 0, 0}}});
  s.renderer.sortMode = ParticleSortMode::OldestInFront;
  return s;
}

struct PooledSystem {
  PooledSystem() : sink(data) {
    auto* object = New<SceneObject>("Particles");
    system = object->AddComponent<ParticleSystem>();
    renderer = object->AddComponent<ParticleSystemRenderer>();
    // Written first, so that the defaults are record 0, which the resets ask for; the campfire's
    // index is kept in record.
    WriteDefaultParticleRecord(sink);
    record = WriteParticleRecord(sink, Campfire());
    sink.Finish();
  }

  // Must stay ahead of sink, which is constructed from it: members are initialised in the order
  // they are declared.
  RGUIData data;
  PoolSink sink;
  ParticleSystem* system;
  ParticleSystemRenderer* renderer;
  int32_t record;
};

/// What a pooled particle object costs each life: its record applied at the link, record 0 at the release.
void ApplyRecord(benchmark::State& state) {
  PooledSystem pooled;
  const RGUIParticleSystemDataPool pool(pooled.data);
  // What the first resets allocate once is not counted, and the loop begins from record 0, as each
  // later pass does.
  for (int warm = 0; warm < 3; ++warm) pool.ResetParticleSystemData(*pooled.system, 0);
  const AllocationCounter allocations;
  for (auto _ : state) {
    pool.SetParticleSystemData(nullptr, *pooled.system, pooled.renderer, pooled.record);
    pool.ResetParticleSystemData(*pooled.system, 0);
  }
  // An average per pass, where a pass is one apply and one reset: 30 allocations in 10 passes give
  // 3.
  state.counters["allocations"] = static_cast<double>(allocations.Count()) / static_cast<double>(state.iterations());
  Application::Shutdown();
}
BENCHMARK(ApplyRecord)->Name("Particles/ApplyRecord")->Unit(benchmark::kMicrosecond);

/// The same two settings copied whole from sources already in memory.
void ApplyRecordBaseline(benchmark::State& state) {
  PooledSystem pooled;
  // Both sources are made before the loop, so building their curves is not timed.
  const ParticleSource campfire = Campfire();
  const ParticleSource defaults = ParticleSource::Defaults();
  for (auto _ : state) {
    campfire.ApplyTo(*pooled.system, *pooled.renderer);
    pooled.system->Stop(true);
    defaults.ApplyTo(*pooled.system, *pooled.renderer);
    // Makes the compiler treat the copied settings as used, so that it cannot drop the writes.
    benchmark::DoNotOptimize(pooled.system->main.duration);
  }
  Application::Shutdown();
}
BENCHMARK(ApplyRecordBaseline)->Name("Particles/ApplyRecordBaseline")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Quorvel
