/*
 * Follows mesh particle settings from raw bytes to working components. The section tests feed the
 * reader hand-written, cut and broken data and check what is kept, skipped and logged. The tree
 * tests send source settings through the packer and the blob, then look at the component's fields,
 * its steps in time and the values that reach its renderer's property block. The last test takes
 * another path and turns a state held in memory into the engine component on a plain object.
 */
#include "entity/data/classic_node.h"
#include "entity/data/rgui_data.h"
#include "platform/graphics/scene/renderer.h"
#include "pools/scene/material_property_blocks.h"
#include "render/particles/mesh_particle_renderer.h"
#include "scene_components/effects/mesh_particle_keys.h"
#include "scene_components/effects/rgui_mesh_particle_renderer.h"
#include "tests/scene_components/scene_test.h"
#include "tests/support/content/particle_pools.h"

namespace Quorvel {
namespace {

using namespace Particle;
using StructKind = MeshParticleStructType;

/// A main struct setting the duration, a move struct setting the distance, and one record listing both with only the
/// move switched on; 37 bytes.
Bytes HandWrittenSection() {
  ByteWriter out;
  // The structs come first, led by their count; the records follow, led by theirs.
  out.Int32(2);
  // A struct is its type, its number of keys, and then for each key the key's id and an index into
  // a value pool.
  out.UInt8(0).UInt8(1).UInt8(7).Int32(0);
  out.UInt8(2).UInt8(2).UInt8(1).Int32(0).UInt8(4).Int32(0);
  // One record: its mask of enabled modules, its number of structs and their indexes. The bit
  // number in the mask is the struct's type, so 1 << 2 switches on the move struct of type 2.
  out.Int32(1).Int32(1 << 2).UInt8(2).Int32(0).Int32(1);
  return out.Take();
}

class MeshParticleSection : public EntityTest {
 protected:
  // Holds the pools that a test fills and then reads back; a reader made from it refers to the
  // same data.
  RGUIData data_;
};

TEST_F(MeshParticleSection, ReadsHandWrittenBytesAndKeepsWhatACutSectionHeld) {
  const Bytes section = HandWrittenSection();
  // A reference into the fixture's data, so it has to be emptied before each further read below.
  MeshParticleData& read = data_.meshParticleRendererData;
  read.UnSerialize(section, 0);
  ASSERT_EQ(read.structs.size(), 2u);
  EXPECT_EQ(read.structs[1].type, static_cast<uint8_t>(StructKind::MoveModule));
  EXPECT_EQ(std::vector(read.KeysOf(read.structs[1]).begin(), read.KeysOf(read.structs[1]).end()),
            (std::vector<uint8_t>{1, 4}));
  ASSERT_EQ(read.meshParticlePool.size(), 1u);
  EXPECT_EQ(read.meshParticlePool[0].moduleEnableFlag, 1 << 2);
  EXPECT_EQ(read.meshParticlePool[0].moduleIndexs, (std::vector<int32_t>{0, 1}));

  // The second argument of UnSerialize appears in the message, so 64 ties the log to these reads.
  AllowLog("[RGUIMeshParticleRendererDataPool] UnSerialize，反序列化失败! 64, ");
  // Starts at one byte because an empty section logs nothing and is checked on its own at the end.
  for (size_t size = 1; size < section.size(); ++size) {
    read = {};
    read.UnSerialize(ByteSpan(section).first(size), 64);
    EXPECT_LE(read.structs.size(), 2u) << size;
    EXPECT_TRUE(read.meshParticlePool.empty()) << "the record is the last item: cut at " << size;
    // A struct points at its keys by a first position and a count, so one kept from a cut section
    // must still lie wholly within the keys that were read.
    for (const auto& item : read.structs) EXPECT_LE(item.first + item.count, read.keyIds.size()) << size;
  }
  EXPECT_EQ(CountLog("反序列化失败"), static_cast<int>(section.size()) - 1) << "each cut section is logged";

  Bytes longer = section;
  longer.push_back(0);
  read = {};
  read.UnSerialize(longer, 64);
  EXPECT_EQ(read.meshParticlePool.size(), 1u) << "a byte too many is logged and what was read is kept";
  read = {};
  read.UnSerialize({}, 64);
  EXPECT_TRUE(read.structs.empty()) << "an empty section holds nothing, silently";
}

TEST_F(MeshParticleSection, BrokenRecordsStructsAndIndexesAreLoggedAndSkipped) {
  PoolSink sink(data_);
  KeyedStructWriter& section = sink.MeshParticleSection();
  // Returns the index of the value in the float pool, which is what a struct stores in place of
  // the value.
  const int32_t duration = sink.Float(4);
  // Three pairs of key and index: a good duration, a known key whose index 999 lies outside the
  // float pool, and an unknown key.
  const int32_t main = section.AddStruct(0, std::vector<KeyedStructWriter::Pair>{{7, duration}, {9, 999}, {40, 0}});
  const int32_t unknown = section.AddStruct(7, {});
  // Lists a good struct, one of unknown type and an index, 55, that no struct has. The good one
  // must still be applied.
  section.AddRecord(0, std::vector{main, unknown, 55});
  // The pools have to be finished before the reader below uses them.
  sink.Finish();
  ExpectLog("[RGUIMeshParticleRendererDataPool] 索引越界! floatPool, 999");
  ExpectLog("[RGUIMeshParticleRendererDataPool] 未知的结构类型! 7");
  ExpectLog("[RGUIMeshParticleRendererDataPool] 索引越界! structPool, 55");
  ExpectLog("[RGUIMeshParticleRendererDataPool] 索引越界! meshParticlePool, 3");

  RGUIMeshParticleRenderer& com = *New<RGUIMeshParticleRenderer>();
  const RGUIMeshParticleRendererDataPool pool(data_);
  pool.SetMeshParticleRendererData(com, 0);
  EXPECT_EQ(com.duration, 4);
  EXPECT_EQ(com.startDelay, 0) << "an index outside its pool sets nothing; an unknown key is stepped over";
  // One record was added, so index 3 is out of range: it is logged and the call returns.
  pool.SetMeshParticleRendererData(com, 3);
  // Made without a tree that would destroy it, so the test does so itself.
  Destroy(&com);
}

/// Mesh particle renderers of entity trees, from their source form through the packer and the blob.
class EntityMeshParticles : public SceneTest {
 protected:
  // Property blocks are shared static state, so they are dropped before the next test.
  ~EntityMeshParticles() override { MaterialPropertyBlocks::OnGameStop(); }

  RGUIMeshParticleRenderer& Spark(std::string_view settings) {
    // `settings` is placed inside the braces of the component's own object, so callers pass bare
    // members without outer braces.
    RGUINode& root = Build(fmt::format(
        R"({{"children": [{{"name": "spark", "components": {{"Transform": {{}}, "MeshRenderer": {{}},
            "MeshParticleRenderer": {{{}}}}}}}]}})",
        settings));
    return ComAt<RGUIMeshParticleRenderer>(root, "spark", ComType::MeshParticleRenderer);
  }
};

TEST_F(EntityMeshParticles, TakeEveryKeyOfTheirModulesFromTheBlob) {
  RGUIMeshParticleRenderer& com = Spark(R"("duration": 2, "isLoop": true, "isLocal": true, "startDelay": 0.5,
      "color": [1, 0.5, 0.25, 1], "startLocalScale": [2, 2, 2], "simulationSpeed": 3, "forceInvisiblesUpdate": true,
      "move": {"type": 0, "moveDistance": [0, 4, 0], "moveSquareDistance": [2, 5], "squareMoveDir": 2},
      "rotation": {"enable": false, "axesVelocity": [0, 90, 0], "curveScale": [3, 3, 3]},
      "scale": {"scaleTarget": [2, 3, 4], "scaleAxesPow": [1, 2, 3, 4], "enableFollowCurveX": false},
      "uvAnimation": {"tiles": [4.7, 2], "count": 8, "cycles": 2,
                      "lifeCurve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}},
      "colorGradient": {"gradient": {"colorKeys": [{"color": [0, 0, 0, 1], "time": 0}]}})");
  EXPECT_EQ(std::tuple(com.duration, com.isLoop, com.isLocal, com.startDelay, com.forceInvisiblesUpdate),
            std::tuple(2.f, true, true, 0.5f, true));
  EXPECT_EQ(com.color, (Color{1, 0.5f, 0.25f, 1}));
  EXPECT_EQ(com.startLocalScale, (Vector3{2, 2, 2}));
  EXPECT_EQ(com.simulationSpeed, 1) << "playing sets the speed back to 1";
  ASSERT_TRUE(com.modules.moveParticles && com.modules.rotationParticles && com.modules.scaleParticles &&
              com.modules.uvAnimation && com.modules.vertColor);
  EXPECT_FALSE(com.modules.uv0ZWAnimation) << "a module that the data lacks is absent";
  // The source gives no "enable" for the move and it comes out on, while numbers in the source
  // become enum values: type 0 is TargetDistance and direction 2 is X.
  const Move& move = *com.modules.moveParticles;
  EXPECT_EQ(std::tuple(move.enable, move.type, move.moveDistance, move.moveSquareDistance, move.squareMoveDir),
            std::tuple(true, MoveType::TargetDistance, Vector3{0, 4, 0}, Vector2{2, 5}, SquareMoveDir::X));
  const Rotation& turn = *com.modules.rotationParticles;
  EXPECT_FALSE(turn.enable) << "present, but switched off by the mask";
  EXPECT_EQ(turn.axesVelocity, (Vector3{0, 90, 0}));
  EXPECT_EQ(turn.axesVelocityPow, Vector3::One()) << "a pooled module starts as a new one";
  const Scale& scale = *com.modules.scaleParticles;
  EXPECT_EQ(std::tuple(scale.scaleTarget, scale.scaleAxesPow, scale.enableFollowCurveX),
            std::tuple(Vector3{2, 3, 4}, Vector4{1, 2, 3, 4}, false));
  const UVAnimation& sheet = *com.modules.uvAnimation;
  EXPECT_EQ(std::tuple(sheet.tiles, sheet.count, sheet.cycles, sheet.lifeCurve.has_value()),
            std::tuple(Vector2Int{4, 2}, 8, 2.f, true))
      << "tiles are cut to whole numbers";
  EXPECT_TRUE(com.modules.vertColor->gradient);
  // The test has run no frame itself, so the start delay of half a second is still ahead.
  EXPECT_EQ(com.playState, ParticlePlayState::Waiting);
  EXPECT_TRUE(com.GetRenderer()->forceRenderingOff) << "hidden while it waits";

  globals.Constant("spark", &com);
  EXPECT_TRUE(RunLua("assert(spark.Progress == 0)"));

  // Released to its pool, it gives its five modules back, cleared, and starts over from the defaults.
  const size_t pooled = RGUIMeshParticleRenderer::PooledModuleCount();
  com.Release();
  // The five are move, rotation, scale, uvAnimation and vertColor. Rotation counts although it is
  // switched off, because it was still taken from the pool.
  EXPECT_EQ(RGUIMeshParticleRenderer::PooledModuleCount(), pooled + 5);
  EXPECT_FALSE(com.modules.moveParticles);
  EXPECT_EQ(std::tuple(com.duration, com.isLoop, com.startDelay, com.color, com.dataId),
            std::tuple(20.f, false, 0.f, Color::White(), 0));
}

TEST_F(EntityMeshParticles, AnOpaqueBlackParticleSendsItsColourOnTheFirstUpdate) {
  RGUIMeshParticleRenderer& com = Spark(R"("color": [0, 0, 0, 1], "isLocal": true, "forceInvisiblesUpdate": true)");
  // Called by hand, as this test runs no frames; the block is read after it.
  MaterialPropertyBlocks::OnPipelineMonitorRenderBegin();
  const MaterialPropertyBlock& block = com.GetRenderer()->PropertyBlock();
  // Asked before the value, so that a colour never set is told apart from one that is black.
  EXPECT_TRUE(block.Has(PropertyId::FromNumber(GPUParticleShaderID::vertColorID)));
  EXPECT_EQ(block.GetColor(PropertyId::FromNumber(GPUParticleShaderID::vertColorID)), Color::Black());
  // The settings have no uvAnimation, and the sheet vector is then an offset of 0 and a scale of
  // 1.
  EXPECT_EQ(block.GetVector(PropertyId::FromNumber(GPUParticleShaderID::uvAnimationSheetID)), (Vector4{0, 0, 1, 1}));
}

TEST_F(EntityMeshParticles, StepAtSixtyAHundredthAndDoNotTurnABillboardsObject) {
  // With a duration of 1 and a distance of 1, the height equals the time passed, which makes the
  // numbers below easy to follow.
  RGUIMeshParticleRenderer& com = Spark(R"("duration": 1, "isLocal": true, "enableBillBoard": true,
      "startLocalEuler": [0, 10, 0], "forceInvisiblesUpdate": true,
      "move": {"type": 0, "moveDistance": [0, 1, 0]}, "rotation": {"axesVelocity": [0, 360, 0]})");
  Transform& transform = com.GetGameObject()->GetTransform();
  RunFrames(1, 0.01f);
  EXPECT_FLOAT_EQ(com.passTime, 0) << "a hundredth of a second is less than a step";
  RunFrames(1, 0.01f);
  // A step at sixty a second takes about 0.0167 s. The first 0.01 falls short of it, and the two
  // together, 0.02, pass it and are used whole.
  EXPECT_FLOAT_EQ(com.passTime, 0.02f) << "the second frame steps by all the time gathered";
  EXPECT_NEAR(transform.LocalPosition().y, 0.02f, 1e-5f);
  EXPECT_EQ(transform.LocalEulerAngles(), Vector3{}) << "the shader turns a billboard";
  MaterialPropertyBlocks::OnPipelineMonitorRenderBegin();
  // The turn goes to the shader instead of the transform: the starting 10 degrees plus 360 * 0.02
  // = 7.2 gives 17.2.
  EXPECT_NEAR(
      com.GetRenderer()->PropertyBlock().GetVector(PropertyId::FromNumber(GPUParticleShaderID::billboardRotID)).y,
      10 + 360 * 0.02f, 1e-3f);

  // An unlooped life ends at its duration with the renderer off; enabling again replays it.
  RunFrames(60, 1.f / 30);
  // Sixty frames of a thirtieth add up to two seconds, well past the single second of this life.
  EXPECT_EQ(com.playState, ParticlePlayState::Stop);
  EXPECT_EQ(com.Progress(), 1);
  EXPECT_TRUE(com.GetRenderer()->forceRenderingOff);
  com.SetIsEnabled(false);
  com.SetIsEnabled(true);
  EXPECT_EQ(com.playState, ParticlePlayState::Playing);
  EXPECT_EQ(com.passTime, 0);
}

/// The object of a classic template, as the packer makes one.
class PlainClassicNode final : public ClassicNode {
 public:
  // Keeps a reference, so the object must outlive the node.
  explicit PlainClassicNode(SceneObject& object) : object_(object) {}
  SceneObject& GetObject() override { return object_; }
  // The object is its own root, as the template here has no tree around it.
  SceneObject& GetRoot() override { return object_; }
  bool IsEnabled() const override { return true; }
  // The lookups find nothing and linked objects are not reported, so a conversion through this
  // node can use just the object and the item's own state.
  Object* FindAsset(const AssetNames&, const Type&) override { return nullptr; }
  Object* FindMaterial(int32_t) override { return nullptr; }
  void WithLinkedObject(LinkId, std::function<void(SceneObject&)>) override {}
  std::vector<ActorAnimSlot> ActorAnimSetting(int32_t) const override { return {}; }

 private:
  SceneObject& object_;
};

TEST_F(EntityMeshParticles, AClassicTemplateGetsTheEngineComponentWithTheModulesThatAreOn) {
  MeshParticleRendererItem item;
  item.source = std::make_shared<MeshParticleState>();
  // An alias for the modules inside the shared state, so what is set here is what ToClassic reads.
  MeshParticleModules& m = item.source->modules;
  item.source->duration = 3;
  m.moveParticles =
      std::make_unique<Move>(Move{.enable = true, .type = MoveType::Square, .moveSquareDistance = {2, 5}});
  m.scaleParticles = std::make_unique<Scale>(Scale{
      .enable = true, .type = ParticleScaleType::TargetScale, .enableFollowCurveX = false, .curveScale = {2, 2, 2}});
  // Designated initialisers must follow the order of declaration, which is why `enable` stands
  // last here and first in the two above.
  m.uvAnimation = std::make_unique<UVAnimation>(UVAnimation{.tiles = {4, 2}, .count = 8, .cycles = 3, .enable = true});
  m.rotationParticles = std::make_unique<Rotation>();  // Off: a module that is off is left out.
  auto* object = New<SceneObject>("classic");
  PlainClassicNode node(*object);
  item.ToClassic(node);

  const auto& classic = *object->GetComponent<MeshParticleRenderer>();
  EXPECT_EQ(classic.duration, 3);
  ASSERT_TRUE(classic.modules.moveParticles && classic.modules.scaleParticles && classic.modules.uvAnimation);
  // Absent for two different reasons: the rotation was present but off, and the colour module
  // below was never made.
  EXPECT_FALSE(classic.modules.rotationParticles);
  EXPECT_FALSE(classic.modules.vertColor);
  EXPECT_EQ(classic.modules.moveParticles->type, MoveType::Square);
  EXPECT_EQ(classic.modules.moveParticles->moveSquareDistance, (Vector2{2, 5}));
  const Scale& scale = *classic.modules.scaleParticles;
  EXPECT_EQ(std::tuple(scale.type, scale.enableFollowCurveX, scale.curveScale),
            std::tuple(ParticleScaleType::TargetScale, false, Vector3{2, 2, 2}));
  const UVAnimation& sheet = *classic.modules.uvAnimation;
  EXPECT_EQ(std::tuple(sheet.tiles, sheet.count, sheet.cycles), std::tuple(Vector2Int{4, 2}, 8, 3.f));
}

}  // namespace
}  // namespace Quorvel
