/*
 * Packs particle settings into records, applies them to a live particle system and compares the
 * outcome, first on bare components and then on whole entity trees. In the ParticleData tests
 * values, structs and records go in through sink_, and a pool made from data_ applies a record by
 * its id. Structs and records refer to their parts by index, so a part is added before whatever
 * lists it, and record 0, the defaults, comes first. The EntityParticles tests start from JSON
 * trees and look at links between nodes, sub-emitters and the return to the object pool.
 */
#include <cmath>
#include <functional>
#include <random>

#include "entity/data/rgui_data.h"
#include "entity/runtime/rgui_engine.h"
#include "entity/runtime/rgui_game_object_pool.h"
#include "entity/runtime/rgui_game_objects.h"
#include "scene_components/effects/particle_keys.h"
#include "scene_components/effects/rgui_particle_system.h"
#include "tests/scene_components/scene_test.h"
#include "tests/support/content/entity_test.h"
#include "tests/support/content/particle_pools.h"

namespace Quorvel {
namespace {

using StructType = ParticleSystemData::StructType;
using Pair = ParticleSectionWriter::Pair;

/// A source that differs from the defaults in every module.
ParticleSource Unusual() {
  // The result is the same at each call. The first test relies on that: it packs one copy into a
  // record and later compares the system with a second, fresh copy.
  ParticleSource s;
  s.main.duration = 2.5f;
  s.main.loop = false;
  s.main.prewarm = true;
  s.main.startDelay = MinMaxCurve::Between(0.1f, 0.2f);
  s.main.startLifetime = MinMaxCurve::Over({{{0, 1, 0, 0}, {1, 3, 0, 0}}}, 2);
  s.main.startSpeed = 7;
  s.main.startSize3D = true;
  s.main.startSizeY = 3;
  s.main.startRotation3D = true;
  s.main.startRotationX = 30;
  s.main.flipRotation = 0.5f;
  s.main.startColor = MinMaxGradient(Color{0.2f, 0.4f, 0.6f, 0.8f});
  s.main.gravityModifier = -0.5f;
  s.main.simulationSpace = ParticleSimulationSpace::World;
  s.main.simulationSpeed = 1.5f;
  s.main.useUnscaledTime = true;
  s.main.scalingMode = ParticleScalingMode::Shape;
  s.main.playOnAwake = false;
  s.main.maxParticles = 77;
  s.main.stopAction = ParticleStopAction::Callback;
  s.main.cullingMode = ParticleCullingMode::Pause;
  s.emission.enabled = false;
  s.emission.rateOverTime = 3;
  s.emission.rateOverDistance = 4;
  // The first test checks the count of 12 and the two cycles of this burst by hand, besides
  // comparing the settings key by key. Change them here and there together.
  s.emission.bursts = {{.time = 0.5f, .count = 12, .cycleCount = 2, .repeatInterval = 0.25f, .probability = 0.5f}};
  s.shape.shapeType = ParticleShapeType::Donut;
  s.shape.radius = 2;
  s.shape.donutRadius = 0.5f;
  s.shape.position = {1, 2, 3};
  s.shape.scale = {2, 2, 2};
  s.shape.boxThickness = {0.1f, 0.2f, 0.3f};
  s.shape.meshShapeType = ParticleMeshShapeType::Triangle;
  s.velocityOverLifetime = {
      .enabled = true, .x = 1, .orbitalY = 90, .radial = 2, .space = ParticleSimulationSpace::World};
  s.limitVelocityOverLifetime = {.enabled = true, .limit = 3, .dampen = 0.5f, .drag = 1};
  s.inheritVelocity = {.enabled = true, .mode = ParticleInheritVelocityMode::Current, .curve = 0.5f};
  s.lifetimeByEmitterSpeed = {.enabled = true, .curve = 2, .range = {1, 5}};
  s.forceOverLifetime = {.enabled = true, .y = -2, .randomized = true};
  s.colorOverLifetime = {.enabled = true, .color = MinMaxGradient(Color::Red())};
  s.sizeOverLifetime.enabled = true;
  s.sizeOverLifetime.separateAxes = true;
  s.sizeOverLifetime.z = 4;
  s.sizeBySpeed.enabled = true;
  s.sizeBySpeed.range = {2, 3};
  s.rotationOverLifetime.enabled = true;
  s.rotationOverLifetime.z = 180;
  s.rotationBySpeed.enabled = true;
  s.rotationBySpeed.range = {0, 9};
  s.externalForces = {.enabled = true, .multiplier = 3};
  s.collision.enabled = true;
  s.collision.type = ParticleCollisionType::World;
  s.collision.bounce = 0.5f;
  s.collision.minKillSpeed = 1;
  s.collision.radiusScale = 0.5f;
  s.collision.mode = ParticleCollisionMode::Collision2D;
  s.collision.quality = ParticleCollisionQuality::Low;
  // A mask with bit 4 alone set, that is 16.
  s.collision.collidesWith = 1 << 4;
  s.collision.voxelSize = 2;
  s.collision.maxCollisionShapes = 12;
  s.collision.enableDynamicColliders = false;
  s.collision.colliderForce = 3;
  s.collision.multiplyColliderForceByParticleSize = true;
  s.collision.multiplyColliderForceByParticleSpeed = true;
  s.collision.multiplyColliderForceByCollisionAngle = false;
  s.collision.sendCollisionMessages = true;
  s.textureSheetAnimation = {.enabled = true,
                             .tilesX = 4,
                             .tilesY = 2,
                             .animation = ParticleSheetAnimation::SingleRow,
                             .rowMode = ParticleSheetRowMode::MeshIndex,
                             .rowIndex = 1,
                             .cycleCount = 3};
  s.customData.enabled = true;
  s.customData.custom[1].mode = ParticleCustomDataMode::Color;
  s.customData.custom[1].color = MinMaxGradient(Color::Green());
  s.customData.custom[0].vectorComponentCount = 2;
  s.customData.custom[0].components[1] = 6;
  // The assignment goes through a reference to the settings part of the renderer, so it replaces
  // that part as a whole, and a setting not named here takes its initial value. What is set on
  // s.renderer directly therefore comes after it.
  static_cast<ParticleRendererSettings&>(s.renderer) = {.renderMode = ParticleRenderMode::Stretch,
                                                        .sortMode = ParticleSortMode::Distance,
                                                        .lengthScale = 3,
                                                        .velocityScale = 0.5f,
                                                        .alignment = ParticleAlignment::Velocity,
                                                        .pivot = {0.5f, 0, 1},
                                                        .flip = {1, 0.5f, 0},
                                                        .minParticleSize = 0.1f,
                                                        .maxParticleSize = 0.2f,
                                                        .sortingFudge = -3,
                                                        .maskInteraction = SpriteMaskInteraction::VisibleOutsideMask,
                                                        .normalDirection = 0.25f,
                                                        .shadowBias = 0.5f,
                                                        .cameraVelocityScale = 2,
                                                        .allowRoll = false,
                                                        .freeformStretching = true,
                                                        .enableGPUInstancing = false,
                                                        .rotateWithStretchDirection = false,
                                                        .meshDistribution = ParticleMeshDistribution::NonUniformRandom};
  s.renderer.enabled = true;
  s.renderer.sortingOrder = 4;
  return s;
}

/// Each module type that has keys, with the keys whose settings differ between a system and a source.
std::vector<std::string> Differences(ParticleSystem& system, ParticleSource& source) {
  // Each entry is the module type's number, a dot and the key's name. An empty list means that no
  // compared setting differs, and a failing test prints the names of those that do.
  std::vector<std::string> found;
  for (int t = 0; t < ParticleSystemData::kModuleTypeCount; ++t) {
    const auto type = static_cast<StructType>(t);
    void* mine = ModuleOf(system, type);
    void* theirs = ModuleOf(source, type);
    // A type for which either side has no module is passed over, and sub-emitters are left out on
    // purpose: their entries are links to other systems, which other tests check one by one.
    if (!mine || !theirs || type == StructType::SubEmittersModule) continue;
    const ParticleKeys& keys = ParticleKeys::Of(type);
    for (const ParticleKey& key : keys.Keys()) {
      // Keys without a setting of their own cannot be compared this way, so the tests look at
      // things such as the list of bursts separately.
      if (key.hasSetting && !keys.Same(key, mine, theirs)) found.push_back(fmt::format("{}.{}", t, key.name));
    }
  }
  // The renderer is a component of its own beside the system, so it is fetched from the same
  // object and gathered into a ParticleRendererKeys before its keys can be compared. The object
  // must have a ParticleSystemRenderer, since the pointer is followed without a check.
  auto* renderer = system.GetObject().GetComponent<ParticleSystemRenderer>();
  ParticleRendererKeys given = ParticleRendererKeys::Of(*renderer);
  const ParticleKeys& keys = ParticleKeys::Of(StructType::RendererModule);
  for (const ParticleKey& key : keys.Keys()) {
    // The renderer's findings carry the fixed prefix 22, in the same form as those of the loop
    // above.
    if (key.hasSetting && !keys.Same(key, &given, &source.renderer)) found.push_back(fmt::format("22.{}", key.name));
  }
  return found;
}

// Gives each test one object with a particle system and its renderer, and empty data to pack
// records into. Both components must sit on the same object, because Differences finds the
// renderer through the system's object.
class ParticleData : public EntityTest {
 protected:
  ParticleData() : sink_(data_) {
    auto* object = New<SceneObject>("particles");
    system_ = object->AddComponent<ParticleSystem>();
    renderer_ = object->AddComponent<ParticleSystemRenderer>();
  }

  // Built from data_ at each call, so a test finishes its sink before it asks for the pool.
  RGUIParticleSystemDataPool Pool() const { return RGUIParticleSystemDataPool(data_); }

  /// Record 0, then a record of one struct of `type` with these pairs (as value, kind) and a mask.
  int32_t Record(StructType type, std::span<const Pair> pairs, int32_t mask) {
    // The struct is added first because the record lists it by index. In a pair the first number
    // is the key's position in the key list of the type, and the second is the index of a value or
    // of another struct. The returned id is what SetParticleSystemData takes. Record 0 must
    // already be there, so tests write the default record before they call this.
    return sink_.Section().AddParticleSystem(mask, std::vector{sink_.Section().AddStruct(type, pairs)});
  }

  // Must stay declared before sink_: members are initialised in the order of their declaration,
  // and the sink is constructed from this one.
  RGUIData data_;
  PoolSink sink_;
  Ref<ParticleSystem> system_;
  Ref<ParticleSystemRenderer> renderer_;
};

TEST_F(ParticleData, RecordZeroListsEveryKeyOfEveryModuleAndPutsABusySystemBackToIt) {
  // The default record has to be the first one written, since the reset further down asks for id
  // 0.
  ASSERT_EQ(WriteDefaultParticleRecord(sink_), 0);
  const int32_t unusual = WriteParticleRecord(sink_, Unusual());
  // The records are read from data_ from here on, so nothing may be added to the sink after this.
  sink_.Finish();

  const ParticleSystemData& particles = data_.particleSystemData;
  const auto& zero = particles.particleSystemPool.at(0);
  ASSERT_EQ(zero.moduleIndexs.size(), 23u) << "one struct per module type, in type order";
  for (int t = 0; t < 23; ++t) {
    // The record holds indexes of structs, not the structs themselves. The one at position t must
    // be of type t and list its keys as 0, 1, 2 and so on, with none left out. That order is also
    // what gives the key numbers in the hand-written pairs of the later tests their meaning.
    const auto& item = *particles.Struct(zero.moduleIndexs[t]);
    EXPECT_EQ(static_cast<int>(item.type), t);
    const auto keys = ParticleKeys::Of(ParticleSystemData::TypeOf(item)).Keys();
    ASSERT_EQ(item.count, keys.size()) << "module " << t;
    for (size_t j = 0; j < keys.size(); ++j) EXPECT_EQ(particles.KeysOf(item)[j], j) << "module " << t;
  }
  size_t keyCount = 0;
  for (int t = 0; t < 23; ++t) keyCount += ParticleKeys::Of(static_cast<StructType>(t)).Keys().size();
  // Pins the total over the 23 module types, so adding or dropping a key anywhere fails here even
  // when the record and the key lists still agree with each other.
  EXPECT_EQ(keyCount, 261u);

  // There is no node to resolve links against, so null is passed for it.
  Pool().SetParticleSystemData(nullptr, *system_, renderer_.Get(), unusual);
  ParticleSource expected = Unusual();
  EXPECT_THAT(Differences(*system_, expected), testing::IsEmpty()) << "the record carries every setting";
  ASSERT_EQ(system_->emission.bursts.size(), 1u);
  EXPECT_EQ(system_->emission.bursts[0].count, MinMaxCurve(12));
  EXPECT_EQ(system_->emission.bursts[0].cycleCount, 2);

  // The system still carries the unusual settings, so what the comparison finds afterwards was put
  // back by the reset and was not there from the start.
  Pool().ResetParticleSystemData(*system_, 0);
  ParticleSource defaults = ParticleSource::Defaults();
  // Every module is switched off; the rest is the defaults, key by key.
  for (auto* module : {&defaults.emission.enabled, &defaults.shape.enabled, &defaults.renderer.enabled})
    *module = false;
  EXPECT_THAT(Differences(*system_, defaults), testing::IsEmpty());
  EXPECT_TRUE(system_->emission.bursts.empty());
  EXPECT_FALSE(renderer_->Enabled());
}

TEST_F(ParticleData, HandWrittenStructsOfOddShapes) {
  WriteDefaultParticleRecord(sink_);
  // Each call puts a value into a pool and returns its index, so the pairs below carry indexes and
  // not the numbers themselves. The exception is far, a bare 1000 that no pool here reaches.
  const int32_t two = sink_.Float(2), three = sink_.Float(3), one = sink_.Byte(1), curveMode = sink_.Byte(3);
  const int32_t five = sink_.Byte(5), far = 1000;
  const auto curve = [&](std::vector<Pair> pairs) { return sink_.Section().AddStruct(StructType::MinMaxCurve, pairs); };
  // Lists just a time and an empty count curve, which leaves the cycle count and the probability
  // of the burst to whatever the reader starts from.
  const auto burst = [&](float time) {
    return sink_.Section().AddStruct(StructType::Burst, std::vector<Pair>{{0, sink_.Float(time)}, {6, curve({})}});
  };
  // Record 1: constant after constantMax wins; record 2: a curve struct without keys; record 3: two bursts, a count of
  // one; record 4: a count of five and one burst; record 5: keys past the end, an index past its pool, a damaged
  // enumeration; record 6: the module's bit is clear, but its keys still count.
  const int32_t r1 = Record(StructType::MainModule, std::vector<Pair>{{29, curve({{4, two}, {6, three}})}}, 1);
  const int32_t r2 = Record(StructType::MainModule, std::vector<Pair>{{29, curve({})}}, 1);
  // The last argument has one bit per module. Here 3 sets bits 0 and 1, and bit 1 switches the
  // emission on; the records with a mask of 1 leave it off. The count stands after the bursts in
  // this record and before them in the next, so the reader may not depend on their order.
  const int32_t r3 = Record(StructType::EmissionModule, std::vector<Pair>{{5, burst(1)}, {5, burst(2)}, {4, one}}, 3);
  const int32_t r4 = Record(StructType::EmissionModule, std::vector<Pair>{{4, five}, {5, burst(3)}}, 3);
  // Keys 44 and 200 name nothing in the main module, and key 24 points past its pool. Key 9 gives
  // the simulation space a 5, which is no such space. Key 11 comes last with a valid 3 for the
  // simulation speed, to show that reading goes on after all the bad pairs.
  const int32_t r5 =
      Record(StructType::MainModule, std::vector<Pair>{{44, two}, {200, two}, {24, far}, {9, five}, {11, three}}, 1);
  const int32_t r6 =
      Record(StructType::ColorOverLifetimeModule,
             std::vector<Pair>{{0, sink_.Section().AddStruct(StructType::MinMaxGradient, {})}, {1, two}}, 1);
  // Here the curve states its mode: the byte 3 at key 0 reads back as TwoConstants. Key 5 then
  // holds the constant 2, which is what Evaluate(0, 0) returns.
  const int32_t r7 = Record(StructType::MainModule, std::vector<Pair>{{29, curve({{0, curveMode}, {5, two}})}}, 1);
  sink_.Finish();
  // The log texts mean "index out of range" and "invalid value". Both are provoked on purpose by
  // the records above.
  AllowLog("索引越界");
  AllowLog("数值无效");

  Pool().SetParticleSystemData(nullptr, *system_, renderer_.Get(), r1);
  EXPECT_EQ(system_->main.startLifetime.Evaluate(0), 3) << "constant and constantMax are one slot";
  // The previous record left a lifetime of 3 on this same system, so the 0 also shows that nothing
  // of it lingers.
  Pool().SetParticleSystemData(nullptr, *system_, renderer_.Get(), r2);
  EXPECT_EQ(system_->main.startLifetime.Evaluate(0.5f), 0) << "an empty curve struct is a constant 0";
  EXPECT_FALSE(system_->emission.enabled) << "bit 1 is clear";

  Pool().SetParticleSystemData(nullptr, *system_, renderer_.Get(), r3);
  // The number of bursts is the smaller of the stated count and the bursts listed: one of two
  // here, keeping the first with its time of 1, and one for the next record, which states five but
  // lists one.
  ASSERT_EQ(system_->emission.bursts.size(), 1u);
  EXPECT_EQ(system_->emission.bursts[0].time, 1);
  EXPECT_EQ(std::tuple(system_->emission.bursts[0].cycleCount, system_->emission.bursts[0].probability),
            std::tuple(0, 0.0f))
      << "a burst starts from zeros";
  EXPECT_TRUE(system_->emission.enabled);
  Pool().SetParticleSystemData(nullptr, *system_, renderer_.Get(), r4);
  EXPECT_EQ(system_->emission.bursts.size(), 1u) << "no more bursts than are listed";

  // Kept so that the test can show the speed was not 3 already; otherwise the check after the
  // record would prove nothing.
  const float speed = system_->main.simulationSpeed;
  Pool().SetParticleSystemData(nullptr, *system_, renderer_.Get(), r5);
  EXPECT_EQ(system_->main.duration, 5) << "an index past its pool is skipped";
  EXPECT_EQ(system_->main.simulationSpace, ParticleSimulationSpace::Local) << "5 names no space";
  // Exactly one, because among the records applied so far only the simulation space of this one is
  // a byte outside its enumeration.
  EXPECT_EQ(CountLog("数值无效! bytePool"), 1) << "and says so";
  EXPECT_EQ(system_->main.simulationSpeed, 3) << "and the keys after it still count";
  EXPECT_NE(speed, 3);
  EXPECT_GE(CountLog("索引越界"), 1);

  // Switched on by hand, so that finding it off afterwards shows the clear bit turned it off. The
  // gradient of the same record is applied all the same.
  system_->colorOverLifetime.enabled = true;
  Pool().SetParticleSystemData(nullptr, *system_, renderer_.Get(), r6);
  EXPECT_FALSE(system_->colorOverLifetime.enabled);
  EXPECT_EQ(system_->colorOverLifetime.color.Evaluate(0), Color::Clear()) << "an empty gradient is transparent black";

  Pool().SetParticleSystemData(nullptr, *system_, renderer_.Get(), r7);
  EXPECT_EQ(system_->main.startLifetime.mode, MinMaxCurveMode::TwoConstants);
  EXPECT_EQ(system_->main.startLifetime.Evaluate(0, 0), 2);
}

// Feeds one bad value at a time to a module or the renderer. Each must leave the setting at the
// value its case names and add a single line to the log.
TEST_F(ParticleData, BadCollisionAndRendererValuesAreRefusedWithTheirPoolAndIndex) {
  WriteDefaultParticleRecord(sink_);
  // The 9 lies past the last name of each of the four enumerations it is given to below. A new
  // name that reached 9 would make it valid and break those cases.
  const int32_t option = sink_.Byte(9), notANumber = sink_.Float(std::nanf("")), negative = sink_.Int(-4);
  const int32_t brokenVector = sink_.Float3({std::nanf(""), 0, 0});
  struct Case {
    const char* what;
    StructType type;
    Pair pair;
    // Looks at the live components when it is called, so it must run after the case's record has
    // been applied.
    std::function<bool()> kept;
  };
  const Case cases[] = {
      {"a collision mode past the last",
       StructType::CollisionModule,
       {19, option},
       [&] { return system_->collision.mode == ParticleCollisionMode::Collision3D; }},
      {"a quality past the last",
       StructType::CollisionModule,
       {8, option},
       [&] { return system_->collision.quality == ParticleCollisionQuality::High; }},
      {"a bounce that is no number",
       StructType::CollisionModule,
       {15, notANumber},
       [&] { return system_->collision.bounce == MinMaxCurve(1); }},
      {"a radius scale that is no number",
       StructType::CollisionModule,
       {6, notANumber},
       [&] { return system_->collision.radiusScale == 1; }},
      {"a negative number of shapes",
       StructType::CollisionModule,
       {9, negative},
       [&] { return system_->collision.maxCollisionShapes == 256; }},
      {"an alignment past the last",
       StructType::RendererModule,
       {20, option},
       [&] { return renderer_->alignment == ParticleAlignment::View; }},
      {"a mask interaction past the last",
       StructType::RendererModule,
       {10, option},
       [&] { return renderer_->maskInteraction == SpriteMaskInteraction::None; }},
      {"a size limit that is no number",
       StructType::RendererModule,
       {7, notANumber},
       [&] { return renderer_->maxParticleSize == 0.5f; }},
      {"a pivot that is no number",
       StructType::RendererModule,
       {8, brokenVector},
       [&] { return renderer_->pivot == Vector3{}; }},
  };
  std::vector<int32_t> records;
  // The mask of -1 has all bits set, so no module is off because of its bit. The records are added
  // in the order of the cases, which lets the loop below use one index for both.
  for (const Case& c : cases) records.push_back(Record(c.type, std::span(&c.pair, 1), -1));
  sink_.Finish();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    ExpectLog("[RGUIParticleSystemDataPool] 数值无效!");
    // Log lines pile up over the cases, so each is judged by the increase. One more line means the
    // value was refused once and nothing else in the record was.
    const int before = CountLog("数值无效");
    Pool().SetParticleSystemData(nullptr, *system_, renderer_.Get(), records[i]);
    EXPECT_TRUE(cases[i].kept());
    EXPECT_EQ(CountLog("数值无效"), before + 1);
  }
  // What stays steps and draws as before.
  system_->Play();
  // Running frames with the refused values behind it shows that the system can still be stepped
  // and drawn.
  RunFrames(3);
}

TEST_F(ParticleData, DamagedSectionsAreReadAsFarAsTheyGoAndAppliedSafely) {
  WriteDefaultParticleRecord(sink_);
  WriteParticleRecord(sink_, Unusual());
  // Takes the packed bytes themselves, holding the default record and the unusual one, so that
  // they can be damaged before they are read back.
  const Bytes section = sink_.Section().Finish();
  AllowLog("反序列化失败");
  AllowLog("索引越界");
  AllowLog("数值无效");

  // The seed is fixed, so each run damages the same bytes and a failing round can be repeated.
  std::mt19937 random(5);
  for (int round = 0; round < 300; ++round) {
    Bytes damaged = section;
    if (round < 100) {
      // The remainder is less than the full size, so at least one byte is lost, and the section
      // may even end up empty.
      damaged.resize(random() % section.size());
    } else {
      // The remaining rounds keep the length and flip one to six bits at random places: round 100
      // flips five, since 100 % 6 is 4, and round 102 flips one.
      for (int flips = 0; flips < 1 + round % 6; ++flips) damaged[random() % damaged.size()] ^= 1 << (random() % 8);
    }
    RGUIData& data = data_;
    // Emptied before each reading, so that records of the previous round cannot be taken for
    // survivors of this one.
    data.particleSystemData = {};
    data.particleSystemData.UnSerialize(damaged, 0);
    const RGUIParticleSystemDataPool pool(data);
    // Runs over however many records were read, possibly none. Each is both applied and reset to,
    // because both ways read the damaged structs.
    for (size_t id = 0; id < data.particleSystemData.particleSystemPool.size(); ++id) {
      pool.SetParticleSystemData(nullptr, *system_, renderer_.Get(), static_cast<int>(id));
      pool.ResetParticleSystemData(*system_, static_cast<int>(id));
    }
    // Checked in the first round, which is one of the shortened ones. Log lines accumulate, so
    // later rounds could not tell their own line from an earlier one with this count.
    if (round == 0) {
      EXPECT_GE(CountLog("UnSerialize"), 1) << "a section cut short is logged";
    }
  }
  // A flipped bit can turn the particle limit into a huge or negative number. Holding it between 0
  // and 1000 keeps the frames that follow affordable.
  system_->main.maxParticles = std::clamp(system_->main.maxParticles, 0, 1000);
  system_->Play();
  RunFrames(3);
}

// The section gets one byte more than its content needs, so reading stops before the end of the
// data. That mismatch is logged, with the 40 passed as second argument appearing in the message,
// and the record already read stays.
TEST_F(ParticleData, ASectionOneByteShortIsLoggedAndKept) {
  WriteDefaultParticleRecord(sink_);
  Bytes section = sink_.Section().Finish();
  section.push_back(0);
  ExpectLog("[RGUIParticleSystemDataPool] UnSerialize，反序列化失败! 40, ");
  data_.particleSystemData.UnSerialize(section, 40);
  EXPECT_EQ(data_.particleSystemData.particleSystemPool.size(), 1u);
}

TEST_F(ParticleData, LinksThatNameNoNodeLeaveNoCustomSpaceAndNoSubEmitter) {
  RGUINode& node = Build(R"({"children": [{"name": "space"}]})");
  WriteDefaultParticleRecord(sink_);
  // The tree has just a root and one child, so 99 names no node in it.
  const int32_t missing = sink_.Short(99);
  // The two entries differ in their third number, the node: 99 does not exist, while 1 does but
  // has no particle system.
  const int32_t first = sink_.Section().AddSubEmitter({1, 0, 99, 2});
  sink_.Section().AddSubEmitter({1, 0, 1, 2});
  const int32_t unlinked = Record(StructType::MainModule, std::vector<Pair>{{10, missing}}, 1);
  // Key 0 gives the index of the first entry and key 1 the number of entries. Five are claimed
  // where two were added, so reading runs off the table. Bit 17 of the mask switches the
  // sub-emitter module on.
  const int32_t entries =
      Record(StructType::SubEmittersModule, std::vector<Pair>{{0, sink_.Int(first)}, {1, sink_.Byte(5)}}, 1 << 17);
  sink_.Finish();
  AllowLog("索引越界");

  // Links resolve only while a tree is being made; here, as for a link to a node that is not there, none does.
  system_->main.customSimulationSpace = At(node, "space").transform;
  // The custom space was set by hand just before, so finding it empty afterwards shows that the
  // unresolved link cleared it.
  Pool().SetParticleSystemData(&node, *system_, renderer_.Get(), unlinked);
  EXPECT_FALSE(system_->main.customSimulationSpace) << "a link to no node gives no custom space";

  // Neither entry's node has a particle system, and the count runs past the table: nothing is added, nothing breaks.
  Pool().SetParticleSystemData(&node, *system_, renderer_.Get(), entries);
  EXPECT_TRUE(system_->subEmitters.subEmitters.empty());
  EXPECT_TRUE(system_->subEmitters.enabled);
  EXPECT_GE(CountLog("subEmitterPool"), 1);
}

/// The component in entity trees, with packed particle data.
class EntityParticles : public SceneTest {};

TEST_F(EntityParticles, ANodeTakesItsRecordAndResolvesItsLinks) {
  // Links are paths relative to the node that holds them, and they lead to nodes listed later. The
  // node "plain" has no particle system, while "child" has one and so can serve as a sub-emitter.
  RGUINode& root = Build(R"({"children": [{"name": "fx", "components": {"ParticleSystem": {
        "main": {"duration": 3, "simulationSpace": "Custom", "playOnAwake": false},
        "emission": {"rateOverTime": {"constantMax": 25}, "bursts": [{"time": 0.5, "count": {"constantMax": 9}}]},
        "renderer": {"sortMode": "OldestInFront"},
        "customSimulationSpace": "../space",
        "subEmitters": [{"system": "../plain", "type": "Death"}, {"system": "../child", "type": "Birth", "properties": 1}]}}},
      {"name": "space"}, {"name": "plain"},
      {"name": "child", "components": {"ParticleSystem": {"main": {"maxParticles": 5}}}}]})");
  auto& com = ComAt<RGUIParticleSystem>(root, "fx", ComType::ParticleSystem);
  ParticleSystem& system = *com.particleSystem;
  EXPECT_EQ(system.main.duration, 3);
  EXPECT_EQ(system.main.customSimulationSpace.Get(), At(root, "space").transform.Get());
  EXPECT_EQ(system.emission.rateOverTime, MinMaxCurve(25));
  ASSERT_EQ(system.emission.bursts.size(), 1u);
  EXPECT_EQ(system.emission.bursts[0].count.Evaluate(0), 9);
  EXPECT_EQ(com.GetParticleSystemRenderer()->sortMode, ParticleSortMode::OldestInFront);
  EXPECT_EQ(com.GetRenderer(), com.GetParticleSystemRenderer());
  globals.Constant("fx", &com);
  EXPECT_TRUE(RunLua("assert(fx:GetParticleSystemRenderer() ~= nil)"));
  ASSERT_EQ(system.subEmitters.subEmitters.size(), 1u) << "the node without a particle system is skipped";
  // The entry for "plain" came first in the list. With it dropped, the one for "child" moves up to
  // position 0.
  EXPECT_EQ(system.subEmitters.subEmitters[0].system.Get(),
            ComAt<RGUIParticleSystem>(root, "child", ComType::ParticleSystem).particleSystem.Get());
  // The entry's properties value of 1 is the bit for the color.
  EXPECT_TRUE(system.subEmitters.subEmitters[0].inheritColor);
  EXPECT_EQ(ComAt<RGUIParticleSystem>(root, "child", ComType::ParticleSystem).particleSystem->main.maxParticles, 5);
  // The data sets playOnAwake to false, so the playing does not come from that setting.
  EXPECT_TRUE(system.IsPlaying()) << "the tree's awakening plays it";

  // Going back to the pool, the object takes the default effect, whatever the record had set.
  const Ref<ParticleSystem> pooled = &system;
  // The component reference was taken beforehand because the release clears com.particleSystem.
  // The checks after it look at the same component, which outlives its wrapper.
  com.Release();
  EXPECT_EQ(std::tuple(com.dataId, com.dataPool, com.particleSystem.Get(), com.renderer.Get()),
            std::tuple(0, nullptr, nullptr, nullptr));
  ASSERT_TRUE(pooled);
  // The record had set 3, so the comparison with a freshly made main module shows that the
  // duration was put back.
  EXPECT_EQ(pooled->main.duration, ParticleMainModule().duration);
  EXPECT_FALSE(pooled->main.customSimulationSpace);
  EXPECT_TRUE(pooled->emission.bursts.empty());
  EXPECT_TRUE(pooled->subEmitters.subEmitters.empty());
  EXPECT_FALSE(pooled->emission.enabled);
}

TEST_F(EntityParticles, ASubEmitterWithNoParentParticleEmitsNothingInEitherOrderOfTheTree) {
  constexpr std::string_view kParent = R"({"name": "parent", "components": {"ParticleSystem": {
        "main": {"duration": 2}, "emission": {"rateOverTime": {"constantMax": 0}},
        "subEmitters": [{"system": "../child", "type": "Birth"}]}}})";
  constexpr std::string_view kChild = R"({"name": "child", "components": {"ParticleSystem": {
        "main": {"duration": 2}, "emission": {"rateOverTime": {"constantMax": 50}}}}})";
  // With the parent first, its link names a child that comes later in the tree; with the child
  // first, the child is there already and has to become a sub-emitter afterwards. Both must end
  // alike.
  for (const bool childFirst : {false, true}) {
    // The doubled braces are literal ones for the formatter. The two node texts go in as
    // arguments, so their own braces need no doubling.
    RGUINode& root =
        Build(fmt::format(R"({{"children": [{}, {}]}})", childFirst ? kChild : kParent, childFirst ? kParent : kChild));
    ParticleSystem& child = *ComAt<RGUIParticleSystem>(root, "child", ComType::ParticleSystem).particleSystem;
    ParticleSystem& parent = *ComAt<RGUIParticleSystem>(root, "parent", ComType::ParticleSystem).particleSystem;
    ASSERT_TRUE(child.IsSubEmitter()) << childFirst;
    // The child has a rate of 50 of its own, so over these frames it would emit if it ran by
    // itself. Its count of 0 is what shows that it waits for its parent, whose rate is 0.
    RunFrames(30);
    EXPECT_EQ(parent.ParticleCount(), 0) << childFirst;
    EXPECT_EQ(child.ParticleCount(), 0) << "child first: " << childFirst;
    // Fed, it emits: one particle for each of the parent's births.
    parent.Emit(3);
    EXPECT_EQ(child.ParticleCount(), 3) << childFirst;
  }
}

TEST_F(EntityParticles, EachInheritedPropertyArrivesAndTriggerAndManualEntriesWaitToBeAsked) {
  // One particle of two seconds, half its life gone when its sub-emitters are asked to emit from it.
  RGUINode& root = Build(R"({"children": [{"name": "fx", "components": {"ParticleSystem": {
        "main": {"duration": 4, "startLifetime": {"constantMax": 2}, "startSpeed": {"constantMax": 0},
                 "startSizeX": {"constantMax": 3}, "startRotationZ": {"constantMax": 40},
                 "startColor": {"colorMax": [1, 0.5, 0.25, 1]}},
        "emission": {"rateOverTime": {"constantMax": 0}, "bursts": [{"time": 0, "count": {"constantMax": 1}}]},
        "subEmitters": [{"system": "../color", "type": "Manual", "properties": 1},
                        {"system": "../size", "type": "Manual", "properties": 2},
                        {"system": "../rotation", "type": "Manual", "properties": 4},
                        {"system": "../lifetime", "type": "Manual", "properties": 8},
                        {"system": "../duration", "type": "Trigger", "properties": 16},
                        {"system": "../nothing", "type": "Trigger", "properties": 0}]}}},
      {"name": "color", "components": {"ParticleSystem": {"main": {"startLifetime": {"constantMax": 10}}}}},
      {"name": "size", "components": {"ParticleSystem": {"main": {"startLifetime": {"constantMax": 10}}}}},
      {"name": "rotation", "components": {"ParticleSystem": {"main": {"startLifetime": {"constantMax": 10}}}}},
      {"name": "lifetime", "components": {"ParticleSystem": {"main": {"startLifetime": {"constantMax": 10}}}}},
      {"name": "duration", "components": {"ParticleSystem": {"main": {"startLifetime": {"constantMax": 10},
        "startSizeX": {"mode": "Curve", "multiplier": 1, "curveMax": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}}}}}},
      {"name": "nothing", "components": {"ParticleSystem": {"main": {"startLifetime": {"constantMax": 10}}}}}]})");
  ParticleSystem& parent = *ComAt<RGUIParticleSystem>(root, "fx", ComType::ParticleSystem).particleSystem;
  // The property values in the list are one bit each: 1 color, 2 size, 4 rotation, 8 lifetime and
  // 16 duration. Each entry sets a single bit, and the last none, so an effect can be traced to
  // its bit.
  ASSERT_EQ(parent.subEmitters.subEmitters.size(), 6u) << "trigger and manual entries reach the list";
  const auto child = [&](std::string_view name) -> const ParticleSystem& {
    return *ComAt<RGUIParticleSystem>(root, name, ComType::ParticleSystem).particleSystem;
  };
  // In the order of the parent's list, so position i here is also the index given to
  // TriggerSubEmitter below.
  constexpr std::string_view kChildren[] = {"color", "size", "rotation", "lifetime", "duration", "nothing"};
  // The burst at time 0 makes one particle with a lifetime of 2. After this step of 1 it is
  // halfway through its life, and the lifetime and duration checks below rest on that half.
  parent.Step(1);
  ASSERT_EQ(parent.ParticleCount(), 1);
  for (std::string_view name : kChildren) EXPECT_EQ(child(name).ParticleCount(), 0) << name << ": not at a birth";

  for (int i = 0; i < 6; ++i) parent.TriggerSubEmitter(i);
  for (std::string_view name : kChildren) ASSERT_EQ(child(name).ParticleCount(), 1) << name;
  // The tuple holds the views by value, and binding it to a const reference keeps it alive until
  // the end of the test.
  const auto& [color, size, rotation, lifetime, duration, nothing] =
      std::tuple(child("color").View(0), child("size").View(0), child("rotation").View(0), child("lifetime").View(0),
                 child("duration").View(0), child("nothing").View(0));
  EXPECT_EQ(color.color, Color(1, 0.5f, 0.25f, 1));
  // The parent sets startSizeX alone, yet all three axes inherit 3, because its size is not split
  // by axis.
  EXPECT_EQ(size.size, Vector3(3, 3, 3));
  EXPECT_EQ(rotation.rotation.z, 40);
  // Half of the parent particle's life remains, so the child's own 10 becomes 10 * 0.5 = 5.
  EXPECT_FLOAT_EQ(child("lifetime").Particles().lifetime[0], 5) << "ten seconds, shortened to the half left";
  // The child's size curve rises from 0 to 1. Read at the parent particle's halfway point it gives
  // 0.5.
  EXPECT_FLOAT_EQ(duration.size.x, 0.5f) << "the start size at the parent particle's point of life, not the child's 0";
  // What is not inherited stays the child's own.
  EXPECT_EQ(std::tuple(nothing.color, nothing.size, nothing.rotation.z, child("nothing").Particles().lifetime[0]),
            std::tuple(Color::White(), Vector3(1, 1, 1), 0.f, 10.f));
  // Checks the bits against each other: the child that inherits color keeps its own size, and
  // those that inherit size or rotation keep their own color or size.
  EXPECT_EQ(std::tuple(color.size, size.color, rotation.size),
            std::tuple(Vector3(1, 1, 1), Color::White(), Vector3(1, 1, 1)));

  // The parent particle's death reaches none of them either.
  parent.Step(1.5f);
  // The particle is now 2.5 seconds old, past its lifetime of 2. An entry that answered to the
  // death would have raised its child's count to 2.
  EXPECT_EQ(parent.ParticleCount(), 0);
  for (std::string_view name : kChildren) EXPECT_EQ(child(name).ParticleCount(), 1) << name;
}

TEST_F(EntityParticles, ADestroyedTreeGivesItsParticleObjectsBack) {
  // The flag is static and would carry over into later tests, so the last line clears it. Use
  // EXPECT rather than ASSERT in between: a failing ASSERT returns at once and would leave it on.
  RGUIEngine::SetIsOpenDebug(true);
  FillPools();
  RGUINode& root = Build(R"({"children": [
      {"name": "glow", "components": {"Transform": {}, "ParticleSystem": {"main": {"duration": 2}}}}]})");
  RunFrames(2);
  // Counted while the tree still uses its objects, after the pools were filled and the frames have
  // run. The rise of 2 is therefore what the destroyed tree gave back.
  const int pooled = RGUIGameObjectPool::InPoolGoCount();
  RGUIGameObjects::Destroy(root.GetGameObject());
  Drain();
  EXPECT_EQ(RGUIGameObjectPool::InPoolGoCount(), pooled + 2) << "the particle object is kept, with its renderer";
  RGUIEngine::SetIsOpenDebug(false);
}

}  // namespace
}  // namespace Quorvel
