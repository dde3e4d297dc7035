/*
 * Checks how a classic actor takes and gives back its materials, how a fade swaps materials and
 * lowers the alpha, and how stored times reach an animator's timeline events. The actor tests load
 * a template, wake a copy of it, let frames run and then destroy the copy, looking at shared
 * counts on the way. The fade and timeline tests build their objects by hand, inactive at first,
 * so that the component under test wakes with its data in place.
 */
#include "classic/actors/actor_render.h"
#include "classic/actors/actor_fadeout.h"
#include "classic/attachments/game_object_attach.h"
#include "foundation/tables/system_infos.h"
#include "platform/animation/animator.h"
#include "platform/assets/object_template.h"
#include "pools/materials/material_attach.h"
#include "pools/meshes/mesh_attach.h"
#include "pools/scene/renderer_visibles.h"
#include "render/actors/web_gl_actors.h"
#include "render/modules/keyword_table.h"
#include "scene_components/actors/render/rgui_async_create_policy.h"
#include "tests/pools/scene_pool_test.h"
#include "tests/support/content/actor_sources.h"
#include "velmora/animation/animator_behaviours.h"

namespace Quorvel {
namespace {

const PropertyId kPostEffectType = "_PostEffectType";

/// The classic form of the actor template, with the entity runtime off.
class ClassicActorRenderTest : public ScenePoolTest {
 protected:
  // The mode flag, the keyword table and the actor registry are static and are set up before Start
  // loads the sources. They outlive the fixture, so the destructor takes each one back; otherwise
  // the next test would begin with them.
  ClassicActorRenderTest() {
    SystemInfos::s_isAssetBundle = true;
    keywords_ = New<OptimizeShaderKeywordAsset>();
    keywords_->keywords = {{1, "NormalGray"}, {2, "MultiColor"}};
    keywords_->OnLoaded();
    WebGLActors::Initialize();
    GameSources sources = ActorSources();
    // This template stores AnimTime but no AnimName, so the test that reads both sees one stored
    // value and one default, "stand".
    sources.emplace("content/hero/poser.prefab.json", R"({"components": {"Transform": {}, "Animator": {},
        "AnimEffectDebuger": {"AnimTime": 0.25}}})");
    Start(sources);
  }
  ~ClassicActorRenderTest() override {
    WebGLActors::OnGameStop();
    OptimizeShaderKeywordAsset::ClearInstance();
    SystemInfos::s_isAssetBundle = false;
  }

  Ref<OptimizeShaderKeywordAsset> keywords_;
};

TEST_F(ClassicActorRenderTest, TheClassicActorIsTheEntityOnesAlgorithmOverTheTemplatesComponents) {
  auto& prefab = LoadAsset<ObjectTemplate>("hero", "hero.prefab");
  auto& stored = *prefab.Root()->GetComponent<ActorRender>();
  ASSERT_EQ(stored.renderList.size(), 1u);
  EXPECT_EQ(stored.renderList[0].renderer.Get(), prefab.Root()->GetComponent<Renderer>());
  EXPECT_TRUE(stored.renderList[0].pbrMaterialId > 0 && stored.renderList[0].uiMaterialId > 0);
  EXPECT_EQ(stored.materialAttach.Get(), prefab.Root()->GetComponent<MaterialAttach>());
  ASSERT_EQ(stored.nodeArray.size(), 2u);
  auto* policy = prefab.Root()->GetComponent<AsyncCreatePolicy>();
  ASSERT_TRUE(policy);
  EXPECT_EQ(std::tuple(policy->apperType, policy->fadeInTime), std::tuple(ApperaType::FadeIn, 2.0f));
  // The template's shared materials are made before the copy is taken and released at the end of
  // the test, after the copy has been destroyed, so the copy does not outlive them.
  prefab.Root()->GetComponent<MaterialAttach>()->CreateSharedMaterials();

  SceneObject* model = Instantiate(*prefab.Root());
  model->SetActive(true);
  auto& render = *model->GetComponent<ActorRender>();
  EXPECT_EQ(WebGLActors::ActorCount(), 1u);
  EXPECT_EQ(render.FindNode("Seat"), render.nodeArray[0].Get()) << "the first of equal names";
  render.SetUseMeshLODLevel(0);
  Renderer& renderer = *model->GetComponent<Renderer>();
  // Material and mesh arrive over some frames, so the test polls for the end state instead of
  // counting frames. It waits until the wanted quality is reached, nothing forces the renderer off
  // any more and a mesh is there.
  ASSERT_TRUE(Await([&] {
    return render.GetMaterialQuality() == 0 && RendererVisibles::GetForceRenderingOffReason(&renderer) == 0 &&
           renderer.GetMesh();
  }));
  EXPECT_EQ(renderer.SharedMaterial()->MainTexture()->Width(), 8);
  // Grey is set before the material is changed, so the value on the clone afterwards shows that
  // the grey state outlasts the change and does not go with the old material.
  render.SetIsGray(true);
  render.ChangeRenderMaterial(&renderer, render.renderList[0].uiMaterialId, render.renderList[0].pbrMaterialId);
  EXPECT_EQ(MaterialMgr::Instance().GetClonedMaterial(&renderer)->GetInt(kPostEffectType), 1) << "grey stays on";
  EXPECT_TRUE(render.TryGetBonesNameList().empty()) << "no skinned renderer";

  render.Clear();
  RunFrames(1);
  EXPECT_EQ(render.GetMaterialQuality(), 0);
  EXPECT_EQ(MaterialMgr::Instance().GetClonedMaterial(&renderer)->GetInt(kPostEffectType), 0);
  DestroyImmediate(model);
  EXPECT_EQ(WebGLActors::ActorCount(), 0u);
  prefab.Root()->GetComponent<MaterialAttach>()->ReleaseMaterials();
}

// The classic actor collects its effect anchors once, from itself and its active objects only.
TEST_F(ClassicActorRenderTest, EffectsAreSwitchedOffOnTheActiveAnchorsBelowTheActor) {
  auto* root = New<SceneObject>("actor");
  root->SetActive(false);
  const auto anchor = [&](bool active) {
    auto* object = New<SceneObject>("anchor");
    object->GetTransform().SetParent(&root->GetTransform());
    object->SetActive(active);
    return object->AddComponent<GameObjectAttach>();
  };
  GameObjectAttach *shown = anchor(true), *hidden = anchor(false);
  auto& render = *root->AddComponent<ActorRender>();
  root->SetActive(true);
  render.SetIsDisableAllAttachEffects(true, 2);
  EXPECT_TRUE(shown->IsSceneOptimize());
  EXPECT_EQ(shown->GetEffectOverrideQualityLevel(), 2);
  EXPECT_FALSE(hidden->IsSceneOptimize()) << "inactive when collected";
  // Both anchors are active from here on, and the switch goes off and on again, so a second
  // collection would find `hidden` as well. The actor keeps working from its first list, which
  // still has one entry.
  hidden->GetObject().SetActive(true);
  render.SetIsDisableAllAttachEffects(false, -1);
  render.SetIsDisableAllAttachEffects(true, 1);
  EXPECT_FALSE(hidden->IsSceneOptimize()) << "the list is not collected again";
  EXPECT_EQ(render.GetAllAttachEffects().size(), 1u);
  DestroyImmediate(root);
}

TEST_F(ClassicActorRenderTest, TheEffectPlacingAidIsStoredWithItsTemplate) {
  auto& prefab = LoadAsset<ObjectTemplate>("hero", "poser.prefab");
  const auto* stored = prefab.Root()->GetComponent<AnimEffectDebuger>();
  ASSERT_TRUE(stored);
  EXPECT_EQ(std::tuple(stored->AnimName, stored->AnimTime), std::tuple("stand", 0.25f));
  SceneObject* model = Instantiate(*prefab.Root());
  model->SetActive(true);
  RunFrames(1);
  EXPECT_EQ(model->GetComponent<AnimEffectDebuger>()->m_animator.Get(), model->GetComponent<Animator>())
      << "found when it starts";
  DestroyImmediate(model);
}

// Outside asset-bundle mode the template's own materials are used, and nothing is taken by id, so nothing is given
// back either: giving back references never taken would break the table's counts.
TEST_F(ClassicActorRenderTest, OutsideAssetBundleModeNoMaterialIsTakenOrGivenBack) {
  auto& prefab = LoadAsset<ObjectTemplate>("hero", "hero.prefab");
  // The flag changes after the template is loaded but before the copy is made, so it is the copy
  // that has to heed it. The ids stored in the template are still above zero; the empty
  // pbrMaterial shows that they were not looked up.
  SystemInfos::s_isAssetBundle = false;
  SceneObject* model = Instantiate(*prefab.Root());
  model->SetActive(true);
  auto& render = *model->GetComponent<ActorRender>();
  EXPECT_FALSE(render.renderList[0].pbrMaterial) << "not resolved";
  RunFrames(2);
  DestroyImmediate(model);
  EXPECT_EQ(MaterialDatas::GetUsingMaterialCount(), 0);
  EXPECT_EQ(CountLog("BigBug"), 0);
}

/// A classic model with a prepared fade material on each of two renderers.
class ActorFadeoutTest : public EngineTest {
 protected:
  // `own` and `glass` have default initialisers, which run before this body, so they exist
  // although they are declared further down. The root stays inactive until renderList is complete,
  // so the fade wakes with both renderers in its list.
  ActorFadeoutTest() {
    auto* root = New<SceneObject>("model");
    root->SetActive(false);
    fade = root->AddComponent<ActorFadeout>();
    for (int i = 0; i < 2; ++i) {
      auto* part = New<SceneObject>("part");
      part->GetTransform().SetParent(&root->GetTransform());
      auto* renderer = part->AddComponent<MeshRenderer>();
      renderer->SetSharedMaterial(own.Get());
      fade->renderList.push_back({.renderer = renderer, .materal = glass});
    }
    root->SetActive(true);
  }

  float Alpha(int i) const {
    return fade->renderList[i].renderer->PropertyBlock().GetColor(ShaderPropertyIds::MainColor).a;
  }
  Material* Shown(int i) const { return fade->renderList[i].renderer->SharedMaterial(); }

  Ref<Material> own = New<Material>(), glass = New<Material>();
  Ref<ActorFadeout> fade;
};

TEST_F(ActorFadeoutTest, AFadeOutShowsTheFadeMaterialsLowersTheAlphaAndComesBack) {
  int calls = 0;
  fade->Fadeout(1, [&] { ++calls; });
  EXPECT_EQ(Shown(0), glass.Get());
  std::vector<float> alphas;
  // After frame n the alpha is 1 - 0.25 x (n - 1), the value from before that frame's own time
  // step: 1, 0.75, 0.5. The fourth frame fills the second and ends the fade, so alpha 1 and the
  // own materials are seen there, not 0.25.
  for (int frame = 0; frame < 3; ++frame) {
    RunFrames(1, 0.25f);
    alphas.push_back(Alpha(1));
  }
  EXPECT_EQ(alphas, (std::vector{1.0f, 0.75f, 0.5f}));
  EXPECT_EQ(calls, 0);
  RunFrames(1, 0.25f);
  EXPECT_EQ(calls, 1) << "complete on the fourth frame";
  EXPECT_EQ(std::tuple(Shown(0), Shown(1), Alpha(0)), std::tuple(own.Get(), own.Get(), 1.0f));
}

// A fade-out's callback may start the next fade. A fade-in runs on the own materials, which come back as the fade-out
// ends; a new fade-out keeps the fade materials that it has just put on.
TEST_F(ActorFadeoutTest, TheFadeStartedByAFadeOutsCallbackDecidesTheMaterials) {
  // One frame of 0.25 s completes the first fade, so its callback starts a fade of 1 s within that
  // frame. The five frames that follow come to 1.25 s, which ends that fade too and leaves the
  // second pass the same starting state as the first.
  for (const bool fadeIn : {true, false}) {
    fade->Fadeout(0.25f, [&] { fadeIn ? fade->Fadein(1, nullptr) : fade->Fadeout(1, nullptr); });
    RunFrames(1, 0.25f);
    EXPECT_EQ(Shown(0), fadeIn ? own.Get() : glass.Get()) << "fading in " << fadeIn;
    EXPECT_EQ(Shown(1), fadeIn ? own.Get() : glass.Get()) << "fading in " << fadeIn;
    EXPECT_EQ(fade->Timer().IsFadingIn(), fadeIn);
    RunFrames(5, 0.25f);
    EXPECT_EQ(std::tuple(Shown(0), Alpha(0)), std::tuple(own.Get(), 1.0f)) << "fading in " << fadeIn;
  }
}

TEST_F(ActorFadeoutTest, AFadeInDuringAFadeOutEndsItAtOnceAndStartsFromNothing) {
  int outs = 0, ins = 0;
  fade->Fadeout(1, [&] { ++outs; });
  RunFrames(1, 0.25f);
  // Fadein finishes the running fade-out inside the call: its callback has run and the own
  // materials are back before another frame passes. Alpha 0 is set at once too, so the model does
  // not flash at full alpha.
  fade->Fadein(1, [&] { ++ins; });
  EXPECT_EQ(outs, 1);
  EXPECT_EQ(std::tuple(Shown(0), Alpha(0)), std::tuple(own.Get(), 0.0f)) << "own materials, alpha 0";
  RunFrames(4, 0.25f);
  EXPECT_EQ(ins, 1);
  EXPECT_EQ(Alpha(1), 1);

  // A duration of 0 still puts the fade materials on. As the timer does not run, these frames
  // bring neither the callback nor the own materials back.
  fade->Fadeout(0, [&] { ++outs; });
  RunFrames(3);
  EXPECT_EQ(outs, 1) << "a fade of no time never advances nor calls back";
  EXPECT_EQ(Shown(0), glass.Get());
}

}  // namespace
}  // namespace Quorvel

namespace Quorvel {
namespace {

/// An animator whose one state carries a timeline of a "step" at the half and a "land" at the end.
class ActorTimelineEventTest : public EngineTest {
 protected:
  // The actor is left inactive, so each test can set its values first; ActorTimelineEvent applies
  // its times when the actor is enabled.
  ActorTimelineEventTest() {
    auto* controller = New<AnimatorController>();
    auto* clip = New<AnimationClip>();
    clip->SetCurves({{"", "weight", {{{0, 0}, {1, 1}}}}});
    auto* timeline = New<Velmora::AnimatorTimelineBehaviour>();
    timeline->timelineEvents = {{.normalizedTime = 0.5f, .action = {"step", ""}},
                                {.normalizedTime = 1, .action = {"land", ""}}};
    controller->layers.push_back({.name = "Base", .states = {{.name = "Idle", .motion = clip}}});
    controller->layers[0].states[0].behaviours = {timeline};
    actor = New<SceneObject>("actor");
    actor->SetActive(false);
    actor->AddComponent<Animator>()->SetRuntimeController(controller);
    events = actor->AddComponent<ActorTimelineEvent>();
  }

  std::vector<float> Times() const {
    std::vector<float> times;
    for (const auto& event :
         actor->GetComponent<Animator>()->GetBehaviour<Velmora::AnimatorTimelineBehaviour>()->timelineEvents)
      times.push_back(event.normalizedTime);
    return times;
  }

  SceneObject* actor;
  ActorTimelineEvent* events;
};

// The pose step, which only an editor's view would call: the chosen state, at the chosen moment, on layer 0.
TEST_F(ActorTimelineEventTest, TheEffectPlacingAidPosesItsAnimatorAtTheChosenMoment) {
  auto* controller = Cast<AnimatorController>(actor->GetComponent<Animator>()->RuntimeController());
  // The clip lasts 2 s so that two readings of AnimTime can be told apart: 0.5 as a share of the
  // clip gives a normalized time of 0.5, while 0.5 s would give 0.25. "stand" is the state posed
  // while AnimName is untouched.
  auto* clip = New<AnimationClip>();
  clip->SetCurves({{"", "weight", {{{0, 0}, {2, 1}}}}});
  controller->layers[0].states.push_back({.name = "stand", .motion = clip});
  auto& aid = *actor->AddComponent<AnimEffectDebuger>();
  aid.AnimTime = 0.5f;
  actor->SetActive(true);
  aid.PoseForEditorView();
  const AnimatorStateInfo state = actor->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(state.IsName("stand"));
  EXPECT_NEAR(state.normalizedTime, 0.5f, 1e-6f) << "advanced by nothing";
  aid.AnimName = "Idle";
  aid.AnimTime = 0;
  aid.PoseForEditorView();
  EXPECT_TRUE(actor->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(ActorTimelineEventTest, TheStoredTimesReplaceThoseOfTheNamedEventsWhenEnabled) {
  // "step" moves from 0.5 to 0.3 by its name, while "land" has no entry here and keeps its 1.
  events->eventTimes = {{"step", 0.3f}, {"jump", 0.9f}};
  actor->SetActive(true);
  EXPECT_EQ(Times(), (std::vector{0.3f, 1.0f})) << "a name that no event has changes nothing";

  // Not even the first entry's 0.8 is written, so the names are checked as a whole before a time
  // is set, and the times of the earlier refresh remain.
  events->eventTimes = {{"land", 0.8f}, {"land", 0.7f}};
  ExpectLog("[ActorTimelineEvent] RefreshEventTimeline");
  events->RefreshEventTimeline();
  EXPECT_EQ(Times(), (std::vector{0.3f, 1.0f})) << "a name twice is refused before anything changes";
}

}  // namespace
}  // namespace Quorvel
