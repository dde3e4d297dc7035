/*
 * Checks that particle settings reach a live ParticleSystem from stored data, and that they change
 * what the system does. One fixture builds a node from JSON text and reads the fields of its
 * component's system. The other two write records by hand through a PoolSink into an RGUIData of
 * their own, call Finish, build an RGUIParticleSystemDataPool over that data, and apply records by
 * index with SetParticleSystemData. Records refer to one another by index, so the order is values
 * first, then the structs that use them, then the particle system record. One of these fixtures
 * compares fields and counts log messages, the other measures births, falls, sheet rows and drawn
 * pixels.
 */
#include <algorithm>
#include <cmath>
#include <functional>

#include "entity/data/rgui_data.h"
#include "platform/graphics/resources/shader.h"
#include "scene_components/effects/particle_keys.h"
#include "scene_components/effects/rgui_particle_system.h"
#include "tests/platform/particles/quiet_particles.h"
#include "tests/scene_components/scene_test.h"
#include "tests/support/content/particle_pools.h"
#include "tests/support/pixel_test.h"

namespace Quorvel {
namespace {

using StructType = ParticleSystemData::StructType;
using Pair = ParticleSectionWriter::Pair;

class ParticleSettingKeys : public SceneTest {};

// From the source form through the packer's record to the node's particle system, and back to the defaults when the
// object goes back to its pool.
TEST_F(ParticleSettingKeys, EveryNewSettingTravelsFromTheSourceToTheSystem) {
  // Neighbouring settings get different numbers, so that two swapped keys show up. The sweeps of
  // arc, radius and mesh carry 0.25 and 3, 0.5 and 4, 0.1 and 5, and the three velocity limits are
  // 6, 7 and 8. A new setting added here should differ from its default too, or the checks below
  // would pass without it having travelled.
  RGUINode& root = Build(R"({"children": [{"name": "fx", "components": {"ParticleSystem": {
      "main": {"playOnAwake": false, "emitterVelocityMode": "Custom", "emitterVelocity": [1, 2, 3],
               "ringBufferMode": "LoopUntilReplaced", "ringBufferLoopRange": [0.25, 0.5]},
      "shape": {"shapeType": "Mesh", "arcMode": "BurstSpread", "arcSpread": 0.25, "arcSpeed": {"constantMax": 3},
                "radiusMode": "PingPong", "radiusSpread": 0.5, "radiusSpeed": {"constantMax": 4},
                "meshSpawnMode": "Loop", "meshSpawnSpread": 0.1, "meshSpawnSpeed": {"constantMax": 5},
                "useMeshColors": false, "normalOffset": 0.3, "useMeshMaterialIndex": true, "meshMaterialIndex": 2,
                "textureClipChannel": "Green", "textureClipThreshold": 0.4, "textureColorAffectsParticles": false,
                "textureAlphaAffectsParticles": false, "textureBilinearFiltering": true, "textureUVChannel": 1},
      "velocityOverLifetime": {"enabled": true, "orbitalOffsetX": {"constantMax": 1},
                               "orbitalOffsetZ": {"mode": "TwoConstants", "constantMin": -1, "constantMax": 2}},
      "limitVelocityOverLifetime": {"enabled": true, "separateAxes": true, "limitX": {"constantMax": 6},
                                    "limitY": {"constantMax": 7}, "limitZ": {"constantMax": 8}, "space": "World",
                                    "multiplyDragByParticleSize": true, "multiplyDragByParticleVelocity": true},
      "externalForces": {"enabled": true, "multiplier": {"constantMax": 2.5}, "influenceFilter": "LayerMaskAndList",
                         "influenceMask": 6},
      "textureSheetAnimation": {"enabled": true, "timeMode": "Speed", "speedRange": [1, 4], "fps": 12,
                                "mode": "Sprites", "uvChannelMask": 3}}}}]})");
  auto& com = ComAt<RGUIParticleSystem>(root, "fx", ComType::ParticleSystem);
  const ParticleSystem& s = *com.particleSystem;
  EXPECT_EQ(s.main.emitterVelocityMode, ParticleEmitterVelocityMode::Custom);
  EXPECT_EQ(s.main.emitterVelocity, (Vector3{1, 2, 3}));
  EXPECT_EQ(s.main.ringBufferMode, ParticleRingBufferMode::LoopUntilReplaced);
  EXPECT_EQ(s.main.ringBufferLoopRange, (Vector2{0.25f, 0.5f}));
  // Three source keys meet in one sweep: arcMode, arcSpread and arcSpeed become {BurstSpread,
  // 0.25, 3}, where the 3 is the constantMax of the speed curve. The radius and mesh spawn keys
  // are gathered the same way.
  EXPECT_EQ(s.shape.arcSweep, (ParticleShapeSweep{ParticleSpreadMode::BurstSpread, 0.25f, 3}));
  EXPECT_EQ(s.shape.radiusSweep, (ParticleShapeSweep{ParticleSpreadMode::PingPong, 0.5f, 4}));
  EXPECT_EQ(s.shape.meshSpawn, (ParticleShapeSweep{ParticleSpreadMode::Loop, 0.1f, 5}));
  // The tuples compare exactly, with no tolerance. The 0.3 in the text must therefore arrive as
  // the very float that the literal 0.3f gives, not as a value rounded by later arithmetic.
  EXPECT_EQ(
      std::tuple(s.shape.useMeshColors, s.shape.normalOffset, s.shape.useMeshMaterialIndex, s.shape.meshMaterialIndex),
      std::tuple(false, 0.3f, true, 2));
  EXPECT_EQ(
      std::tuple(s.shape.textureClipChannel, s.shape.textureClipThreshold, s.shape.textureColorAffectsParticles,
                 s.shape.textureAlphaAffectsParticles, s.shape.textureBilinearFiltering, s.shape.textureUVChannel),
      std::tuple(ParticleTextureChannel::Green, 0.4f, false, false, true, 1));
  // The source gives this curve a constantMax and no mode, and that has to read as a plain
  // constant of 1. The Z offset below names TwoConstants and so keeps both of its ends, -1 and 2.
  EXPECT_EQ(s.velocityOverLifetime.orbitalOffsetX, MinMaxCurve(1));
  EXPECT_EQ(s.velocityOverLifetime.orbitalOffsetZ, MinMaxCurve::Between(-1, 2));
  const ParticleLimitVelocityModule& limit = s.limitVelocityOverLifetime;
  EXPECT_EQ(std::tuple(limit.separateAxes, limit.limitX, limit.limitY, limit.limitZ, limit.space),
            std::tuple(true, MinMaxCurve(6), MinMaxCurve(7), MinMaxCurve(8), ParticleSimulationSpace::World));
  EXPECT_TRUE(limit.multiplyDragByParticleSize && limit.multiplyDragByParticleVelocity);
  // No force field is in any scene: the filter and the mask only need to arrive.
  EXPECT_EQ(std::tuple(s.externalForces.multiplier, s.externalForces.influenceFilter, s.externalForces.influenceMask),
            std::tuple(MinMaxCurve(2.5f), ParticleInfluenceFilter::LayerMaskAndList, 6));
  const ParticleTextureSheetModule& sheet = s.textureSheetAnimation;
  EXPECT_EQ(std::tuple(sheet.timeMode, sheet.speedRange, sheet.fps, sheet.mode, sheet.uvChannelMask),
            std::tuple(ParticleSheetTimeMode::Speed, Vector2{1, 4}, 12.f, ParticleSheetMode::Sprites, uint8_t{3}));

  // This handle is taken before Release so that the system can still be looked at once the
  // component has finished with it. The assertion after Release shows that the system outlives the
  // component's use of it.
  const Ref<ParticleSystem> pooled = com.particleSystem;
  com.Release();
  ASSERT_TRUE(pooled);
  // One setting from each of four modules, every one of them set to something else by the source:
  // LoopUntilReplaced, the BurstSpread sweep, the mask 6 and Speed. A reset that skips one of
  // these modules leaves the old value for the next user of the pooled system.
  EXPECT_EQ(pooled->main.ringBufferMode, ParticleRingBufferMode::Disabled);
  EXPECT_EQ(pooled->shape.arcSweep, ParticleShapeSweep{});
  EXPECT_EQ(pooled->externalForces.influenceMask, -1);
  EXPECT_EQ(pooled->textureSheetAnimation.timeMode, ParticleSheetTimeMode::Lifetime);
}

/// Records written by hand into a blob of the test's own.
class ParticleSettingRecords : public SceneTest {
 protected:
  // The default record goes into the sink before the test body writes its own. The system and its
  // renderer sit on one object, and the tests hand both to SetParticleSystemData.
  ParticleSettingRecords() : sink_(data_) {
    auto* object = New<SceneObject>("particles");
    system_ = object->AddComponent<ParticleSystem>();
    renderer_ = object->AddComponent<ParticleSystemRenderer>();
    WriteDefaultParticleRecord(sink_);
  }

  // Must stay declared before sink_. Members are built in the order of their declaration, and the
  // constructor builds sink_ from this one.
  RGUIData data_;
  PoolSink sink_;
  Ref<ParticleSystem> system_;
  Ref<ParticleSystemRenderer> renderer_;
};

// Option bytes past their lists, numbers that are no numbers and negative counts: each refused value is logged and
// leaves its setting as it was, and the system steps on what it has.
TEST_F(ParticleSettingRecords, BadValuesAreRefusedWithAMessageAndNeverBreakAStep) {
  const float nan = std::nanf("");
  // One module with one key set. The index is what the sink returned for the value, not the value
  // itself.
  struct Bad {
    StructType module;
    uint8_t key;
    int32_t index;
    // True when applying the record must log exactly one message, false when it must log none. The
    // false rows hold values that look odd or extreme and are still taken without complaint, such
    // as a simulation speed of 100.
    bool refused;
  };
  // Building the table already writes to the sink: the elements of a braced list are evaluated
  // from left to right, and each row keeps the index it got back. Some rows come in pairs around a
  // limit, such as the rates 1e7, refused, and 1e5, taken. The curve row is 0 at both of its keys,
  // at times 0 and 1/32, with slopes of 1e30 and -1e30. Read as a cubic Hermite segment, it
  // reaches 1e30 / 32 / 4, about 7.8e27, halfway between them.
  const Bad bad[] = {
      {StructType::MainModule, 16, sink_.Byte(3), true},          // emitterVelocityMode
      {StructType::MainModule, 18, sink_.Byte(9), true},          // ringBufferMode
      {StructType::MainModule, 15, sink_.Int(INT32_MAX), true},   // maxParticles: past the engine's most
      {StructType::MainModule, 15, sink_.Int(-1), true},          // maxParticles
      {StructType::MainModule, 24, sink_.Float(1e7f), true},      // duration: months
      {StructType::MainModule, 24, sink_.Float(-1), true},        // duration
      {StructType::EmissionModule, 1, sink_.Float(1e7f), true},   // rateOverTimeMultiplier: no frame holds it
      {StructType::EmissionModule, 1, sink_.Float(1e5f), false},  // rateOverTimeMultiplier: a great deal
      {StructType::EmissionModule, 0,                             // rateOverTime, as a constant curve
       sink_.Section().AddStruct(StructType::MinMaxCurve, std::vector<Pair>{{4, sink_.Float(1e7f)}}), true},
      {StructType::MainModule, 11, sink_.Float(1e30f), true},  // simulationSpeed: thousands of steps a frame
      {StructType::MainModule, 11, sink_.Float(100), false},   // simulationSpeed: its most
      {StructType::EmissionModule, 0,  // rateOverTime: 0 wherever samples look, its true peak between them
       sink_.Section().AddStruct(StructType::MinMaxCurve,
                                 std::vector<Pair>{{0, sink_.Byte(1)},
                                                   {1, sink_.Float(1)},
                                                   {7, sink_.Curve({{{0, 0, 0, 1e30f}, {1.f / 32, 0, -1e30f, 0}}})}}),
       true},
      {StructType::ShapeModule, 7, sink_.Byte(4), true},                       // arcMode
      {StructType::ShapeModule, 29, sink_.Byte(255), true},                    // radiusMode
      {StructType::ShapeModule, 2, sink_.Byte(17), true},                      // meshSpawnMode
      {StructType::ShapeModule, 15, sink_.Byte(4), true},                      // textureClipChannel
      {StructType::ShapeModule, 8, sink_.Float(nan), true},                    // arcSpread
      {StructType::ShapeModule, 1, sink_.Float(nan), true},                    // normalOffset
      {StructType::ShapeModule, 9, sink_.Int(-3), false},                      // meshMaterialIndex: names no sub-mesh
      {StructType::ShapeModule, 42, sink_.Int(-1), false},                     // textureUVChannel: the nearest there is
      {StructType::LimitVelocityOverLifetimeModule, 10, sink_.Byte(7), true},  // space
      {StructType::ExternalForcesModule, 2, sink_.Byte(3), true},              // influenceFilter
      {StructType::TextureSheetAnimationModule, 13, sink_.Float(3), true},     // timeMode
      {StructType::TextureSheetAnimationModule, 14, sink_.Float(-1), true},    // mode
      {StructType::TextureSheetAnimationModule, 14, sink_.Float(nan), true},   // mode
      {StructType::TextureSheetAnimationModule, 12, sink_.Float(nan), true},   // fps
      {StructType::TextureSheetAnimationModule, 8, sink_.Byte(3), true},       // rowMode
  };
  // Filled in the order of the table, so that records[i] belongs to bad[i] in the loop further
  // down.
  std::vector<int32_t> records;
  for (const Bad& b : bad) {
    const int32_t module = sink_.Section().AddStruct(b.module, std::vector<Pair>{{b.key, b.index}});
    records.push_back(sink_.Section().AddParticleSystem(-1, std::vector{module}));
  }
  // A mesh shape with sweeps and a sheet on, so that the step reads what the records left.
  const int32_t busy = sink_.Section().AddParticleSystem(
      -1, std::vector{sink_.Section().AddStruct(StructType::ShapeModule,
                                                std::vector<Pair>{{23, sink_.Byte(6)}, {2, sink_.Byte(1)}})});
  // Every record has to be in the sink by now, because the pool below reads the finished data.
  sink_.Finish();
  AllowLog("数值无效");
  const RGUIParticleSystemDataPool pool(data_);
  // The busy record goes first, so that the bad ones meet a system already set up. It gives the
  // mesh spawn mode the byte 1, which must still read as Loop after the byte 17 has been refused.
  pool.SetParticleSystemData(nullptr, *system_, renderer_.Get(), busy);
  auto* mesh = New<Mesh>();
  // The mesh has a single vertex at (1, 0, 0), and no triangles or sub-meshes are given to it.
  // Births can then start from one known point only, which the last loop of the test relies on.
  const Vector3 corner[] = {{1, 0, 0}};
  mesh->SetPositions(corner);
  system_->shape.mesh = mesh;
  // These are copies, not references. They are taken after the busy record and before the first
  // bad one, so a later difference can only come from the table's records.
  const ParticleMainModule mainBefore = system_->main;
  const ParticleShapeModule shapeBefore = system_->shape;
  const float fpsBefore = system_->textureSheetAnimation.fps;
  // All records are applied to the same system, one after another, so what a false row sets stays
  // for the rows after it. The -3 of meshMaterialIndex is still found after the loop.
  for (size_t i = 0; i < records.size(); ++i) {
    // The log count only grows during the test, so each record is judged by the difference. A
    // refused value must add exactly one message: none would hide the refusal, and two would mean
    // it was handled twice.
    const int logged = CountLog("数值无效");
    pool.SetParticleSystemData(nullptr, *system_, renderer_.Get(), records[i]);
    EXPECT_EQ(CountLog("数值无效") - logged, bad[i].refused ? 1 : 0) << i;
  }
  EXPECT_EQ(system_->main.ringBufferMode, mainBefore.ringBufferMode);
  EXPECT_EQ(system_->main.emitterVelocityMode, mainBefore.emitterVelocityMode);
  EXPECT_EQ(std::pair(system_->main.maxParticles, system_->main.duration),
            std::pair(mainBefore.maxParticles, mainBefore.duration));
  // Compared with the value of the busy record rather than with a snapshot. Had the refused byte
  // 17 put the mode back to some default, a check against that default would miss it.
  EXPECT_EQ(system_->shape.meshSpawn.mode, ParticleSpreadMode::Loop);
  EXPECT_EQ(system_->shape.arcSweep, shapeBefore.arcSweep);
  EXPECT_EQ(system_->shape.normalOffset, shapeBefore.normalOffset);
  EXPECT_EQ(system_->textureSheetAnimation.fps, fpsBefore);
  EXPECT_EQ(system_->textureSheetAnimation.mode, ParticleSheetMode::Grid);
  EXPECT_EQ(system_->textureSheetAnimation.rowMode, ParticleSheetRowMode::Custom);
  // The negative index was accepted, so it is stored as given. The steps below then run with an
  // index that names no sub-mesh, which must not stop the births.
  EXPECT_EQ(system_->shape.meshMaterialIndex, -3);

  system_->main.startLifetime = 1;
  // The table left a rate multiplier of 1e5 behind, since that row is accepted. The plain rate of
  // 50 is set here so that the twenty frames below do not have to carry that flow.
  system_->emission.rateOverTime = 50;
  system_->Play();
  RunFrames(20);
  // An assertion, because the loop after it would pass without checking anything if no particle
  // had been born.
  ASSERT_GT(system_->ParticleCount(), 0);
  for (size_t i = 0; i < system_->Particles().Size(); ++i) {
    // Births start at x = 1 and fly outward along x, so x can only grow while y and z stay exactly
    // 0. A birth from the origin or from a missing vertex would break one of the three conditions.
    const Vector3 at = system_->View(i).position;
    EXPECT_TRUE(at.x >= 1 && at.y == 0 && at.z == 0) << "out from the only vertex, whatever sub-mesh was asked for";
  }
}

// The sheet's two modes are floats in the data, cut toward zero.
TEST_F(ParticleSettingRecords, SheetModesStoredAsFloatsAreCutTowardZero) {
  struct Stored {
    float value;
    ParticleSheetTimeMode timeMode;
  };
  // Cutting toward zero gives 2, 1, 0 and 0 for these four. Rounding would turn 1.9 into 2 and
  // 0.99 into 1, and rounding down would turn -0.5 into -1, so each of those mistakes fails on at
  // least one case.
  const Stored cases[] = {{2.0f, ParticleSheetTimeMode::FPS},
                          {1.9f, ParticleSheetTimeMode::Speed},
                          {-0.5f, ParticleSheetTimeMode::Lifetime},
                          {0.99f, ParticleSheetTimeMode::Lifetime}};
  std::vector<int32_t> records;
  for (const Stored& c : cases) {
    // One stored float serves two keys, 13 for the time mode and 14 for the sheet mode. The same
    // number is therefore read against two lists of different length.
    const int32_t index = sink_.Float(c.value);
    const int32_t module =
        sink_.Section().AddStruct(StructType::TextureSheetAnimationModule, std::vector<Pair>{{13, index}, {14, index}});
    records.push_back(sink_.Section().AddParticleSystem(-1, std::vector{module}));
  }
  sink_.Finish();
  AllowLog("数值无效");
  const RGUIParticleSystemDataPool pool(data_);
  for (size_t i = 0; i < records.size(); ++i) {
    // Both modes are reset before each record. Lifetime, FPS and Grid can then only come from the
    // record itself, and a refused value shows as Sprites left standing.
    system_->textureSheetAnimation.timeMode = ParticleSheetTimeMode::Speed;
    system_->textureSheetAnimation.mode = ParticleSheetMode::Sprites;
    pool.SetParticleSystemData(nullptr, *system_, renderer_.Get(), records[i]);
    EXPECT_EQ(system_->textureSheetAnimation.timeMode, cases[i].timeMode) << cases[i].value;
    // For 1.9 the record sets Sprites. For 2.0 the sheet mode is refused, and Sprites is what the
    // reset above left. The two values cut to 0 must give Grid.
    EXPECT_EQ(system_->textureSheetAnimation.mode,
              std::trunc(cases[i].value) >= 1 ? ParticleSheetMode::Sprites : ParticleSheetMode::Grid)
        << cases[i].value;
  }
  EXPECT_EQ(CountLog("数值无效"), 1) << "2 names no sheet mode, and stays out";
}

/// Records of one key each, applied to a system as the node's link applies them, and then seen at work: the births, the
/// fall, the frames and the pixels.
class ParticleKeysAct : public PixelTest {
 protected:
  ParticleKeysAct() : sink_(data_) { WriteDefaultParticleRecord(sink_); }

  /// A record that lists one module with one key.
  int32_t Record(StructType module, uint8_t key, int32_t index) {
    const int32_t one = sink_.Section().AddStruct(module, std::vector<Pair>{{key, index}});
    return sink_.Section().AddParticleSystem(-1, std::vector{one});
  }
  /// A shared curve struct, with every key that a writer gives one.
  int32_t CurveStruct(const MinMaxCurve& curve) {
    // Keys 0 to 5 are the mode, the multiplier, the upper and lower curves, and the upper and
    // lower constants. All six are written whatever the mode is, so the reader has to choose by
    // the mode and not by which keys are present.
    return sink_.Section().AddStruct(StructType::MinMaxCurve,
                                     std::vector<Pair>{{0, sink_.Byte(static_cast<uint8_t>(curve.mode))},
                                                       {1, sink_.Float(curve.multiplier)},
                                                       {2, sink_.Curve(curve.curveMax)},
                                                       {3, sink_.Curve(curve.curveMin)},
                                                       {4, sink_.Float(curve.constantMax)},
                                                       {5, sink_.Float(curve.constantMin)}});
  }

  /// A seeded system that emits nothing by itself, not playing, whose particles stay still for a long life.
  static ParticleSystem& Quiet() {
    // The renderer is added because SetParticleSystemData is handed one together with the system,
    // and the stretched probe fetches it from the object.
    ParticleSystem& system = QuietParticles();
    system.GetObject().AddComponent<ParticleSystemRenderer>();
    return system;
  }

  /// How far in from the box's faces the deepest of many births lies, in the shape's own space.
  static float DeepestBirth(ParticleSystem& system, ParticleShapeType type) {
    system.shape.shapeType = type;
    // Enough births to make the bounds in the table dependable. If they are spread evenly through
    // a unit box, the share that lies at least 0.3 deep is 0.4 * 0.4 * 0.4 = 0.064, or about 38 of
    // 600.
    system.Emit(600);
    float deepest = 0;
    for (size_t i = 0; i < system.Particles().Size(); ++i) {
      const Vector3 at = system.View(i).position;
      // The box reaches 0.5 from its centre, so the nearest face is found through the largest
      // coordinate. A birth at (0.45, 0.1, -0.3) gives 0.5 - 0.45 = 0.05, and one at the centre
      // gives 0.5, the most possible inside the box.
      deepest = std::max(deepest, 0.5f - std::max({std::abs(at.x), std::abs(at.y), std::abs(at.z)}));
    }
    return deepest;
  }

  /// How far apart in height particles born together are after a second of falling.
  static float FallSpread(ParticleSystem& system) {
    // With the shape off, the births share one starting point, so that any difference in height
    // afterwards comes from the gravity under test.
    system.shape.enabled = false;
    system.Play();
    system.Emit(40);
    RunFrames(50);
    // The limits start at opposite ends so that the first particle replaces both. If no particle
    // were alive, the result would be hugely negative and fall below every row's bounds.
    float low = Math::kMaxFloat, high = -Math::kMaxFloat;
    for (size_t i = 0; i < system.Particles().Size(); ++i) {
      low = std::min(low, system.View(i).position.y);
      high = std::max(high, system.View(i).position.y);
    }
    return high - low;
  }

  RGUIData data_;
  PoolSink sink_;
};

// Each row gives one key two values, and says what each must do; today's keys that changed nothing fail here.
TEST_F(ParticleKeysAct, EachKeyDoesWhatItsNameSays) {
  // One key tried with two values. The bounds say what the probe must measure for each, so a key
  // that is read and then ignored gives the same number twice and fails one side.
  struct Row {
    std::string_view what;
    StructType module;
    uint8_t key;
    // Sink indexes of the two values, not of records. The records around them are made after the
    // table is complete.
    int32_t first, second;
    // Runs on a fresh system to which the record has already been applied. It may change other
    // settings, but it must leave the key under test alone.
    std::function<float(ParticleSystem&)> probe;
    float firstLow, firstHigh, secondLow, secondHigh;
  };
  // The inner lambda captures the type by value, since it runs long after this call has returned
  // and the parameter is gone.
  const auto births = [](ParticleShapeType type) {
    return [type](ParticleSystem& s) { return DeepestBirth(s, type); };
  };
  // A thickness of 0.4 stands for walls 0.2 deep in the rows below, which is 0.4 of the box's half
  // side of 0.5.
  const int32_t noThickness = sink_.Float3({}), thickness = sink_.Float3({0.4f, 0.4f, 0.4f});
  Material* material = New<Material>(Shader::Find("Quorvel/Particle"));
  AddPixelCamera();
  const auto stretched = [&](ParticleSystem& s) {
    // A particle of size 4 flying up, turned a quarter, and stretched to 32 behind it: is it drawn to its left (its
    // own turn) or below it (along its flight)?
    auto& renderer = *s.GetObject().GetComponent<ParticleSystemRenderer>();
    // The length scale of 8 times the size of 4 gives the 32 units of stretch. Only the render
    // mode and the length are set here; whether the particle turns with its flight is left to the
    // record.
    renderer.renderMode = ParticleRenderMode::Stretch;
    renderer.lengthScale = 8;
    renderer.SetSharedMaterial(material);
    s.GetTransform().SetPosition({32, 32, 0});
    s.main.startSizeX = 4;
    s.main.startSpeed = 1;
    s.main.startRotationZ = 90;
    s.shape.shapeType = ParticleShapeType::SingleSidedEdge;  // flies along +y
    // With no radius the edge shrinks to a point, so the particle is born exactly at (32, 32),
    // where the pixel checks expect it.
    s.shape.radius = 0;
    s.Play();
    s.Emit(1);
    DrawFrame();
    // Both pixels lie 12 away from the particle. A particle of size 4 without stretch reaches only
    // 2, so a lit pixel proves the stretch and its direction. The result is 1 for left only, -1
    // for below only, and 0 when neither or both are lit.
    const bool left = !PixelIs(20, 32, Color::Black()), below = !PixelIs(32, 20, Color::Black());
    return static_cast<float>(left) - static_cast<float>(below);
  };
  const auto playsWhenBackOn = [](ParticleSystem& s) {
    // The quiet system is not playing when it arrives, so only coming back on can start it, and
    // only if the record's playOnAwake allows it.
    s.GetObject().SetActive(false);
    s.GetObject().SetActive(true);
    return s.IsPlaying() ? 1.f : 0.f;
  };
  const auto shownRow = [](ParticleSystem& s) {
    // Four rows of one frame; the custom row is the last.
    ParticleTextureSheetModule& sheet = s.textureSheetAnimation;
    // These settings are made after the record and leave rowMode alone, since that is the key
    // under test. An offset w of 0.75 gives row 0, the top one, and an offset of 0 gives row 3.
    sheet.tilesY = 4;
    sheet.animation = ParticleSheetAnimation::SingleRow;
    sheet.rowIndex = 3;
    s.Emit(1);
    return 3 - s.View(0).sheet.w * 4;  // rows count from the top
  };
  // A flat curve at 1 with a multiplier of 2 is a steady 2, and the lower curve is a steady 0. The
  // particles then pick between 0 and 2, just as with the two constants, so both gravity rows
  // share their bounds.
  AnimationCurve flat;
  flat.keys = {{0, 1, 0, 0}, {1, 1, 0, 0}};
  MinMaxCurve twoCurves = MinMaxCurve::Over(flat, 2);
  twoCurves.mode = MinMaxCurveMode::TwoCurves;
  twoCurves.curveMin.keys = {{0, 0, 0, 0}, {1, 0, 0, 0}};
  // Equal bounds ask for one exact result, as the stretch, play and row probes give. The gravity
  // rows ask for a spread of 3 to 10.5: with gravity at the usual 9.81, a pick of 2 falls about
  // 9.81 in a second and a pick of 0 stays where it is. A single constant must leave practically
  // no spread.
  const Row rows[] = {
      {"a box with walls 0.2 deep emits from them only", StructType::ShapeModule, 36, noThickness, thickness,
       births(ParticleShapeType::Box), 0.3f, 0.5f, 0.15f, 0.2001f},
      {"a box shell emits from 0.2 in from its faces", StructType::ShapeModule, 36, noThickness, thickness,
       births(ParticleShapeType::BoxShell), 0, 1e-6f, 0.15f, 0.2001f},
      {"a box edge emits from 0.2 in from its two faces", StructType::ShapeModule, 36, noThickness, thickness,
       births(ParticleShapeType::BoxEdge), 0, 1e-6f, 0.1f, 0.2001f},
      {"a stretched particle turns with its flight, or keeps its own turn", StructType::RendererModule, 15,
       sink_.Byte(1), sink_.Byte(0), stretched, -1, -1, 1, 1},
      {"playOnAwake from the record plays a system whose object comes back on", StructType::MainModule, 14,
       sink_.Byte(1), sink_.Byte(0), playsWhenBackOn, 1, 1, 0, 0},
      {"gravity between two constants falls by each particle's own pick", StructType::MainModule, 7,
       CurveStruct(MinMaxCurve::Between(0, 2)), CurveStruct(1), FallSpread, 3, 10.5f, 0, 1e-4f},
      {"gravity between two curves falls by each particle's own pick", StructType::MainModule, 7,
       CurveStruct(twoCurves), CurveStruct(1), FallSpread, 3, 10.5f, 0, 1e-4f},
      {"the row by mesh index is the row of the one mesh, not the custom row", StructType::TextureSheetAnimationModule,
       8, sink_.Byte(2), sink_.Byte(0), shownRow, 0, 0, 3, 3},
  };
  std::vector<std::pair<int32_t, int32_t>> records;
  // The order in which function arguments are evaluated is unspecified, so the second record may
  // be written before the first. That does no harm, because each call returns the index of its own
  // record.
  for (const Row& row : rows)
    records.emplace_back(Record(row.module, row.key, row.first), Record(row.module, row.key, row.second));
  sink_.Finish();
  const RGUIParticleSystemDataPool pool(data_);
  for (size_t r = 0; r < std::size(rows); ++r) {
    const Row& row = rows[r];
    // Each record gets a system of its own, so nothing set by the first value or by its probe can
    // leak into the second. The object is destroyed before the next probe starts, which also keeps
    // its particle out of the next drawn frame.
    const auto seen = [&](int32_t record) {
      ParticleSystem& system = Quiet();
      pool.SetParticleSystemData(nullptr, system, system.GetObject().GetComponent<ParticleSystemRenderer>(), record);
      const float value = row.probe(system);
      DestroyImmediate(&system.GetObject());
      return value;
    };
    const float first = seen(records[r].first), second = seen(records[r].second);
    // The margin of 1e-4 absorbs float rounding for rows whose two bounds are equal, such as the
    // sheet row that must come out as 3.
    EXPECT_TRUE(first >= row.firstLow - 1e-4f && first <= row.firstHigh + 1e-4f) << row.what << ": " << first;
    EXPECT_TRUE(second >= row.secondLow - 1e-4f && second <= row.secondHigh + 1e-4f) << row.what << ": " << second;
  }
}

}  // namespace
}  // namespace Quorvel
