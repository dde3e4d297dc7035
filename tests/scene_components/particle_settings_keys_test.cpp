#include <cmath>

#include "entity/data/rgui_data.h"
#include "scene_components/effects/particle_keys.h"
#include "scene_components/effects/rgui_particle_system.h"
#include "tests/scene_components/scene_test.h"
#include "tests/support/content/particle_pools.h"

namespace Quorvel {
namespace {

using StructType = ParticleSystemData::StructType;
using Pair = ParticleSectionWriter::Pair;

class ParticleSettingKeys : public SceneTest {};

// From the source form through the packer's record to the node's particle system, and back to the defaults when the
// object goes back to its pool.
TEST_F(ParticleSettingKeys, EveryNewSettingTravelsFromTheSourceToTheSystem) {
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
  EXPECT_EQ(s.shape.arcSweep, (ParticleShapeSweep{ParticleSpreadMode::BurstSpread, 0.25f, 3}));
  EXPECT_EQ(s.shape.radiusSweep, (ParticleShapeSweep{ParticleSpreadMode::PingPong, 0.5f, 4}));
  EXPECT_EQ(s.shape.meshSpawn, (ParticleShapeSweep{ParticleSpreadMode::Loop, 0.1f, 5}));
  EXPECT_EQ(
      std::tuple(s.shape.useMeshColors, s.shape.normalOffset, s.shape.useMeshMaterialIndex, s.shape.meshMaterialIndex),
      std::tuple(false, 0.3f, true, 2));
  EXPECT_EQ(
      std::tuple(s.shape.textureClipChannel, s.shape.textureClipThreshold, s.shape.textureColorAffectsParticles,
                 s.shape.textureAlphaAffectsParticles, s.shape.textureBilinearFiltering, s.shape.textureUVChannel),
      std::tuple(ParticleTextureChannel::Green, 0.4f, false, false, true, 1));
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

  const Ref<ParticleSystem> pooled = com.particleSystem;
  com.Release();
  ASSERT_TRUE(pooled);
  EXPECT_EQ(pooled->main.ringBufferMode, ParticleRingBufferMode::Disabled);
  EXPECT_EQ(pooled->shape.arcSweep, ParticleShapeSweep{});
  EXPECT_EQ(pooled->externalForces.influenceMask, -1);
  EXPECT_EQ(pooled->textureSheetAnimation.timeMode, ParticleSheetTimeMode::Lifetime);
}

/// Records written by hand into a blob of the test's own.
class ParticleSettingRecords : public SceneTest {
 protected:
  ParticleSettingRecords() : sink_(data_) {
    auto* object = New<SceneObject>("particles");
    system_ = object->AddComponent<ParticleSystem>();
    renderer_ = object->AddComponent<ParticleSystemRenderer>();
    WriteDefaultParticleRecord(sink_);
  }

  RGUIData data_;
  PoolSink sink_;
  Ref<ParticleSystem> system_;
  Ref<ParticleSystemRenderer> renderer_;
};

// Option bytes past their lists, numbers that are no numbers and negative counts: each refused value is logged and
// leaves its setting as it was, and the system steps on what it has.
TEST_F(ParticleSettingRecords, BadValuesAreRefusedWithAMessageAndNeverBreakAStep) {
  const float nan = std::nanf("");
  struct Bad {
    StructType module;
    uint8_t key;
    int32_t index;
    bool refused;
  };
  const Bad bad[] = {
      {StructType::MainModule, 16, sink_.Byte(3), true},                       // emitterVelocityMode
      {StructType::MainModule, 18, sink_.Byte(9), true},                       // ringBufferMode
      {StructType::MainModule, 15, sink_.Int(INT32_MAX), true},                // maxParticles: past the engine's most
      {StructType::MainModule, 15, sink_.Int(-1), true},                       // maxParticles
      {StructType::MainModule, 24, sink_.Float(1e7f), true},                   // duration: months
      {StructType::MainModule, 24, sink_.Float(-1), true},                     // duration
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
  };
  std::vector<int32_t> records;
  for (const Bad& b : bad) {
    const int32_t module = sink_.Section().AddStruct(b.module, std::vector<Pair>{{b.key, b.index}});
    records.push_back(sink_.Section().AddParticleSystem(-1, std::vector{module}));
  }
  // A mesh shape with sweeps and a sheet on, so that the step reads what the records left.
  const int32_t busy = sink_.Section().AddParticleSystem(
      -1, std::vector{sink_.Section().AddStruct(StructType::ShapeModule,
                                                std::vector<Pair>{{23, sink_.Byte(6)}, {2, sink_.Byte(1)}})});
  sink_.Finish();
  AllowLog("数值无效");
  const RGUIParticleSystemDataPool pool(data_);
  pool.SetParticleSystemData(nullptr, *system_, renderer_.Get(), busy);
  auto* mesh = New<Mesh>();
  const Vector3 corner[] = {{1, 0, 0}};
  mesh->SetPositions(corner);
  system_->shape.mesh = mesh;
  const ParticleMainModule mainBefore = system_->main;
  const ParticleShapeModule shapeBefore = system_->shape;
  const float fpsBefore = system_->textureSheetAnimation.fps;
  for (size_t i = 0; i < records.size(); ++i) {
    const int logged = CountLog("数值无效");
    pool.SetParticleSystemData(nullptr, *system_, renderer_.Get(), records[i]);
    EXPECT_EQ(CountLog("数值无效") - logged, bad[i].refused ? 1 : 0) << i;
  }
  EXPECT_EQ(system_->main.ringBufferMode, mainBefore.ringBufferMode);
  EXPECT_EQ(system_->main.emitterVelocityMode, mainBefore.emitterVelocityMode);
  EXPECT_EQ(std::pair(system_->main.maxParticles, system_->main.duration),
            std::pair(mainBefore.maxParticles, mainBefore.duration));
  EXPECT_EQ(system_->shape.meshSpawn.mode, ParticleSpreadMode::Loop);
  EXPECT_EQ(system_->shape.arcSweep, shapeBefore.arcSweep);
  EXPECT_EQ(system_->shape.normalOffset, shapeBefore.normalOffset);
  EXPECT_EQ(system_->textureSheetAnimation.fps, fpsBefore);
  EXPECT_EQ(system_->textureSheetAnimation.mode, ParticleSheetMode::Grid);
  EXPECT_EQ(system_->shape.meshMaterialIndex, -3);

  system_->main.startLifetime = 1;
  system_->emission.rateOverTime = 50;
  system_->Play();
  RunFrames(20);
  ASSERT_GT(system_->ParticleCount(), 0);
  for (size_t i = 0; i < system_->Particles().Size(); ++i) {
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
  const Stored cases[] = {{2.0f, ParticleSheetTimeMode::FPS},
                          {1.9f, ParticleSheetTimeMode::Speed},
                          {-0.5f, ParticleSheetTimeMode::Lifetime},
                          {0.99f, ParticleSheetTimeMode::Lifetime}};
  std::vector<int32_t> records;
  for (const Stored& c : cases) {
    const int32_t index = sink_.Float(c.value);
    const int32_t module =
        sink_.Section().AddStruct(StructType::TextureSheetAnimationModule, std::vector<Pair>{{13, index}, {14, index}});
    records.push_back(sink_.Section().AddParticleSystem(-1, std::vector{module}));
  }
  sink_.Finish();
  AllowLog("数值无效");
  const RGUIParticleSystemDataPool pool(data_);
  for (size_t i = 0; i < records.size(); ++i) {
    system_->textureSheetAnimation.timeMode = ParticleSheetTimeMode::Speed;
    system_->textureSheetAnimation.mode = ParticleSheetMode::Sprites;
    pool.SetParticleSystemData(nullptr, *system_, renderer_.Get(), records[i]);
    EXPECT_EQ(system_->textureSheetAnimation.timeMode, cases[i].timeMode) << cases[i].value;
    EXPECT_EQ(system_->textureSheetAnimation.mode,
              std::trunc(cases[i].value) >= 1 ? ParticleSheetMode::Sprites : ParticleSheetMode::Grid)
        << cases[i].value;
  }
  EXPECT_EQ(CountLog("数值无效"), 1) << "2 names no sheet mode, and stays out";
}

}  // namespace
}  // namespace Quorvel
