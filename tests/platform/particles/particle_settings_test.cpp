/*
 * Checks particle settings by running two emitters from the same seed and for the same time, one
 * with the setting and one without, and comparing what their particles have become. A table row
 * first prepares both emitters, then applies its setting to one; `RunTable` simulates both and
 * hands them to the row's check. `Simulate` moves a system forward by itself, with no frame run,
 * so the rows can reckon with exact times. The last tests leave the table: they feed in values
 * without meaning, copy a system, and count the allocations of one that is full.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/assets/object_template.h"
#include "platform/canvas/sprite.h"
#include "platform/graphics/resources/texture.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/rigidbody.h"
#include "tests/platform/particles/quiet_particles.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/engine_test.h"

namespace Engine {
namespace {

using Prepare = std::function<void(ParticleSystem&)>;
using Check = std::function<void(const ParticleSystem& with, const ParticleSystem& without)>;

// `base` is applied to both emitters and `key` to the first argument of `check` alone, after
// `base`, so it may also replace something: a row below turns a burst of 8 into one of 40. In some
// rows the setting switches a thing off, and the plain emitter is then the one that shows it.
struct Case {
  const char* what;
  Prepare base;  ///< The emitter without the setting.
  Prepare key;   ///< The setting.
  // A second is simulated in 15 steps, and a time as short as 0.05 s in one. A burst's first step
  // only ages it, so in a second it moves for 14 steps.
  float seconds;
  Check check;
};

// The result lies between -180 and 180, so compare it through `AngleGap`: 315 and -45 are the same
// direction, and a plain difference would make them 360 apart.
float AngleOf(Vector3 p) { return std::atan2(p.y, p.x) * Math::kRadToDeg; }
/// How far apart two angles are, either way round.
float AngleGap(float a, float b) { return std::abs(std::remainder(a - b, 360.f)); }
/// When a particle was born, from the start of the run.
float BornAt(const ParticleSystem& system, size_t i, float seconds) { return seconds - system.Particles().age[i]; }

/// Every particle's place, from the emitter's own space.
std::vector<Vector3> Places(const ParticleSystem& system) {
  std::vector<Vector3> places;
  for (size_t i = 0; i < system.Particles().Size(); ++i) places.push_back(system.View(i).position);
  return places;
}

class ParticleSettings : public EngineTest {
 protected:
  /// A still emitter that emits only what a case asks, seeded, not yet playing.
  static ParticleSystem& Make() { return QuietParticles(); }

  /// Each case twice, with and without its setting, from the same seed and for the same time.
  void RunTable(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      ParticleSystem& without = Make();
      ParticleSystem& with = Make();
      c.base(without);
      c.base(with);
      c.key(with);
      without.Simulate(c.seconds);
      with.Simulate(c.seconds);
      c.check(with, without);
      DestroyImmediate(&with.GetObject());
      DestroyImmediate(&without.GetObject());
    }
  }

  static Mesh& Triangles(std::span<const Vector3> positions, std::span<const uint32_t> indices,
                         std::span<const IndexRange> parts = {}) {
    // Without indices the mesh is no more than its vertices, which is enough for the rows that
    // emit from points.
    auto* mesh = New<Mesh>();
    mesh->SetPositions(positions);
    mesh->SetIndices(indices, parts);
    return *mesh;
  }
};

// Eight particles share the full circle, so an even spread puts them 45 degrees apart.
const Prepare kCircleBurst = [](ParticleSystem& s) {
  s.shape.shapeType = ParticleShapeType::CircleEdge;
  s.emission.bursts = {{.time = 0, .count = 8}};
};

TEST_F(ParticleSettings, MainModule) {
  RunTable({
      {"a custom emitter velocity is what inherited velocity takes",
       [](ParticleSystem& s) {
         s.shape.enabled = false;
         s.inheritVelocity.enabled = true;
         // Half of the custom velocity of 4 is 2. The emitter itself stands still, so the plain
         // one has nothing to pass on.
         s.inheritVelocity.curve = 0.5f;
         s.emission.bursts = {{.time = 0, .count = 3}};
       },
       [](ParticleSystem& s) {
         s.main.emitterVelocityMode = ParticleEmitterVelocityMode::Custom;
         s.main.emitterVelocity = {4, 0, 0};
       },
       0.1f,
       [](const ParticleSystem& with, const ParticleSystem& without) {
         EXPECT_NEAR(with.View(0).velocity.x, 2, 1e-4f);
         EXPECT_EQ(without.View(0).velocity.x, 0);
       }},
      {"a rigid body above the emitter gives its velocity, and the transform's movement is left alone",
       [](ParticleSystem& s) {
         s.shape.enabled = false;
         s.inheritVelocity.enabled = true;
         s.inheritVelocity.curve = 1;
         s.emission.bursts = {{.time = 0, .count = 1}};
         // Both emitters hang under a body with a velocity, but Simulate doesn't move the body, so
         // the transform shows no movement. Only the mode that asks the body finds the 3.
         auto* body = New<SceneObject>("Body");
         body->AddComponent<Rigidbody>()->SetVelocity({0, 3, 0});
         s.GetTransform().SetParent(&body->GetTransform());
       },
       [](ParticleSystem& s) { s.main.emitterVelocityMode = ParticleEmitterVelocityMode::Rigidbody; }, 0.1f,
       [](const ParticleSystem& with, const ParticleSystem& without) {
         EXPECT_NEAR(with.View(0).velocity.y, 3, 1e-4f);
         EXPECT_EQ(without.View(0).velocity.y, 0);
       }},
      {"in world space, births of one step trail back along the emitter's velocity",
       [](ParticleSystem& s) {
         s.shape.enabled = false;
         s.main.simulationSpace = ParticleSimulationSpace::World;
         s.emission.rateOverTime = 100;
       },
       [](ParticleSystem& s) {
         s.main.emitterVelocityMode = ParticleEmitterVelocityMode::Custom;
         // The emitter's transform stays put: the trail comes from the stated velocity of -10
         // alone, so the births lie on the +x side.
         s.main.emitterVelocity = {-10, 0, 0};
       },
       0.05f,
       [](const ParticleSystem& with, const ParticleSystem& without) {
         ASSERT_EQ(with.ParticleCount(), 5);
         std::vector<float> xs;
         for (const Vector3& p : Places(with)) xs.push_back(p.x);
         // The arrays needn't be in order of birth, so the places are sorted before they are
         // compared.
         std::ranges::sort(xs);
         // Born 0.05 to 0.01 s before the end of the one step, so 0.5 to 0.1 behind.
         for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(xs[i], 0.1f * static_cast<float>(i + 1), 1e-3f);
         for (const Vector3& p : Places(without)) EXPECT_EQ(p.x, 0);
       }},
      {"a pausing ring buffer keeps its particles at the end of their lives and replaces its oldest",
       [](ParticleSystem& s) {
         s.shape.enabled = false;
         s.main.startLifetime = 0.2f;
         s.main.startSpeed = 1;
         s.main.maxParticles = 5;
         // Births come 0.1 s apart and live for 0.2 s, so without the ring buffer no more than two
         // are alive at once and the cap of 5 is not reached.
         s.emission.rateOverTime = 10;
       },
       [](ParticleSystem& s) { s.main.ringBufferMode = ParticleRingBufferMode::PauseUntilReplaced; }, 2,
       [](const ParticleSystem& with, const ParticleSystem& without) {
         EXPECT_LE(without.ParticleCount(), 2) << "they die at 0.2 s";
         ASSERT_EQ(with.ParticleCount(), 5) << "full, and never refusing a new one";
         std::vector<uint32_t> births(with.Particles().birth.begin(), with.Particles().birth.end());
         std::ranges::sort(births);
         EXPECT_GE(births.front(), 14u);
         EXPECT_EQ(births.back() - births.front(), 4u) << "the five youngest";
         int held = 0;
         for (size_t i = 0; i < 5; ++i) {
           if (with.Particles().age[i] < with.Particles().lifetime[i]) continue;
           ++held;
           EXPECT_LE(with.View(i).position.z, 0.2f + 1e-4f) << "held where its life ended";
           // One step is 1/15 s, and at a speed of 1 the particle may stop that much short of the
           // 0.2 its life allows, because it doesn't move in every step that ages it.
           EXPECT_GE(with.View(i).position.z, 0.2f - 1 / 15.f);
         }
         // Of five births 0.1 s apart, at least the three oldest have passed 0.2 s.
         EXPECT_GE(held, 3);
       }},
      {"a looping ring buffer goes round its range of the life",
       [](ParticleSystem& s) {
         s.shape.enabled = false;
         s.main.startLifetime = 1;
         s.main.maxParticles = 4;
         s.emission.rateOverTime = 3;
       },
       [](ParticleSystem& s) {
         s.main.ringBufferMode = ParticleRingBufferMode::LoopUntilReplaced;
         // The range is a share of the life: with a life of 1 s, an age that reaches 0.75 goes
         // back to 0.5, time and again, until a new birth needs the place.
         s.main.ringBufferLoopRange = {0.5f, 0.75f};
       },
       3,
       [](const ParticleSystem& with, const ParticleSystem& without) {
         EXPECT_LE(without.ParticleCount(), 3);
         ASSERT_EQ(with.ParticleCount(), 4);
         int looping = 0;
         for (float age : with.Particles().age) {
           EXPECT_LT(age, 0.75f + 1e-4f);
           looping += age >= 0.5f;
         }
         // The four youngest were born a third of a second apart, so at least the two oldest have
         // passed 0.5 and can't drop below it again.
         EXPECT_GE(looping, 2);
       }},
  });
}

TEST_F(ParticleSettings, ShapeSweepsAlongTheArcTheRadiusAndAMesh) {
  // The corners lie on the x axis at their own index, so a particle's x tells which one it came
  // from. The triangles have no area, which doesn't matter as long as only vertices are used.
  static const Vector3 kCorners[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  static const uint32_t kTwoTriangles[] = {0, 1, 2, 1, 2, 3};
  RunTable({
      {"burst spread puts one emission evenly round the arc", kCircleBurst,
       [](ParticleSystem& s) { s.shape.arcSweep.mode = ParticleSpreadMode::BurstSpread; }, 0.01f,
       [](const ParticleSystem& with, const ParticleSystem& without) {
         for (size_t i = 0; i < 8; ++i) EXPECT_LT(AngleGap(AngleOf(with.View(i).position), 45.f * i), 1e-2f) << i;
         EXPECT_GT(AngleGap(AngleOf(without.View(1).position), 45), 1);
       }},
      {"a spread of a quarter leaves four places on the circle", kCircleBurst,
       [](ParticleSystem& s) {
         s.emission.bursts = {{.time = 0, .count = 40}};
         // Forty particles on a quarter's spread can only land at 0, 90, 180 and 270 degrees.
         s.shape.arcSweep.spread = 0.25f;
       },
       0.01f,
       [](const ParticleSystem& with, const ParticleSystem&) {
         for (const Vector3& p : Places(with)) EXPECT_LT(std::abs(std::remainder(AngleOf(p), 90.f)), 1e-2f);
       }},
      {"a looping arc sweeps round at its speed",
       [](ParticleSystem& s) {
         s.shape.shapeType = ParticleShapeType::CircleEdge;
         s.emission.rateOverTime = 8;
       },
       [](ParticleSystem& s) {
         s.shape.arcSweep.mode = ParticleSpreadMode::Loop;
         s.shape.arcSweep.speed = 0.5f;
       },
       0.99f,
       [](const ParticleSystem& with, const ParticleSystem&) {
         // At 8 a second, just under a second gives about eight births. The bound keeps the loop
         // below from passing on too few, and the time of 0.99 s keeps a birth from falling on the
         // very end.
         ASSERT_GE(with.ParticleCount(), 7);
         // The index isn't the order of birth, so the birth time is worked back from the age. A
         // particle born at 0.25 s belongs at 45 degrees.
         for (size_t i = 0; i < with.Particles().Size(); ++i) {
           // Half a turn a second, from where the sweep stood at the birth.
           EXPECT_LT(AngleGap(AngleOf(with.View(i).position), 180 * BornAt(with, i, 0.99f)), 0.1f) << i;
         }
       }},
      {"ping-pong along a single-sided edge goes there and back",
       [](ParticleSystem& s) {
         s.shape.shapeType = ParticleShapeType::SingleSidedEdge;
         s.emission.rateOverTime = 8;
       },
       [](ParticleSystem& s) {
         s.shape.radiusSweep.mode = ParticleSpreadMode::PingPong;
         s.shape.radiusSweep.speed = 2;
       },
       0.99f,
       [](const ParticleSystem& with, const ParticleSystem&) {
         ASSERT_GE(with.ParticleCount(), 7);
         for (size_t i = 0; i < with.Particles().Size(); ++i) {
           // Two sweeps a second: out in the first half second, back in the second.
           const float phase = 2 * BornAt(with, i, 0.99f);
           // The sweep folds back after 1: for a birth at 0.75 s the phase is 1.5, which is
           // halfway on the way back, and the edge from -1 to 1 has x = 0 there.
           const float along = phase <= 1 ? phase : 2 - phase;
           EXPECT_NEAR(with.View(i).position.x, 2 * along - 1, 1e-3f) << i;
         }
       }},
      {"a mesh looped over its vertices takes them in order",
       [](ParticleSystem& s) {
         s.shape.shapeType = ParticleShapeType::Mesh;
         s.shape.mesh = &Triangles(kCorners, {});
         s.emission.rateOverTime = 4;
       },
       [](ParticleSystem& s) {
         s.shape.meshSpawn.mode = ParticleSpreadMode::Loop;
         s.shape.meshSpawn.speed = 1;
       },
       0.99f,
       [](const ParticleSystem& with, const ParticleSystem&) {
         ASSERT_GE(with.ParticleCount(), 3);
         for (size_t i = 0; i < with.Particles().Size(); ++i) {
           const float born = BornAt(with, i, 0.99f);
           // One loop a second over four vertices: born at 0.5 s, a particle takes floor(2) = 2
           // and sits at x = 2. The small addend keeps a birth time just below a quarter second
           // from rounding down to the vertex before.
           EXPECT_EQ(with.View(i).position.x, std::floor(born * 4 + 1e-3f)) << born;
         }
       }},
      {"burst spread over a sub-mesh's points",
       [](ParticleSystem& s) {
         s.shape.shapeType = ParticleShapeType::Mesh;
         // Two sub-meshes of three indices each: the first uses corners 0 to 2, the second 1 to 3.
         // Only corner 0 has an x below 1, so it betrays a birth from the first.
         s.shape.mesh = &Triangles(kCorners, kTwoTriangles, std::vector<IndexRange>{{0, 3}, {3, 3}});
         s.shape.meshShapeType = ParticleMeshShapeType::Vertex;
         s.emission.bursts = {{.time = 0, .count = 20}};
       },
       [](ParticleSystem& s) {
         s.shape.useMeshMaterialIndex = true;
         s.shape.meshMaterialIndex = 1;
       },
       0.01f,
       [](const ParticleSystem& with, const ParticleSystem& without) {
         for (const Vector3& p : Places(with)) EXPECT_GE(p.x, 1);
         EXPECT_TRUE(std::ranges::any_of(Places(without), [](Vector3 p) { return p.x < 1; }));
       }},
  });
}

TEST_F(ParticleSettings, ShapeColoursOffsetsAndTexture) {
  static const Vector3 kCorner[] = {{1, 0, 0}};
  // Four texels: black and clear below, red and white above.
  const auto texture = [] {
    auto* t = New<Texture2D>(2, 2);
    t->SetPixel(0, 0, {0, 0, 0, 0});
    t->SetPixel(1, 0, {0, 0, 0, 0});
    t->SetPixel(0, 1, {255, 0, 0, 255});
    t->SetPixel(1, 1, {255, 255, 255, 255});
    return t;
  };
  // A mesh of one vertex leaves no chance in the birth: place, normal, colour and coordinates are
  // all known. The first set points to the middle of the upper left texel, the red one; the second
  // to the point where all four texels meet.
  const Prepare point = [](ParticleSystem& s) {
    auto* mesh = New<Mesh>();
    mesh->SetPositions(kCorner);
    const Vector3 up[] = {{0, 1, 0}};
    mesh->SetNormals(up);
    const Color32 green[] = {{0, 255, 0, 255}};
    mesh->SetColors(green);
    const Vector2 uv0[] = {{0.25f, 0.75f}};
    const Vector2 uv1[] = {{0.5f, 0.5f}};
    mesh->SetUvs(0, uv0);
    mesh->SetUvs(1, uv1);
    s.shape.shapeType = ParticleShapeType::Mesh;
    s.shape.mesh = mesh;
    s.emission.bursts = {{.time = 0, .count = 1}};
  };
  RunTable({
      {"mesh colours tint the particle, unless switched off", point,
       [](ParticleSystem& s) { s.shape.useMeshColors = false; }, 0.01f,
       [](const ParticleSystem& with, const ParticleSystem& without) {
         EXPECT_EQ(without.View(0).color, Color::Green());
         EXPECT_EQ(with.View(0).color, Color::White());
       }},
      {"the normal offset moves the birth along the normal", point,
       [](ParticleSystem& s) { s.shape.normalOffset = 0.5f; }, 0.01f,
       [](const ParticleSystem& with, const ParticleSystem& without) {
         EXPECT_EQ(without.View(0).position, (Vector3{1, 0, 0}));
         EXPECT_EQ(with.View(0).position, (Vector3{1, 0.5f, 0}));
       }},
      {"the texture at the mesh's coordinates tints, through the channel asked for and filtered if asked", point,
       [&](ParticleSystem& s) { s.shape.texture = texture(); }, 0.01f,
       [&](const ParticleSystem& with, const ParticleSystem&) {
         EXPECT_EQ(with.View(0).color, (Color{0, 0, 0, 1})) << "green by red";
         // The row compares just two emitters, so a third is built here by hand for the second
         // coordinate set and the filter.
         ParticleSystem& other = Make();
         point(other);
         other.shape.texture = texture();
         other.shape.textureUVChannel = 1;
         other.shape.textureBilinearFiltering = true;
         other.shape.useMeshColors = false;
         other.Simulate(0.01f);
         // Red is on in two texels of four, green and blue in one, alpha in two.
         EXPECT_EQ(other.View(0).color, (Color{0.5f, 0.25f, 0.25f, 0.5f})) << "the four texels' mean";
         other.shape.textureColorAffectsParticles = false;
         other.shape.textureAlphaAffectsParticles = false;
         // A second Simulate starts over, so the burst is born again under the changed settings;
         // these colours are fixed at birth.
         other.Simulate(0.01f);
         EXPECT_EQ(other.View(0).color, Color::White());
       }},
      {"a rectangle's texture clips what falls under the threshold",
       [](ParticleSystem& s) {
         s.shape.shapeType = ParticleShapeType::Rectangle;
         s.emission.bursts = {{.time = 0, .count = 200}};
       },
       [&](ParticleSystem& s) {
         s.shape.texture = texture();
         // The lower texels have an alpha of 0, under the threshold, and births there are dropped
         // and not moved elsewhere. About half of the 200 remain, hence the wide bounds around
         // 100.
         s.shape.textureClipThreshold = 0.5f;
         s.shape.textureAlphaAffectsParticles = false;
       },
       0.01f,
       [](const ParticleSystem& with, const ParticleSystem& without) {
         EXPECT_EQ(without.ParticleCount(), 200);
         EXPECT_GT(with.ParticleCount(), 60);
         EXPECT_LT(with.ParticleCount(), 140);
         for (const Vector3& p : Places(with)) EXPECT_GE(p.y, 0) << "only the opaque upper half emits";
       }},
  });
}

TEST_F(ParticleSettings, VelocityLimitAndExternalForces) {
  const Prepare flying = [](ParticleSystem& s) {
    s.shape.enabled = false;
    s.main.startSpeed = 10;  // along +z
    s.emission.bursts = {{.time = 0, .count = 1}};
  };
  // The wind is shared by all systems, though only those with external forces on feel it. It is
  // cleared at the end so that later tests don't inherit it.
  ParticleSystem::SetWind({3, 0, 0});
  RunTable({
      {"an orbital offset moves the centre that the particle circles",
       [](ParticleSystem& s) {
         s.shape.enabled = false;
         s.emission.bursts = {{.time = 0, .count = 1}};
         s.velocityOverLifetime.enabled = true;
         s.velocityOverLifetime.orbitalZ = 90;
       },
       [](ParticleSystem& s) { s.velocityOverLifetime.orbitalOffsetX = 1; }, 1,
       [](const ParticleSystem& with, const ParticleSystem& without) {
         EXPECT_EQ(without.View(0).position, Vector3{}) << "at the centre nothing turns";
         const Vector3 p = with.View(0).position;
         // The distance to the moved centre stays at its first value, 1. The next check takes the
         // chord from the birth place: 2 times the sine of half the angle, about 1.34.
         EXPECT_NEAR(Length(p - Vector3{1, 0, 0}), 1, 1e-3f);
         // A burst's first step only ages it: 14 steps of 6 degrees each.
         EXPECT_NEAR(Length(p), 2 * std::sin(42 * Math::kDegToRad), 1e-3f) << "84 degrees about (1, 0, 0)";
       }},
      {"separate axes limit each axis apart", flying,
       [](ParticleSystem& s) {
         s.limitVelocityOverLifetime.enabled = true;
         s.limitVelocityOverLifetime.separateAxes = true;
         // Limits of 100 are out of reach, so z is the only axis that is cut, from 10 to 3.
         s.limitVelocityOverLifetime.limitX = 100;
         s.limitVelocityOverLifetime.limitY = 100;
         s.limitVelocityOverLifetime.limitZ = 3;
         s.main.startSpeed = MinMaxCurve(10);
         s.velocityOverLifetime.enabled = true;
         s.velocityOverLifetime.x = 5;  // the animated share counts against the limit, not given up
       },
       0.5f,
       [](const ParticleSystem& with, const ParticleSystem& without) {
         EXPECT_NEAR(with.View(0).velocity.z, 3, 1e-3f);
         EXPECT_NEAR(with.View(0).velocity.x, 5, 1e-3f);
         EXPECT_NEAR(without.View(0).velocity.z, 10, 1e-3f);
       }},
      {"the limits' space turns with the emitter unless it is the world's",
       [](ParticleSystem& s) {
         s.shape.enabled = false;
         s.main.startSpeed = 10;
         s.main.simulationSpace = ParticleSimulationSpace::World;
         s.emission.bursts = {{.time = 0, .count = 1}};
         s.GetTransform().SetRotation(Quaternion::Euler({0, 90, 0}));  // +z of the emitter is +x of the world
         s.limitVelocityOverLifetime.enabled = true;
         s.limitVelocityOverLifetime.separateAxes = true;
         // The turn makes the emitter's x an axis across the flight. Read in the emitter's space,
         // this limit meets no speed at all; read in the world's, it meets all 10.
         s.limitVelocityOverLifetime.limitX = 2;
         s.limitVelocityOverLifetime.limitY = 100;
         s.limitVelocityOverLifetime.limitZ = 100;
       },
       [](ParticleSystem& s) { s.limitVelocityOverLifetime.space = ParticleSimulationSpace::World; }, 0.5f,
       [](const ParticleSystem& with, const ParticleSystem& without) {
         EXPECT_NEAR(with.View(0).velocity.x, 2, 1e-3f) << "the world's x is limited";
         EXPECT_NEAR(without.View(0).velocity.x, 10, 1e-3f) << "the emitter's x is across the flight";
       }},
      {"drag by speed slows a fast particle more",
       [](ParticleSystem& s) {
         s.shape.enabled = false;
         s.main.startSpeed = 10;
         s.emission.bursts = {{.time = 0, .count = 1}};
         s.limitVelocityOverLifetime.enabled = true;
         // Far above any speed here, so that the drag alone slows the particle.
         s.limitVelocityOverLifetime.limit = 1000;
         s.limitVelocityOverLifetime.drag = 0.1f;
       },
       [](ParticleSystem& s) { s.limitVelocityOverLifetime.multiplyDragByParticleVelocity = true; }, 0.5f,
       [](const ParticleSystem& with, const ParticleSystem& without) {
         // A drag of 0.1 takes about a tenth of the speed in a second, so some 4.5 percent in the
         // half second less the first step. Multiplied by a speed near 10, it starts about ten
         // times as strong.
         EXPECT_NEAR(without.View(0).velocity.z, 9.55f, 0.05f);
         EXPECT_LT(with.View(0).velocity.z, 7.f);
       }},
      {"drag by size slows a big particle more",
       [](ParticleSystem& s) {
         s.shape.enabled = false;
         s.main.startSpeed = 10;
         s.main.startSizeX = 4;
         s.emission.bursts = {{.time = 0, .count = 1}};
         s.limitVelocityOverLifetime.enabled = true;
         s.limitVelocityOverLifetime.limit = 1000;
         s.limitVelocityOverLifetime.drag = 0.1f;
       },
       [](ParticleSystem& s) { s.limitVelocityOverLifetime.multiplyDragByParticleSize = true; }, 0.5f,
       [](const ParticleSystem& with, const ParticleSystem& without) {
         EXPECT_LT(with.View(0).velocity.z, without.View(0).velocity.z - 1);
       }},
      {"a multiplier over the life lets the wind push by age",
       [](ParticleSystem& s) {
         s.shape.enabled = false;
         s.main.startLifetime = 2;
         s.emission.bursts = {{.time = 0, .count = 1}};
         s.externalForces.enabled = true;
       },
       [](ParticleSystem& s) {
         s.externalForces.multiplier = MinMaxCurve::Over({{{0, 0, 0, 0}, {1, 0, 0, 0}}});
       },
       1,
       [](const ParticleSystem& with, const ParticleSystem& without) {
         EXPECT_NEAR(without.View(0).velocity.x, 2.8f, 1e-3f) << "pushed for 14 of 15 steps";
         EXPECT_EQ(with.View(0).velocity.x, 0) << "a multiplier of 0 all its life";
       }},
  });
  ParticleSystem::SetWind({});
}

TEST_F(ParticleSettings, TextureSheetClocksAndSprites) {
  auto* atlas = New<Texture2D>(4, 4);
  // The rectangle is in texels of the 4 by 4 atlas, while the expected sheet values are shares of
  // it.
  const auto sprite = [&](Rect rect) { return New<Sprite>(SpriteData{.texture = atlas, .textureRect = rect}); };
  const Prepare sheet = [](ParticleSystem& s) {
    s.shape.enabled = false;
    s.main.startSpeed = 5;
    s.main.startLifetime = 10;
    s.emission.bursts = {{.time = 0, .count = 1}};
    s.textureSheetAnimation.enabled = true;
    // One row of four frames: a frame is 0.25 wide and of full height. The sheet vector holds this
    // scale in x and y and the frame's offset in z and w.
    s.textureSheetAnimation.tilesX = 4;
  };
  RunTable({
      {"frames per second count the particle's seconds", sheet,
       [](ParticleSystem& s) {
         s.textureSheetAnimation.timeMode = ParticleSheetTimeMode::FPS;
         s.textureSheetAnimation.fps = 4;
       },
       1.6f,
       [](const ParticleSystem& with, const ParticleSystem& without) {
         // 1.6 s at 4 a second is 6.4, frame 6, and 6 modulo 4 is 2, at an offset of 0.5. By
         // lifetime, 0.16 of four frames is 0.64, still frame 0.
         EXPECT_EQ(with.View(0).sheet, (Vector4{0.25f, 1, 0.5f, 0})) << "frame 6, round to 2";
         EXPECT_EQ(without.View(0).sheet, (Vector4{0.25f, 1, 0, 0})) << "a sixth of the life: frame 0";
       }},
      {"the speed range runs across the frames", sheet,
       [](ParticleSystem& s) {
         s.textureSheetAnimation.timeMode = ParticleSheetTimeMode::Speed;
         s.textureSheetAnimation.speedRange = {0, 8};
       },
       0.5f,
       [](const ParticleSystem& with, const ParticleSystem&) {
         EXPECT_EQ(with.View(0).sheet, (Vector4{0.25f, 1, 0.5f, 0})) << "5 of 8: frame 2";
       }},
      {"sprites mode shows its sprites' places on their texture", sheet,
       [&](ParticleSystem& s) {
         s.textureSheetAnimation.mode = ParticleSheetMode::Sprites;
         s.textureSheetAnimation.sprites = {sprite({0, 0, 2, 2}), sprite({2, 2, 2, 2})};
         s.textureSheetAnimation.timeMode = ParticleSheetTimeMode::FPS;
         s.textureSheetAnimation.fps = 1;
       },
       1.5f,
       [](const ParticleSystem& with, const ParticleSystem&) {
         // At 1 a second, 1.5 s has reached the second sprite, whose 2 by 2 texels start at (2,
         // 2): scale and offset are both half the atlas.
         EXPECT_EQ(with.View(0).sheet, (Vector4{0.5f, 0.5f, 0.5f, 0.5f}));
       }},
      {"a mask without the first set leaves its coordinates whole", sheet,
       [](ParticleSystem& s) { s.textureSheetAnimation.uvChannelMask = 2; }, 6,
       [](const ParticleSystem& with, const ParticleSystem& without) {
         // The mask 2 has bit 0 clear, so the first coordinates get scale 1 and offset 0. After 6
         // s of a life of 10 the other emitter shows frame 2, so the two must differ.
         EXPECT_EQ(with.View(0).sheet, (Vector4{1, 1, 0, 0}));
         EXPECT_NE(without.View(0).sheet, with.View(0).sheet);
       }},
  });
}

TEST_F(ParticleSettings, ValuesThatMeanNothingAreSurvived) {
  ParticleSystem& system = Make();
  const float nan = std::nanf("");
  system.shape.shapeType = ParticleShapeType::Mesh;
  system.shape.mesh = &Triangles(std::vector<Vector3>{{0, 0, 0}}, {});
  system.shape.meshSpawn = {.mode = ParticleSpreadMode::Loop, .spread = nan, .speed = nan};
  system.shape.arcSweep = {.mode = ParticleSpreadMode::PingPong, .spread = -3, .speed = 1e30f};
  system.shape.useMeshMaterialIndex = true;
  system.shape.meshMaterialIndex = -4;
  system.shape.textureUVChannel = -9;
  system.shape.texture = New<Texture2D>(1, 1);
  system.main.ringBufferMode = ParticleRingBufferMode::LoopUntilReplaced;
  // The range has no number to start from and ends below 0, yet the ring buffer must still find an
  // age to go back to.
  system.main.ringBufferLoopRange = {nan, -2};
  system.main.emitterVelocityMode = ParticleEmitterVelocityMode::Custom;
  system.main.emitterVelocity = {nan, 0, 0};
  system.main.maxParticles = 20;
  // The number of frames, 2 to the power of 60, doesn't fit into 32 bits.
  system.textureSheetAnimation = {.enabled = true, .tilesX = 1 << 30, .tilesY = 1 << 30};
  system.textureSheetAnimation.timeMode = ParticleSheetTimeMode::FPS;
  system.textureSheetAnimation.fps = nan;
  system.limitVelocityOverLifetime = {.enabled = true, .separateAxes = true, .limitX = nan, .dampen = nan};
  system.emission.rateOverTime = 100;
  system.Simulate(1);
  // A hundred births into 20 places: the ring buffer stays full in spite of its odd range.
  ASSERT_EQ(system.ParticleCount(), 20);
  for (size_t i = 0; i < 20; ++i) {
    const ParticleView view = system.View(i);
    // One NaN or infinity makes the whole sum not finite, so a single check covers the three
    // values.
    EXPECT_TRUE(std::isfinite(view.position.x + view.sheet.x + view.sheet.z)) << i;
  }
}

// Copies and stored templates take a system through its stored fields: the new settings go with them.
TEST_F(ParticleSettings, ACopyKeepsEveryNewSetting) {
  // A field set here needs a value that differs from its default. If a copy lost the field, it
  // would hold the default, and the comparison could not tell.
  ParticleSystem& system = Make();
  system.main.emitterVelocityMode = ParticleEmitterVelocityMode::Custom;
  system.main.emitterVelocity = {1, 2, 3};
  system.main.ringBufferMode = ParticleRingBufferMode::LoopUntilReplaced;
  system.main.ringBufferLoopRange = {0.1f, 0.9f};
  system.shape.arcSweep = {ParticleSpreadMode::PingPong, 0.2f, 3};
  system.shape.radiusSweep = {ParticleSpreadMode::Loop, 0.1f, 2};
  system.shape.meshSpawn = {ParticleSpreadMode::BurstSpread, 0.5f, 4};
  system.shape.useMeshColors = false;
  system.shape.normalOffset = 0.5f;
  system.shape.useMeshMaterialIndex = true;
  system.shape.meshMaterialIndex = 3;
  system.shape.texture = New<Texture2D>(1, 1);
  system.shape.textureClipChannel = ParticleTextureChannel::Blue;
  system.shape.textureClipThreshold = 0.7f;
  system.shape.textureColorAffectsParticles = false;
  system.shape.textureBilinearFiltering = true;
  system.shape.textureUVChannel = 2;
  system.velocityOverLifetime.orbitalOffsetY = 5;
  // This assigns the whole module, so members not named return to their defaults.
  system.limitVelocityOverLifetime = {.separateAxes = true,
                                      .limitZ = 4,
                                      .space = ParticleSimulationSpace::World,
                                      .multiplyDragByParticleSize = true,
                                      .multiplyDragByParticleVelocity = true};
  system.externalForces = {
      .multiplier = MinMaxCurve::Between(1, 2), .influenceFilter = ParticleInfluenceFilter::List, .influenceMask = 9};
  system.textureSheetAnimation.timeMode = ParticleSheetTimeMode::FPS;
  system.textureSheetAnimation.fps = 7;
  system.textureSheetAnimation.speedRange = {2, 3};
  system.textureSheetAnimation.mode = ParticleSheetMode::Sprites;
  system.textureSheetAnimation.sprites = {New<Sprite>()};
  system.textureSheetAnimation.uvChannelMask = 5;
  const auto& copy = *Instantiate(system.GetObject())->GetComponent<ParticleSystem>();
  EXPECT_EQ(std::tuple(copy.main.emitterVelocityMode, copy.main.emitterVelocity, copy.main.ringBufferMode,
                       copy.main.ringBufferLoopRange),
            std::tuple(system.main.emitterVelocityMode, system.main.emitterVelocity, system.main.ringBufferMode,
                       system.main.ringBufferLoopRange));
  EXPECT_EQ(
      std::tuple(copy.shape.arcSweep, copy.shape.radiusSweep, copy.shape.meshSpawn, copy.shape.useMeshColors,
                 copy.shape.normalOffset, copy.shape.useMeshMaterialIndex, copy.shape.meshMaterialIndex),
      std::tuple(system.shape.arcSweep, system.shape.radiusSweep, system.shape.meshSpawn, system.shape.useMeshColors,
                 system.shape.normalOffset, system.shape.useMeshMaterialIndex, system.shape.meshMaterialIndex));
  // The texture is compared by address: the copy must point to the same one.
  EXPECT_EQ(std::tuple(copy.shape.texture.Get(), copy.shape.textureClipChannel, copy.shape.textureClipThreshold,
                       copy.shape.textureColorAffectsParticles, copy.shape.textureBilinearFiltering,
                       copy.shape.textureUVChannel),
            std::tuple(system.shape.texture.Get(), system.shape.textureClipChannel, system.shape.textureClipThreshold,
                       system.shape.textureColorAffectsParticles, system.shape.textureBilinearFiltering,
                       system.shape.textureUVChannel));
  EXPECT_EQ(copy.velocityOverLifetime.orbitalOffsetY, system.velocityOverLifetime.orbitalOffsetY);
  const auto& limit = copy.limitVelocityOverLifetime;
  EXPECT_EQ(std::tuple(limit.separateAxes, limit.limitZ, limit.space, limit.multiplyDragByParticleSize,
                       limit.multiplyDragByParticleVelocity),
            std::tuple(true, MinMaxCurve(4), ParticleSimulationSpace::World, true, true));
  EXPECT_EQ(std::tuple(copy.externalForces.multiplier, copy.externalForces.influenceFilter,
                       copy.externalForces.influenceMask),
            std::tuple(MinMaxCurve::Between(1, 2), ParticleInfluenceFilter::List, 9));
  const auto& sheet = copy.textureSheetAnimation;
  EXPECT_EQ(std::tuple(sheet.timeMode, sheet.fps, sheet.speedRange, sheet.mode, sheet.sprites, sheet.uvChannelMask),
            std::tuple(ParticleSheetTimeMode::FPS, 7.f, Vector2{2, 3}, ParticleSheetMode::Sprites,
                       system.textureSheetAnimation.sprites, uint8_t{5}));
}

// A ring buffer that replaces its particles, sweeps and texture sampling all run without a single allocation once the
// first loop has filled the arrays.
TEST_F(ParticleSettings, AWarmRingBufferAllocatesNothing) {
  ParticleSystem& system = Make();
  system.main.maxParticles = 50;
  system.main.startLifetime = 0.3f;
  system.main.ringBufferMode = ParticleRingBufferMode::PauseUntilReplaced;
  system.shape.shapeType = ParticleShapeType::Circle;
  system.shape.arcSweep.mode = ParticleSpreadMode::Loop;
  system.shape.texture = New<Texture2D>(2, 2);
  system.limitVelocityOverLifetime = {.enabled = true, .separateAxes = true};
  system.textureSheetAnimation = {.enabled = true, .tilesX = 2, .timeMode = ParticleSheetTimeMode::FPS};
  // At 200 a second the cap of 50 is reached within a quarter of a second, and from then on a
  // birth replaces a particle. The bursts add births of many at once.
  system.emission.rateOverTime = 200;
  system.emission.bursts = {{.time = 0, .count = 30, .cycleCount = 0, .repeatInterval = 0.1f}};
  system.Play();
  RunFrames(30);
  // The buffer must be full before the counting starts; while it still fills, growing arrays would
  // be counted.
  ASSERT_EQ(system.ParticleCount(), 50);
  // Counting starts with this object, so nothing but the frames and the views may come between it
  // and the check.
  const AllocationCounter allocations;
  RunFrames(30);
  for (size_t i = 0; i < 50; ++i) (void)system.View(i);
  EXPECT_EQ(allocations.Count(), 0);
}

}  // namespace
}  // namespace Engine
