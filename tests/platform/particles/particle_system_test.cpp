/*
 * Drives particle systems through emission, playback, stop actions, sub-emitters, shapes and
 * modules, and compares counts and values with figures worked out by hand. A test sets fields on a
 * quiet system, then moves time on: Simulate leaves the system paused, Step advances one playing
 * system by a given time, and RunFrames runs engine frames that step the live systems together.
 * Where a count is rate times seconds, lifetimes and caps must be large enough not to disturb it.
 * The last test plays, stops and reads a system from Lua through the script bindings.
 */
#include <cmath>

#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
#include "platform/particles/particle_shapes.h"
#include "platform/particles/particle_system.h"
#include "tests/platform/particles/quiet_particles.h"
#include "tests/support/engine_test.h"
#include "tests/support/script_test.h"

namespace Engine {
namespace {

class Particles : public EngineTest {
 protected:
  /// A system that emits nothing by itself and keeps its particles for a long time, not yet playing.
  static ParticleSystem& Quiet(std::string_view name = "Particles") { return QuietParticles(name); }

  // Copies the positions out, so the result outlives the system: the seed test destroys its system
  // before it returns them.
  static std::vector<float> Xs(const ParticleSystem& system) {
    const auto& xs = system.Particles().positionX;
    return {xs.begin(), xs.end()};
  }
};

TEST_F(Particles, BurstsFireOnTheirCyclesAndRatesSpreadOverTime) {
  ParticleSystem& bursts = Quiet();
  // The second burst falls at 0.5, 0.75 and 1.0 s, five particles each time, and then no more.
  bursts.emission.bursts = {{.time = 0, .count = 10},
                            {.time = 0.5f, .count = 5, .cycleCount = 3, .repeatInterval = 0.25f}};
  bursts.Play();
  // The last argument, false, carries on from the time already reached instead of starting over,
  // so the three calls add up to 0.3, 0.8 and 1.8 s.
  bursts.Simulate(0.3f, true, false);
  EXPECT_EQ(bursts.ParticleCount(), 10);
  bursts.Simulate(0.5f, true, false);  // 0.8: cycles at 0.5 and 0.75
  EXPECT_EQ(bursts.ParticleCount(), 20);
  // Past 1.0 s the third and last cycle has fired: 10 + 3 × 5 = 25. A fourth at 1.25 s would make
  // it 30.
  bursts.Simulate(1, true, false);
  EXPECT_EQ(bursts.ParticleCount(), 25);

  ParticleSystem& rate = Quiet("Rate");
  rate.emission.rateOverTime = 20;
  // 20 a second over 2 s gives 40, provided none dies within that time.
  rate.Simulate(2);
  EXPECT_EQ(rate.ParticleCount(), 40);

  ParticleSystem& capped = Quiet("Capped");
  capped.main.maxParticles = 7;
  capped.emission.bursts = {{.time = 0, .count = 50}};
  capped.Simulate(0.1f);
  EXPECT_EQ(capped.ParticleCount(), 7);
}

TEST_F(Particles, ASeedGivesTheSameParticlesEveryTime) {
  // Each run builds a new system and destroys it at the end, so nothing but the seed can differ
  // between runs. Random sphere positions and a random speed give the seed something to change.
  const auto run = [](uint32_t seed) {
    ParticleSystem& system = Quiet();
    system.shape.shapeType = ParticleShapeType::Sphere;
    system.main.startSpeed = MinMaxCurve::Between(1, 5);
    system.emission.rateOverTime = 50;
    system.randomSeed = seed;
    system.Simulate(1);
    auto xs = Xs(system);
    DestroyImmediate(&system.GetObject());
    return xs;
  };
  const auto first = run(7);
  // Stops the test here if nothing was emitted, since two empty lists would compare equal and
  // prove nothing. The comparisons that follow are exact, without a tolerance: the same seed must
  // give the same floats in the same order.
  ASSERT_EQ(first.size(), 50u);
  EXPECT_EQ(run(7), first);
  EXPECT_NE(run(8), first);
}

TEST_F(Particles, PlayPauseAndTheTwoStops) {
  ParticleSystem& system = Quiet();
  system.main.startLifetime = 1;
  system.emission.rateOverTime = 10;
  system.Play();
  system.Step(0.5f);
  const int count = system.ParticleCount();
  EXPECT_EQ(count, 5);
  system.Pause();
  EXPECT_TRUE(system.IsPaused());
  // These frames would step a playing system. While it is paused, neither its count nor its time
  // may move.
  RunFrames(10);
  EXPECT_EQ(system.ParticleCount(), count);
  EXPECT_EQ(system.Time(), 0.5f);
  system.Play();
  EXPECT_TRUE(system.IsPlaying());
  // 0.2 s more at 10 a second adds two to the five. The oldest is at most 0.7 s old, short of its
  // 1 s lifetime, so none has died yet.
  system.Step(0.2f);
  EXPECT_EQ(system.ParticleCount(), 7);

  // Stopping lets what is out live its life; clearing takes it away at once.
  system.Stop();
  EXPECT_FALSE(system.IsEmitting());
  EXPECT_TRUE(system.IsAlive());
  // 1.2 s of playing time have now passed, so those born in the first 0.2 s are gone and the later
  // ones remain. The next step of 1 s outlasts every particle left.
  system.Step(0.5f);
  EXPECT_GT(system.ParticleCount(), 0);
  EXPECT_LT(system.ParticleCount(), 7);
  system.Step(1);
  EXPECT_EQ(system.ParticleCount(), 0);
  EXPECT_TRUE(system.IsStopped());
  EXPECT_FALSE(system.IsAlive());

  // Played again first, so that the clearing stop has particles to remove.
  system.Play();
  system.Step(0.5f);
  system.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(system.ParticleCount(), 0);
  EXPECT_TRUE(system.IsStopped());
}

TEST_F(Particles, StopActionsRunOnceTheLastParticleHasDied) {
  for (const ParticleStopAction action :
       {ParticleStopAction::Disable, ParticleStopAction::Destroy, ParticleStopAction::Callback}) {
    ParticleSystem& system = Quiet();
    system.main.loop = false;
    system.main.duration = 0.5f;
    system.main.startLifetime = 0.25f;
    system.main.stopAction = action;
    system.emission.bursts = {{.time = 0, .count = 3}};
    // The callback captures this counter by reference, so each pass ends by destroying the object,
    // if it is still there, while the counter is in scope.
    int heard = 0;
    system.onStopped.Add([&] { ++heard; });
    // Held apart from the system because the Destroy action takes both away. This handle then
    // tests false, whereas the plain reference to the system must not be used after the second run
    // of frames.
    Ref<SceneObject> object = &system.GetObject();
    system.Play();
    RunFrames(20);  // The emitting time ends at 0.5 s, the particles have died by then.
    // The particles live 0.25 s but the emitting time is 0.5 s, so having no particles left is not
    // enough to count as stopped.
    EXPECT_EQ(heard, 0);
    RunFrames(20);
    switch (action) {
      case ParticleStopAction::Disable: EXPECT_FALSE(object->ActiveSelf()); break;
      case ParticleStopAction::Destroy: EXPECT_FALSE(object); break;
      default: EXPECT_EQ(heard, 1); break;
    }
    if (object) DestroyImmediate(object.Get());
  }
}

TEST_F(Particles, AFedChildEndsOnlyOnceItsParentCanFeedItNoMore) {
  // Timeline in seconds: the parent waits until 0.5, bursts once, and its three particles die at
  // about 0.75, as do the child's; its emitting time ends at 1.0. The checks fall at 0.3, 0.6, 1.1
  // and 1.6, so the child is seen waiting, fed, empty and finally stopped.
  for (const ParticleStopAction action :
       {ParticleStopAction::Disable, ParticleStopAction::Destroy, ParticleStopAction::Callback}) {
    ParticleSystem& parent = Quiet("Parent");
    ParticleSystem& child = Quiet("Child");
    parent.main.startDelay = 0.5f;
    parent.main.loop = false;
    parent.main.duration = 0.5f;
    parent.main.startLifetime = 0.25f;
    parent.emission.bursts = {{.time = 0, .count = 3}};
    parent.subEmitters.enabled = true;
    parent.AddSubEmitter({&child, ParticleSubEmitterType::Birth});
    child.main.startLifetime = 0.25f;
    child.main.stopAction = action;
    int heard = 0;
    child.onStopped.Add([&] { ++heard; });
    Ref<SceneObject> object = &child.GetObject();
    // The test never plays the child itself. Playing the parent must set it going, which the
    // IsPlaying check below relies on.
    parent.Play(false);
    RunFrames(6, 0.05f);
    // The handle is tested first, so an object destroyed too early fails the check instead of
    // being dereferenced.
    EXPECT_TRUE(object && object->ActiveSelf() && heard == 0) << static_cast<int>(action) << ": waiting, not stopped";
    EXPECT_TRUE(child.IsPlaying());
    RunFrames(6, 0.05f);
    EXPECT_EQ(child.ParticleCount(), 3) << static_cast<int>(action) << ": one from each birth after the delay";
    RunFrames(10, 0.05f);
    // A child that destroys itself may be gone by now.
    if (object) {
      EXPECT_EQ(child.ParticleCount(), 0) << static_cast<int>(action) << ": they lived their life";
    }
    RunFrames(10, 0.05f);
    switch (action) {
      case ParticleStopAction::Disable: EXPECT_FALSE(object->ActiveSelf()); break;
      case ParticleStopAction::Destroy: EXPECT_FALSE(object); break;
      default: EXPECT_EQ(heard, 1); break;
    }
    if (object) DestroyImmediate(object.Get());
    DestroyImmediate(&parent.GetObject());
  }
}

// The step walks the live systems while a stop action takes one away, or its callback destroys another at once: every
// system still there must step each frame, and the destroyed one must not be touched.
TEST_F(Particles, SystemsThatLeaveMidStepLeaveNoOtherUnstepped) {
  for (const ParticleStopAction action : {ParticleStopAction::Disable, ParticleStopAction::Callback}) {
    ParticleSystem& first = Quiet("First");
    ParticleSystem& second = Quiet("Second");
    ParticleSystem& third = Quiet("Third");
    first.main.loop = false;
    first.main.duration = 0.2f;
    first.main.stopAction = action;
    Ref<SceneObject> firstObject = &first.GetObject();
    Ref<SceneObject> secondObject = &second.GetObject();
    // Runs for the Callback action alone; with Disable the system switches its own object off and
    // the second one survives. The check on secondObject after the frames tells the two cases
    // apart.
    first.onStopped.Add([&] {
      firstObject->SetActive(false);
      DestroyImmediate(secondObject.Get());
    });
    first.Play();
    second.Play();
    third.Play();
    float last = third.Time();
    // Comparing the time after every single frame shows a skipped step at once; a comparison at
    // the end alone would hide one lost frame among thirty. The first system's 0.2 s run out
    // within these frames.
    for (int frame = 0; frame < 30; ++frame) {
      RunFrames(1);
      EXPECT_GT(third.Time(), last) << "frame " << frame << ", action " << static_cast<int>(action);
      last = third.Time();
    }
    EXPECT_FALSE(firstObject->ActiveSelf());
    EXPECT_EQ(action == ParticleStopAction::Callback, !secondObject);
    for (SceneObject* object : {firstObject.Get(), secondObject.Get(), &third.GetObject()}) DestroyImmediate(object);
  }
}

TEST_F(Particles, SubEmittersFireAtBirthCollisionAndDeath) {
  ParticleSystem& parent = Quiet("Parent");
  ParticleSystem& births = Quiet("Births");
  ParticleSystem& deaths = Quiet("Deaths");
  ParticleSystem& hits = Quiet("Hits");
  // A fed system with a burst gives that many particles for each event, here two for each death.
  // Births and hits have no burst and give one.
  deaths.emission.bursts = {{.time = 0, .count = 2}};
  parent.main.startLifetime = 0.5f;
  parent.main.startSpeed = 0;
  parent.main.gravityModifier = 1;
  parent.emission.bursts = {{.time = 0, .count = 4}};
  auto* floor = New<SceneObject>("Floor");
  floor->GetTransform().SetPosition({0, -0.5f, 0});
  parent.collision.enabled = true;
  parent.collision.planes = {&floor->GetTransform()};
  parent.collision.bounce = 0;
  parent.subEmitters.enabled = true;
  parent.subEmitters.subEmitters = {{&births, ParticleSubEmitterType::Birth},
                                    {&deaths, ParticleSubEmitterType::Death},
                                    {&hits, ParticleSubEmitterType::Collision}};
  // It is of the Death type, so it comes up when the particles die. It must be passed over without
  // disturbing the count of the real death emitter.
  parent.subEmitters.subEmitters.push_back({nullptr, ParticleSubEmitterType::Death});  // a link that did not resolve
  parent.Play(false);
  EXPECT_FALSE(births.IsEmitting()) << "a fed child emits only when fed";
  // 0.4 s is short of the 0.5 s lifetime: births have fed their child, but no death has yet. The
  // next step goes to 0.6 s, past the end of all four, and 4 deaths × 2 = 8.
  parent.Step(0.4f);
  EXPECT_EQ(births.ParticleCount(), 4);
  EXPECT_EQ(deaths.ParticleCount(), 0);
  EXPECT_GT(hits.ParticleCount(), 0) << "gravity took them onto the floor";
  for (float y : parent.Particles().positionY) EXPECT_GE(y, -0.5f - 1e-3f);
  parent.Step(0.2f);
  EXPECT_EQ(parent.ParticleCount(), 0);
  EXPECT_EQ(deaths.ParticleCount(), 8);
}

TEST_F(Particles, SettingsNoEffectMeansEndInABoundedNumberOfSteps) {
  AllowLog("is cut to");
  // A burst far in the past that repeats for ever: its cycles are passed over, not counted up to the present.
  ParticleSystem& past = Quiet("Past");
  // A cycle count of 0 repeats without end. Near 1e30 neighbouring floats lie about 7.6e22 apart,
  // so adding 0.01 s leaves the time unchanged and the burst can never get as far as now.
  past.emission.bursts = {{.time = -1e30f, .count = 1, .cycleCount = 0, .repeatInterval = 0.01f}};
  past.Simulate(1);
  EXPECT_EQ(past.ParticleCount(), 0) << "cycles that no float tells apart never fall now";
  // Near enough for its cycles to be told apart, it fires those of the present: every 0.25 s.
  ParticleSystem& near = Quiet("Near");
  // Near 1e6 floats are 0.0625 apart, so steps of 0.25 s are exact and some four million cycles
  // lie before 0. Those at 0, 0.25, 0.5 and 0.75 fall within the 0.9 s simulated, hence four.
  near.emission.bursts = {{.time = -1e6f, .count = 1, .cycleCount = 0, .repeatInterval = 0.25f}};
  near.Simulate(0.9f);
  EXPECT_EQ(near.ParticleCount(), 4);

  // A loop of four months with prewarm: the warm-up is its last part, which a float can still step through.
  ParticleSystem& warm = Quiet("Warm");
  warm.main.duration = 1e7f;
  warm.main.prewarm = true;
  // This cap and the long lifetime keep limits and deaths out of the count, which then measures
  // the length of the warm-up: ten particles for each second.
  warm.main.maxParticles = 10'000;
  warm.main.startLifetime = 1000;
  warm.emission.rateOverTime = 10;
  warm.Play();
  EXPECT_NEAR(warm.ParticleCount(), 10 * ParticleSystem::kLongestAdvance, 2);

  // A step longer than any frame or tool asks for is cut, once said.
  ParticleSystem& longStep = Quiet("Long");
  longStep.emission.rateOverTime = 1;
  longStep.main.startLifetime = 1000;
  // At one particle a second the count reads as the seconds really simulated, so it shows where
  // the step was cut.
  longStep.Simulate(1e9f);
  EXPECT_NEAR(longStep.ParticleCount(), ParticleSystem::kLongestAdvance, 1);
  // Infinite and not-a-number steps must return too, and must not log the message again: the count
  // of one covers the whole test, the prewarm above included.
  longStep.Simulate(std::numeric_limits<float>::infinity());
  longStep.Simulate(std::nanf(""));
  EXPECT_EQ(CountLog("is cut to"), 1);
}

TEST_F(Particles, ARingBufferReplacesItsOldestWhateverRemovalsDidToTheOrder) {
  // Against a scan for the lowest birth, through removals at either end and in the middle.
  ParticleArrays p;
  // Birth numbers only grow, so the lowest one marks the oldest particle, and as none repeats the
  // scan has a single right answer.
  uint32_t births = 0;
  const auto add = [&](int n) {
    for (int i = 0; i < n; ++i) p.birth[p.Add()] = births++;
  };
  const auto scanned = [&] { return static_cast<uint32_t>(std::ranges::min_element(p.birth) - p.birth.begin()); };
  add(6);
  // One is added after each removal, so there are six again every time and each listed index is
  // valid. The additions also put young particles among old ones.
  for (const size_t removed : {size_t{2}, size_t{0}, size_t{3}, size_t{1}}) {
    p.Remove(removed);
    add(1);
    ASSERT_EQ(p.Oldest(), scanned()) << removed;
  }
  // Emptying it oldest first checks the answer at every size down to one, and then that an empty
  // set reports kNone.
  while (p.Size() > 0) {
    ASSERT_EQ(p.Oldest(), scanned());
    p.Remove(p.Oldest());
  }
  EXPECT_EQ(p.Oldest(), ParticleArrays::kNone);

  ParticleSystem& ring = Quiet("Ring");
  ring.main.maxParticles = 3;
  ring.main.ringBufferMode = ParticleRingBufferMode::LoopUntilReplaced;
  ring.Emit(3);
  // The buffer is full with births 0, 1 and 2, so 3 and 4 take the places of 0 and 1. Which slot
  // each lands in is left open, hence the unordered match.
  ring.Emit(2);
  EXPECT_THAT(ring.Particles().birth, testing::UnorderedElementsAre(2, 3, 4));
  ring.Emit(100);
  EXPECT_EQ(ring.ParticleCount(), 3) << "no more births in one call than the buffer holds";
}

TEST_F(Particles, AllSystemsTogetherHoldNoMoreThanTheirBound) {
  AllowLog("the most they may");
  std::vector<ParticleSystem*> systems;
  for (int i = 0; i < 3; ++i) {
    ParticleSystem& system = Quiet("Large");
    system.main.maxParticles = ParticleSystem::kMostParticles;
    // Each asks for half of what one system may hold. The first two fill the bound shared by all
    // systems, so the third gets nothing, although its own cap would allow it. The total is
    // compared exactly, so particles left alive elsewhere would upset it.
    system.Emit(ParticleSystem::kMostParticles / 2);
    systems.push_back(&system);
  }
  EXPECT_EQ(ParticleArrays::LiveInAll(), ParticleSystem::kMostParticlesInAll);
  EXPECT_EQ(systems[2]->ParticleCount(), 0);
  EXPECT_EQ(CountLog("the most they may"), 1) << "said once, by the system refused";
  // Room made by one is taken by another.
  systems[0]->Clear(false);
  systems[2]->Emit(10);
  EXPECT_EQ(systems[2]->ParticleCount(), 10);
}

TEST_F(Particles, SubEmitterChainsStopAtTheirDepthAndWhereTheyComeBack) {
  AllowLog("feeds back into it");
  AllowLog("nest more than");
  // Two that feed each other at every birth: one birth goes round once, and neither emits by itself.
  ParticleSystem& fire = Quiet("Fire");
  ParticleSystem& embers = Quiet("Embers");
  // Both rates are set so that a system emitting by itself would show up: a step of 1 s would then
  // give ten particles, not zero.
  fire.emission.rateOverTime = embers.emission.rateOverTime = 10;
  fire.subEmitters.enabled = embers.subEmitters.enabled = true;
  fire.AddSubEmitter({&embers, ParticleSubEmitterType::Birth});
  embers.AddSubEmitter({&fire, ParticleSubEmitterType::Birth});
  fire.Play(false);
  EXPECT_EQ(CountLog("feeds back into it"), 1) << "said once the linking is done, as the first of them plays";
  embers.Play(false);
  fire.Step(1);
  embers.Step(1);
  EXPECT_EQ(fire.ParticleCount() + embers.ParticleCount(), 0);
  // Five births in fire feed five to embers, whose births would feed fire again. The chain is cut
  // there, so fire stays at five.
  fire.Emit(5);
  EXPECT_EQ(std::pair(fire.ParticleCount(), embers.ParticleCount()), std::pair(5, 5));

  // A chain of distinct systems reaches four generations below the one that emits.
  std::vector<ParticleSystem*> chain{&Quiet("Chain")};
  // Links seven systems in a row, each feeding the next at birth. The next one is added before the
  // link is made, so chain[i + 1] is always valid.
  for (int i = 0; i < 6; ++i) {
    chain.push_back(&Quiet("Chain"));
    chain[i]->subEmitters.enabled = true;
    chain[i]->AddSubEmitter({chain[i + 1], ParticleSubEmitterType::Birth});
  }
  chain[0]->Emit(1);
  // The comparison yields 1 or 0, which is the count expected: one particle in systems 0 to 4,
  // none in 5 and 6.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(chain[i]->ParticleCount(), i <= ParticleSystem::kDeepestSubEmitters) << i;
  EXPECT_EQ(CountLog("nest more than"), 1);
}

TEST_F(Particles, AFedSystemWaitsForItsParentWhicheverPlaysFirstAndManualOnesForTheCall) {
  for (const bool childFirst : {true, false}) {
    ParticleSystem& parent = Quiet("Parent");
    ParticleSystem& child = Quiet("Child");
    child.emission.rateOverTime = 50;
    parent.subEmitters.enabled = true;
    // The order matters below, where sub-emitters are asked for by index: 0 is the manual one, 1
    // the trigger one.
    parent.AddSubEmitter({&child, ParticleSubEmitterType::Manual});
    parent.AddSubEmitter({&child, ParticleSubEmitterType::Trigger});
    if (childFirst) child.Play();
    parent.Play(false);
    if (!childFirst) child.Play();
    // On its own the child would emit 50 in this second. It must stay empty, because being listed
    // by the parent makes it wait to be fed.
    child.Step(1);
    parent.Emit(2);
    parent.Step(0.5f);
    EXPECT_EQ(child.ParticleCount(), 0) << childFirst << ": neither on its own nor at its parent's births";
    parent.TriggerSubEmitter(0);
    EXPECT_EQ(child.ParticleCount(), 2) << "one from each of the parent's particles";
    parent.TriggerSubEmitter(1, 0);
    EXPECT_EQ(child.ParticleCount(), 3) << "a trigger one, asked, from one particle";
    parent.TriggerSubEmitter(7);
    EXPECT_EQ(child.ParticleCount(), 3) << "no such sub-emitter";
    // No longer listed, it is a system of its own again.
    parent.subEmitters.subEmitters.clear();
    // A plain stop keeps the three particles already out. Playing again then adds 50 × 0.1 = 5 of
    // its own, which makes eight.
    child.Stop();
    child.Play();
    child.Step(0.1f);
    EXPECT_EQ(child.ParticleCount(), 8);
  }
}

TEST_F(Particles, SimulationSpaceDecidesWhetherParticlesFollowTheEmitter) {
  for (const auto space : {ParticleSimulationSpace::Local, ParticleSimulationSpace::World}) {
    ParticleSystem& system = Quiet();
    // Without a shape the particle is born at the emitter's own place, so x is exactly 0 before
    // the move.
    system.shape.enabled = false;
    system.main.simulationSpace = space;
    system.emission.bursts = {{.time = 0, .count = 1}};
    system.Simulate(0.1f);
    // Moved after the birth. The view reports world positions, so a local particle is carried
    // along to 5 and a world one stays at 0.
    system.GetTransform().SetPosition({5, 0, 0});
    const float x = system.View(0).position.x;
    EXPECT_FLOAT_EQ(x, space == ParticleSimulationSpace::Local ? 5 : 0);
    DestroyImmediate(&system.GetObject());
  }
}

TEST_F(Particles, EveryShapeGivesPlacesInsideItAndUnitDirections) {
  ParticleShapeModule shape;
  shape.radius = 2;
  shape.length = 3;
  ParticleRandom random(3);
  // Walks the types by number, so they must run on from 0 without gaps. A type declared after
  // SpriteRenderer would not be sampled.
  for (int type = 0; type <= static_cast<int>(ParticleShapeType::SpriteRenderer); ++type) {
    shape.shapeType = static_cast<ParticleShapeType>(type);
    for (int i = 0; i < 200; ++i) {
      const ShapePoint point = SampleShape(shape, random);
      EXPECT_NEAR(Length(point.direction), 1, 1e-4f) << type;
      // A loose bound that holds for all types at once: the radius, the length and the donut
      // radius added up, as if all pointed the same way.
      EXPECT_LE(Length(point.position), 2 + 3 + shape.donutRadius + 1e-3f) << type;
      const bool shell = shape.shapeType == ParticleShapeType::SphereShell ||
                         shape.shapeType == ParticleShapeType::HemisphereShell ||
                         shape.shapeType == ParticleShapeType::CircleEdge;
      if (shell) {
        EXPECT_NEAR(Length(point.position), 2, 1e-4f) << type;
      }
      if (shape.shapeType == ParticleShapeType::Hemisphere) {
        EXPECT_GE(point.position.z, 0) << type;
      }
      if (shape.shapeType == ParticleShapeType::Box) {
        // The box is a unit cube around the centre, whatever the radius and length, so half its
        // side is the limit.
        EXPECT_LE(std::abs(point.position.x), 0.5f) << type;
      }
      if (shape.shapeType == ParticleShapeType::BoxEdge) {
        int onFace = 0;
        // Counts the axes on which the point touches a face. A point on an edge touches two, as
        // (0.5, -0.5, 0.1) does, and a corner touches three.
        for (int axis = 0; axis < 3; ++axis) onFace += std::abs(std::abs(point.position[axis]) - 0.5f) < 1e-6f;
        EXPECT_GE(onFace, 2) << type;
      }
    }
  }
}

TEST_F(Particles, AMeshShapeEmitsFromItsTrianglesAndAnEmptyOneFromItsCentre) {
  auto* mesh = New<Mesh>();
  // A right triangle with both short sides 1, so x + y never exceeds 1 inside it. The corners run
  // counter-clockwise seen from +z, which makes the normal, and so the direction, point along +z.
  const Vector3 corners[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh->SetPositions(corners);
  const uint32_t triangle[] = {0, 1, 2};
  mesh->SetIndices(triangle);
  ParticleShapeModule shape;
  shape.shapeType = ParticleShapeType::Mesh;
  shape.meshShapeType = ParticleMeshShapeType::Triangle;
  shape.mesh = mesh;
  ParticleRandom random(5);
  for (int i = 0; i < 100; ++i) {
    const ShapePoint point = SampleShape(shape, random);
    EXPECT_LE(point.position.x + point.position.y, 1 + 1e-5f);
    EXPECT_NEAR(point.direction.z, 1, 1e-5f);
  }
  shape.mesh = nullptr;
  EXPECT_EQ(SampleShape(shape, random).position, Vector3{});
}

TEST_F(Particles, ModulesShapeALife) {
  ParticleSystem& system = Quiet();
  system.shape.enabled = false;
  system.main.startSpeed = 10;
  system.main.startLifetime = 2;
  system.main.startColor = Color::Red();
  system.colorOverLifetime.enabled = true;
  system.colorOverLifetime.color = MinMaxGradient(Color{1, 1, 1, 0.5f});
  system.sizeOverLifetime.enabled = true;
  // The size grows in a straight line from 1 at birth to 2 at death. At 1.02 s of a 2 s life that
  // is 1 + 0.51 = 1.51.
  system.sizeOverLifetime.x = MinMaxCurve::Over({{{0, 1, 1, 1}, {1, 2, 1, 1}}});
  system.limitVelocityOverLifetime.enabled = true;
  system.limitVelocityOverLifetime.limit = 2;
  system.textureSheetAnimation.enabled = true;
  system.textureSheetAnimation.tilesX = 4;
  system.textureSheetAnimation.tilesY = 2;
  system.emission.bursts = {{.time = 0, .count = 1}};
  // Slightly over 1 s keeps the sheet off the border between two frames: 0.51 × 8 = 4.08 gives
  // frame 4 counted from 0, whereas at exactly half the life rounding could pick frame 3.
  system.Simulate(1.02f);
  const ParticleView view = system.View(0);
  // Start colour times colour over life: opaque red by white at half alpha keeps the red and
  // halves the alpha.
  EXPECT_EQ(view.color, (Color{1, 0, 0, 0.5f}));
  EXPECT_NEAR(view.size.x, 1.51f, 1e-3f);
  // Started at speed 10, it must have been brought down to the limit.
  EXPECT_NEAR(Length(view.velocity), 2, 1e-3f);
  // Halfway through eight frames: the fifth, which is the first of the lower row.
  EXPECT_EQ(view.sheet, (Vector4{0.25f, 0.5f, 0, 0}));
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

class ParticleScripts : public ScriptTest {};

TEST_F(ParticleScripts, ScriptsPlayStopAndReadASystem) {
  // Must come before the script runs, which uses both the system's members and the stop behaviour
  // names.
  BindParticles(globals);
  auto* object = New<SceneObject>("Sparks");
  // Kept inactive until the system is set up, so that playOnAwake is already off when the object
  // first becomes active. The script's first assertion expects a stopped system.
  object->SetActive(false);
  auto& system = *object->AddComponent<ParticleSystem>();
  system.main.playOnAwake = false;
  system.emission.rateOverTime = 0;
  system.emission.bursts = {{.time = 0, .count = 4}};
  object->SetActive(true);
  globals.Constant("sparks", &system);
  // A failed assertion in the script makes RunLua return false. The particle count given as a
  // second argument to assert becomes its error message.
  EXPECT_TRUE(RunLua(R"(
    assert(sparks.isStopped)
    sparks:Simulate(0.1)
    assert(sparks.isPaused and sparks.particleCount == 4, sparks.particleCount)
    sparks:Play()
    sparks.simulationSpeed = 2
    assert(sparks.isPlaying and sparks.simulationSpeed == 2)
    sparks:Stop(true, Engine.ParticleSystemStopBehavior.StopEmittingAndClear)
    assert(sparks.particleCount == 0 and not sparks:IsAlive())
  )"));
}

}  // namespace
}  // namespace Engine
