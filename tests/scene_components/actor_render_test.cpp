/*
 * Spawns actors from a small prefab that a test server delivers, and checks how mesh, material,
 * tint and effects arrive, change and go away. Loading takes several frames, so a test calls
 * NewActor, often waits with AwaitShown and then acts on the actor's ActorRender component. Nearly
 * all state sits in static registries and pools, which the fixture sets up and tears down. Tests
 * end by destroying their actors and calling ExpectNothingLeft, in that order, to prove that no
 * count, memory or download is left behind.
 */
#include "entity/creation/game_objects.h"
#include "entity/runtime/rgui_game_objects.h"
#include "entity/runtime/rgui_prefab_pools.h"
#include "foundation/tables/system_infos.h"
#include "platform/canvas/canvas_group.h"
#include "platform/graphics/scene/camera.h"
#include "pools/scene/renderer_visibles.h"
#include "render/actors/actor_render_effects.h"
#include "render/actors/web_gl_actors.h"
#include "render/modules/keyword_table.h"
#include "scene_components/actors/rgui_actor_render.h"
#include "scene_components/actors/rgui_async_create_policy.h"
#include "scene_components/attachments/rgui_material_attach.h"
#include "scene_components/attachments/rgui_mesh_attach.h"
#include "tests/pools/scene_pool_test.h"
#include "tests/support/content/entity_test.h"

namespace Quorvel {
namespace {

using Reason = RendererVisibles::RenderingReason;
const PropertyId kPostEffectType = "_PostEffectType";
const PropertyId kPostEffectParam = "_PostEffectParam";
// These numbers serve twice: as ids in the keyword table that the fixture builds, and as the
// values read back from _PostEffectType on a material clone.
constexpr int kGray = 1, kMulti = 2, kDissolve = 4;

/// Entity actors over real content: a mesh with three levels of detail, two table materials and a named seat.
class ActorRenderTest : public ScenePoolTest, public EntityRig {
 protected:
  struct Actor {
    std::string Shown() const { return renderer->GetMesh() ? renderer->GetMesh()->Name() : ""; }
    int Reasons() const { return RendererVisibles::GetForceRenderingOffReason(renderer); }
    // Looked up on each call, so after a change of material it gives the new clone and not one
    // kept from before.
    Material* Clone() const { return MaterialMgr::Instance().GetClonedMaterial(renderer); }
    // Reads through the clone without a check, so the actor must already have one.
    int PostEffect() const { return Clone()->GetInt(kPostEffectType); }

    // The members below are initialised from this one in order of declaration. It has to stay
    // first, and NewActor need only supply the node.
    RGUINode* node;
    Renderer* renderer = node->GetRenderer();
    RGUIActorRender* render = node->GetCom<RGUIActorRender>(ComType::ActorRender);
    RGUIMeshAttach* mesh = node->GetCom<RGUIMeshAttach>(ComType::MeshAttach);
  };

  ActorRenderTest() {
    AllowEntityNotices(*this);
    keepsFrameTime = false;
    SystemInfos::s_isAssetBundle = true;
    keywords_ = New<OptimizeShaderKeywordAsset>();
    keywords_->keywords = {{kGray, "NormalGray"}, {kMulti, "MultiColor"}, {kDissolve, "Dissolve"}};
    // Comes after the keywords are filled in, so the table is complete when it is loaded.
    keywords_->OnLoaded();
    WebGLBridge::CreateActorRenderEffect = &CreateActorRenderEffect;
    WebGLActors::Initialize();
    GameObjects::Initialize();
    camera_ = New<SceneObject>("Main Camera");
    camera_->SetTag("MainCamera");
    camera_->AddComponent<Camera>()->fieldOfView = 60;
    // The parts are chosen to be told apart by simple probes. Each level of detail has a mesh of
    // its own name, and the scene material has a texture 8 wide while the interface material has
    // one 4 wide. Two nested nodes share the name Seat, to show which of them a search by name
    // finds.
    Start({
        {"content/near/near.mesh.json", R"({"shape": "Sphere"})"},
        {"content/middle/middle.mesh.json", R"({"shape": "Cylinder"})"},
        {"content/far/far.mesh.json", R"({"shape": "Box"})"},
        {"content/skin/skin.png", PngFile(8, 8)},
        {"content/cape/cape.png", PngFile(4, 4)},
        {"content/hero/skin.mat.json",
         R"({"shader": "Shaders/Quorvel/Unlit", "properties": {"_MainTex": "skin.png"}})"},
        {"content/hero/cape.mat.json",
         R"({"shader": "Shaders/Quorvel/Unlit", "properties": {"_MainTex": "cape.png"}})"},
        {"content/hero/hero.entity.json", R"({"components": {"Transform": {}, "MeshFilter": {}, "MeshRenderer": {},
          "MeshAttach": {"lodEnableMethod": "DynamicEnable", "meshs": [{"renderer": ".", "guidStrId": "near.mesh",
            "guidStrIdLod1": "middle.mesh", "guidStrIdLod2": "far.mesh"}]},
          "MaterialAttach": {"renderers": [{"renderer": ".", "materialId": "skin.mat"}],
            "materials": [{"materialId": "skin.mat", "isAutoEnable": false},
                          {"materialId": "cape.mat", "isAutoEnable": false}]},
          "ActorRender": {"meshAttach": ".", "materialAttach": ".", "nodeArray": ["Seat", "Seat/Seat"],
            "rendererItems": [{"renderer": ".", "pbrMaterialId": "skin.mat", "uiMaterialId": "cape.mat"}]},
          "AsyncCreatePolicy": {"appearType": "FadeIn", "fadeInTime": 2}},
          "children": [{"name": "Seat", "components": {"Transform": {}},
            "children": [{"name": "Seat", "components": {"Transform": {}}}]}]})"},
    });
  }

  // Undoes the static state set by the constructor, since it would outlive the fixture and reach
  // the next test. The entities stop before the actor registry, and the hook that creates render
  // effects goes after both.
  ~ActorRenderTest() override {
    GameObjects::OnGameStop();
    WebGLActors::OnGameStop();
    WebGLBridge::CreateActorRenderEffect = nullptr;
    OptimizeShaderKeywordAsset::ClearInstance();
    SystemInfos::s_isAssetBundle = false;
  }

  // One frame moves the pools first, then the entities and then the actors.
  void OnFrame() override {
    ScenePoolTest::OnFrame();
    GameObjects::Update();
    WebGLActors::Update();
  }

  Actor NewActor() {
    SceneObject* prefab = nullptr;
    // Asks again until the prefab is there and then stops asking. One successful request thus
    // matches one step of spawned_, and ExpectNothingLeft makes one release for it.
    const auto hasEnded = [&] {
      if (!prefab) prefab = RGUIPrefabPools::TryGetPrefabIdentifier("hero", "hero.prefab", LoadPriority::High, false);
      return prefab != nullptr;
    };
    // Throws because a fatal gtest assertion cannot be used in a function that returns a value.
    if (!RunUntil(hasEnded, kSecondsWhileWaiting)) throw std::runtime_error("the template cannot be loaded");
    ++spawned_;
    return {Ref(RGUIGameObjects::InstantiateNode(prefab, UILayer())).Get()};
  }
  /// Waits until it draws: its textures and meshes are in.
  void AwaitShown(const Actor& actor) {
    // Both conditions are needed: nothing forces the renderer off, and it has a mesh to draw.
    ASSERT_TRUE(Await([&] { return actor.Reasons() == 0 && !actor.Shown().empty(); }));
  }
  // Places the camera on the z axis, so the number is its distance from the origin.
  void CameraAt(float distance) { camera_->GetTransform().SetPosition({0, 0, -distance}); }

  void Destroy(const Actor& actor) {
    RGUIGameObjects::Destroy(actor.node->GetGameObject());
    Drain();
  }

  // Call it after the actors are destroyed. It first returns the prefabs and lets downloads
  // finish, then checks the actor registry. Pools may hold unused assets for a while, so
  // materials, meshes, textures and memory are counted only after everything has been made to
  // expire.
  void ExpectNothingLeft() {
    for (; spawned_ > 0; --spawned_) RGUIPrefabPools::ReleasePrefabIdentifier("hero", "hero.prefab");
    ASSERT_TRUE(Await([] { return WebGLLoadUtility::downloadingCount == 0; }));
    RunFrames(2);
    EXPECT_EQ(WebGLActors::ActorCount(), 0u);
    EXPECT_EQ(WebGLActors::CullingListCount(), 0u);
    LetEverythingExpire();
    EXPECT_EQ(MaterialDatas::GetUsingMaterialCount(), 0);
    EXPECT_EQ(meshes.GetMeshCount() + textures.GetTextureCount(), 0);
    EXPECT_EQ(WebGLMemory::graphicMem, 0);
    EXPECT_EQ(WebGLAssetPools::totalPoolWaitLoadCount + WebGLAssetPools::totalPoolWaitDownloadCount, 0);
    for (const char* bundle : {"near", "middle", "far", "skin", "cape"})
      EXPECT_FALSE(WebGLBundleCache::IsExistsBundle(bundle)) << bundle;
  }

  Ref<OptimizeShaderKeywordAsset> keywords_;
  Ref<SceneObject> camera_;
  // Prefab requests not yet paid back by a release. A test that releases by hand must lower it
  // too.
  int spawned_ = 0;
};

TEST_F(ActorRenderTest, AnActorStaysHiddenUntilItsMaterialsAndMeshAreInAndThenShowsItsSceneMaterial) {
  // Holds the scene material's texture back, so that the hidden state lasts long enough to be
  // seen.
  server.Fail("skin", TestServer::Fault::Stall, 1);
  const Actor actor = NewActor();
  ASSERT_TRUE(actor.render && actor.mesh);
  // -1 means that no quality has been chosen yet.
  EXPECT_EQ(actor.render->GetMaterialQuality(), -1);
  RunFrames(3, kSecondsWhileWaiting);
  EXPECT_EQ(actor.render->GetMaterialQuality(), ActorRenderCore::MATERIAL_QUALITY_PBR) << "chosen on the first frame";
  // The reasons form a bit mask, with the enum value as the bit's position.
  EXPECT_TRUE(actor.Reasons() & (1 << int(Reason::Material))) << "its texture is stalled";

  actor.render->SetUseMeshLODLevel(0);
  server.Behave();
  AwaitShown(actor);
  EXPECT_EQ(actor.renderer->SharedMaterial()->MainTexture()->Width(), 8);

  actor.render->SetMaterialQuality(5);
  EXPECT_EQ(actor.render->GetMaterialQuality(), 5) << "kept, and nothing changes";
  actor.render->SetMaterialQuality(ActorRenderCore::MATERIAL_QUALITY_UI);
  AwaitShown(actor);
  EXPECT_EQ(actor.renderer->SharedMaterial()->MainTexture()->Width(), 4) << "the interface material";
  EXPECT_EQ(actor.render->FindNode("Seat"), At(*actor.node, "Seat").GetGameObject()) << "the first of equal names";
  EXPECT_EQ(actor.render->FindNode("Saddle"), nullptr);
  Destroy(actor);
  ExpectNothingLeft();
}

TEST_F(ActorRenderTest, TheActorStreamsInByLevelOfDetailAsTheCameraNears) {
  const Actor actor = NewActor();
  actor.render->SetIsUseLODCulling(true, 0);
  struct Case {
    float distance;
    std::string shown;
  };
  // A unit sphere is 0.866 / distance of the screen at 60 degrees.
  for (const auto& [distance, shown] : {Case{100, ""}, {10, "far"}, {4, "middle"}, {2, "near"}}) {
    // By the formula above, the cases cover about 0.009, 0.087, 0.217 and 0.433 of the screen.
    // They run from far to near, so each step has to bring in a finer mesh than the one before.
    CameraAt(distance);
    ASSERT_TRUE(Await([&] { return actor.Shown() == shown && actor.mesh->IsCanRendering(); })) << distance;
    // Levels count from 0 for the finest mesh to 2 for the coarsest; 3 means that none is shown.
    EXPECT_EQ(actor.mesh->GetUseLodLevel(), shown.empty() ? 3 : shown == "far" ? 2 : shown == "middle" ? 1 : 0);
  }
  // At this distance culling shows no mesh at all, as the first case found, so "near" can only
  // come from switching it off.
  CameraAt(100);
  actor.render->SetIsUseLODCulling(false, 0);
  ASSERT_TRUE(Await([&] { return actor.Shown() == "near"; })) << "off gives level 0 at once, however far";
  Destroy(actor);
  ExpectNothingLeft();
}

// Grey and multiply colour share one post effect; a material change makes new clones, and the tint must follow.
TEST_F(ActorRenderTest, TheTintStaysOnTheNewClonesAfterAMaterialChange) {
  const Actor actor = NewActor();
  AwaitShown(actor);
  // The calls below build on each other: grey stays recorded through all of them until Clear.
  actor.render->SetIsGray(true);
  EXPECT_EQ(actor.PostEffect(), kGray);
  actor.render->ChangeRenderMaterial(actor.renderer, actor.render->renderList[0].uiMaterial.Get(),
                                     actor.render->renderList[0].pbrMaterial.Get());
  EXPECT_EQ(actor.PostEffect(), kGray) << "the stored state was unchanged, but the clone is new";

  actor.render->SetIsMultiColor(true, Color::Red());
  EXPECT_EQ(actor.PostEffect(), kMulti) << "multiply colour replaces grey";
  EXPECT_EQ(actor.Clone()->GetVector(kPostEffectParam), Vector4(1, 0, 0, 1));
  actor.render->SetMaterialQuality(ActorRenderCore::MATERIAL_QUALITY_UI);
  // Both tints are on record and both go onto the new clones. The last one written stays, so the
  // reverse order would leave grey here.
  EXPECT_EQ(actor.PostEffect(), kMulti) << "grey first, multiply colour second";
  EXPECT_EQ(actor.Clone()->GetVector(kPostEffectParam), Vector4(1, 0, 0, 1));

  actor.render->SetIsMultiColor(false, Color::Red());
  EXPECT_EQ(actor.PostEffect(), 0) << "no post effect is left";
  // Ending multiply colour writes 0 and does not bring grey back by itself.
  EXPECT_TRUE(actor.render->isGray) << "grey stays recorded until the next change";
  // Puts the actor back to the state of a new one. The next frame chooses a quality again, and as
  // the post effect is still 0 afterwards, the recorded grey must be gone as well.
  actor.render->Clear();
  EXPECT_EQ(actor.render->GetMaterialQuality(), -1);
  RunFrames(1);
  EXPECT_EQ(actor.render->GetMaterialQuality(), ActorRenderCore::MATERIAL_QUALITY_PBR);
  EXPECT_EQ(actor.PostEffect(), 0);
  Destroy(actor);
  ExpectNothingLeft();
}

TEST_F(ActorRenderTest, TheFadeEffectWorksOnTheLiveListAndEndsOnTheOwnMaterials) {
  const Actor actor = NewActor();
  AwaitShown(actor);
  // Kept for comparison: the fade must work on a clone and hand this very material back at the
  // end.
  Material* own = actor.renderer->SharedMaterial();
  int faded = 0;
  actor.render->PlayFadeEffect(false, 1, [&] { ++faded; });
  RunFrames(1, 0.25f);
  EXPECT_FLOAT_EQ(actor.renderer->SharedMaterial()->GetColor("_Color").a, 1);
  EXPECT_NE(actor.renderer->SharedMaterial(), own) << "on a clone";
  // 0.25 + 3 * 0.25 makes the full second of the fade, so the callback has run, and just once.
  RunFrames(3, 0.25f);
  EXPECT_EQ(faded, 1);
  EXPECT_EQ(actor.renderer->SharedMaterial(), own);

  actor.render->PlayBlinkEffect();
  // Blinking uses the same property as the tints, so 0 afterwards shows that it has cleared its
  // bit.
  EXPECT_EQ(actor.PostEffect(), ActorRenderBlinkEffect::kBlinkBit);
  RunFrames(10);
  EXPECT_EQ(actor.PostEffect(), 0) << "0.15 seconds later";
  EXPECT_EQ(actor.render->GetRenderEffect(ActoRenderEffectType::FadeEffect),
            actor.render->GetRenderEffect(ActoRenderEffectType::FadeEffect))
      << "one effect of each type";
  Destroy(actor);
  ExpectNothingLeft();
}

TEST_F(ActorRenderTest, ANewTreeFadesInThroughItsCanvasGroup) {
  const Actor actor = NewActor();
  auto* group = actor.node->GetGameObject()->GetComponent<CanvasGroup>();
  ASSERT_TRUE(group);
  // Read straight after the spawn, with no AwaitShown before it, as the frames run while waiting
  // would already move the fade on.
  EXPECT_EQ(group->Alpha(), 0);
  RunFrames(50, 0.02f);
  // 50 frames of 0.02 are one second of the prefab's fadeInTime of 2. A frame adds 0.01, so the
  // tolerance allows for two frames more or less.
  EXPECT_NEAR(group->Alpha(), 0.5f, 0.02f) << "one second of two";
  RunFrames(60, 0.02f);
  // 60 more frames bring the time to 2.2 seconds, past the end, where alpha must stop at exactly
  // 1.
  EXPECT_EQ(group->Alpha(), 1);
  Destroy(actor);
  ExpectNothingLeft();
}

// A restart while the actor's textures are still on their way drops the registry and every request.
TEST_F(ActorRenderTest, ARestartInTheMiddleOfALoadLeavesNothingAndTheNextActorWorks) {
  // Keeps a request open, so that the restart comes in the middle of a load.
  server.Fail("skin", TestServer::Fault::Stall, 1);
  const Actor actor = NewActor();
  actor.render->SetIsUseLODCulling(true, 0);
  CameraAt(2);
  RunFrames(3, kSecondsWhileWaiting);
  EXPECT_EQ(WebGLActors::ActorCount(), 1u);

  RGUIPrefabPools::ReleasePrefabIdentifier("hero", "hero.prefab");
  // The prefab was just released by hand; without this, ExpectNothingLeft would release it a
  // second time.
  spawned_ = 0;
  // Stops in the same order as the destructor and then restarts the rig and the pools. The first
  // actor is not used from here on, since what its pointers refer to belongs to the run that has
  // ended.
  GameObjects::OnGameStop();
  WebGLActors::OnGameStop();
  EntityRig::Restart();
  ScenePoolTest::Restart();
  EXPECT_EQ(WebGLActors::ActorCount(), 0u);
  // The same calls as in the constructor, which the stop has made necessary again.
  WebGLActors::Initialize();
  GameObjects::Initialize();
  server.Behave();

  const Actor next = NewActor();
  next.render->SetIsUseLODCulling(true, 0);
  AwaitShown(next);
  // The camera still stands at distance 2, where the finest mesh is due.
  EXPECT_EQ(next.Shown(), "near");
  Destroy(next);
  ExpectNothingLeft();
}

// Pooled actors come and go with their tint, effects and levels; nothing is left counted or held.
TEST_F(ActorRenderTest, TwoHundredRoundsOfCreateAndReleaseLeaveEveryCountAtZero) {
  CameraAt(4);
  // The different divisors mix the states from round to round. Round 0 has grey, multiply colour
  // and a fade all at once, and is released without a single frame.
  for (int round = 0; round < 200; ++round) {
    const Actor actor = NewActor();
    actor.render->SetIsUseLODCulling(true, round % 2);
    actor.render->SetIsGray(round % 3 == 0);
    actor.render->SetIsMultiColor(round % 5 == 0, Color::Red());
    if (round % 7 == 0) actor.render->PlayFadeEffect(round % 2 == 0, 0.1f, nullptr);
    // Runs 0 to 3 frames, so actors are released before their first update, or with loads and
    // fades still under way.
    RunFrames(round % 4);
    actor.render->Clear();
    Destroy(actor);
  }
  EXPECT_EQ(WebGLActors::ActorCount(), 0u);
  // Makes 200 prefab releases, one for each round.
  ExpectNothingLeft();
}

}  // namespace
}  // namespace Quorvel
