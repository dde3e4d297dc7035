#include <malloc.h>

#include "classic/scene/classic_scene_loads.h"
#include "classic/scene/scene_optimize.h"

#include "foundation/tables/game_layers.h"
#include "foundation/time/srp_time.h"
#include "loading/download/load_utility.h"
#include "loading/residency/bundle_cache.h"
#include "loading/residency/memory.h"
#include "loading/tables/database.h"
#include "loading/tables/string_pool.h"
#include "platform/graphics/device/device.h"
#include "platform/graphics/scene/render_settings.h"
#include "platform/graphics/scene/renderer.h"
#include "pools/interface/texture_pools.h"
#include "pools/materials/material_attach.h"
#include "pools/materials/material_datas.h"
#include "pools/meshes/mesh_pools.h"
#include "scenes/streaming/scene_data.h"
#include "scenes/streaming/scene_downloader.h"
#include "scenes/streaming/scene_engine.h"
#include "tests/app/client_fixture.h"

namespace Quorvel {
namespace {

/// A classic scene made by hand with what the scene tool would have written for it, over the mesh bundles, materials
/// and textures that the packer made for a streamed map of the same name.
class ClassicSceneTest : public ClientTest {
 protected:
  static constexpr float kStandstill = 1e-5f;
  static constexpr std::string_view kSceneBundle = "scenes/map/grove_main";
  static constexpr std::string_view kSharedBundle = "scenes/map/grove/scenemeshs/1_0";
  static constexpr std::string_view kFarBundle = "scenes/map/grove/scenemeshs/1_1";

  ClassicSceneTest() {
    for (const std::string name : {"stone", "light", "sky"}) {
      game.WritePicture(fmt::format("content/{0}/{0}.png", name), 16, 16, Color32::White());
    }
    game.Write("content/maps/stone.mat.json",
               R"({"shader": "Shaders/Quorvel/Lit", "properties": {"_MainTex": "stone.png"}})");
    // Near and Next share a bundle of one mesh; Far has its own.
    game.Write("content/maps/grove.map.json",
               R"({"classic": true, "lightmaps": ["light.png"], "sky": {"texture": "sky.png"},
      "environment": {"ambientSkyColor": "#FF0000", "fog": true, "fogMode": "Linear", "fogEndDistance": 90},
      "renderers": [
        {"mesh": "Meshes/Cube", "bundle": "Own", "material": "stone.mat"},
        {"mesh": "Meshes/Cube", "bundle": "Own", "material": "stone.mat"},
        {"mesh": "Meshes/Quad", "bundle": "Own", "material": "stone.mat", "position": [0, 0, 300]}]})");
    // Only for its asset id, a cube map that no map of the tests shows.
    game.Write("content/sky/cube.asset.json", R"({"Cubemap": {"right": "sky.png", "left": "sky.png", "up": "sky.png",
                                                  "down": "sky.png", "front": "sky.png", "back": "sky.png"}})");
    game.Write("content/maps/vault.map.json", R"({"probes": [{"texture": "cube.asset"}]})");
    game.Write("content/maps/heath.map.json", R"({"lightmaps": ["light.png"],
      "environment": {"ambientMode": "Trilight", "ambientSkyColor": "#0000FF"},
      "renderers": [{"mesh": "Meshes/Cube", "material": "stone.mat"}]})");
  }

  void SetUp() override {
    Boot();
    auto& downloader = RSceneEngine::GetOrCreateSceneDownloader("grove_main");
    downloader.DownloadScene([](bool) {});
    ASSERT_TRUE(RunUntil([&] { return downloader.IsDownloaded(); }, kStandstill, 20));
    data = *RSceneDatas::TryGetSceneData("grove_main");
    focus = &New<SceneObject>("Focus")->GetTransform();
    focus->GetObject().KeepAcrossSceneLoads();
    focus->SetPosition({0, 0, 1000});
  }

  /// Steps the loaders each frame, as the game's driver does, unless the test has taken that over.
  bool Await(const std::function<bool()>& done) {
    return RunUntil(
        [&] {
          if (SceneOptimize* optimize = stepped.Get()) optimize->OnPipelineMonitorRenderBegin();
          return done();
        },
        kStandstill, 20);
  }

  /// Near at 0, Next at 60 and Far at 300, all of the nearest class (70 units). The one named `hidden` is inactive.
  SceneOptimize& MakeScene(std::string_view hidden = {}) {
    SceneObject* main = New<SceneObject>("Main");
    main->SetActive(false);
    main->AddComponent<MaterialAttach>();
    auto& optimize = *main->AddComponent<SceneOptimize>();
    for (const std::string_view group : {"Models", "Waters", "Colliders", "Effects"}) {
      New<SceneObject>(group)->GetTransform().SetParent(&main->GetTransform());
    }
    Transform& models = *main->GetTransform().Find("Models");
    const float distances[] = {0, 60, 300};
    for (size_t index = 0; index < std::size(distances); ++index) {
      SceneObject& model = *New<SceneObject>(kNames[index]);
      model.GetTransform().SetParent(&models);
      model.GetTransform().SetPosition({0, 0, distances[index]});
      model.AddComponent<MeshFilter>();
      model.AddComponent<MeshRenderer>();
      model.SetActive(model.Name() != hidden);
      const RSceneData::RendererItem& record = data.renderers[index];
      optimize.meshSizeTypes.push_back(record.meshSizeType);
      optimize.meshIds.push_back(record.meshId);
      optimize.materialIds.push_back(record.materialId);
      // The child, then its renderer, for the children that are active.
      if (model.ActiveSelf())
        optimize.cullingDisTypes.insert(optimize.cullingDisTypes.end(), 2, CullingDisType::Cull30);
    }
    SceneObject& sky = *New<SceneObject>("Sky");
    sky.GetTransform().SetParent(&main->GetTransform());
    optimize.skyboxData = {sky.AddComponent<BackgroundDome>(), data.skyboxMeshGuidStrId, data.skyboxTextureGuidStrId,
                           data.skyboxTextureGuidStrIdLod};
    optimize.lightmapGuidStrIds = data.lightmapGuidStrIds;
    optimize.lightmapGuidStrIdsLod = data.lightmapGuidStrIdsLod;
    RenderSettings::Current().lightmaps.assign(lightmapSlots, nullptr);  // as loading the scene file does
    main->SetActive(true);
    optimize.SetCenterPoint(focus.Get());
    return optimize;
  }

  std::shared_ptr<std::optional<bool>> StartLoad(SceneOptimize& optimize) {
    auto result = std::make_shared<std::optional<bool>>();
    optimize.StartLoadEngineAssets(std::string(kSceneBundle), [result](bool isSucc) { *result = isSucc; });
    stepped = &optimize;
    return result;
  }

  /// To the classic grove or the streamed heath; false if the map did not show.
  bool Travel(bool isClassic) {
    const auto result = std::make_shared<std::optional<bool>>();
    const auto complete = [result](bool isShown) { *result = isShown; };
    if (isClassic) {
      ClassicSceneLoads::LoadScene("grove", complete);
    } else {
      ClassicSceneLoads::UnloadScene();
      RSceneLoads::LoadScene("heath_main", complete);
    }
    return Await([&] { return result->has_value(); }) && result->value();
  }

  /// The id of a string of the start-up string pool; -1 if it has none.
  static int32_t StringIdOf(std::string_view text) {
    for (int32_t id = 0; id < 1 << 16; ++id) {
      if (StringPool::GetString(id) == text) return id;
    }
    return -1;
  }
  static MeshRenderer& RendererOf(std::string_view name) {
    return *SceneObject::Find(fmt::format("Main/Models/{}", name))->GetComponent<MeshRenderer>();
  }
  static bool IsDrawn(std::string_view name) {
    return RendererOf(name).GetMesh() && !RendererOf(name).forceRenderingOff;
  }
  static bool HasFullTexture(std::string_view name) {
    const Material* material = RendererOf(name).SharedMaterial();
    return material && material->MainTexture() && material->MainTexture()->Width() == 16;
  }

  static constexpr std::string_view kNames[] = {"Near", "Next", "Far"};
  /// The lightmap slots of the scene that MakeScene stands for.
  size_t lightmapSlots = 1;
  RSceneData data;
  Ref<Transform> focus;
  Ref<SceneOptimize> stepped;
};

TEST_F(ClassicSceneTest, WhatComesIntoRangeGetsWhatItLacksAndNothingMore) {
  SceneOptimize& optimize = MakeScene();
  focus->SetPosition({0, 0, 0});
  const auto result = StartLoad(optimize);
  ASSERT_TRUE(Await([&] { return result->has_value(); }));
  EXPECT_TRUE(result->value());
  ASSERT_TRUE(Await([] { return IsDrawn("Near") && IsDrawn("Next") && HasFullTexture("Near"); }));
  EXPECT_FALSE(IsDrawn("Far"));
  EXPECT_EQ(server.RequestCount("scenemeshs/1_1"), 0);
  ASSERT_TRUE(Await([] {
    const auto& lightmaps = RenderSettings::Current().lightmaps;
    return !lightmaps.empty() && lightmaps[0] && lightmaps[0]->Width() == 16;
  }));
  ASSERT_TRUE(Await([] {
    const Texture* sky = SceneObject::Find("Main/Sky")->GetComponent<BackgroundDome>()->GetMaterial()->MainTexture();
    return sky && sky->Width() == 16;
  }));

  focus->SetPosition({0, 0, 300});
  ASSERT_TRUE(Await([] { return IsDrawn("Far"); }));
  EXPECT_FALSE(IsDrawn("Near") || IsDrawn("Next"));
  EXPECT_EQ(RendererOf("Near").GetObject().Layer(), GameLayers::Invisible());

  // Back in range, the meshes and textures that they kept are enough.
  server.ClearRequests();
  focus->SetPosition({0, 0, 0});
  ASSERT_TRUE(Await([] { return IsDrawn("Near") && IsDrawn("Next"); }));
  EXPECT_EQ(server.RequestCount(), 0);
}

TEST_F(ClassicSceneTest, AnInactiveModelLeavesEveryOtherItsOwnMesh) {
  // Its mesh holder is still counted, so the holders after it no longer come in turn with the render items.
  SceneOptimize& optimize = MakeScene("Next");
  focus->SetPosition({0, 0, 300});
  const auto result = StartLoad(optimize);
  ASSERT_TRUE(Await([&] { return result->has_value() && IsDrawn("Far"); }));
  EXPECT_EQ(RendererOf("Far").GetMesh()->VertexCount(), 4) << "the quad";
  EXPECT_EQ(server.RequestCount("scenemeshs/1_0"), 0);

  focus->SetPosition({0, 0, 0});
  ASSERT_TRUE(Await([] { return IsDrawn("Near"); }));
  EXPECT_EQ(RendererOf("Near").GetMesh()->VertexCount(), 24) << "the cube";
  const Transform* next = optimize.GetTransform().Find("Models/Next");
  ASSERT_TRUE(next);
  EXPECT_FALSE(next->GetObject().GetComponent<MeshRenderer>()->GetMesh());
}

TEST_F(ClassicSceneTest, ALightmapBeyondTheScenesOwnSlotsIsReportedAndLeftOut) {
  for (std::vector<int32_t>* ids : {&data.lightmapGuidStrIds, &data.lightmapGuidStrIdsLod}) ids->push_back(ids->at(0));
  ExpectLog("[SceneLightmap] 通知道美术处理成了一张光照贴图");
  ExpectLog(fmt::format("[SceneLightmap] ApplyLightmaps失败，请重新提取场景光照贴图数据, {}", kSceneBundle));
  SceneOptimize& optimize = MakeScene();
  const auto result = StartLoad(optimize);
  ASSERT_TRUE(Await([&] {
    const auto& lightmaps = RenderSettings::Current().lightmaps;
    return result->has_value() && lightmaps.size() == 1 && lightmaps[0] && lightmaps[0]->Width() == 16;
  }));
  EXPECT_EQ(RenderSettings::Current().lightmaps.size(), 1u) << "the scene's array does not grow";
  EXPECT_GE(CountLog("ApplyLightmaps失败"), 1);
}

// A scene file has no time limit on its low detail: a lightmap and a sky texture that do not come keep it waiting,
// however long, while their downloads are tried again; once they come, it goes on.
TEST_F(ClassicSceneTest, LowDetailThatDoesNotComeIsWaitedForWhileItsDownloadIsTriedAgain) {
  // Low detail of bundles that the map's download has not brought already.
  data.lightmapGuidStrIdsLod = data.lightmapGuidStrIds;
  data.skyboxTextureGuidStrIdLod = data.skyboxTextureGuidStrId;
  for (const int32_t id : {data.lightmapGuidStrIds.at(0), data.skyboxTextureGuidStrId}) {
    server.Fail(fmt::format("/{}_", WebGLDatabase::GuidToPath(id)->bundleName), TestServer::Fault::ServerError);
  }
  AllowLog("[WebGLLoadUtility] CoroutineDownloadInWeb 下载失败");
  SceneOptimize& optimize = MakeScene();
  const float start = SRPTime::GetFrameTime();
  const auto result = StartLoad(optimize);
  ASSERT_TRUE(RunUntil([&] { return server.RequestCount("/light_") >= 2 && server.RequestCount("/sky_") >= 2; }));
  while (SRPTime::GetFrameTime() < start + 2 * kLowDetailPatienceSeconds) RunFrames(1, 5);
  EXPECT_FALSE(result->has_value()) << "no completion while low detail is missing";
  EXPECT_EQ(optimize.SceneLightmap().GetLoadState(), TwoPassLoader::LoadState::Loading);
  EXPECT_EQ(optimize.SceneSkybox().GetLoadState(), TwoPassLoader::LoadState::Loading);

  server.Behave();
  ASSERT_TRUE(Await([&] { return result->has_value(); }));
  EXPECT_TRUE(result->value());
  EXPECT_EQ(optimize.SceneLightmap().GetLoadState(), TwoPassLoader::LoadState::LoadSucc);
}

// A lightmap id that names a cube map is not a lightmap yet: the scene waits for one, and holds no reference meanwhile.
TEST_F(ClassicSceneTest, ALightmapOfAnotherKindCountsAsNotYetLoaded) {
  const int32_t cube = StringIdOf("sky:cube.asset");
  ASSERT_TRUE(WebGLDatabase::GuidToPath(cube));
  data.lightmapGuidStrIdsLod = {cube};
  SceneOptimize& optimize = MakeScene();
  const auto result = StartLoad(optimize);
  ASSERT_TRUE(Await([] { return TexturePools::Instance().pools.IsExistsAsset("sky", "cube.asset"); }));
  RunFrames(10);
  EXPECT_FALSE(result->has_value());
  EXPECT_EQ(optimize.SceneLightmap().GetLoadState(), TwoPassLoader::LoadState::Loading);
  EXPECT_EQ(TexturePools::Instance().pools.GetRefCount("sky", "cube.asset"), 0);
  EXPECT_FALSE(RenderSettings::Current().lightmaps.at(0)) << "nothing is applied";
}

// With no full-detail sky texture the full-detail pass never ends, and the dome keeps the low-detail one.
TEST_F(ClassicSceneTest, AnEmptyFullDetailSkyPassStaysLoading) {
  data.skyboxTextureGuidStrId = 0;
  ExpectLog("[WebGLAssetDatabase] GuidToPath 失败");
  SceneOptimize& optimize = MakeScene();
  const auto result = StartLoad(optimize);
  ASSERT_TRUE(Await([&] { return result->has_value(); }));
  RunFrames(3);
  EXPECT_EQ(optimize.SceneSkybox().GetLoadState(), TwoPassLoader::LoadState::Loading);
  const Texture* sky = SceneObject::Find("Main/Sky")->GetComponent<BackgroundDome>()->GetMaterial()->MainTexture();
  ASSERT_TRUE(sky);
  EXPECT_LT(sky->Width(), 16) << "low detail";
}

TEST_F(ClassicSceneTest, AFullDetailMaterialStartBeforeTheLowDetailPassIsRefusedInTheClassicLoadersName) {
  SceneOptimize& optimize = MakeScene();
  ExpectLog("[SceneMaterialLoader] LoadMaterials失败，清晰图必须在LOD加载完成后才能启动");
  bool heard = false;
  optimize.CullingModels().StartLoadMaterial(kSceneBundle, false, [&](bool) { heard = true; });
  EXPECT_EQ(CountLog("[RSceneMaterials]"), 0);
  EXPECT_FALSE(heard) << "a refused start keeps no completion";
  const auto result = StartLoad(optimize);
  EXPECT_TRUE(Await([&] { return result->has_value(); })) << "the low-detail pass still runs after it";
  EXPECT_FALSE(heard);
}

TEST_F(ClassicSceneTest, ABundleIsWithdrawnOnlyWhenNoRendererWaitsForIt) {
  SceneOptimize& optimize = MakeScene();
  const auto result = StartLoad(optimize);
  stepped = nullptr;  // The loaders step only when the test says.
  SceneCullingModels& culling = optimize.CullingModels();

  // Both come into range and go again before the loader's next step: nobody waits, and nothing is fetched.
  focus->SetPosition({0, 0, 0});
  culling.Update();
  focus->SetPosition({0, 0, 1000});
  culling.Update();
  optimize.OnPipelineMonitorRenderBegin();
  RunFrames(3);
  EXPECT_EQ(server.RequestCount("scenemeshs"), 0);

  // Next leaves while Near still waits for the same bundle.
  focus->SetPosition({0, 0, 0});
  culling.Update();
  focus->SetPosition({0, 0, -20});
  culling.Update();
  stepped = &optimize;
  EXPECT_TRUE(Await([] { return IsDrawn("Near"); }));
  EXPECT_FALSE(RendererOf("Next").GetMesh());
}

TEST_F(ClassicSceneTest, ASceneLeftInMidLoadGivesEverythingBack) {
  const int32_t materials = MaterialDatas::GetUsingMaterialCount();
  SceneOptimize& optimize = MakeScene();
  focus->SetPosition({0, 0, 0});
  // Left once the full-detail textures have been asked for, which the pools then hand to nobody.
  const auto result = StartLoad(optimize);
  ASSERT_TRUE(Await([&] { return result->has_value(); }));
  optimize.OnPipelineMonitorRenderBegin();
  Destroy(&optimize.GetObject());
  RunFrames(30, kStandstill);
  EXPECT_FALSE(WebGLBundleCache::IsExistsBundle(kSharedBundle));
  EXPECT_EQ(MaterialDatas::GetUsingMaterialCount(), materials);
  const auto& textures = TexturePools::Instance().pools;
  EXPECT_EQ(textures.GetRefCount("stone", "stone.png") + textures.GetRefCount("light", "light.png") +
                textures.GetRefCount("sky", "sky.png"),
            0);
  EXPECT_EQ(MeshPools::Instance().pools.GetRefCount("scenes/map/grove/sky", "dome.asset"), 0);
}

TEST_F(ClassicSceneTest, FiftyTripsBetweenAStreamedAndAClassicMapLeaveEveryCountLevel) {
  RSceneEngine::SetFocusTransform(focus.Get());
  focus->SetPosition({0, 0, 0});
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
        {"materials", MaterialDatas::GetUsingMaterialCount()},
        {"texture references", textures.GetRefCount("stone", "stone.png") + textures.GetRefCount("light", "light.png")},
        {"dome references", MeshPools::Instance().pools.GetRefCount("scenes/map/grove/sky", "dome.asset")}};
  };
  const auto isWhollyLoaded = [](std::string_view path) {
    return [path] {
      SceneOptimize* optimize = ClassicSceneLoads::GetSceneOptimizer();
      Transform* object = optimize ? optimize->GetTransform().Find(path) : nullptr;
      MeshRenderer* renderer = object ? object->GetObject().GetComponent<MeshRenderer>() : nullptr;
      const Material* material = renderer ? renderer->SharedMaterial() : nullptr;
      return material && renderer->GetMesh() && material->MainTexture() && material->MainTexture()->Width() == 16;
    };
  };
  const auto tour = [&](int trips) {
    for (int trip = 0; trip < trips; ++trip) {
      EXPECT_TRUE(Travel(false));
      EXPECT_TRUE(Travel(true));
      ASSERT_TRUE(Await(isWhollyLoaded("Models/renderer_0")));
    }
    RunFrames(5, kStandstill);
  };
  tour(3);
  const auto before = counts();
  server.ClearRequests();
  const size_t heapBytes = mallinfo2().uordblks;
  tour(50);
  EXPECT_LT(mallinfo2().uordblks, heapBytes + 64 * 1024);
  EXPECT_EQ(counts(), before);
  EXPECT_EQ(server.RequestCount(), 0);
}

// A classic scene brings its own light and fog, whatever the streamed map before it had.
TEST_F(ClassicSceneTest, AClassicSceneShowsWithItsOwnLightAndFog) {
  RSceneEngine::SetFocusTransform(focus.Get());
  const auto load = [this](bool isClassic) { ASSERT_TRUE(Travel(isClassic)); };
  const RenderSettings& settings = RenderSettings::Current();
  load(false);
  EXPECT_EQ(settings.ambientMode, AmbientMode::Trilight);
  EXPECT_EQ(settings.ambientSkyColor, Color(0, 0, 1));
  EXPECT_FALSE(settings.fog);

  load(true);
  EXPECT_EQ(settings.ambientMode, AmbientMode::Flat);
  EXPECT_EQ(settings.ambientSkyColor, Color(1, 0, 0));
  EXPECT_TRUE(settings.fog);
  EXPECT_EQ(settings.fogMode, FogMode::Linear);
  EXPECT_EQ(settings.fogEndDistance, 90);
  EXPECT_EQ(settings.fogDensity, SceneEnvironment{}.fogDensity) << "one left out takes the default";
  ClassicSceneLoads::UnloadScene();
}

// Leaving a classic scene destroys its objects; a return builds them anew.
TEST_F(ClassicSceneTest, LeavingAClassicSceneDestroysItsObjectsAndAReturnMakesThemAgain) {
  RSceneEngine::SetFocusTransform(focus.Get());
  focus->SetPosition({0, 0, 0});
  ASSERT_TRUE(Travel(false));
  ASSERT_TRUE(Travel(true));
  const Ref<SceneObject> model = SceneObject::Find("Main/Models/renderer_0");
  ASSERT_TRUE(model);
  ClassicSceneLoads::UnloadScene();
  RunFrames(1);
  EXPECT_FALSE(model) << "destroyed with the scene's data";
  ASSERT_TRUE(Travel(false));
  ASSERT_TRUE(Travel(true));
  const Ref<SceneObject> again = SceneObject::Find("Main/Models/renderer_0");
  ASSERT_TRUE(again);
  EXPECT_TRUE(Await([&] { return again->GetComponent<MeshRenderer>()->GetMesh() != nullptr; }));
  ClassicSceneLoads::UnloadScene();
}

class ClassicSceneCulling : public EngineTest {
 protected:
  ~ClassicSceneCulling() override { SystemInfos::Reset(); }
};

// A low object is lowered one class before its layer raises it; only the result is kept within the classes.
TEST_F(ClassicSceneCulling, ALowObjectIsLoweredBeforeItsLayerRaisesItAndTheClassIsClampedLast) {
  SceneObject& object = *New<SceneObject>("Rock");
  struct Case {
    int layer;
    Vector3 size;
    int expected;
  };
  for (const auto& [layer, size, expected] : {
           Case{0, {1, 1, 1}, 0}, Case{GameLayers::ImportantCulling1(), {1, 1, 1}, 0},
           Case{GameLayers::ImportantCulling2(), {1, 1, 1}, 1},
           Case{GameLayers::ImportantCulling2(), {1, 20, 1}, 3},  // high: not lowered
           Case{GameLayers::ImportantCulling2(), {5, 1, 30}, 4},  // class 3, lowered to 2
       }) {
    object.SetLayer(layer);
    EXPECT_EQ(static_cast<int>(SceneCullingModels::CalcCullDistanceInEditor(object, size)), expected)
        << layer << " " << size.y;
  }
}

/// One large child and its two renderers: a small one of the nearest class, and one of a far class.
TEST_F(ClassicSceneCulling, ASmallRendererOfALargeChildIsShownOnlyWithinItsOwnReachOrAHundredUnits) {
  SystemInfos::s_isAssetBundle = true;
  SceneObject& main = *New<SceneObject>("Main");
  Transform& models = New<SceneObject>("Models")->GetTransform();
  models.SetParent(&main.GetTransform());
  SceneObject& child = *New<SceneObject>("House");
  child.GetTransform().SetParent(&models);
  for (const std::string_view name : {"Door", "Roof"}) {
    SceneObject& part = *New<SceneObject>(name);
    part.GetTransform().SetParent(&child.GetTransform());
    part.AddComponent<MeshRenderer>();
  }
  using enum CullingDisType;
  const std::vector<CullingDisType> classes{Cull300, Cull30, Cull260};
  SceneCullingModels culling;
  culling.Initialize(main, classes, {}, {}, {});
  Transform& centre = New<SceneObject>("Centre")->GetTransform();
  culling.SetCenterPoint(&centre);

  struct Case {
    float distance;
    bool isDoorShown;
    bool isRoofShown;
  };
  for (const auto& [distance, isDoorShown, isRoofShown] :
       {Case{60, true, true}, Case{95, true, true}, Case{150, false, true}, Case{301, false, false}}) {
    centre.SetPosition({0, 0, distance});
    culling.StartCullingForLoad();
    const std::span<const CullingRenderItem> renderers = culling.RenderItems();
    EXPECT_EQ(renderers[0].isActive, isDoorShown) << distance;
    EXPECT_EQ(renderers[1].isActive, isRoofShown) << distance;
  }
  culling.End();
}

}  // namespace
}  // namespace Quorvel
