#include <benchmark/benchmark.h>

#include "platform/graphics/device/device.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/resources/shader.h"
#include "platform/graphics/scene/camera.h"
#include "platform/objects/loop/application.h"
#include "platform/objects/loop/player_loop.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
#include "platform/particles/particle_budget.h"
#include "platform/particles/particle_system.h"
#include "platform/particles/particle_system_renderer.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "tests/support/allocation_counter.h"

namespace Engine {
namespace {

constexpr float kStep = 1.f / 60;

/// A system full to its limit with long-lived particles that fall under gravity, so that every step moves them all
/// and none is born or dies.
ParticleSystem& FullSystem(int count, Vector3 place = {}) {
  auto* object = New<SceneObject>("Particles");
  object->GetTransform().SetPosition(place);
  object->SetActive(false);
  auto& system = *object->AddComponent<ParticleSystem>();
  system.main.playOnAwake = false;
  system.main.maxParticles = count;
  system.main.startLifetime = 1e6f;
  system.main.gravityModifier = 1;
  system.main.simulationSpace = ParticleSimulationSpace::World;
  system.shape.shapeType = ParticleShapeType::Sphere;
  system.emission.rateOverTime = 0;
  system.useAutoRandomSeed = false;
  object->SetActive(true);
  system.Play();
  // Asked for, as a tool would: a burst that size would wait on the frame's budget for a few frames.
  system.Emit(count);
  system.Step(kStep);
  return system;
}

void Simulate(benchmark::State& state) {
  ParticleSystem& system = FullSystem(static_cast<int>(state.range(0)));
  for (int warm = 0; warm < 3; ++warm) system.Step(kStep);
  const AllocationCounter allocations;
  for (auto _ : state) {
    system.Step(kStep);
    // As the frame does after its steps: each step has a frame's budget, as in the game.
    ParticleBudget::Refill();
  }
  state.counters["allocations"] = static_cast<double>(allocations.Count());
  state.counters["particles"] = system.ParticleCount();
  Application::Shutdown();
}
BENCHMARK(Simulate)->Name("Particles/Simulate")->Arg(10'000)->Unit(benchmark::kMicrosecond);

/// The same ageing, gravity and motion as a bare loop over arrays.
void SimulateBaseline(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  std::vector<float> px(count), py(count), pz(count), vx(count, 1), vy(count, 2), vz(count, 3), age(count),
      life(count, 1e6f);
  // Gravity in the system's own space may point any way, so all three axes take it.
  const float gravityX = 0, gravityY = -9.81f * kStep, gravityZ = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < count; ++i) {
      age[i] += kStep;
      if (age[i] >= life[i]) life[i] = 0;
    }
    for (size_t i = 0; i < count; ++i) {
      vx[i] += gravityX;
      vy[i] += gravityY;
      vz[i] += gravityZ;
      px[i] += vx[i] * kStep;
      py[i] += vy[i] * kStep;
      pz[i] += vz[i] * kStep;
    }
    benchmark::DoNotOptimize(px.data());
    benchmark::DoNotOptimize(py.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(SimulateBaseline)->Name("Particles/SimulateBaseline")->Arg(10'000)->Unit(benchmark::kMicrosecond);

/// A full ring buffer that takes 1,000 births a step: each makes room by taking the oldest away. The time of a step
/// should follow the births, whatever the size of the system.
void RingBuffer(benchmark::State& state) {
  ParticleSystem& system = FullSystem(static_cast<int>(state.range(0)));
  system.main.ringBufferMode = ParticleRingBufferMode::LoopUntilReplaced;
  constexpr int kBirths = 1000;
  for (int warm = 0; warm < 3; ++warm) system.Emit(kBirths);
  const AllocationCounter allocations;
  for (auto _ : state) system.Emit(kBirths);
  state.counters["allocations"] = static_cast<double>(allocations.Count());
  state.counters["particles"] = system.ParticleCount();
  state.SetItemsProcessed(state.iterations() * kBirths);
  Application::Shutdown();
}
BENCHMARK(RingBuffer)->Name("Particles/RingBuffer")->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

/// Eight systems of 1,000 particles under two materials, drawn on the null device: one draw each.
void Draw(benchmark::State& state) {
  auto* eye = New<SceneObject>("Camera");
  eye->SetTag("MainCamera");
  eye->GetTransform().SetPosition({0, 0, -30});
  eye->AddComponent<Camera>();
  Material* materials[] = {New<Material>(Shader::Find("Quorvel/Particle")),
                           New<Material>(Shader::Find("Quorvel/Particle"))};
  std::vector<ParticleSystemRenderer*> renderers;
  for (int i = 0; i < 8; ++i) {
    ParticleSystem& system = FullSystem(1000, {static_cast<float>(i * 2 - 7), 0, 0});
    auto* renderer = system.GetObject().AddComponent<ParticleSystemRenderer>();
    renderer->SetSharedMaterial(materials[i % 2]);
    renderers.push_back(renderer);
  }
  const auto frame = [&] {
    for (ParticleSystemRenderer* renderer : renderers) renderer->Prepare();
    Graphics::RenderFrame();
  };
  for (int warm = 0; warm < 3; ++warm) frame();
  const int64_t drawsBefore = GraphicsDevice::Current().Counters().draws;
  const AllocationCounter allocations;
  for (auto _ : state) frame();
  state.counters["draws"] = {static_cast<double>(GraphicsDevice::Current().Counters().draws - drawsBefore),
                             benchmark::Counter::kAvgIterations};
  state.counters["allocations"] = static_cast<double>(allocations.Count());
  Application::Shutdown();
}
BENCHMARK(Draw)->Name("Particles/Draw")->Unit(benchmark::kMicrosecond);

/// A floor under a full system that falls onto it and bounces there, meeting it through the physics world.
BoxCollider& CollisionFloor() {
  auto* floor = New<SceneObject>("Floor");
  floor->GetTransform().SetPosition({0, -3, 0});
  auto& box = *floor->AddComponent<BoxCollider>();
  box.SetSize({100, 1, 100});
  Physics::SyncTransforms();
  return box;
}

/// A full system of small particles that bounce off the floor, after half a second of falling, so that some lie on the
/// floor and the rest are on their way.
ParticleSystem& Bouncing(int count) {
  CollisionFloor();
  ParticleSystem& system = FullSystem(count);
  system.main.startSizeX = 0.1f;
  system.collision.enabled = true;
  system.collision.type = ParticleCollisionType::World;
  system.collision.bounce = 0.8f;
  for (int warm = 0; warm < 30; ++warm) system.Step(kStep);
  return system;
}

/// Steps from that start before the pair goes back to it, untimed. The particles fall, bounce and come to slide over
/// these steps; left to run on, they would slide off the floor and fall for good, so that a run of more steps, as a
/// faster one gets, would time a quieter scene.
constexpr int kBounceSteps = 600;

void Collide(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  ParticleSystem* system = &Bouncing(count);
  int64_t allocations = 0;
  int steps = 0;
  for (auto _ : state) {
    if (steps++ == kBounceSteps) {
      state.PauseTiming();
      Application::Shutdown();
      system = &Bouncing(count);
      steps = 1;
      state.ResumeTiming();
    }
    const AllocationCounter step;
    system->Step(kStep);
    ParticleBudget::Refill();
    allocations += step.Count();
  }
  state.counters["allocations"] = static_cast<double>(allocations);
  state.counters["particles"] = system->ParticleCount();
  Application::Shutdown();
}
BENCHMARK(Collide)->Name("Particles/Collide")->Arg(2'000)->Unit(benchmark::kMicrosecond);

/// The same motion as a bare loop, and one bare ray of the physics library along each particle's step, cut to the box
/// around the colliders as the engine's rays are.
void CollideBaseline(benchmark::State& state) {
  const ParticleArrays& from = Bouncing(static_cast<int>(state.range(0))).Particles();
  const auto copy = [](const ParticleField<float>& field) { return std::vector<float>(field.begin(), field.end()); };
  const std::vector<float> startX = copy(from.positionX), startY = copy(from.positionY), startZ = copy(from.positionZ);
  const std::vector<float> startVX = copy(from.velocityX), startVY = copy(from.velocityY),
                           startVZ = copy(from.velocityZ);
  std::vector<float> px = startX, py = startY, pz = startZ, vx = startVX, vy = startVY, vz = startVZ;
  const size_t count = px.size();
  int hits = 0;
  int steps = 0;
  for (auto _ : state) {
    if (steps++ == kBounceSteps) {
      state.PauseTiming();
      px = startX, py = startY, pz = startZ, vx = startVX, vy = startVY, vz = startVZ;
      steps = 1;
      state.ResumeTiming();
    }
    for (size_t i = 0; i < count; ++i) {
      vy[i] -= 9.81f * kStep;
      const Vector3 path{vx[i] * kStep, vy[i] * kStep, vz[i] * kStep};
      const float length = Length(path);
      if (Physics::RaycastBare({{px[i], py[i], pz[i]}, path / length}, length + 0.05f)) {
        vy[i] = -vy[i] * 0.8f;
        ++hits;
      } else {
        px[i] += path.x, py[i] += path.y, pz[i] += path.z;
      }
    }
    benchmark::DoNotOptimize(hits);
  }
  Application::Shutdown();
}
BENCHMARK(CollideBaseline)->Name("Particles/CollideBaseline")->Arg(2'000)->Unit(benchmark::kMicrosecond);

/// The sample's campfire with the settings of its source: the fire and its sparks warm up, the embers bounce on the
/// hearth through the physics world. The sparks are born on a sphere's shell in place of their streamed mesh.
std::vector<ParticleSystem*> Campfire() {
  auto* hearth = New<SceneObject>("Hearth");
  hearth->GetTransform().SetPosition({0, -0.1f, 0});
  hearth->AddComponent<BoxCollider>()->SetSize({3, 0.2f, 3});
  Physics::SyncTransforms();
  const auto make = [](std::string_view name, float height) -> ParticleSystem& {
    auto* object = New<SceneObject>(name);
    object->GetTransform().SetPosition({0, height, 0});
    object->SetActive(false);
    auto& system = *object->AddComponent<ParticleSystem>();
    auto& renderer = *object->AddComponent<ParticleSystemRenderer>();
    renderer.SetSharedMaterial(New<Material>(Shader::Find("Quorvel/Particle")));
    system.useAutoRandomSeed = false;
    system.main.duration = 1;
    system.main.simulationSpace = ParticleSimulationSpace::World;
    system.shape.shapeType = ParticleShapeType::Cone;
    system.shape.rotation = {-90, 0, 0};
    return system;
  };
  ParticleSystem& fire = make("Campfire", 0);
  fire.main.prewarm = true;
  fire.main.startLifetime = MinMaxCurve::Between(0.6f, 1.1f);
  fire.main.startSpeed = MinMaxCurve::Between(1.2f, 2.2f);
  fire.main.startSizeX = MinMaxCurve::Between(0.9f, 1.4f);
  fire.main.startRotationZ = MinMaxCurve::Between(0, 360);
  fire.main.gravityModifier = -0.15f;
  fire.main.maxParticles = 200;
  fire.emission.rateOverTime = 40;
  fire.shape.angle = 12;
  fire.shape.radius = 0.25f;
  fire.colorOverLifetime.enabled = true;
  fire.sizeOverLifetime.enabled = true;
  fire.sizeOverLifetime.x = MinMaxCurve::Over({{{0, 1, 0, 0}, {1, 0.2f, 0, 0}}});
  ParticleSystem& embers = make("Embers", 0.3f);
  embers.main.startLifetime = MinMaxCurve::Between(1.6f, 2.4f);
  embers.main.startSpeed = MinMaxCurve::Between(2.2f, 3);
  embers.main.startSizeX = MinMaxCurve::Between(0.06f, 0.08f);
  embers.main.gravityModifier = 0.7f;
  embers.main.maxParticles = 150;
  embers.emission.rateOverTime = 22;
  embers.shape.angle = 30;
  embers.shape.radius = 0.15f;
  embers.collision.enabled = true;
  embers.collision.type = ParticleCollisionType::World;
  embers.collision.quality = ParticleCollisionQuality::Medium;
  embers.collision.bounce = 0.45f;
  embers.collision.dampen = 0.3f;
  embers.collision.lifetimeLoss = 0.12f;
  embers.collision.minKillSpeed = 0.15f;
  embers.colorOverLifetime.enabled = true;
  ParticleSystem& sparks = make("Sparks", 0.9f);
  sparks.main.prewarm = true;
  sparks.main.startLifetime = MinMaxCurve::Between(0.5f, 0.9f);
  sparks.main.startSpeed = 0.4f;
  sparks.main.startSizeX = MinMaxCurve::Between(0.12f, 0.22f);
  sparks.main.maxParticles = 300;
  sparks.emission.rateOverTime = 120;
  sparks.shape.shapeType = ParticleShapeType::SphereShell;
  sparks.shape.radius = 1.2f;
  sparks.colorOverLifetime.enabled = true;
  std::vector<ParticleSystem*> systems{&fire, &embers, &sparks};
  for (ParticleSystem* system : systems) system->GetObject().SetActive(true);
  return systems;
}

/// A frame of the campfire once it burns steadily: its three systems stepped within the frame's budget and their
/// particles gathered for drawing. The counters say what of the budget its arrival (the two warm-ups) and a frame
/// spend.
void CampfireFrame(benchmark::State& state) {
  Time::SetFrameStep(kStep);
  Campfire();
  PlayerLoop::RunFrame();
  const int64_t arrival = ParticleBudget::LastSpent();
  for (int warm = 0; warm < 120; ++warm) PlayerLoop::RunFrame();
  int64_t spent = 0;
  const AllocationCounter allocations;
  for (auto _ : state) {
    PlayerLoop::RunFrame();
    spent += ParticleBudget::LastSpent();
  }
  state.counters["allocations"] = {static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations};
  state.counters["units"] = static_cast<double>(spent) / static_cast<double>(state.iterations());
  state.counters["arrivalUnits"] = static_cast<double>(arrival);
  Time::SetFrameStep(0);
  Application::Shutdown();
}
BENCHMARK(CampfireFrame)->Name("Particles/Campfire")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Engine
