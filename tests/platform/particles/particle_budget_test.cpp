#include <algorithm>

#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/particles/particle_budget.h"
#include "platform/particles/particle_system.h"
#include "platform/particles/particle_system_renderer.h"
#include "tests/platform/particles/quiet_particles.h"
#include "tests/support/engine_test.h"

namespace Engine {
namespace {

constexpr std::string_view kSpent = "budget of this frame is spent";

/// Settings that the particle data accepts, at their most: what a hostile content server may send.
class ParticleBudgets : public EngineTest {
 protected:
  ParticleBudgets() {
    AllowLog(std::string(kSpent));
    AllowLog("the most they may");
    AllowLog("feeds back into it");
  }

  /// How many particles the system has made since it last restarted.
  static int64_t Births(const ParticleSystem& system) {
    const auto& births = system.Particles().birth;
    return births.empty() ? 0 : int64_t{*std::ranges::max_element(births)} + 1;
  }
  static int64_t Births(const std::vector<ParticleSystem*>& systems) {
    int64_t sum = 0;
    for (const ParticleSystem* system : systems) sum += Births(*system);
    return sum;
  }

  static ParticleSystem& AtTheBound(std::string_view name = "Bound") {
    ParticleSystem& system = QuietParticles(name);
    system.main.maxParticles = ParticleSystem::kMostParticles;
    system.emission.rateOverTime = 1e7f;
    return system;
  }

  /// Frames of a third of a second, the longest that the clock gives.
  static void LongFrames(int count) {
    Time::SetFrameStep(Time::kMaxDeltaTime);
    RunFrames(count);
    Time::SetFrameStep(0);
  }
};

TEST_F(ParticleBudgets, BurstCountsPastTheIntRangeFillAFedChildsRoom) {
  ParticleSystem& parent = QuietParticles("Parent");
  ParticleSystem& child = QuietParticles("Child");
  child.main.maxParticles = 50;
  // Each count alone is cut to the most an int holds; added, they must not wrap round to one particle.
  child.emission.bursts = {{.time = 0, .count = 1e30f}, {.time = 0, .count = 1e30f}};
  parent.subEmitters.enabled = true;
  parent.AddSubEmitter({&child, ParticleSubEmitterType::Birth});
  parent.Play(false);
  parent.Emit(1);
  EXPECT_EQ(child.ParticleCount(), 50);
}

TEST_F(ParticleBudgets, AWideFanOfSubEmittersStopsAtTheFramesBudgetAndGoesOnInTheNext) {
  // The fire feeds the embers by 255 entries, and the embers the sparks by 255: each fire birth asks for 65,280 feeds.
  ParticleSystem& fire = QuietParticles("Fire");
  ParticleSystem& embers = QuietParticles("Embers");
  ParticleSystem& sparks = QuietParticles("Sparks");
  for (ParticleSystem* system : {&embers, &sparks}) system->main.maxParticles = ParticleSystem::kMostParticles;
  fire.subEmitters.enabled = embers.subEmitters.enabled = true;
  for (int i = 0; i < 255; ++i) {
    fire.AddSubEmitter({&embers, ParticleSubEmitterType::Birth});
    embers.AddSubEmitter({&sparks, ParticleSubEmitterType::Birth});
  }
  fire.emission.rateOverTime = 40;
  fire.Play();
  RunFrames(1, 0.1f);
  const int64_t first = Births(sparks) + Births(embers);
  EXPECT_GT(first, 0);
  EXPECT_LE(first, ParticleBudget::kUnitsInAFrame) << "four fire births would have made 261,120";
  // Said once by each system whose work it cut: the one whose feed or birth found it spent, and those after.
  EXPECT_GE(CountLog(kSpent), 1);
  EXPECT_LE(CountLog(kSpent), 3);
  RunFrames(1, 0.1f);
  EXPECT_GT(Births(sparks) + Births(embers), first) << "the next frame has a budget of its own";
}

TEST_F(ParticleBudgets, AWarmUpRunsOnlyWhatCanShowAndAtTheBoundStopsAtTheBudget) {
  // A real loop: its warm-up is as long as a particle lives, and leaves what a whole loop would.
  ParticleSystem& real = QuietParticles("Real");
  real.main.duration = 1000;
  real.main.prewarm = true;
  real.main.startLifetime = 2;
  real.emission.rateOverTime = 100;
  real.Play();
  EXPECT_NEAR(real.ParticleCount(), 200, 2);
  EXPECT_LT(Births(real), 250) << "120 s of warm-up would have made 12,000";

  // A day's loop at the most particles and ten million a second: the first frame ends, and says why.
  ParticleSystem& hostile = AtTheBound("Hostile");
  hostile.main.duration = 100'000;
  hostile.main.prewarm = true;
  hostile.Play();
  EXPECT_LE(Births(hostile), ParticleBudget::kUnitsInAFrame);
  EXPECT_EQ(CountLog(kSpent), 1);
  EXPECT_TRUE(hostile.IsPlaying());
}

TEST_F(ParticleBudgets, SystemsAtTheBoundShareOneBudgetAFrameWhateverTheirShape) {
  struct Case {
    std::string_view why;
    int systems;
    ParticleRingBufferMode ring;
    bool feedInARing;
  };
  for (const Case& c : {Case{"one", 1, ParticleRingBufferMode::Disabled, false},
                        Case{"a ring buffer", 1, ParticleRingBufferMode::LoopUntilReplaced, false},
                        Case{"three that feed each other in a ring", 3, ParticleRingBufferMode::Disabled, true},
                        Case{"64 in one effect", 64, ParticleRingBufferMode::Disabled, false}}) {
    std::vector<ParticleSystem*> systems;
    for (int i = 0; i < c.systems; ++i) {
      systems.push_back(&AtTheBound());
      systems.back()->main.ringBufferMode = c.ring;
    }
    if (c.feedInARing) {
      for (int i = 0; i < c.systems; ++i) {
        systems[i]->subEmitters.enabled = true;
        systems[i]->AddSubEmitter({systems[(i + 1) % c.systems], ParticleSubEmitterType::Birth});
      }
    }
    for (ParticleSystem* system : systems) system->Play(false);
    if (c.feedInARing) systems[0]->Emit(1000);
    int64_t before = Births(systems);
    for (int frame = 0; frame < 3; ++frame) {
      LongFrames(1);
      const int64_t now = Births(systems);
      EXPECT_LE(now - before, ParticleBudget::kUnitsInAFrame) << c.why << ", frame " << frame;
      if (!c.feedInARing) {
        EXPECT_GT(now, before) << c.why;
      }
      before = now;
    }
    EXPECT_LE(ParticleArrays::RoomInAll(), ParticleSystem::kMostParticlesInAll) << c.why;
    EXPECT_LE(ParticleArrays::LiveInAll(), ParticleSystem::kMostParticlesInAll) << c.why;
    for (ParticleSystem* system : systems) DestroyImmediate(&system->GetObject());
  }
}

TEST_F(ParticleBudgets, RoomGoesBackOnceItsParticlesAreGone) {
  // Systems that take turns at the bound: each may have it, in its turn, and keeps little once its particles die.
  constexpr int kAll = static_cast<int>(ParticleSystem::kMostParticlesInAll);
  std::vector<ParticleSystemRenderer*> renderers;
  for (int turn = 0; turn < 3; ++turn) {
    ParticleSystem& system = QuietParticles("Turn");
    auto& renderer = *system.GetObject().AddComponent<ParticleSystemRenderer>();
    renderers.push_back(&renderer);
    system.main.maxParticles = kAll;
    system.main.startLifetime = 0.2f;
    system.Play();
    system.Emit(kAll);
    // All of it, but for the little that those before it keep.
    EXPECT_GE(system.ParticleCount(), kAll - turn * static_cast<int>(ParticleArrays::kKeptRoom)) << turn;
    renderer.Prepare();
    system.Step(0.3f);
    renderer.Prepare();
    EXPECT_EQ(system.ParticleCount(), 0) << turn;
    EXPECT_LE(system.Particles().Room(), ParticleArrays::kKeptRoom) << turn;
    EXPECT_LE(renderer.KeptBytes(), 4 * 1024 * 1024) << turn;
  }
  EXPECT_LE(ParticleArrays::RoomInAll(), 3 * ParticleArrays::kKeptRoom);
}

TEST_F(ParticleBudgets, LinkingADenseGraphVisitsEachSystemOnceAWalk) {
  // 64 systems, each with 255 entries to the others: every one ends in a ring, said once by each that closes one.
  std::vector<ParticleSystem*> systems;
  for (int i = 0; i < 64; ++i) systems.push_back(&QuietParticles("Dense"));
  for (int i = 0; i < 64; ++i) {
    systems[i]->subEmitters.enabled = true;
    for (int e = 0; e < 255; ++e)
      systems[i]->AddSubEmitter({systems[(i + 1 + e % 63) % 64], ParticleSubEmitterType::Birth});
  }
  for (ParticleSystem* system : systems) {
    system->Play(false);
    EXPECT_FALSE(system->IsEmitting());
  }
  EXPECT_EQ(CountLog("feeds back into it"), 63) << "the first system's links close no ring of their own";
}

TEST_F(ParticleBudgets, LoopsThatTheDataLengthensArePaidForWhetherOrNotTheyMakeParticles) {
  // Each loop alone, with nothing born of it: on code that charges only births, none of them touches the budget.
  struct Case {
    std::string_view why;
    void (*build)(ParticleSystem& system, ParticleSystem& other);
  };
  for (const Case& c : {
           Case{"sub-emitter entries that never match",
                [](ParticleSystem&system, ParticleSystem&other) {
                  system.subEmitters.enabled = true;
                  for (int i = 0; i < ParticleSystem::kMostSubEmitters; ++i)
                    system.AddSubEmitter({&other, ParticleSubEmitterType::Manual});
                  system.main.maxParticles = ParticleSystem::kMostParticles;
                  system.Play(false);
                  system.Emit(200'000);
                }},
           Case{"burst cycles that never fire",
                [](ParticleSystem&system, ParticleSystem&) {
                  for (int i = 0; i < 64; ++i)
                    system.emission.bursts.push_back(
                        {.time = 0, .count = 1, .cycleCount = 0, .repeatInterval = 0.0001f, .probability = 0});
                  system.Play(false);
                  system.Step(1.f / 15);
                }},
           Case{"particles moved with their modules",
                [](ParticleSystem&system, ParticleSystem&) {
                  system.main.maxParticles = ParticleSystem::kMostParticles;
                  system.velocityOverLifetime.enabled = system.forceOverLifetime.enabled = true;
                  system.Play(false);
                  system.Emit(ParticleSystem::kMostParticles / 2);
                  system.Step(0.2f);
                }},
       }) {
    ParticleSystem& system = QuietParticles("Loops");
    ParticleSystem& other = QuietParticles("Other");
    ParticleBudget::Reset();
    c.build(system, other);
    EXPECT_TRUE(ParticleBudget::Spent()) << c.why;
    EXPECT_EQ(system.ParticleCount() == 0, c.why == std::string_view("burst cycles that never fire")) << c.why;
    ParticleBudget::Reset();
    for (ParticleSystem* s : {&system, &other}) DestroyImmediate(&s->GetObject());
  }
}

TEST_F(ParticleBudgets, AFrameThatItsBudgetCannotPayGoesInOneStepAndTheNextFramePaysForIt) {
  // The most particles, with the velocity module: a step of them costs twice a frame's budget.
  ParticleSystem& system = QuietParticles("Heavy");
  system.main.maxParticles = ParticleSystem::kMostParticles;
  system.velocityOverLifetime.enabled = true;
  system.Play(false);
  system.Emit(ParticleSystem::kMostParticles);
  LongFrames(1);
  EXPECT_FLOAT_EQ(system.Particles().age[0], Time::kMaxDeltaTime) << "the whole frame, in one step";
  LongFrames(1);
  EXPECT_FLOAT_EQ(system.Particles().age[0], Time::kMaxDeltaTime) << "it stands still while the next frame pays";
  LongFrames(2);
  EXPECT_GT(system.Particles().age[0], Time::kMaxDeltaTime) << "and then goes on";
  EXPECT_GE(CountLog(kSpent), 1);
}

TEST_F(ParticleBudgets, SystemsThatEachWantAllOfTheBudgetTakeTurns) {
  // Each would spend a frame's budget alone: the walk starts each frame where the last one's budget ran out, so that
  // none of them waits for good.
  std::vector<ParticleSystem*> systems;
  for (int i = 0; i < 6; ++i) systems.push_back(&AtTheBound("Turns"));
  for (ParticleSystem* system : systems) system->Play(false);
  LongFrames(8);
  for (size_t i = 0; i < systems.size(); ++i) EXPECT_GT(Births(*systems[i]), 0) << i;
}

}  // namespace
}  // namespace Engine
