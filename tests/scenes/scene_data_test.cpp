/*
 * Reads a map's scene data from eleven hand-written binary sections and follows it into the node
 * tree, the scene and the minimap camera. HandWritten builds the sections, WriteSectionTable joins
 * them behind a table of offsets, and the tests then read them whole, with surplus bytes or with
 * damage. RSceneDatas is static, so tests that store a map in it end by stopping the game. Two
 * groups at the end stand apart: the stepwise culling sweep and the messages for mistakes in map
 * sources.
 */
#include "scenes/streaming/scene_data.h"

#include "foundation/packs/pack_file.h"
#include "foundation/packs/section_table.h"
#include "scenes/streaming/node_tree.h"
#include "scenes/streaming/scene.h"
#include "scenes/streaming/scene_engine.h"
#include "tests/support/content/content_test.h"
#include "velmora/scene/minimap_camera.h"

namespace Quorvel {
namespace {

using Sections = std::vector<Bytes>;

// The 15 bytes that begin a placed record. The first Int16 is the index of the position, here 1,
// the second entry of the pool in section 0.
ByteWriter& Place(ByteWriter& out, int16_t linkId = 0, int16_t parentLinkId = -1) {
  return out.Int32(0).UInt8(1).Int16(1).Int16(0).Int16(0).Int16(linkId).Int16(parentLinkId);
}

/// One record of each kind, by hand. The two renderers lie three bytes further apart than they are long.
Sections HandWritten() {
  std::vector<ByteWriter> out(11);
  out[0].Int16(2).Write(Vector3{1, 1, 1}).Write(Vector3{4, 5, 6}).Int16(2);
  out[0].Write(Vector4{0, 0, 0, 1}).Write(Vector4{1, 0, 0, 1});
  out[1].Int16(0).Int16(0).Int16(0).Int16(0).Int16(1).UInt8(1).Float(0.5f).Int16(1).UInt8(2).Float(90).Float(10);
  out[1].UInt8(2).Float(3);
  // Lightmaps are stored in pairs, the normal one followed by its LOD version: 21 and 23 are
  // normal, 22 and 24 are LOD.
  out[2].Int32(0).Int16(1).Int32(11).Int32(12).Int32(13).Int32(1).UInt8(2).Int32(21).Int32(22).Int32(23).Int32(24);
  // After the number of records comes the stride: 30 bytes of record and the 3 of "pad" make 33.
  // The last record needs no padding, as nothing follows it.
  out[3].Int16(2).UInt16(33);
  Place(out[3]).UInt8(4).UInt8(1).Int16(17).Int16(9).UInt8(200).Int16(1).UInt8(3).UInt32(0x8001).UInt8(1).Text("pad");
  Place(out[3]).UInt8(10).UInt8(2).Int16(18).Int16(0).UInt8(0).Int16(0).UInt8(0).UInt32(1).UInt8(0);
  Place(out[4].Int16(1).UInt16(24)).UInt8(1).Int32(31).Int32(32);
  Place(out[5].Int16(1).UInt16(57)).UInt8(0).UInt8(1).Float(8).UInt8(2).Int16(1).Int32(5).Float(45).Float(1).Float(99);
  out[5].Float(-2).UInt8(1).Int32(1024).Int32(512).Float(90);
  Place(out[6].Int16(1).UInt16(30)).UInt8(2).Int16(1).Float(7).Int32(6).Int32(3);
  Place(out[7].Int16(1).UInt16(35)).Int32(41).Int32(2).Float(3).Float(4).Int16(1).Int16(0);
  // The eight values differ from one another, so a reader that swaps two fields is noticed.
  out[8].UInt8(1).Int16(1).Float(1).Float(2).Float(3).Float(4).Float(5).Float(6).Float(7).Float(8);
  // Link 5 has 6 as its parent and link 6 has 5, which makes a loop that the tree has to survive.
  Place(Place(out[9].Int16(2), 5, 6), 6, 5);
  out[10].Int16(1).Int32(0).Int16(5);
  Sections sections;
  for (ByteWriter& section : out) sections.push_back(section.Take());
  return sections;
}

class SceneDataTest : public EngineTest {
 protected:
  Result<> Read(const Sections& sections) { return data.ReadDataInBuffer(WriteSectionTable(sections)); }

  RSceneData data;
};

TEST_F(SceneDataTest, ReadsEveryKindOfRecordFromHandWrittenBytes) {
  ASSERT_TRUE(Read(HandWritten()));
  const RSceneData::Environment& env = data.environment;
  EXPECT_EQ(std::tuple(env.ambientSkyColorId, env.fogMode, env.fogEndDistance, env.isEnableFog, env.ambientIntensity),
            std::tuple(1, FogMode::Exponential, 90, false, 3));
  EXPECT_EQ(data.skyboxTextureGuidStrIdLod, 13);
  EXPECT_THAT(data.lightmapGuidStrIds, testing::ElementsAre(21, 23));
  EXPECT_THAT(data.lightmapGuidStrIdsLod, testing::ElementsAre(22, 24));
  const RSceneData::RendererItem& first = data.renderers.at(0);
  EXPECT_EQ(
      std::tuple(first.meshId, first.materialId, first.lightmapIndex, first.renderingLayerMask, first.useCollider),
      std::tuple(17, 9, 200, 0x8001u, true));
  EXPECT_EQ(data.Float3(first.transform.positionId), (Vector3{4, 5, 6}));
  EXPECT_EQ(data.renderers.at(1).meshId, 18);
  EXPECT_EQ(data.effects.at(0).assetNameStrId, 32);
  const RSceneData::CameraItem& camera = data.cameras.at(0);
  EXPECT_EQ(
      std::tuple(camera.enabled, camera.fieldOfView, camera.farClipPlane, camera.depth, camera.minimapTextureWidth),
      std::tuple(false, 45, 99, -2, 1024));
  EXPECT_EQ(std::tuple(data.lights.at(0).cullingMask, data.lights.at(0).renderingLayerMask), std::tuple(6, 3));
  EXPECT_EQ(std::tuple(data.reflectionProbes.at(0).blendDistance, data.reflectionProbes.at(0).sizeId),
            std::tuple(4, 1));
  EXPECT_EQ(std::tuple(data.heightFog.heightStart, data.heightFog.heightRate, data.heightFog.depthEnd),
            std::tuple(3, 5, 7));
  EXPECT_EQ(data.links.at(0).linkId, 5);
}

TEST_F(SceneDataTest, MapsAreKeptFromTheEnginesStartUntilTheGameStops) {
  RSceneEngine::Initialize();
  EXPECT_TRUE(RSceneDatas::isInitialized);
  const Bytes bytes = WriteSectionTable(HandWritten());
  // The 0 says that the section table starts at the first byte, with no file header before it.
  ASSERT_TRUE(RSceneDatas::CreateSceneData("grove", bytes, 0));
  EXPECT_NE(RSceneDatas::TryGetSceneData("grove"), nullptr);
  RSceneEngine::OnGameStop();
  EXPECT_FALSE(RSceneDatas::isInitialized);
  EXPECT_EQ(RSceneDatas::TryGetSceneData("grove"), nullptr);
}

// The download hands over the whole file, header and all, and the log gives each section's start in that file.
TEST_F(SceneDataTest, AFailureGivesItsSectionsStartInTheDownloadedFile) {
  Sections sections = HandWritten();
  sections[3].push_back(0);
  const Bytes data = WriteSectionTable(sections);
  const Bytes file = WritePack(data, PackEncoding::Stored);
  ASSERT_EQ(file.size(), data.size() + MemoryStreamUtility::LzmaHeadByteSize);
  // The table takes 4 + 8 * 11 = 92 bytes and the renderers follow three other sections. The
  // expected log adds the 12 bytes of the file header.
  size_t renderers = 4 + 8 * 11;
  for (size_t i = 0; i < 3; ++i) renderers += sections[i].size();
  ExpectLog(fmt::format("UnSerializeTransforms，反序列化失败! {}, {}, 个数：2", 12 + renderers, sections[3].size()));
  ASSERT_TRUE(RSceneDatas::CreateSceneData("grove", file, MemoryStreamUtility::LzmaHeadByteSize));
  // The map was put into static storage, so it is removed here for the next test.
  RSceneDatas::OnGameStop();
}

TEST_F(SceneDataTest, SurplusIsReportedButUsed) {
  Sections sections = HandWritten();
  sections[3].push_back(0);
  sections.emplace_back();
  Bytes bytes = WriteSectionTable(sections);
  // The twelfth entry is not looked at, even where it points outside the data.
  ByteWriter far;
  far.Int32(1 << 20);
  // An entry is 8 bytes, so the offset of the twelfth stands at 4 + 8 * 11 = 92.
  std::ranges::copy(far.Take(), bytes.begin() + 4 + 8 * 11);
  ExpectLog("headCount数量不对，12");
  ExpectLog("UnSerializeTransforms，反序列化失败!");
  ASSERT_TRUE(data.ReadDataInBuffer(bytes));
  EXPECT_EQ(data.renderers.size(), 2u);
}

TEST_F(SceneDataTest, DamageIsRefusedOrHarmless) {
  AllowLog("反序列化失败");
  AllowLog("headCount");
  AllowLog("ayer");
  // The damage to section 3 hits its header and first record. Byte 1 turns the count 2 into
  // 0x8002, which is negative; byte 3 turns the stride 33 into 0x7021, or 28705; byte 9 asks for
  // position 2 where the pool has just 0 and 1.
  const std::pair<const char*, std::function<void(Sections&)>> cases[] = {
      {"a section is missing", [](Sections& s) { s.pop_back(); }},
      {"a record is cut short", [](Sections& s) { s[5].pop_back(); }},
      {"a count is negative", [](Sections& s) { s[3][1] = 0x80; }},
      {"a stride leads outside", [](Sections& s) { s[3][3] = 0x70; }},
      {"a position is outside its pool", [](Sections& s) { s[3][9] = 2; }},
  };
  for (const auto& [why, damage] : cases) {
    Sections sections = HandWritten();
    damage(sections);
    EXPECT_FALSE(Read(sections)) << why;
  }

  // Whatever is accepted can be built.
  const Bytes whole = WriteSectionTable(HandWritten());
  RSceneNodeTree tree;
  // One byte is inverted at a time. Data that is refused is skipped; data that is accepted must
  // also build and release a tree, since the tree relies on the reader's checks.
  for (size_t at = 0; at < whole.size(); ++at) {
    Bytes damaged = whole;
    damaged[at] ^= 0xFF;
    if (!data.ReadDataInBuffer(damaged)) continue;
    tree.Initialize(nullptr, data);
    tree.Release();
  }
}

TEST_F(SceneDataTest, TheTreeSurvivesALoopOfLinksAndMapsTheMinimap) {
  ASSERT_TRUE(Read(HandWritten()));
  RSceneNodeTree tree;
  tree.Initialize(nullptr, data);
  // Switching node 6 off reaches node 5 through the link. As each is the other's parent, the walk
  // has to notice the loop to come to an end.
  RSceneNodeTree::SetNodeIsActive(tree.GetLinkNode(6), false);
  EXPECT_FALSE(tree.GetLinkNode(5)->gameObject->ActiveSelf());

  // The camera is at 4, 6 and sees 8 to each side; the picture is twice as wide as high, and turned by 90 degrees.
  for (const auto& [world, uv] : {std::pair{Vector3{12, 0, 6}, Vector2{0, 0.5f}}, {{4, 0, 14}, {-0.25f, 0}}}) {
    // The origin of the uv is the picture's centre. Going 8 along x is half of the visible height
    // of 16, hence 0.5; going 8 along z is a quarter of the visible width of 32, hence -0.25 after
    // the turn.
    EXPECT_LT(Distance(tree.TransformWorldToMinimapUV(world), uv), 1e-5f);
    EXPECT_LT(Distance(tree.GetMinimapCamera()->TransformUVToWorld(uv), world), 1e-4f);
  }

  // The reference keeps the object alive across the release, so that the comparison below shows it
  // was reused and not built anew.
  const Ref<SceneObject> reused = tree.GetRendererNodes()[0].gameObject;
  tree.Release();
  data.cameras[0].isMinimapCamera = false;
  tree.Initialize(nullptr, data);
  EXPECT_EQ(tree.GetRendererNodes()[0].gameObject, reused);
  EXPECT_EQ(tree.GetMinimapCamera(), nullptr);
}

// Maps take their objects back from the tree's pools, the minimap camera with its component: enabled again, it is the
// one that the scripts reach, and not the camera of the map before.
TEST_F(SceneDataTest, AMapsPooledMinimapCameraIsTheInstanceAgain) {
  ASSERT_TRUE(Read(HandWritten()));
  RSceneNodeTree first, second;
  first.Initialize(nullptr, data);
  const Ref<Velmora::MinimapCamera> reused = first.GetMinimapCamera();
  // The second tree's camera takes over as the instance. The first tree's camera has to win that
  // place back when it is enabled again from the pool.
  second.Initialize(nullptr, data);
  EXPECT_EQ(Velmora::MinimapCamera::Instance(), second.GetMinimapCamera());
  first.Release();
  first.Initialize(nullptr, data);
  EXPECT_EQ(first.GetMinimapCamera(), reused.Get()) << "the same component, which does not wake again";
  EXPECT_EQ(Velmora::MinimapCamera::Instance(), reused.Get());
}

// The line about a new focus names the map by its data, which may differ from the name it was asked for by.
TEST_F(SceneDataTest, TheFocusLineNamesTheMapAsItsDataDoes) {
  ASSERT_TRUE(Read(HandWritten()));
  data.sceneName = "harbour_main";
  // The hand-written records name assets that no table holds, and the map has no sky.
  for (const char* line : {"[SceneLightmap]", "GuidToPath", "[AssetLoadPool] TryGetAsset", "[RSceneSkybox]"})
    AllowLog(line);
  RScene scene;
  // The data is copied here, so its name has to be set before this line.
  scene.Initialize(nullptr, std::make_shared<const RSceneData>(data), "harbour_night");
  auto* hero = New<SceneObject>("Hero");
  // The flag is static and decides whether the lines expected below are written, so its old value
  // is kept and put back.
  const bool wasLogging = std::exchange(RSceneEngine::isLog, true);
  ExpectLog("SetFocusTransform，设置焦点: scene:harbour_main, target:Hero ");
  ExpectLog("SetFocusTransform，设置焦点: scene:harbour_main, target:null ");
  scene.SetFocusTransform(&hero->GetTransform());
  scene.SetFocusTransform(nullptr);
  RSceneEngine::isLog = wasLogging;
  EXPECT_EQ(scene.GetSceneName(), "harbour_night");
  EXPECT_EQ(CountLog("harbour_night"), 0);
  scene.Release();
}

TEST(CullingSweepTest, GoesRoundInOverlappingStepsAndRestsWithTheCentre) {
  CullingSweep sweep({70});
  std::vector<std::pair<size_t, size_t>> steps;
  const auto run = [&](int frames) {
    steps.clear();
    for (int frame = 0; frame < frames; ++frame) {
      std::vector<size_t> seen;
      sweep.Step(1000, 200, [&](size_t index) { seen.push_back(index); });
      if (!seen.empty()) steps.emplace_back(seen.front(), seen.back());
    }
    return steps.size();
  };
  // A round over 1000 objects in steps of 200 takes 5 steps, and this run makes four rounds.
  // Neighbouring steps share an index, such as 200. A new factor alone starts no round, while
  // moving the centre starts two.
  EXPECT_EQ(run(100), 4 * 5u);
  EXPECT_EQ(std::vector(steps.begin(), steps.begin() + 5),
            (decltype(steps){{0, 200}, {200, 400}, {400, 600}, {600, 800}, {800, 999}}));
  sweep.cullingDistanceFactor = 2;
  EXPECT_EQ(run(100), 0u);
  sweep.centerPosition.x = 1;
  EXPECT_EQ(run(100), 2 * 5u);

  // The limit is 70 times the factor 2, or 140 from the centre at 1, 0, 0, so a height of 139 is
  // seen and 141 is not. A type without a distance in the list has no limit, and neither has a
  // factor of 0.
  EXPECT_TRUE(sweep.CalcDistanceVisible(CullingDisType::Cull30, {1, 139, 0}));
  EXPECT_FALSE(sweep.CalcDistanceVisible(CullingDisType::Cull30, {1, 141, 0}));
  EXPECT_TRUE(sweep.CalcDistanceVisible(static_cast<CullingDisType>(200), {1, 9999, 0}));
  sweep.cullingDistanceFactor = 0;
  EXPECT_TRUE(sweep.CalcDistanceVisible(CullingDisType::Cull30, {1, 9999, 0}));
}

TEST(MapSources, MistakesAreNamed) {
  // Each map has one mistake, and the error must contain the text beside it. The last text is the
  // colour of the single pixel 1, 2, 3, written in hexadecimal.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"groups": [{"name": "A"}, {"name": "A"}]})", "this name is taken"},
      {R"({"groups": [{"parent": "B"}]})", "nothing in this map has that name"},
      {R"({"renderers": [{"mesh": "Meshes/Cube", "lightmap": 0}]})", "lists 0 lightmaps"},
      {R"({"renderers": [{"mesh": "odd.png"}]})", "gives no Mesh"},
      {R"({"cameras": [{"minimap": {"width": 0}}]})", "1 or more"},
      {R"({"walk": {"sceneId": 1, "mask": "odd.png"}})", "#010203"},
  };
  for (const auto& [map, reason] : cases) {
    const TempFolder folder;
    const auto packed = PackSources(
        {{"content/maps/a.map.json", map}, {"content/maps/odd.png", PngFile(1, 1, {1, 2, 3})}}, folder / "out");
    EXPECT_THAT(packed.Error(), testing::HasSubstr(reason));
  }
}

}  // namespace
}  // namespace Quorvel
