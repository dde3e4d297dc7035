/*
 * Checks scene components one at a time by setting their public fields and reading back what they
 * wrote to textures, transforms, animators and buttons. The plain tests build what they need
 * inline; the two fixtures build a magic circle and a particle comparison page in their
 * constructors. Where a component reads its fields on waking, its object stays inactive until they
 * are set. The animator tests step frames of zero seconds, so the animator does its work without
 * its time moving on.
 */
#include "scenes/effects/scene_marks.h"
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/assets/object_template.h"
#include "platform/assets/scenes.h"
#include "platform/graphics/resources/texture.h"
#include "platform/objects/scene_object.h"
#include "render/core/settings/pipeline_asset.h"
#include "scenes/effects/fazhen.h"
#include "scenes/effects/particle_test_ui.h"
#include "tests/support/engine_test.h"
#include "widgets/controls/button.h"
#include "widgets/graphics/text.h"

namespace Quorvel {
namespace {

using SceneMarks = EngineTest;

TEST_F(SceneMarks, TheGamesLayerNamesFillTheSlotsAfterThePipelinesOwn) {
  QZPipelineResources resources;
  resources.renderingLayerMaskNames = {"Hero", "Effect", "Water"};
  struct Case {
    const char* why;
    size_t slots;
    std::vector<size_t> named;
  };
  // The names go in from index 15 on. With 32 slots all three fit, at 15, 16 and 17; with 16 slots
  // only index 15 is left; with 15 slots the last index is 14 and nothing is written. A table that
  // grew would show up too, since an added entry would not be "-".
  for (const auto& [why, slots, named] :
       {Case{"a full table", 32, {15, 16, 17}}, {"room for one", 16, {15}}, {"no room", 15, {}}}) {
    std::vector<std::string> names(slots, "-");
    resources.GetRenderingLayerMaskNames(names);
    std::vector<size_t> changed;
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] != "-") changed.push_back(i);
    }
    EXPECT_EQ(changed, named) << why;
    if (slots == 32) {
      EXPECT_EQ(names[17], "Water");
    }
  }
}

TEST_F(SceneMarks, ThePipelineListsTheGamesLayerNamesUnderBothItsNames) {
  auto* game = New<QZPipelineResources>();
  game->renderingLayerMaskNames = {"Hero"};
  auto* pipeline = New<QuorvelRenderPipelineAsset>();
  pipeline->userResources = game;
  EXPECT_EQ(pipeline->RenderingLayerMaskNames()[15], "Hero");
  EXPECT_EQ(pipeline->PrefixedRenderingLayerMaskNames(), pipeline->RenderingLayerMaskNames());
}

TEST_F(SceneMarks, AMipmapBiasHoldsOnlyWhileItsComponentIsEnabled) {
  auto* a = New<Texture2D>(4, 4);
  auto* b = New<Texture2D>(4, 4);
  auto* holder = New<SceneObject>();
  // The component must not become enabled before its textures and bias are set, so the object is
  // inactive while they are filled in.
  holder->SetActive(false);
  auto& control = *holder->AddComponent<MipmapControl>();
  // The null entry has to be skipped both when the bias is applied and when it is taken back.
  control.textures = {a, b, nullptr};
  control.mipMapBias = -0.5f;
  holder->SetActive(true);
  EXPECT_EQ(std::tuple(a->mipMapBias, b->mipMapBias), std::tuple(-0.5f, -0.5f));
  // Disabling writes 0 to the textures, so the bias does not stay behind on assets that other
  // objects may share.
  control.SetEnabled(false);
  EXPECT_EQ(std::tuple(a->mipMapBias, b->mipMapBias), std::tuple(0.0f, 0.0f));
}

TEST_F(SceneMarks, ADetailSceneIsThereOnlyOnceItIsLoaded) {
  SceneDetails details;
  details.detailScene = {"maps", "details/missing.scene"};
  EXPECT_FALSE(details.IsLoaded(details.detailScene));
  auto* scene = New<SceneAsset>();
  scene->SetRoot(*ObjectTemplate::NewRoot("meadow_detail"));
  scene->SetName("meadow_detail");
  Scenes::LoadNow(*scene, LoadSceneMode::Additive);
  details.detailScene = {"maps", "details/meadow_detail.scene"};
  EXPECT_TRUE(details.IsLoaded(details.detailScene)) << "by the file name, without folder or extension";
}

}  // namespace
}  // namespace Quorvel

namespace Quorvel {
namespace {

/// A magic circle whose animator plays one state of two seconds at speed 1.
class MagicCircle : public EngineTest {
 protected:
  // The curve turns the circle once, from 0 to 360 degrees in two seconds. That length of 2 is the
  // number the speeds in the tests below are worked out from. The object is activated last, when
  // the animator has its controller and the circle its animator and authored size.
  MagicCircle() {
    auto* clip = New<AnimationClip>();
    clip->wrapMode = WrapMode::Loop;
    clip->SetCurves({{"", "localEulerAnglesRaw.y", {{{0, 0}, {2, 360}}}}});
    auto* controller = New<AnimatorController>();
    AnimatorControllerLayer& layer = controller->layers.emplace_back();
    layer.name = "Base";
    layer.states = {{.name = "Turn", .motion = clip}};
    object = New<SceneObject>("Circle");
    object->SetActive(false);
    animator = object->AddComponent<Animator>();
    animator->SetRuntimeController(controller);
    circle = object->AddComponent<Fazhen>();
    circle->animator = animator;
    circle->originalSize = {1, 2};
    object->SetActive(true);
  }

  SceneObject* object;
  Animator* animator;
  Fazhen* circle;
};

TEST_F(MagicCircle, SizeScalesByTheAuthoredSizeAndTurningKeepsTheOtherAxes) {
  // The authored size is 1 by 2, so 2 by 4 gives a ratio of 2 on both sides, and that ratio goes
  // to all three axes, z included.
  circle->SetSize({2, 4});
  EXPECT_EQ(object->GetTransform().LocalScale(), (Vector3{2, 2, 2}));
  // First the requested size is zero, then the authored one, which would otherwise be a divisor.
  // Both calls must leave the scale of 2 from above.
  circle->SetSize({0, 0});
  circle->originalSize = {};
  circle->SetSize({3, 3});
  EXPECT_EQ(object->GetTransform().LocalScale(), (Vector3{2, 2, 2})) << "a zero size on either side changes nothing";

  // The x and z angles are set first so that a turn that overwrote the whole rotation would be
  // noticed.
  object->GetTransform().SetLocalEulerAngles({10, 0, 20});
  circle->SetRotateY(45);
  const Vector3 euler = object->GetTransform().LocalEulerAngles();
  EXPECT_NEAR(euler.x, 10, 1e-3f);
  EXPECT_NEAR(euler.y, 45, 1e-3f);
  EXPECT_NEAR(euler.z, 20, 1e-3f);
}

TEST_F(MagicCircle, PlayFitsTheAnimationIntoTheTotalTimeStartingPartWayIn) {
  circle->Play(0, 0);
  EXPECT_EQ(animator->speed, 1) << "no total time, nothing to do";
  // One second of four has gone by. The two-second state has to last four seconds, so the speed is
  // 2 / 4 = 0.5, and it starts at 1 / 4 = 0.25 of its length, which is checked once frames have
  // run.
  circle->Play(1, 4);
  EXPECT_EQ(animator->speed, 0.5f) << "the state it starts in is known before the animator's first step";
  RunFrames(2, 0);
  // The speed and length noted are those of the state itself, 1 and 2, not the 0.5 that Play has
  // set.
  EXPECT_EQ(std::tuple(circle->originalSpeed, circle->originalTime), std::tuple(1.f, 2.f));
  EXPECT_EQ(animator->speed, 0.5f);
  RunFrames(1, 0);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-4f);
  circle->Play(-3, 4);
  RunFrames(1, 0);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0, 1e-4f) << "a negative elapse counts as 0";
}

TEST_F(MagicCircle, WithoutAnAnimatorTheClipListsPlayAtTheFirstSpeedSeen) {
  auto* clip = New<AnimationClip>();
  clip->wrapMode = WrapMode::Loop;
  clip->SetCurves({{"", "localEulerAnglesRaw.y", {{{0, 0}, {2, 360}}}}});
  // Clearing the animator makes Play turn to the Animation component instead.
  circle->animator = nullptr;
  auto* animation = object->AddComponent<Animation>();
  animation->AddClip(clip, "Turn");
  animation->clip = clip;
  animation->GetState("Turn")->speed = 3;
  // The clip lasts 2 seconds and the state starts at speed 3, so a total of 4 gives 3 * 2 / 4 =
  // 1.5.
  circle->Play(0, 4);
  EXPECT_EQ(std::tuple(circle->initSpeed, animation->GetState("Turn")->speed), std::tuple(3.f, 1.5f));
  // From the base of 3 this is 3 * 2 / 1 = 6. Taking the current 1.5 as the base would give 3, and
  // the speed would drift with each call.
  circle->Play(0, 1);
  EXPECT_EQ(animation->GetState("Turn")->speed, 6) << "the speed first seen stays the base";
  EXPECT_TRUE(animation->IsPlaying());
}

}  // namespace
}  // namespace Quorvel

namespace Quorvel {
namespace {

/// The comparison page with one effect of each kind, a button pattern with a label, and a label of its own.
class ParticleTestPage : public EngineTest {
 protected:
  // The page is built on an inactive object, because it makes its buttons from these arrays, the
  // pattern and the layouts once it is active. The pattern needs a Text below it, which receives
  // the effect's name.
  ParticleTestPage() {
    auto* oldEffect = ObjectTemplate::NewRoot("OldFire");
    auto* newEffect = ObjectTemplate::NewRoot("NewFire");
    auto* pattern = ObjectTemplate::NewRoot("Button");
    pattern->AddComponent<Button>();
    auto* caption = New<SceneObject>("Caption");
    caption->GetTransform().SetParent(&pattern->GetTransform());
    caption->AddComponent<Text>();
    auto* canvas = New<SceneObject>("Page");
    canvas->SetActive(false);
    page = canvas->AddComponent<ParticleTestUI>();
    page->prefab_OldArray = {oldEffect};
    page->prefab_NewArray = {newEffect};
    page->prefab_CreateBtn = pattern;
    page->oldButtonLayout = &New<SceneObject>("Old")->GetTransform();
    page->newButtonLayout = &New<SceneObject>("New")->GetTransform();
    page->labelUI = New<SceneObject>("Label")->AddComponent<Text>();
    canvas->SetActive(true);
  }

  Button& OldButton() const { return *page->oldButtons.at(0)->GetComponent<Button>(); }
  std::string Label() const { return std::string(page->labelUI->GetText()); }

  ParticleTestUI* page;
};

TEST_F(ParticleTestPage, ButtonsMakeTenCopiesAClickAndClearTakesTenAway) {
  ASSERT_EQ(page->oldButtons.size(), 1u);
  ASSERT_EQ(page->newButtons.size(), 1u);
  EXPECT_TRUE(page->oldButtons[0]->ActiveSelf());
  EXPECT_FALSE(page->newButtons[0]->ActiveSelf()) << "the new kind's buttons wait until switched to";
  EXPECT_EQ(page->oldButtons[0]->GetComponentInChildren<Text>(true)->GetText(), "OldFire");

  OldButton().Press();
  OldButton().Press();
  ASSERT_EQ(page->oldList.size(), 20u);
  // Two clicks give indices 0 to 19. Index 13 is the fourth copy of the second row, so it also
  // shows that the second click goes on from where the first stopped.
  EXPECT_EQ(page->oldList[13]->GetTransform().Position(), (Vector3{-2, -7, 11})) << "ten to a row";
  EXPECT_EQ(Label(), "旧粒子系统对象 数量 :20");

  page->SwitchObj();
  EXPECT_FALSE(page->oldList[0]->ActiveSelf());
  EXPECT_TRUE(page->newButtons[0]->ActiveSelf());
  EXPECT_EQ(Label(), "新粒子 数量 :0");
  page->Clear();
  // Back on the old kind, three clears take 20 to 10, then to 0, and the last one finds an empty
  // list and must change nothing.
  page->SwitchObj();
  page->Clear();
  page->Clear();
  page->Clear();
  EXPECT_TRUE(page->oldList.empty());
  EXPECT_EQ(Label(), "旧粒子系统对象 数量 :0");
}

}  // namespace
}  // namespace Quorvel
