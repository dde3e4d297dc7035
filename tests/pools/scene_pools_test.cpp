/*
 * Checks how long pooled scene resources live and what ends them: scene meshes, baked meshes, the
 * reasons that hide a renderer, scene loads with their cached bundles, and the loading of two
 * content tables. KeptMeshTest moves time and updates its two pools by hand, whereas the scene
 * load tests rely on ScenePoolTest to update everything in each frame. Much of the state sits in
 * singletons and static counters, so it is stopped after use, by the fixtures or by the test
 * itself.
 */
#include "foundation/time/srp_time.h"
#include "platform/graphics/scene/render_settings.h"
#include "pools/meshes/bake_mesh_pools.h"
#include "pools/meshes/scene_mesh_pools.h"
#include "pools/scene/authoring_types.h"
#include "pools/scene/renderer_visibles.h"
#include "tests/pools/scene_pool_test.h"

namespace Quorvel {
namespace {

using testing::ElementsAre;

// The mesh may be null: the filter then has nothing to bake, which the baked mesh test uses as its
// failing case.
Renderer* NewRenderer(Mesh* mesh = nullptr) {
  auto* object = New<SceneObject>("Body");
  object->AddComponent<MeshFilter>()->sharedMesh = mesh;
  return object->AddComponent<MeshRenderer>();
}

class KeptMeshTest : public EngineTest {
 protected:
  KeptMeshTest() {
    WebGLMemory::Initialize();
    baked.Initialize();
    // A first tick, so that a test starts with the clock moved on and both pools updated once.
    Wait(1);
  }
  ~KeptMeshTest() override {
    // The pools stop before WebGLMemory, the reverse of the start, because the meshes they give up
    // are counted there.
    kept.OnGameStop();
    baked.OnGameStop();
    WebGLMemory::OnGameStop();
  }

  void Wait(float seconds) {
    RunFrames(1, seconds);
    // The clock is read again before the pools run, otherwise they would judge ages by the time of
    // the previous call.
    SRPTime::Update();
    kept.Update();
    baked.Update();
  }

  SceneMeshPools& kept = SceneMeshPools::Instance();
  BakeMeshPools& baked = BakeMeshPools::Instance();
};

TEST_F(KeptMeshTest, SceneMeshesGoOnlyUnderPressureWhenOldAndWithinTheBudget) {
  // These Refs do not keep a mesh alive. They turn false once it is destroyed, which is what alive
  // counts.
  std::vector<Ref<Mesh>> meshes;
  for (int i = 0; i < 6; ++i) {
    Mesh* mesh = meshes.emplace_back(New<Mesh>()).Get();
    // Gives the mesh some data, so that the memory counters have a size to add and take away.
    mesh->SetPositions(Mesh::Cube().Positions());
    kept.OnLoadMesh("map", std::to_string(i), mesh);
    kept.ReleaseMesh("map", std::to_string(i), mesh);
  }
  const auto alive = [&] { return std::ranges::count_if(meshes, [](Ref<Mesh> mesh) { return bool(mesh); }); };
  // Age alone frees nothing: after 100 seconds without pressure all six are still there.
  Wait(100);
  EXPECT_EQ(alive(), 6);
  EXPECT_EQ(kept.GetMesh("map", "0"), meshes[0]);

  WebGLMemory::memoryState = MemoryState::Crash;
  Wait(1);
  // All six are unused and old, yet one update under pressure frees only four. The budget of a
  // pass holds back the other two.
  EXPECT_EQ(alive(), 2);
  ExpectLog("当前mesh没有被使用 :map, 0, Active");
  // Reporting mesh 0 again starts its age anew, so it outlives the other one. The second release
  // below finds no user left and only logs.
  kept.OnLoadMesh("map", "0", meshes[0].Get());
  kept.ReleaseMesh("map", "0", meshes[0].Get());
  kept.ReleaseMesh("map", "0", meshes[0].Get());
  // One mesh is left after 4.9 seconds and none after 5.1, so the age limit lies between the two.
  Wait(4.9f);
  EXPECT_EQ(alive(), 1);
  Wait(0.2f);
  EXPECT_EQ(alive(), 0);
  EXPECT_EQ(kept.GetMesh("map", "0"), nullptr);
  // Both counters must end at exactly zero: a size counted twice or taken off twice would show
  // here.
  EXPECT_EQ(WebGLMemory::graphicMem, 0) << "also after a repeated report and release";
  EXPECT_EQ(WebGLMemory::GetMemoryTagSize(MemoryTag::SceneMesh), 0);
}

TEST_F(KeptMeshTest, ABakedMeshIsReusedOnlyForItsOwnVertexCount) {
  Renderer* cube = NewRenderer(&Mesh::Cube());
  Renderer* quad = NewRenderer(&Mesh::Quad());
  Mesh *first, *mesh;
  // The mesh comes back through the second argument and the id as the result. An id stands for one
  // use, not for the mesh, so the same mesh returns below under a new id.
  const int32_t firstId = baked.GetBakeMesh(cube, first);
  baked.ReleaseBakeMesh(firstId);
  const int32_t secondId = baked.GetBakeMesh(cube, mesh);
  EXPECT_EQ(mesh, first);
  EXPECT_NE(secondId, firstId);
  ExpectLog("不存在对应的id");
  baked.ReleaseBakeMesh(firstId);
  // Far longer than an unused mesh is kept, so the mesh would be gone if the stale id had released
  // it.
  Wait(100);
  EXPECT_EQ(baked.GetMeshCount(), 1) << "the old id does not release the new use";

  baked.ReleaseBakeMesh(secondId);
  // Still there after 59 seconds and gone after 61, counted from the release.
  Wait(59);
  EXPECT_EQ(baked.GetMeshCount(), 1);
  Wait(2);
  EXPECT_EQ(baked.GetMeshCount() + baked.GetMeshSize() + WebGLMemory::graphicMem, 0);

  // Leaves a free quad mesh in the pool, which the request for a cube must not be given.
  baked.ReleaseBakeMesh(baked.GetBakeMesh(quad, mesh));
  baked.GetBakeMesh(cube, mesh);
  EXPECT_EQ(mesh->VertexCount(), Mesh::Cube().VertexCount());
  // A renderer without a mesh gets the id 0, so 0 means that nothing was baked.
  EXPECT_EQ(baked.GetBakeMesh(NewRenderer(), mesh), 0);
}

using RendererVisibilityTest = EngineTest;

TEST_F(RendererVisibilityTest, ARendererShowsOnlyWhenNoReasonIsLeft) {
  using Reason = RendererVisibles::RenderingReason;
  using Tag = Renderers::RendererTag;
  Renderer* renderer = NewRenderer();
  // The answer for a renderer without a record: the same value comes back after UnRegister below.
  EXPECT_EQ(RendererVisibles::GetForceRenderingOffReason(renderer), 1);
  // Switched on before the renderer is added, so Add itself has to apply the state of the tag.
  Renderers::SetForceRenderingOffInPowerTesting(Tag::Actor, true);
  Renderers::Add(renderer, Tag::Actor);
  Renderers::Add(renderer, Tag::Effect);
  RendererVisibles::SetForceRenderingOff(renderer, true, Reason::Mesh);
  // Two reasons hold at once and each keeps its own bit, so taking one away leaves the other in
  // force.
  EXPECT_EQ(RendererVisibles::GetForceRenderingOffReason(renderer), 64 + 16);

  Renderers::SetForceRenderingOffInPowerTesting(Tag::Actor, false);
  // The renderer was added as Actor first, and the second Add did not make it an Effect. This
  // switch therefore does not hide it, as it shows again below once the Mesh reason goes.
  Renderers::SetForceRenderingOffInPowerTesting(Tag::Effect, true);
  EXPECT_TRUE(renderer->forceRenderingOff);
  RendererVisibles::SetForceRenderingOff(renderer, false, Reason::Mesh);
  EXPECT_FALSE(renderer->forceRenderingOff);

  // The Ref outlives the renderer, so the record can still be addressed by it. The tag switch has
  // to pass over the destroyed renderer, and UnRegister has to accept it.
  const Ref<Renderer> gone = renderer;
  DestroyImmediate(renderer);
  Renderers::SetForceRenderingOffInPowerTesting(Tag::Actor, true);
  RendererVisibles::UnRegister(gone);
  EXPECT_EQ(RendererVisibles::GetForceRenderingOffReason(gone), 1);
  Renderers::OnGameStop();
  RendererVisibles::OnGameStop();
}

class SceneLoadsTest : public ScenePoolTest {
 protected:
  SceneLoadsTest() {
    // The cave scene takes its mesh from the props bundle, so loading it needs two bundles. The
    // tests use this for a failing dependency and for a bundle with a second holder.
    GameSources sources{{"content/props/rock.mesh.json", "{}"},
                        {"content/cave/cave.scene.json",
                         R"({"objects": [{"name": "cave", "components": {"MeshFilter": {"mesh": "rock.mesh"}}}]})"}};
    sources["content/dusk/dusk.scene.json"] = R"({"objects": [{"name": "dusk"}],
        "environment": {"ambientSkyColor": "#FF0000", "fog": true, "fogMode": "Linear", "fogEndDistance": 90}})";
    for (const char* name : {"a", "b", "c", "d", "e", "empytscene"}) {
      // fmt reads doubled braces as plain ones, so the name "a" gives {"objects": [{"name":
      // "a"}]}. Each scene thus holds one object of its own name, by which Load finds it.
      sources[fmt::format("content/{0}/{0}.scene.json", name)] =
          fmt::format(R"({{"objects": [{{"name": "{}"}}]}})", name);
    }
    Start(sources);
    AllowLog("cave");  // It depends on another bundle.
  }

  /// Answers are "name", with the scene in place, or "name failed".
  void Load(
      std::string name, LoadSceneMode mode = LoadSceneMode::Single, std::function<void()> then = [] {}) {
    // The name and the follow-up are captured by value because the answer arrives after Load has
    // returned. The answer is recorded before the follow-up runs, so a load started there comes
    // later in the list.
    SceneLoads::LoadScene(name, name, mode, [this, name, then](bool success) {
      EXPECT_EQ(SceneObject::Find(name) != nullptr, success) << name;
      answers.push_back(success ? name : name + " failed");
      then();
    });
  }
  void AwaitAnswers(size_t count) {
    ASSERT_TRUE(RunUntil([&] { return answers.size() >= count; }));
    // A few more frames leave time for what follows the last answer, such as giving bundles back,
    // before a test looks at the cache.
    RunFrames(5);
  }
  static std::string Cached() {
    std::string names;
    // The names come out in this fixed order and not by age, each followed by a space.
    for (const char* name : {"a", "b", "c", "d", "e", "empytscene", "cave", "props"}) {
      if (WebGLBundleCache::IsExistsBundle(name)) names += fmt::format("{} ", name);
    }
    return names;
  }

  std::vector<std::string> answers;
};

TEST_F(SceneLoadsTest, SingleLoadsTakeTurnsAndOnlyTheNewestStayCached) {
  WebGLMemory::memoryCapacity = MemoryCapacity::Normal;
  // The second load starts inside the answer to the first, so the queue has to accept a load at
  // that moment.
  Load("a", LoadSceneMode::Single, [this] { Load("b"); });
  AwaitAnswers(2);
  for (const char* name : {"c", "empytscene", "d", "e"}) Load(name);
  AwaitAnswers(6);
  EXPECT_THAT(answers, ElementsAre("a", "b", "c", "empytscene", "d", "e"));
  // Of six scenes loaded, four bundles stay. The oldest, a, is gone, and empytscene is not kept
  // although it came after c.
  EXPECT_EQ(Cached(), "b c d e ");
  // The bundle of d is still cached, but its scene was replaced by e: the cache holds archives,
  // not scenes.
  EXPECT_EQ(SceneObject::Find("d"), nullptr);

  Load("a", LoadSceneMode::Additive);
  AwaitAnswers(7);
  EXPECT_NE(SceneObject::Find("e"), nullptr);
  // An added scene pushes no bundle out, so there are five now.
  EXPECT_EQ(Cached(), "a b c d e ");
}

TEST_F(SceneLoadsTest, ASceneThatReplacesTheOthersBringsItsOwnLightAndFogAndAnAddedOneLeavesThem) {
  // A reference to the live settings, so each check below reads them as they are at that moment.
  const RenderSettings& scene = RenderSettings::Current();
  const SceneEnvironment defaults;
  Load("dusk");
  AwaitAnswers(1);
  EXPECT_EQ(scene.ambientSkyColor, Color::Red());
  EXPECT_TRUE(scene.fog);
  EXPECT_EQ(scene.fogMode, FogMode::Linear);
  EXPECT_EQ(scene.fogEndDistance, 90);

  Load("a", LoadSceneMode::Additive);
  AwaitAnswers(2);
  EXPECT_EQ(scene.ambientSkyColor, Color::Red()) << "an added scene keeps the light of the one it joins";
  EXPECT_TRUE(scene.fog);

  Load("b");
  AwaitAnswers(3);
  EXPECT_EQ(scene.ambientSkyColor, defaults.ambientSkyColor) << "a scene of its own has its own light, defaults here";
  EXPECT_FALSE(scene.fog);
}

TEST_F(SceneLoadsTest, AFailedLoadGivesItsBundlesBackAndTheQueueMovesOn) {
  ExpectLog("LoadSceneInSceneItem Fail, cave, cave, Single");
  ExpectLog("LoadSceneInSceneItem Fail, b, nowhere, Single");
  AllowLog("");
  // The bundle b exists but has no scene of this name, so the load fails after the bundle is
  // there. Load cannot be used, as it takes one name for both and would record an answer.
  SceneLoads::LoadScene("b", "nowhere", LoadSceneMode::Single, [](bool success) { EXPECT_FALSE(success); });
  Load("a");
  AwaitAnswers(1);
  server.Fail("props", TestServer::Fault::NotFound);
  Load("cave");
  Load("c");
  AwaitAnswers(3);
  EXPECT_THAT(answers, ElementsAre("a", "cave failed", "c"));
  // Neither b nor cave stays in the cache after its failure, and c was loaded although the load
  // before it failed.
  EXPECT_EQ(Cached(), "a c ");

  Load("a");
  Restart();
  RunFrames(5);
  EXPECT_EQ(answers.size(), 3u) << "a restart drops a load in progress";
}

TEST_F(SceneLoadsTest, WhereMemoryIsLowArchivesCloseOnceNobodyElseHoldsThem) {
  WebGLMemory::memoryCapacity = MemoryCapacity::Low;
  // The test becomes a second holder of props, next to the scene that depends on it.
  Fetch("props");
  Load("cave");
  AwaitAnswers(1);
  EXPECT_EQ(Cached(), "props ");
  WebGLBundleCache::ReleaseAssetBundle("props");
  RunFrames();
  EXPECT_EQ(Cached(), "");
  // The mesh came from an archive that is closed by now, yet the scene keeps it.
  EXPECT_TRUE(SceneObject::Find("cave")->GetComponent<MeshFilter>()->sharedMesh);
}

// The novice stage's tables: nothing reads them while the game runs, but content holds them and they must load.
class AuthoringTypesTest : public ScenePoolTest {
 protected:
  AuthoringTypesTest() {
    // The second atlas entry is empty to show the defaults, and the sprite set names one sprite
    // twice to show that it is taken once.
    Start({
        {"content/novice/star.png", PngFile(4, 4)},
        {"content/novice/assets.asset.json", R"({"WebGLXinshouAssets": {"assetList": [{"path": "roles/a"}],
          "assetDic": [{"key": "hero", "value": {"path": "roles/hero", "chuangjue": true, "level": 3}}]}})"},
        {"content/novice/aliases.asset.json", R"({"WebGLAliasAtlasData": {"aliasAtlasList": [
          {"aliasAtlasName": "xinshou0_atlas", "isUseCollect": true, "xinshouRoleLevel": 30,
           "spriteList": ["star.png", "star.png"], "spriteSet": ["star.png", "star.png"]}, {}]}})"},
    });
  }
};

TEST_F(AuthoringTypesTest, TheNoviceTablesLoadWithTheirDefaults) {
  const auto& assets = LoadAsset<WebGLXinshouAssets>("novice", "assets.asset");
  ASSERT_EQ(assets.assetDic.size(), 1u);
  const WebGLXinshouAssets::AssetItem& hero = assets.assetDic.at("hero");
  EXPECT_EQ(std::tuple(hero.path, hero.chuangjue, hero.level), std::tuple("roles/hero", true, 3));
  // The content gives no xinshouRoleLevel here, so 20 is the default of this type. The atlas item
  // below has a default of its own, 100.
  EXPECT_EQ(std::tuple(assets.assetList.size(), assets.xinshouRoleLevel), std::tuple(1u, 20));
  EXPECT_TRUE(WebGLXinshouAssets().assetDic.empty());

  const auto& aliases = LoadAsset<WebGLAliasAtlasData>("novice", "aliases.asset");
  ASSERT_EQ(aliases.aliasAtlasList.size(), 2u);
  const WebGLAliasAtlasData::AliasAtlasItem& collected = aliases.aliasAtlasList[0];
  EXPECT_EQ(std::tuple(collected.aliasAtlasName, collected.isUseCollect, collected.xinshouRoleLevel),
            std::tuple("xinshou0_atlas", true, 30));
  // Both fields are given the same two names: the list keeps the repeat, the set does not.
  ASSERT_EQ(std::tuple(collected.spriteList.size(), collected.spriteSet.size()), std::tuple(2u, 1u));
  ASSERT_TRUE(collected.spriteList[0]);
  EXPECT_EQ(collected.spriteList[0]->Name(), "star");
  // Not just an equal sprite but the same object, reached from the list and from the set.
  EXPECT_EQ(*collected.spriteSet.begin(), collected.spriteList[0]);
  const WebGLAliasAtlasData::AliasAtlasItem& empty = aliases.aliasAtlasList[1];
  EXPECT_EQ(std::tuple(empty.aliasAtlasName, empty.isUseCollect, empty.xinshouRoleLevel, empty.spriteList.size()),
            std::tuple("", false, 100, 0u));
}

}  // namespace
}  // namespace Quorvel
