/*
 * Actors are spawned from a pooled template, stream their textures and meshes from a test server,
 * and are checked through the renderer's mesh, materials and reasons for being hidden. NewActor
 * fetches the template and creates an actor, AwaitShown runs frames until it draws, and Destroy
 * and ExpectNothingLeft end a test by showing that registries, memory and bundles are back at
 * zero. The effect tests build an effect of their own on an actor's render list and step it by
 * hand. Much of the state is static, so the fixture sets it up in order and takes it down again.
 */
#include "entity/creation/game_objects.h"
#include "entity/runtime/rgui_game_objects.h"
#include "entity/runtime/rgui_prefab_pools.h"
#include "foundation/tables/system_infos.h"
#include "platform/canvas/canvas_group.h"
#include "platform/graphics/resources/texture.h"
#include "platform/graphics/scene/camera.h"
#include "platform/script/script_state.h"
#include "pools/scene/renderer_visibles.h"
#include "render/actors/actor_render_effects.h"
#include "render/actors/web_gl_actors.h"
#include "render/modules/keyword_table.h"
#include "scene_components/actors/render/rgui_actor_render.h"
#include "scene_components/actors/render/rgui_async_create_policy.h"
#include "scene_components/attachments/rgui_material_attach.h"
#include "scene_components/attachments/rgui_mesh_attach.h"
#include "scene_components/scene_component_bindings.h"
#include "tests/pools/scene_pool_test.h"
#include "tests/support/content/actor_sources.h"
#include "tests/support/content/entity_test.h"

namespace Quorvel {
namespace {

using Reason = RendererVisibles::RenderingReason;
const PropertyId kPostEffectType = "_PostEffectType";
const PropertyId kPostEffectParam = "_PostEffectParam";
// Used twice: as keyword ids in the table the fixture loads, and as the values expected in
// _PostEffectType.
constexpr int kGray = 1, kMulti = 2, kDissolve = 4;

/// Entity actors over real content: a mesh with three levels of detail, two table materials and a named seat.
class ActorRenderTest : public ScenePoolTest, public EntityRig {
 protected:
  // Plain pointers into a live entity, not to be used after Destroy or a restart.
  struct Actor {
    std::string Shown() const { return renderer->GetMesh() ? renderer->GetMesh()->Name() : ""; }
    int Reasons() const { return RendererVisibles::GetForceRenderingOffReason(renderer); }
    // The clone carries the post effect, while Alpha reads whatever material is on the renderer at
    // the moment. During a fade the two need not be the same.
    Material* Clone() const { return MaterialMgr::Instance().GetClonedMaterial(renderer); }
    int PostEffect() const { return Clone()->GetInt(kPostEffectType); }
    float Alpha() const { return renderer->SharedMaterial()->GetColor("_Color").a; }

    // Must stay first: the members below are initialized from it, in order of declaration.
    RGUINode* node;
    Renderer* renderer = node->GetRenderer();
    RGUIActorRender* render = node->GetCom<RGUIActorRender>(ComType::ActorRender);
    RGUIMeshAttach* mesh = node->GetCom<RGUIMeshAttach>(ComType::MeshAttach);
  };

  // The keyword table and the effect factory are in place before the actor systems start, and the
  // camera exists before the content is served, so that nothing an actor asks for in its first
  // frame is absent.
  ActorRenderTest() {
    AllowEntityNotices(*this);
    keepsFrameTime = false;
    SystemInfos::s_isAssetBundle = true;
    keywords_ = New<OptimizeShaderKeywordAsset>();
    keywords_->keywords = {{kGray, "NormalGray"}, {kMulti, "MultiColor"}, {kDissolve, "Dissolve"}};
    keywords_->OnLoaded();
    WebGLBridge::CreateActorRenderEffect = &CreateActorRenderEffect;
    WebGLActors::Initialize();
    GameObjects::Initialize();
    camera_ = New<SceneObject>("Main Camera");
    camera_->SetTag("MainCamera");
    camera_->AddComponent<Camera>()->fieldOfView = 60;
    Start(ActorSources());
  }

  // These are statics that outlive the fixture, so a value left behind would reach the next test.
  // The entities stop before the actor registry they are registered in.
  ~ActorRenderTest() override {
    GameObjects::OnGameStop();
    WebGLActors::OnGameStop();
    WebGLBridge::CreateActorRenderEffect = nullptr;
    OptimizeShaderKeywordAsset::ClearInstance();
    SystemInfos::s_isAssetBundle = false;
  }

  // Entities update before the actor registry, so that the registry works with what they set in
  // the same frame.
  void OnFrame() override {
    ScenePoolTest::OnFrame();
    GameObjects::Update();
    WebGLActors::Update();
  }

  Actor NewActor() {
    SceneObject* prefab = nullptr;
    const auto hasEnded = [&] {
      // Asks again each frame until the template is there, and not after that: ExpectNothingLeft
      // gives back one fetch for each actor counted in spawned_, and a second successful fetch
      // would stay held.
      if (!prefab) prefab = RGUIPrefabPools::TryGetPrefabIdentifier("hero", "hero.prefab", LoadPriority::High, false);
      return prefab != nullptr;
    };
    if (!RunUntil(hasEnded, kSecondsWhileWaiting)) throw std::runtime_error("the template cannot be loaded");
    ++spawned_;
    Actor actor{Ref(RGUIGameObjects::InstantiateNode(prefab, UILayer())).Get()};
    if (actor.render) actor.render->SetUseMeshLODLevel(0);  // Its meshes wait to be told a level.
    return actor;
  }
  /// Waits until it draws: its textures and meshes are in.
  [[nodiscard]] bool AwaitShown(const Actor& actor) {
    RunFrames(1);  // The visibility tests run in the actor's update.
    return Await([&] { return actor.Reasons() == 0 && !actor.Shown().empty(); });
  }
  /// One that draws already, for the effects on its renderers.
  Actor ShownActor() {
    Actor actor = NewActor();
    if (!AwaitShown(actor)) throw std::runtime_error("the actor does not show");
    return actor;
  }
  static const RenderList& ListOf(const Actor& actor) { return actor.render->renderList; }
  void CameraAt(float distance) { camera_->GetTransform().SetPosition({0, 0, -distance}); }

  void Destroy(const Actor& actor) {
    RGUIGameObjects::Destroy(actor.node->GetGameObject());
    Drain();
  }

  // The order matters. Templates are given back and downloads finish first, then the registries
  // must be empty, and the memory counts are read after the caches have been made to expire, since
  // cached assets would still count before. The ASSERT leaves this helper and not the calling
  // test, so call it last.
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
  int spawned_ = 0;
};

TEST_F(ActorRenderTest, AnActorStaysHiddenUntilItsMaterialsAndMeshAreInAndThenShowsItsSceneMaterial) {
  // The fault has to be set before the actor exists, or its texture could be requested and served
  // normally.
  server.Fail("skin", TestServer::Fault::Stall, 1);
  const Actor actor = NewActor();
  ASSERT_TRUE(actor.render && actor.mesh);
  // -1 stands for a quality not yet chosen; no frame has run since the actor was created.
  EXPECT_EQ(actor.render->GetMaterialQuality(), -1);
  RunFrames(3, kSecondsWhileWaiting);
  EXPECT_EQ(actor.render->GetMaterialQuality(), ActorRenderCore::MATERIAL_QUALITY_PBR) << "chosen on the first frame";
  // The reasons are a set of bits, one for each enum value, so the material's bit is tested
  // without ruling out others.
  EXPECT_TRUE(actor.Reasons() & (1 << int(Reason::Material))) << "its texture is stalled";

  actor.render->SetUseMeshLODLevel(0);
  server.Behave();
  ASSERT_TRUE(AwaitShown(actor));
  // The two table materials have textures of different width, 8 and 4, and the width tells which
  // material is shown.
  EXPECT_EQ(actor.renderer->SharedMaterial()->MainTexture()->Width(), 8);

  actor.render->SetMaterialQuality(5);
  EXPECT_EQ(actor.render->GetMaterialQuality(), 5) << "kept, and nothing changes";
  actor.render->SetMaterialQuality(ActorRenderCore::MATERIAL_QUALITY_UI);
  ASSERT_TRUE(AwaitShown(actor));
  EXPECT_EQ(actor.renderer->SharedMaterial()->MainTexture()->Width(), 4) << "the interface material";
  EXPECT_EQ(actor.render->FindNode("Seat"), At(*actor.node, "Seat").GetGameObject()) << "the first of equal names";
  EXPECT_EQ(actor.render->FindNode("Saddle"), nullptr);
  Destroy(actor);
  ExpectNothingLeft();
}

TEST_F(ActorRenderTest, ScriptsReadAndSetItsRecordFieldsListsAndAttachments) {
  const Actor actor = NewActor();
  Engine::ScriptState script;
  Engine::ScriptModule globals = script.Globals();
  BindEngineCore(globals);
  BindEntityCore(globals);
  BindSceneComponents(globals);
  globals.Constant("render", actor.render);
  // The script writes the fields as well as reading them, and the checks after it look at the same
  // fields from C++. Lua counts from 1, so the script's nodeArray[2], the inner Seat, becomes
  // nodeArray[0] in the new list of one.
  const Result<> ran = script.RunText(R"(
    local mesh, material = render:GetAttach()
    assert(mesh ~= nil and material ~= nil)
    assert(mesh == render.meshAttach and material == render.materialAttach)
    assert(render.meshAttachLinkId == render.materialAttachLinkId, "both on the actor's own node")
    local links = render.nodeArrayLinkIds
    assert(#links == 2 and #render.nodeArray == 2 and render.nodeArray[1].name == "Seat")
    local list = render.renderList
    assert(#list == 1 and list[1].renderer ~= nil and list[1].pbrMaterialId > 0 and list[1].uiMaterialId > 0)

    render.meshAttach = nil
    assert(render.meshAttach == nil and select(1, render:GetAttach()) == nil)
    render.meshAttach = mesh
    render.meshAttachLinkId = 9
    assert(render.meshAttachLinkId == 9)
    render.nodeArrayLinkIds = {links[2]}
    assert(#render.nodeArrayLinkIds == 1 and render.nodeArrayLinkIds[1] == links[2])
    render.nodeArray = {render.nodeArray[2]}
    list[1].renderer = nil
    render.renderList = list
    local item = RenderItem()
    assert(item.renderer == nil and item.pbrMaterialId == 0))");
  ASSERT_TRUE(ran) << ran.Error();
  EXPECT_EQ(actor.render->MeshAttachLinkId(), 9);
  EXPECT_EQ(actor.render->NodeArrayLinkIds().size(), 1u);
  ASSERT_EQ(actor.render->nodeArray.size(), 1u);
  EXPECT_EQ(actor.render->nodeArray[0].Get(), At(*actor.node, "Seat/Seat").GetGameObject());
  ASSERT_EQ(actor.render->renderList.size(), 1u);
  EXPECT_EQ(actor.render->renderList[0].renderer.Get(), nullptr) << "the script's list";
  // The script left the item without a renderer. It is put back so that the actor is released with
  // a complete list.
  actor.render->renderList[0].renderer = actor.renderer;
  Destroy(actor);
  ExpectNothingLeft();
}

TEST_F(ActorRenderTest, TheAttachmentLinksAreZeroWithoutARecordAndAfterRelease) {
  RGUIActorRender render;
  EXPECT_EQ((std::array{render.MeshAttachLinkId(), render.MaterialAttachLinkId()}), (std::array<LinkId, 2>{0, 0}));
  // No record was ever read into this component, so the setters must work without one, and Release
  // must bring both ids back to 0.
  render.SetMeshAttachLinkId(4);
  render.SetMaterialAttachLinkId(5);
  render.Release();
  EXPECT_EQ((std::array{render.MeshAttachLinkId(), render.MaterialAttachLinkId()}), (std::array<LinkId, 2>{0, 0}));
}

TEST_F(ActorRenderTest, TheActorStreamsInByLevelOfDetailAsTheCameraNears) {
  const Actor actor = NewActor();
  actor.render->SetIsUseLODCulling(true, 0);
  // By the formula below, the distances 100, 10, 4 and 2 give about 0.009, 0.087, 0.22 and 0.43 of
  // the screen.
  struct Case {
    float distance;
    int level;
    std::string shown;
  };
  // A unit sphere is 0.866 / distance of the screen at 60 degrees.
  for (const auto& [distance, level, shown] : {Case{100, 3, ""}, {10, 2, "far"}, {4, 1, "middle"}, {2, 0, "near"}}) {
    CameraAt(distance);
    ASSERT_TRUE(Await([&] {
      // Level 3 has no mesh to show, so there the actor need not be free of reasons to stay
      // hidden.
      return actor.mesh->GetUseLodLevel() == level && actor.Shown() == shown && (level == 3 || actor.Reasons() == 0);
    })) << distance;
  }
  CameraAt(100);
  actor.render->SetIsUseLODCulling(false, 0);
  ASSERT_TRUE(Await([&] { return actor.Shown() == "near"; })) << "off gives level 0 at once, however far";
  Destroy(actor);
  ExpectNothingLeft();
}

// Grey and multiply colour share one post effect; a material change makes new clones, and the tint must follow.
TEST_F(ActorRenderTest, TheTintStaysOnTheNewClonesAfterAMaterialChange) {
  const Actor actor = NewActor();
  ASSERT_TRUE(AwaitShown(actor));
  actor.render->SetIsGray(true);
  EXPECT_EQ(actor.PostEffect(), kGray);
  // Sets the materials directly. Grey was already on, so code that acts on a change of the flag
  // alone would leave the new clone untinted.
  actor.render->ChangeRenderMaterial(actor.renderer, actor.render->renderList[0].uiMaterial.Get(),
                                     actor.render->renderList[0].pbrMaterial.Get());
  EXPECT_EQ(actor.PostEffect(), kGray) << "the stored state was unchanged, but the clone is new";

  actor.render->SetIsMultiColor(true, Color::Red());
  EXPECT_EQ(actor.PostEffect(), kMulti) << "multiply colour replaces grey";
  EXPECT_EQ(actor.Clone()->GetVector(kPostEffectParam), Vector4(1, 0, 0, 1));
  // Both flags are still set at this point and both are applied to the new clones. They write the
  // same property, so the one applied last shows, and its colour must come along too.
  actor.render->SetMaterialQuality(ActorRenderCore::MATERIAL_QUALITY_UI);
  EXPECT_EQ(actor.PostEffect(), kMulti) << "grey first, multiply colour second";
  EXPECT_EQ(actor.Clone()->GetVector(kPostEffectParam), Vector4(1, 0, 0, 1));

  // The value goes to 0 and not back to 1, although isGray is still true.
  actor.render->SetIsMultiColor(false, Color::Red());
  EXPECT_EQ(actor.PostEffect(), 0) << "no post effect is left";
  EXPECT_TRUE(actor.render->isGray) << "grey stays recorded until the next change";
  // Clear also drops the recorded grey: the next frame picks the material quality afresh, and the
  // new clone has no post effect.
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
  ASSERT_TRUE(AwaitShown(actor));
  // Kept to compare pointers: the fade works on another material, and this very one must be back
  // at the end.
  Material* own = actor.renderer->SharedMaterial();
  int faded = 0;
  actor.render->PlayFadeEffect(false, 1, [&] { ++faded; });
  // The first frame shows the starting alpha of 1; the fade ends in the fourth, when four quarters
  // fill its one second.
  RunFrames(1, 0.25f);
  EXPECT_FLOAT_EQ(actor.renderer->SharedMaterial()->GetColor("_Color").a, 1);
  EXPECT_NE(actor.renderer->SharedMaterial(), own) << "on a clone";
  RunFrames(3, 0.25f);
  EXPECT_EQ(faded, 1);
  EXPECT_EQ(actor.renderer->SharedMaterial(), own);

  actor.render->PlayBlinkEffect();
  EXPECT_EQ(actor.PostEffect(), ActorRenderBlinkEffect::kBlinkBit);
  RunFrames(10);
  EXPECT_EQ(actor.PostEffect(), 0) << "0.15 seconds later";
  // Asked for twice, the effect must be the same object, as a second one would not know what the
  // first is playing.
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
  EXPECT_EQ(group->Alpha(), 0);
  RunFrames(50, 0.02f);
  // A frame adds 0.01 to the alpha, so 50 frames give 0.5 and the tolerance is worth two frames.
  // The next 60 would take it to 1.1, and it must stop at exactly 1.
  EXPECT_NEAR(group->Alpha(), 0.5f, 0.02f) << "one second of two";
  RunFrames(60, 0.02f);
  EXPECT_EQ(group->Alpha(), 1);
  Destroy(actor);
  ExpectNothingLeft();
}

// A restart while the actor's textures are still on their way drops the registry and every request.
TEST_F(ActorRenderTest, ARestartInTheMiddleOfALoadLeavesNothingAndTheNextActorWorks) {
  server.Fail("skin", TestServer::Fault::Stall, 1);
  const Actor actor = NewActor();
  actor.render->SetIsUseLODCulling(true, 0);
  CameraAt(2);
  RunFrames(3, kSecondsWhileWaiting);
  EXPECT_EQ(WebGLActors::ActorCount(), 1u);

  // Takes the place of the release in ExpectNothingLeft. With spawned_ back at 0, the closing
  // check gives back the next actor's template and not this one a second time.
  RGUIPrefabPools::ReleasePrefabIdentifier("hero", "hero.prefab");
  spawned_ = 0;
  // The same order of stopping as in the destructor, then the content and the pools restart, and
  // the systems start again in the constructor's order. The first actor's pointers are stale from
  // here on.
  GameObjects::OnGameStop();
  WebGLActors::OnGameStop();
  EntityRig::Restart();
  ScenePoolTest::Restart();
  EXPECT_EQ(WebGLActors::ActorCount(), 0u);
  WebGLActors::Initialize();
  GameObjects::Initialize();
  server.Behave();

  const Actor next = NewActor();
  next.render->SetIsUseLODCulling(true, 0);
  ASSERT_TRUE(AwaitShown(next));
  EXPECT_EQ(next.Shown(), "near");
  Destroy(next);
  ExpectNothingLeft();
}

// Pooled actors come and go with their tint, effects and levels; nothing is left counted or held.
TEST_F(ActorRenderTest, TwoHundredRoundsOfCreateAndReleaseLeaveEveryCountAtZero) {
  CameraAt(4);
  // The divisors mix the states: grey on every third round, multiply colour on every fifth, both
  // on every fifteenth, and a fade on every seventh. Running 0 to 3 frames before the release
  // catches actors at different points of their loading.
  for (int round = 0; round < 200; ++round) {
    const Actor actor = NewActor();
    actor.render->SetIsUseLODCulling(true, round % 2);
    actor.render->SetIsGray(round % 3 == 0);
    actor.render->SetIsMultiColor(round % 5 == 0, Color::Red());
    if (round % 7 == 0) actor.render->PlayFadeEffect(round % 2 == 0, 0.1f, nullptr);
    RunFrames(round % 4);
    // Clear comes while a fade may still be playing, so it has to end the effect and let go of its
    // material before the actor returns to the pool.
    actor.render->Clear();
    Destroy(actor);
  }
  EXPECT_EQ(WebGLActors::ActorCount(), 0u);
  ExpectNothingLeft();
}

TEST_F(ActorRenderTest, TheDissolveRisesByItsStepsToOneAndRestsThere) {
  struct Case {
    float amount, step;
  };
  // The step does not simply grow: it is 0.04 at 0.8 and 0.02 again at 0.81. The pairs at 0.2 and
  // 0.21 show that 0.2 itself still takes the smaller step.
  for (const auto& [amount, step] :
       {Case{0, 0.01f}, {0.2f, 0.01f}, {0.21f, 0.015f}, {0.6f, 0.02f}, {0.8f, 0.04f}, {0.81f, 0.02f}})
    EXPECT_EQ(ActorRenderDissolveEffect::StepAt(amount), step) << amount;

  const Actor actor = ShownActor();
  ActorRenderDissolveEffect dissolve(ListOf(actor));
  dissolve.PlayEffect(false, 0, nullptr);
  EXPECT_FALSE(dissolve.IsPlaying()) << "no texture, no dissolve";
  Ref<Texture> noise = New<Texture2D>(4, 4);
  dissolve.SetTexture(noise.Get());
  dissolve.PlayEffect(false, 0, nullptr);
  EXPECT_EQ(actor.Clone()->GetInt(kPostEffectType), kDissolve);
  int updates = 0;
  // The amount is read from the x of the effect's parameter. Steps of 0.01 all the way would need
  // about 100 updates; the larger ones bring it to 59.
  while (actor.Clone()->GetVector(kPostEffectParam).x < 1 && updates < 100) {
    dissolve.UpdateEffect();
    ++updates;
  }
  EXPECT_EQ(updates, 59);
  dissolve.UpdateEffect();
  EXPECT_EQ(actor.Clone()->GetVector(kPostEffectParam).x, 1);
  // Setting a texture stops the effect even when it is the same one, and the bit is cleared from
  // the clone.
  dissolve.SetTexture(noise.Get());
  EXPECT_EQ(actor.Clone()->GetInt(kPostEffectType), 0) << "a new texture stops it first";
  dissolve.PlayEffect(false, 0, nullptr);
  EXPECT_EQ(actor.Clone()->GetVector(kPostEffectParam).x, 0) << "and it starts again from nothing";
}

TEST_F(ActorRenderTest, AFadeOutStepsTheAlphaDownCallsBackAndPutsTheOwnMaterialBack) {
  const Actor actor = ShownActor();
  Material* own = actor.renderer->SharedMaterial();
  ActorRenderFadeEffect fade(ListOf(actor));
  int calls = 0;
  fade.PlayEffect(false, 1, [&] { ++calls; });
  std::vector<float> alphas;
  for (int frame = 0; frame < 4; ++frame) {
    // Time moves first and the effect is updated after it, by hand, because this effect was built
    // in the test and the actor does not drive it.
    RunFrames(1, 0.25f);
    fade.UpdateEffect();
    // The fourth update ends the fade and puts the own material back, so an alpha read then would
    // not belong to the fade.
    if (frame < 3) alphas.push_back(actor.Alpha());
  }
  EXPECT_EQ(alphas, (std::vector{1.0f, 0.75f, 0.5f}));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(actor.renderer->SharedMaterial(), own) << "restored after the callback";
  EXPECT_FALSE(fade.IsPlaying());
}

TEST_F(ActorRenderTest, TurningAFadeAroundEndsTheOtherDirectionWithItsCallback) {
  const Actor actor = ShownActor();
  Material* own = actor.renderer->SharedMaterial();
  ActorRenderFadeEffect fade(ListOf(actor));
  int outs = 0, ins = 0;
  fade.PlayEffect(false, 1, [&] { ++outs; });
  RunFrames(1, 0.25f);
  fade.UpdateEffect();
  // Starting the other direction first completes the running one: its callback runs and the alpha
  // jumps to its end, 0. The fade-in then begins from there.
  fade.PlayEffect(true, 1, [&] { ++ins; });
  EXPECT_EQ(outs, 1) << "the fade-out ends at once";
  EXPECT_EQ(actor.Alpha(), 0) << "at alpha 0";
  RunFrames(1, 0.25f);
  fade.UpdateEffect();
  EXPECT_EQ(actor.Alpha(), 0) << "the fade-in starts from nothing";
  fade.PlayEffect(false, 1, [&] { ++outs; });
  EXPECT_EQ(ins, 1) << "a fade-in cut short calls back too";
  // The third fade's callback would have made outs 2. Stopping restores the material like an
  // ending does, but tells no one.
  fade.StopEffect();
  EXPECT_EQ(outs, 1) << "a stop drops the callback uncalled";
  EXPECT_EQ(actor.renderer->SharedMaterial(), own);

  // A callback that starts the next fade keeps it running.
  fade.PlayEffect(false, 0.25f, [&] { fade.PlayEffect(true, 1, nullptr); });
  RunFrames(1, 0.25f);
  fade.UpdateEffect();
  EXPECT_TRUE(fade.IsPlaying() && fade.Timer().IsFadingIn());
}

TEST_F(ActorRenderTest, TheBlinkShowsItsBitForAFractionOfASecondAndClearsTheOthers) {
  const Actor actor = ShownActor();
  ActorRenderBlinkEffect blink(ListOf(actor));
  // Grey is set on the clone directly, so the blink meets a bit it did not set. It replaces that
  // bit while it plays and does not bring it back.
  OptimizeShaderKeywordAsset::EnableKeyword(actor.Clone(), kGray, true);
  blink.PlayEffect(false, 0, nullptr);
  EXPECT_EQ(actor.Clone()->GetInt(kPostEffectType), ActorRenderBlinkEffect::kBlinkBit);
  EXPECT_TRUE(actor.Clone()->IsKeywordEnabled("ENABLE_POST_EFFECT"));
  // After 0.1 seconds the blink still plays, and after 0.2 it is over, in line with a length of
  // 0.15.
  RunFrames(1, 0.1f);
  blink.UpdateEffect();
  EXPECT_TRUE(blink.IsPlaying());
  RunFrames(1, 0.1f);
  blink.UpdateEffect();
  EXPECT_FALSE(blink.IsPlaying());
  EXPECT_EQ(actor.Clone()->GetInt(kPostEffectType), 0) << "grey is gone after the blink";
  // A type without an effect gives null, so callers of the factory must be ready for it.
  EXPECT_EQ(CreateActorRenderEffect(static_cast<ActoRenderEffectType>(7), ListOf(actor)), nullptr);
}

}  // namespace
}  // namespace Quorvel
