/*
 * Drops seeded particles onto a box floor and checks what the collision settings do to them,
 * against physics colliders and against listed planes. The first test runs one baseline and then
 * one run per row of a table, each with its own floor and system, and compares the two outcomes.
 * The other two tests measure the push on a floor that has a body, and the flight in two
 * dimensions. Settings are written before the first frame and readings taken after the last; a run
 * then destroys its objects at once, so that its floor or sparks can't disturb the next run.
 */
#include <algorithm>
#include <functional>

#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "tests/support/engine_test.h"

namespace Engine {
namespace {

// The floor has a layer of its own, so that clearing this one bit in a mask leaves out the floor
// and nothing else.
constexpr int kGroundLayer = 3;

// Sits on the floor object, since the messages go to the collider that was hit. The count has to
// be read before the floor is destroyed, as the component goes with it.
class CollisionCounter : public Component, public ParticleCollisionHandler {
  ENGINE_OBJECT(CollisionCounter, Component);

 public:
  void OnParticleCollision(ParticleSystem&, Collider&) override { ++calls; }
  int calls = 0;
};

/// Eight particles that fall from a height of 1 onto a floor whose top lies at -0.5, drifting along +z at 1 a second.
/// Their size is 1, so that they rest at 0 with the default radius scale.
class ParticleCollision : public EngineTest {
 protected:
  static ParticleSystem& Falling(std::string_view name = "Sparks") {
    auto* object = New<SceneObject>(name);
    // The object stays inactive until every common setting is in place, so that the system doesn't
    // start with half of them.
    object->SetActive(false);
    object->GetTransform().SetPosition({0, 1, 0});
    auto& system = *object->AddComponent<ParticleSystem>();
    system.main.startLifetime = 100;
    system.main.startSpeed = 1;
    system.main.gravityModifier = 1;
    system.main.simulationSpace = ParticleSimulationSpace::World;
    system.shape.enabled = false;
    system.emission.rateOverTime = 0;
    system.emission.bursts = {{.time = 0, .count = 8}};
    system.collision.enabled = true;
    system.collision.type = ParticleCollisionType::World;
    // A fixed seed makes the runs repeatable, which lets one baseline serve all the rows.
    system.useAutoRandomSeed = false;
    object->SetActive(true);
    return system;
  }

  static BoxCollider& Floor() {
    auto* object = New<SceneObject>("Floor");
    object->SetLayer(kGroundLayer);
    object->GetTransform().SetPosition({0, -1, 0});
    auto& box = *object->AddComponent<BoxCollider>();
    box.SetSize({40, 1, 40});
    return box;
  }

  /// A floor that a body moves, which falls by nothing but the particles' push.
  static Rigidbody& Loose(BoxCollider& floor) {
    auto& body = *floor.GetObject().AddComponent<Rigidbody>();
    body.useGravity = false;
    return body;
  }

  // An empty system reads as 1e9, which can't pass for one that has sunk through the floor;
  // `Highest` answers -1e9 at the other end.
  static float Lowest(const ParticleSystem& system) {
    const auto& ys = system.Particles().positionY;
    return ys.empty() ? 1e9f : *std::ranges::min_element(ys);
  }
  static float Highest(const ParticleSystem& system) {
    const auto& ys = system.Particles().positionY;
    return ys.empty() ? -1e9f : *std::ranges::max_element(ys);
  }
  static float SpeedAlongZ(const ParticleSystem& system) {
    const auto& vz = system.Particles().velocityZ;
    return vz.empty() ? 0 : *std::ranges::max_element(vz);
  }
};

/// What a step of the collision module left, for comparing a setting with the same system without it.
struct Outcome {
  // `run` fills the first four fields by position, so their order here must match its initialiser.
  // The last two stay 0 unless the floor has a body or a counter.
  int count = 0;
  float lowest = 0;
  float highest = 0;
  float driftSpeed = 0;
  float floorSpeed = 0;
  int messages = 0;
};

TEST_F(ParticleCollision, EachSettingChangesWhatTheFallingSparksDo) {
  struct Case {
    const char* what;
    std::function<void(ParticleCollisionModule&, BoxCollider& floor)> set;
    std::function<void(const Outcome& with, const Outcome& without)> expect;
  };
  const Case cases[] = {
      {"world collision keeps them above the floor, where no plane does",
       [](ParticleCollisionModule& m, BoxCollider&) { m.type = ParticleCollisionType::Planes; },
       [](const Outcome& with, const Outcome& without) {
         // A resting centre is at 0 less a small error, while a particle that nothing stops is
         // below -1 by the end: the row asks for planes and none is listed.
         EXPECT_GT(without.lowest, -1e-3f);
         EXPECT_LT(with.lowest, -1.f);
       }},
      {"collidesWith leaves out the floor's layer",
       [](ParticleCollisionModule& m, BoxCollider&) { m.collidesWith = ~Physics::LayerBit(kGroundLayer); },
       [](const Outcome& with, const Outcome&) { EXPECT_LT(with.lowest, -1.f); }},
      {"no bounce leaves them lying", [](ParticleCollisionModule& m, BoxCollider&) { m.bounce = 0; },
       [](const Outcome& with, const Outcome& without) {
         EXPECT_NEAR(with.highest, 0, 0.05f);
         EXPECT_GT(without.highest, 0.3f) << "a whole bounce takes them back up";
       }},
      {"bounceMultiplier halves the bounce", [](ParticleCollisionModule& m, BoxCollider&) { m.bounce = 0.5f; },
       [](const Outcome& with, const Outcome& without) { EXPECT_LT(with.highest, without.highest - 0.2f); }},
      {"dampen takes the drift away at the hit", [](ParticleCollisionModule& m, BoxCollider&) { m.dampen = 1; },
       [](const Outcome& with, const Outcome& without) {
         EXPECT_NEAR(without.driftSpeed, 1, 1e-4f);
         EXPECT_NEAR(with.driftSpeed, 0, 1e-4f);
       }},
      {"a whole lifetime loss kills at the first hit",
       [](ParticleCollisionModule& m, BoxCollider&) { m.lifetimeLoss = 1; },
       [](const Outcome& with, const Outcome& without) {
         EXPECT_EQ(without.count, 8);
         EXPECT_EQ(with.count, 0);
       }},
      {"minKillSpeed kills the slow at a hit", [](ParticleCollisionModule& m, BoxCollider&) { m.minKillSpeed = 50; },
       [](const Outcome& with, const Outcome&) { EXPECT_EQ(with.count, 0); }},
      {"maxKillSpeed kills the fast at a hit", [](ParticleCollisionModule& m, BoxCollider&) { m.maxKillSpeed = 1; },
       [](const Outcome& with, const Outcome&) { EXPECT_EQ(with.count, 0); }},
      {"radiusScale 0 lets them touch the floor with their centres",
       [](ParticleCollisionModule& m, BoxCollider&) {
         m.radiusScale = 0;
         // Bounce is off as well, so that the reading finds them lying and not in the middle of a
         // jump.
         m.bounce = 0;
       },
       [](const Outcome& with, const Outcome&) { EXPECT_NEAR(with.lowest, -0.5f, 0.01f); }},
      {"medium quality still stops every one",
       [](ParticleCollisionModule& m, BoxCollider&) { m.quality = ParticleCollisionQuality::Medium; },
       [](const Outcome& with, const Outcome& without) {
         EXPECT_GT(with.lowest, -0.05f);
         EXPECT_EQ(with.count, without.count);
       }},
      {"low quality with a coarse grid still stops every one",
       [](ParticleCollisionModule& m, BoxCollider&) {
         m.quality = ParticleCollisionQuality::Low;
         m.voxelSize = 2;
         m.maxCollisionShapes = 4;
       },
       [](const Outcome& with, const Outcome&) { EXPECT_GT(with.lowest, -0.05f); }},
      {"without dynamic colliders a floor that a body moves is passed through",
       [](ParticleCollisionModule& m, BoxCollider& floor) {
         // Only this run's floor gets a body, which makes it a dynamic collider; the baseline's
         // floor has none.
         Loose(floor);
         m.enableDynamicColliders = false;
       },
       [](const Outcome& with, const Outcome&) { EXPECT_LT(with.lowest, -1.f); }},
      {"colliderForce pushes the body of the floor down",
       [](ParticleCollisionModule& m, BoxCollider& floor) {
         Loose(floor);
         m.colliderForce = 5;
       },
       [](const Outcome& with, const Outcome& without) {
         EXPECT_LT(with.floorSpeed, -0.1f);
         EXPECT_EQ(without.floorSpeed, 0);
       }},
      {"sendCollisionMessages tells the floor's handlers",
       [](ParticleCollisionModule& m, BoxCollider& floor) {
         floor.GetObject().AddComponent<CollisionCounter>();
         m.sendCollisionMessages = true;
       },
       [](const Outcome& with, const Outcome& without) {
         EXPECT_GT(with.messages, 0);
         EXPECT_EQ(without.messages, 0);
       }},
  };
  const auto run = [](const Case* setting) {
    BoxCollider& floor = Floor();
    ParticleSystem& system = Falling();
    // A null setting is the baseline. The row's change comes after the common setup, so it may
    // override it, and before the first frame.
    if (setting) setting->set(system.collision, floor);
    system.Play();
    RunFrames(50);
    Outcome outcome{system.ParticleCount(), Lowest(system), Highest(system), SpeedAlongZ(system)};
    if (auto* body = floor.GetObject().GetComponent<Rigidbody>()) outcome.floorSpeed = body->Velocity().y;
    if (auto* counter = floor.GetObject().GetComponent<CollisionCounter>()) outcome.messages = counter->calls;
    DestroyImmediate(&system.GetObject());
    DestroyImmediate(&floor.GetObject());
    return outcome;
  };
  const Outcome without = run(nullptr);
  for (const Case& setting : cases) {
    SCOPED_TRACE(setting.what);
    setting.expect(run(&setting), without);
  }
}

TEST_F(ParticleCollision, ForceMultipliersScaleThePush) {
  const auto push = [](bool bySize, bool bySpeed) {
    BoxCollider& floor = Floor();
    Rigidbody& body = Loose(floor);
    ParticleSystem& system = Falling();
    // Size 2 means a radius of 1, so the particles land at 0.5 after falling 0.5. All the runs
    // share this size, so their ratio shows the multiplier alone.
    system.main.startSizeX = 2;
    system.collision.colliderForce = 1;
    system.collision.multiplyColliderForceByParticleSize = bySize;
    system.collision.multiplyColliderForceByParticleSpeed = bySpeed;
    system.Play();
    RunFrames(30);
    // The floor is pushed down, so the sign is turned to make a stronger push a larger number.
    const float speed = -body.Velocity().y;
    DestroyImmediate(&system.GetObject());
    DestroyImmediate(&floor.GetObject());
    return speed;
  };
  const float plain = push(false, false);
  ASSERT_GT(plain, 0);
  EXPECT_NEAR(push(true, false) / plain, 2, 0.2f) << "by their size of 2";
  EXPECT_GT(push(false, true), plain * 2) << "they land at well over 2 a second";
}

TEST_F(ParticleCollision, TwoDimensionalCollisionMeetsSurfacesOnlyAcrossTheScreen) {
  // A wall across the flight along +z, and a floor below.
  auto* wall = New<SceneObject>("Wall");
  // The wall is 1 thick about z = 2: its faces lie at 1.5 and 2.5. In three dimensions a particle
  // of radius 0.5 turns back at z = 1; in two it ends beyond the far face.
  wall->GetTransform().SetPosition({0, 1, 2});
  wall->AddComponent<BoxCollider>()->SetSize({10, 10, 1});
  const auto zAfter = [](ParticleCollisionMode mode) {
    ParticleSystem& system = Falling();
    system.main.gravityModifier = 0;
    system.main.startSpeed = 5;
    system.collision.mode = mode;
    system.Play();
    RunFrames(30);
    // An ASSERT can't stand in a lambda that returns a value, so the count is checked without
    // stopping, and the next line keeps from reading an empty array.
    EXPECT_GT(system.ParticleCount(), 0);
    const float z = system.ParticleCount() > 0 ? system.Particles().positionZ[0] : 0;
    DestroyImmediate(&system.GetObject());
    return z;
  };
  EXPECT_LT(zAfter(ParticleCollisionMode::Collision3D), 1.5f) << "it bounced back off the wall";
  EXPECT_GT(zAfter(ParticleCollisionMode::Collision2D), 2.5f) << "depth is no direction in two dimensions";

  // A plane whose normal has depth in it is met as the line that is left of it.
  ParticleSystem& flat = Falling("Flat");
  auto* slope = New<SceneObject>("Slope");
  slope->GetTransform().SetPosition({0, -0.5f, 0});
  // Turned by 45 degrees about x, the normal has 0.71 along y and as much in depth. With the depth
  // dropped and the rest made unit length it is (0, 1), a level line at y = -0.5 on which the
  // particles rest at 0.
  slope->GetTransform().SetRotation(Quaternion::Euler({-45, 0, 0}));
  flat.collision.type = ParticleCollisionType::Planes;
  flat.collision.planes = {&slope->GetTransform()};
  flat.collision.mode = ParticleCollisionMode::Collision2D;
  flat.collision.bounce = 0;
  flat.Play();
  RunFrames(50);
  EXPECT_GT(Lowest(flat), -1e-3f) << "its normal is straight up in the x-y plane";
  for (float z : flat.Particles().positionZ) EXPECT_NEAR(z, 1, 1e-3f) << "the drift in depth is left alone";
}

}  // namespace
}  // namespace Engine
