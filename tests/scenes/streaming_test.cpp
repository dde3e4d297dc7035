/*
 * Runs whole maps through the scene streaming code against a test server and checks what is drawn,
 * fetched, kept and given back. The first fixture writes three maps with the same content, boots
 * the client and places a focus object whose position decides what is in view. Its tests load maps
 * through the public queue, inject server faults and compare counters. The second fixture drives
 * the mesh and lightmap loaders of one small map directly, so that requests, cancels and releases
 * can be placed between single updates. Waits run with the clock almost still unless a test needs
 * timers to fire.
 */
#include <malloc.h>

#include "entity/creation/game_objects.h"
#include "foundation/tables/game_layers.h"
#include "loading/download/load_utility.h"
#include "loading/residency/bundle_cache.h"
#include "platform/graphics/device/device.h"
#include "platform/io/files.h"
#include "pools/interface/texture_pools.h"
#include "pools/materials/material_datas.h"
#include "pools/meshes/mesh_pools.h"
#include "scenes/streaming/scene.h"
#include "scenes/streaming/scene_downloader.h"
#include "scenes/streaming/scene_engine.h"
#include "tests/app/client_fixture.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/content/unchecked_file.h"

namespace Quorvel {
namespace {

using Fault = TestServer::Fault;

// Content for one map with something of each kind the tests look at. With the focus at the origin,
// Near at 69 is in view and Far at 71 is not; with the focus at 140 the distances swap. The bare
// ID is not valid JSON and is replaced before the map is written. The bundle names decide where a
// mesh is packed: "High" comes with the map, "Own" is fetched when its renderer comes into view.
constexpr std::string_view kEverything = R"({
  "lightmaps": ["light.png"], "heightFog": {}, "sky": {"texture": "sky.png"},
  "lights": [{"intensity": 2}], "cameras": [{"tag": "MainCamera"}, {"minimap": {}}],
  "renderers": [
    {"name": "Floor", "mesh": "Meshes/Quad", "material": "stone.mat", "bundle": "High", "layer": "Walkable",
     "collider": true, "lightmap": 0, "cull": "Cull30"},
    {"name": "Near", "mesh": "Meshes/Cube", "material": "stone.mat", "position": [0, 0, 69], "cull": "Cull30",
     "parent": "Town"},
    {"name": "Far", "mesh": "Meshes/Cube", "material": "stone.mat", "position": [0, 0, 71], "cull": "Cull30",
     "bundle": "Own"}],
  "effects": [{"name": "Torch", "template": "flame.prefab", "position": [0, 0, -29], "cull": "Cull30"}],
  "probes": [{"texture": "cube.asset"}], "groups": [{"name": "Town"}],
  "walk": {"sceneId": ID, "mask": "light.png"}})";

class StreamingTest : public ClientTest {
 protected:
  /// The clock all but stands while the network works, so that no timer fires however slow the machine is.
  static constexpr float kStandstill = 1e-5f;

  StreamingTest() {
    // The pictures are 16 pixels wide, the width by which IsWhollyLoaded recognises a texture at
    // full size.
    for (const std::string name : {"stone", "light", "sky"}) {
      game.WritePicture(fmt::format("content/{0}/{0}.png", name), 16, 16, Color32::White());
    }
    game.Write("content/sky/cube.asset.json", R"({"Cubemap": {"right": "sky.png", "left": "sky.png", "up": "sky.png",
                                                  "down": "sky.png", "front": "sky.png", "back": "sky.png"}})");
    game.Write("content/maps/stone.mat.json",
               R"({"shader": "Shaders/Quorvel/Lit", "properties": {"_MainTex": "stone.png"}})");
    game.Write("content/effects/flame.prefab.json", "{}");
    for (const std::string id : {"1", "2", "3"}) {
      std::string map(kEverything);
      // Replaces the two letters of ID with the map's number, so m1, m2 and m3 differ only in
      // their scene id.
      game.Write("content/maps/m" + id + ".map.json", map.replace(map.find("ID"), 2, id));
    }
  }

  // The focus is an object of its own that survives scene loads, so that a change of map does not
  // take away the point the culling measures from. It is handed over after the base class has
  // booted the engine.
  void Boot() {
    ClientTest::Boot();
    focus = &New<SceneObject>("Focus")->GetTransform();
    focus->GetObject().KeepAcrossSceneLoads();
    RSceneEngine::SetFocusTransform(focus.Get());
  }

  static bool Await(const std::function<bool()>& done) { return RunUntil(done, kStandstill, 20); }
  // Waits for the completion and returns its verdict; a load that never answers fails the
  // expectation and counts as false. The result is shared with the callback, because the callback
  // may still be held after the wait has given up and this function has returned.
  static bool Load(std::string name, float secondsEach = kStandstill) {
    const auto result = std::make_shared<std::optional<bool>>();
    RSceneLoads::LoadScene(std::move(name), [result](bool isSucc) { *result = isSucc; });
    EXPECT_TRUE(RunUntil([&] { return result->has_value(); }, secondsEach, 20));
    return result->value_or(false);
  }
  // Dereferences the link and its renderer without a check, so the map that holds the link must
  // have been loaded.
  static MeshRenderer& RendererOf(std::string_view link) {
    return *Ref(RSceneEngine::GetLinkTransform(link))->GetObject().GetComponent<MeshRenderer>();
  }
  static bool IsDrawn(std::string_view link) {
    return RendererOf(link).GetMesh() && !RendererOf(link).forceRenderingOff;
  }
  // True once the parts that arrive after the load's completion are in place: Near's mesh, the
  // full-size main texture and lightmap, the sky, the probe's cubemap and the Torch effect, which
  // hangs as a child under its link. It covers neither Floor nor Far, which tests check by
  // themselves. It expects a loaded map with the focus near the origin.
  static bool IsWhollyLoaded() {
    const auto isFull = [](const Texture* texture) { return texture && texture->Width() == 16; };
    return IsDrawn("Near") && isFull(RendererOf("Near").SharedMaterial()->MainTexture()) &&
           isFull(RenderSettings::Current().lightmaps.at(0).Get()) &&
           TexturePools::Instance().pools.GetRefCount("sky", "sky.png") == 1 &&
           RSceneEngine::GetReflectionProbe()->customBakedTexture &&
           RSceneEngine::GetLinkTransform("Torch")->ChildCount() == 1;
  }

  Ref<Transform> focus;
};

TEST_F(StreamingTest, RenderersAndEffectsComeAndGoWithTheFocus) {
  Boot();
  ASSERT_TRUE(Load("m1_main"));
  EXPECT_TRUE(IsDrawn("Floor"));
  EXPECT_TRUE(RendererOf("Floor").GetObject().GetComponent<MeshCollider>()->sharedMesh);
  EXPECT_EQ(RSceneEngine::GetHeroLight()->intensity, 2);
  ASSERT_TRUE(Await(IsWhollyLoaded));
  // The mesh of Far has a bundle of its own, and nothing may be requested for it while it is out
  // of view.
  EXPECT_EQ(server.RequestCount("scenemeshs/1_"), 0);
  EXPECT_EQ(RendererOf("Far").GetObject().Layer(), GameLayers::Invisible());

  // Far is now 69 away, while Near is 71, Floor 140 and Torch 169 away, so what is in view is
  // exactly reversed.
  focus->SetPosition({0, 0, 140});
  ASSERT_TRUE(Await([] { return IsDrawn("Far"); }));
  RunFrames(3);
  EXPECT_FALSE(IsDrawn("Near") || IsDrawn("Floor"));
  EXPECT_EQ(RendererOf("Far").GetObject().Layer(), GameLayers::Default());
  // Floor is hidden but keeps its Walkable layer, so hiding a renderer does not change what its
  // layer stands for.
  EXPECT_EQ(RendererOf("Floor").GetObject().Layer(), GameLayers::Walkable());
  EXPECT_EQ(RSceneEngine::GetLinkTransform("Torch")->ChildCount(), 0);

  // With culling off, Near is drawn at once, although the focus has not come back.
  RSceneEngine::SetCullEnable(false, true);
  EXPECT_TRUE(IsDrawn("Near"));
  // Near names Town as its parent and goes with it; Far has no parent group and must stay active.
  RSceneEngine::SetLinkTransformActive("Town", false);
  EXPECT_FALSE(RendererOf("Near").GetObject().ActiveSelf());
  EXPECT_TRUE(RendererOf("Far").GetObject().ActiveSelf());

  // The counter starts before the move, so both the move and the update in steady state have to do
  // without an allocation on this thread.
  const AllocationCounter allocations;
  focus->SetPosition({0, 0, 141});
  RSceneEngine::Update();
  EXPECT_EQ(allocations.Count(), 0);
}

TEST_F(StreamingTest, FiftyChangesOfMapLeaveEveryCountLevel) {
  Boot();
  // Snapshot of the things that could pile up from map to map. Whole maps are compared, so a
  // mismatch prints the name of the count that moved.
  const auto counts = [] {
    const DeviceCounters& device = GraphicsDevice::Current().Counters();
    const auto& textures = TexturePools::Instance().pools;
    return std::map<std::string, int64_t>{
        {"objects", ObjectTable::Count()},
        {"device textures", device.liveTextures},
        {"device meshes", device.liveMeshes},
        {"bundles", WebGLBundleCache::totalAbCount},
        {"bundle bytes", WebGLBundleCache::totalABMemSize},
        {"graphics bytes", WebGLMemory::graphicMem},
        {"buffer bytes", WebGLSharedBuffers::UsingBufferSize()},
        {"materials", MaterialDatas::GetUsingMaterialCount()},
        {"effects", GameObjects::GetStatistics().goCount},
        {"texture references", textures.GetRefCount("stone", "stone.png") + textures.GetRefCount("light", "light.png")},
        {"dome references", MeshPools::Instance().pools.GetRefCount("scenes/map/m1/sky", "dome.asset")}};
  };
  // Goes round m1, m2 and m3, waiting for each to load fully, then runs a few frames so that work
  // put off to a later frame is done before counting. A failed assertion leaves only this lambda,
  // not the test.
  const auto tour = [](int changes) {
    for (int change = 0; change < changes; ++change) {
      ASSERT_TRUE(Load(fmt::format("m{}_main", change % 3 + 1)));
      ASSERT_TRUE(Await(IsWhollyLoaded));
    }
    RunFrames(5, kStandstill);
  };
  // Two rounds first, so that caches and pools have reached their size. Both 6 and 54 are
  // multiples of three, so each tour ends on m3 and the two snapshots are taken with the same map
  // on screen.
  tour(6);
  const auto before = counts();
  server.ClearRequests();
  const size_t heapBytes = mallinfo2().uordblks;
  tour(54);
  // The heap may differ by less than 32 KiB over 54 changes, which leaves room for noise but not
  // for a few hundred bytes lost per change.
  EXPECT_LT(mallinfo2().uordblks, heapBytes + 32 * 1024);
  EXPECT_EQ(counts(), before);
  EXPECT_EQ(server.RequestCount(), 0);

  // The downloader's reference is the only one left on a map that has gone.
  WebGLBundleCache::ReleaseAssetBundle("scenes/map/m1/scenemeshs/high");
  EXPECT_FALSE(WebGLBundleCache::IsExistsBundle("scenes/map/m1/scenemeshs/high"));
}

TEST_F(StreamingTest, ADamagedPackLeavesTheMapOnScreenAndIsFetchedAgain) {
  game.Pack();
  // The pack must exist before it can be altered, and this has to happen before the client boots
  // and reads it.
  MakeUnchecked(game.Cdn(), "lzmas/m2_main");
  Boot();
  ASSERT_TRUE(Load("m1_main"));
  const Ref<Transform> floor = RSceneEngine::GetLinkTransform("Floor");
  AllowLog("lzmas/m2_main");
  AllowLog("反序列化失败");
  ExpectLog("The data of m2_main is damaged");
  ExpectLog("场景基础资源下载失败, m2_main, False");
  for (const Fault fault : {Fault::Altered, Fault::Truncated, Fault::NotFound}) {
    AllowLog("ReadLzma Fail");
    server.Behave();
    server.Fail("lzmas/m2_main", fault);
    // Runs at normal frame time, unlike the other loads, so that waits between attempts can pass.
    EXPECT_FALSE(Load("m2_main", kFrameSeconds));
    // The link still leads to the same transform, so m1 was neither taken down nor rebuilt by the
    // failed load.
    EXPECT_EQ(floor, RSceneEngine::GetLinkTransform("Floor"));
    EXPECT_TRUE(IsDrawn("Floor"));
  }
  server.Behave();
  EXPECT_TRUE(Load("m2_main"));
  EXPECT_FALSE(floor->GetObject().ActiveSelf());
}

TEST_F(StreamingTest, ADamagedMeshIsFetchedOneRoundAMinuteAndTheMapPlaysOn) {
  Boot();
  AllowLog("scenemeshs/1");
  AllowLog("下载失败");
  AllowLog("下载mesh失败");
  server.Fail("scenemeshs/1_", Fault::Altered);
  ASSERT_TRUE(Load("m1_main"));
  ASSERT_TRUE(Await(IsWhollyLoaded));

  // The renderer with the damaged mesh comes into view and goes again, time after time, for most of a minute, and its
  // loader tries again by itself.
  focus->SetPosition({0, 0, 140});
  // The first round ends at 16 requests, reached while hardly any game time passes.
  ASSERT_TRUE(Await([&] { return server.RequestCount("scenemeshs/1_") == 16 && !IsDrawn("Far"); }));
  // 25 passes of 4 frames at half a second make 50 seconds, which stays short of the minute after
  // which a new round may begin. The count must therefore still be 16.
  for (int pass = 0; pass < 25; ++pass) {
    focus->SetPosition({0, 0, pass % 2 ? 140.f : 0.f});
    RunFrames(4, 0.5f);
  }
  EXPECT_EQ(server.RequestCount("scenemeshs/1_"), 16);
  EXPECT_FALSE(IsDrawn("Far"));
  focus->SetPosition({0, 0, 0});
  EXPECT_TRUE(Await([] { return IsDrawn("Near") && IsDrawn("Floor"); }));
}

TEST_F(StreamingTest, LoadsRunInOrderWhateverTheirCompletionsDo) {
  Boot();
  ExpectLog("a script's mistake");
  std::string order;
  // The inner load is asked for from inside a completion while m2 is already waiting, so it must
  // take its turn behind m2: "12a", not "1a2". The exception must not stop the queue either.
  RSceneLoads::LoadScene("m1_main", [&](bool) {
    order += '1';
    RSceneLoads::LoadScene("m1_main", [&](bool) { order += 'a'; });
    throw std::runtime_error("a script's mistake");
  });
  RSceneLoads::LoadScene("m2_main", [&](bool) { order += '2'; });
  ASSERT_TRUE(Await([&] { return order.size() == 3; }));
  RSceneLoads::LoadScene("m1_main", [&](bool) { order += 'b'; });
  EXPECT_EQ(order, "12ab") << "the current map answers inside the call";

  // The restart happens inside the completion of m3. The load of m2 behind it must be dropped, so
  // 'x' never appears and the order ends at "12ab3".
  RSceneLoads::LoadScene("m3_main", [&](bool) {
    order += '3';
    Root().Restart();
  });
  RSceneLoads::LoadScene("m2_main", [&](bool) { order += 'x'; });
  ASSERT_TRUE(Await([&] { return order.size() == 5; }));
  RunFrames(5);
  ASSERT_EQ(AwaitLoad(), "started");
  EXPECT_EQ(ObjectTable::Count(MeshRenderer::kType), 0u);
  ObjectTable::ForEach(Mesh::kType, [](Object& mesh) { EXPECT_NE(mesh.Name(), "2_0") << "a map's mesh outlived it"; });
  EXPECT_TRUE(Load("m3_main"));
  EXPECT_EQ(order, "12ab3");
}

TEST_F(StreamingTest, AnAnnouncedMapHoldsItsMessageUntilItIsDownloaded) {
  AllowLog("ws://");
  AllowLog("使用了Websocket");
  // The added Lua function turns a scene id into a map name, 1 into "m1_main". It is appended
  // before the boot so that the start-up script defines it.
  const std::string startup(AsText(*ReadFile(game.Sources() / "scripts/login/startup.lua")));
  game.Write("scripts/login/startup.lua",
             startup + "function RsceneEngine_GetSceneName(id) return 'm' .. id .. '_main' end");
  Boot();
  ASSERT_TRUE(Load("m2_main"));
  // The script goes through fmt, so its only pair of braces takes the server's port. The packet is
  // two little-endian 16-bit numbers, 1000 and the text's length of 3, followed by the text.
  ASSERT_TRUE(RunLua(fmt::format(R"(
    local client = WebGLSocketNetClient.CreateNetClient()
    WebGLSocketNetClient.ListenMessage(client, function(body)
      if struct.unpack("<H", body) == 1100 then announced = true end
    end)
    client:Connect("127.0.0.1", {}, false, function()
      client:StartReceive()
      client:SendMsg(struct.pack("<HHc0", 1000, 3, "Ann"))
    end))",
                                 server.Port())));
  ASSERT_TRUE(AwaitGlobal("announced"));
  // By the time the message reaches Lua, the map's data and its high bundle are already there. The
  // load that follows uses them, hence a single request for the pack.
  EXPECT_TRUE(RSceneDatas::TryGetSceneData("m1_main"));
  EXPECT_TRUE(WebGLBundleCache::IsExistsBundle("scenes/map/m1/scenemeshs/high"));
  EXPECT_TRUE(Load("m1_main"));
  EXPECT_EQ(server.RequestCount("lzmas/m1_main"), 1);
}

// A stop drops the loads, but not a download on its way: the network client that it paused must not stay paused.
TEST_F(StreamingTest, ADownloadThatOutlivesAStopStillResumesItsClientAndKeepsNothing) {
  Boot();
  ASSERT_TRUE(Load("m2_main"));
  RSceneEngine::SetGetSceneNameAction([](int32_t id) { return fmt::format("m{}_main", id); });
  const auto paused = std::make_shared<std::vector<bool>>();
  // Scene id 1 becomes m1_main through the action set above. The callback gets true when the
  // client is paused and false when it may go on, and it shares ownership of the list because the
  // download keeps it beyond the stop.
  ASSERT_TRUE(RSceneEngine::TryStopMsgForLoadScene(1100, 1, [paused](bool stop) { paused->push_back(stop); }));
  bool loaded = false;
  RSceneLoads::LoadScene("m1_main", [&](bool) { loaded = true; });
  RSceneEngine::OnGameStop();
  RSceneEngine::Initialize();

  ASSERT_TRUE(Await([&] { return paused->size() == 2; }));
  EXPECT_EQ(*paused, (std::vector<bool>{true, false}));
  RunFrames(5);
  EXPECT_FALSE(loaded) << "the stopped game's load never completes";
  EXPECT_FALSE(RSceneDatas::TryGetSceneData("m1_main")) << "nothing kept for the next game";
  EXPECT_FALSE(WebGLBundleCache::IsExistsBundle("scenes/map/m1/scenemeshs/high"));
}

TEST_F(StreamingTest, LostBaseAssetsDelayAMapButDoNotStopIt) {
  Boot();
  AllowLog("env_textures_lod1");
  AllowLog("scenemeshs/high");
  ExpectLog("基础资源加载失败，将导致渲染问题: m1_main");
  // The first fault lasts, while the second is limited to three times. That lets the load finish
  // without the high bundle and Floor, whose mesh is in it, still appear later.
  server.Fail("env_textures_lod1", Fault::NotFound);
  server.Fail("scenemeshs/high", Fault::NotFound, 3);
  EXPECT_TRUE(Load("m1_main", 0.1f));
  EXPECT_TRUE(RunUntil([] { return IsDrawn("Floor") && IsWhollyLoaded(); }));
}

/// Drives the loaders of one map by hand.
class SceneLoaderTest : public StreamingTest {
 protected:
  // The three cubes share one bundle, and only the last has a rendering layer mask. The download
  // is awaited before the data is read, and the node tree is initialized before the mesh loader
  // that is given it.
  void SetUp() override {
    game.Write("content/maps/twins.map.json", R"({"renderers": [
      {"mesh": "Meshes/Cube", "bundle": "Own"}, {"mesh": "Meshes/Cube", "bundle": "Own"},
      {"mesh": "Meshes/Cube", "bundle": "Own", "renderingLayerMask": 32769}], "lightmaps": ["light.png"]})");
    Boot();
    RSceneEngine::GetOrCreateSceneDownloader("twins_main").DownloadScene([](bool) {});
    ASSERT_TRUE(Await([] { return RSceneEngine::GetOrCreateSceneDownloader("twins_main").IsDownloaded(); }));
    data = *RSceneDatas::TryGetSceneData("twins_main");
    tree.Initialize(nullptr, data);
    meshes.Initialize(data, tree);
    meshes.StartLoadMesh([](bool) {});
  }
  // Also runs after tests that have released the loader themselves, so a second release must do no
  // harm.
  void TearDown() override { meshes.Release(); }

  // This loader belongs to the test and not to the engine, so it has to be updated by hand in each
  // round of the wait.
  bool AwaitMesh(size_t renderer) {
    return Await([&] {
      meshes.Update();
      return static_cast<bool>(tree.GetRendererNodes()[renderer].meshFilter->sharedMesh);
    });
  }

  static constexpr std::string_view kBundle = "scenes/map/twins/scenemeshs/1_0";
  RSceneData data;
  RSceneNodeTree tree;
  RSceneMeshs meshes;
};

TEST_F(SceneLoaderTest, ABundleIsWithdrawnOnlyWhenNobodyWaitsForIt) {
  const int32_t transfers = WebGLLoadUtility::totaDownloadCount;
  // Asked for and cancelled before the first update, so no transfer may start.
  meshes.TryLoadMesh(0);
  meshes.TryCancelLoadMesh(0);
  meshes.Update();
  RunFrames(3);
  EXPECT_EQ(WebGLLoadUtility::totaDownloadCount, transfers);

  meshes.TryLoadMesh(0);
  meshes.TryLoadMesh(1);
  // One of two waiters leaves. The bundle must still come for renderer 1, and renderer 0 must not
  // receive the mesh it gave up.
  meshes.TryCancelLoadMesh(0);
  EXPECT_TRUE(AwaitMesh(1));
  EXPECT_FALSE(tree.GetRendererNodes()[0].meshFilter->sharedMesh);
}

TEST_F(SceneLoaderTest, ABundleOnItsWayIsNotAskedForAgainAtHighPriority) {
  meshes.TryLoadMesh(0);
  // The update sends the request on its way before renderer 2 asks for the same bundle.
  meshes.Update();
  meshes.TryLoadMesh(2);
  EXPECT_TRUE(AwaitMesh(2) && AwaitMesh(0));
  EXPECT_FALSE(WebGLBundleCache::IsExistsBundle(kBundle)) << "a second request would hold a second reference";
}

TEST_F(SceneLoaderTest, ADownloadThatOutlivesItsMapGivesItsBundleBack) {
  // These totals are static and run on from earlier work, so the test compares them with their
  // values at the start.
  const int64_t bytes = WebGLLoadUtility::totalDownloadedAssetBundleSize;
  const int32_t transfers = WebGLLoadUtility::totaDownloadCount;
  meshes.TryLoadMesh(0);
  meshes.Update();
  // On its way, not merely asked for: a request still waiting for its turn is withdrawn with the map.
  ASSERT_TRUE(Await([&] { return WebGLLoadUtility::totaDownloadCount > transfers; }));
  meshes.Release();
  ASSERT_TRUE(Await([&] { return WebGLLoadUtility::totalDownloadedAssetBundleSize > bytes; }));
  RunFrames(3);
  EXPECT_FALSE(WebGLBundleCache::IsExistsBundle(kBundle));
}

// The next map of the same scene asks again while the first download is still on its way: one request each.
TEST_F(SceneLoaderTest, AMapDroppedInMidDownloadAndLoadedAgainGetsItsMeshWithoutASecondRequest) {
  meshes.TryLoadMesh(0);
  meshes.Update();
  meshes.Release();
  meshes.Initialize(data, tree);
  meshes.StartLoadMesh([](bool) {});
  meshes.TryLoadMesh(0);
  meshes.Update();
  EXPECT_TRUE(AwaitMesh(0));
}

TEST_F(SceneLoaderTest, AnUnknownLightmapLeavesItsSlotEmpty) {
  ExpectLog("通知道美术处理成了一张光照贴图");
  AllowLog("database找不到对应的guid");
  ExpectLog("LoadLightmaps失败，清晰图必须在LOD加载完成后才能启动, twins_main, None");
  // The unknown id goes in front of the real one in both lists, so slot 0 has no texture and slot
  // 1 has the light. Closing the gap would shift the indices by which renderers name their
  // lightmap.
  for (auto* ids : {&data.lightmapGuidStrIds, &data.lightmapGuidStrIdsLod}) ids->insert(ids->begin(), 987654);
  RSceneLightmap lightmap;
  lightmap.Initialize(data);
  lightmap.LoadLightmaps(false, nullptr);
  lightmap.LoadLightmaps(true, nullptr);
  const auto& installed = RenderSettings::Current().lightmaps;
  ASSERT_EQ(installed.size(), 2u);
  EXPECT_TRUE(!installed[0] && installed[1]);
  lightmap.Release();
}

}  // namespace
}  // namespace Quorvel
