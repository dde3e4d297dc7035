/*
 * Builds small node trees from JSON and checks how their animation components act on the engine
 * objects behind them. The fixture registers the component kinds and initializes the animators
 * before a test body runs, and its destructor stops them again. A test builds its tree, runs
 * frames, then fetches components by node path and reads or drives the engine object they hold.
 * The controller made by the fixture is set on an animator by hand where a test needs one, since
 * the JSON trees name none.
 */
#include "platform/objects/scene_object.h"
#include "scene_components/mirrors/rgui_animation.h"
#include "scene_components/mirrors/rgui_animator.h"
#include "tests/support/content/entity_test.h"
#include "velmora/animation/animator_events.h"

namespace Quorvel {
namespace {

class AnimatorComponentsTest : public EntityTest {
 protected:
  AnimatorComponentsTest() {
    RegisterAnimatorKinds();
    RegisterAnimationKinds();
    RGUIAnimators::Initialize();
    controller = New<AnimatorController>();
    controller->parameters = {{"speed", AnimatorControllerParameterType::Float},
                              {"hit", AnimatorControllerParameterType::Trigger}};
    // Every layer gets the same three state names, so each can be put in a state of its own and a
    // name alone never tells which layer is meant.
    for (const char* name : {"Base", "Upper", "Face"}) {
      AnimatorControllerLayer& layer = controller->layers.emplace_back();
      layer.name = name;
      layer.states = {{.name = "Idle"}, {.name = "Run"}, {.name = "Jump"}};
    }
  }
  ~AnimatorComponentsTest() override { RGUIAnimators::OnGameStop(); }

  AnimatorController* controller;
};

TEST_F(AnimatorComponentsTest, TheMirrorTakesItsModesFromTheRecordAndReleasesThem) {
  RGUINode& root = Build(R"({"children": [
      {"name": "a", "components": {"Animator": {"updateMode": 2, "cullingMode": 2}}},
      {"name": "b", "components": {"Animator": {}}}]})");
  RunFrames();
  auto& mirror = ComAt<RGUIAnimator>(root, "a", ComType::Animator);
  Animator* animator = mirror.GetAnimator();
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->updateMode, AnimatorUpdateMode::UnscaledTime);
  EXPECT_EQ(animator->cullingMode, AnimatorCullingMode::CullCompletely);
  // Node "b" gives no modes, so this is the default; Release below brings the other animator back
  // to the same value.
  EXPECT_EQ(ComAt<RGUIAnimator>(root, "b", ComType::Animator).GetAnimator()->cullingMode,
            AnimatorCullingMode::AlwaysAnimate);
  // Gives Release a controller to clear. The engine animator is read again through the pointer
  // taken earlier, after its mirror has let go of it.
  animator->SetRuntimeController(controller);
  mirror.Release();
  EXPECT_EQ(animator->RuntimeController(), nullptr);
  EXPECT_EQ(animator->cullingMode, AnimatorCullingMode::AlwaysAnimate);
}

TEST_F(AnimatorComponentsTest, StateEventsReachTheDispatcherOfTheirNode) {
  RGUINode& root = Build(R"({"children": [
      {"name": "actor", "components": {"Animator": {}, "AnimatorEventDispatcher": {}}},
      {"name": "mute", "components": {"Animator": {}}}]})");
  RunFrames();
  auto& dispatcher = ComAt<RGUIAnimatorEventDispatcher>(root, "actor", ComType::AnimatorEventDispatcher);
  std::vector<std::string> heard;
  dispatcher.ListenEvent(
      "step",
      [&](std::string_view param, const AnimatorStateInfo* info) {
        EXPECT_NE(info, nullptr);
        heard.emplace_back(param);
      },
      false);
  const Velmora::AnimatorEventWait wait = dispatcher.WaitEvent("exit");

  Animator& actor = *ComAt<RGUIAnimator>(root, "actor", ComType::Animator).GetAnimator();
  const Velmora::AnimatorAction step{"step", "left"};
  step.TriggerAction(actor, {});
  step.TriggerAction(*ComAt<RGUIAnimator>(root, "mute", ComType::Animator).GetAnimator(), {});  // Dropped.
  // Neither the listener nor the wait uses this name, so both must stay as they were.
  Velmora::AnimatorAction{"enter", ""}.TriggerAction(actor, {});
  EXPECT_THAT(heard, testing::ElementsAre("left"));
  EXPECT_FALSE(wait.IsDone());
  Velmora::AnimatorAction{"exit", ""}.TriggerAction(actor, {});
  EXPECT_TRUE(wait.IsDone());

  dispatcher.Release();  // Every listener goes.
  // Sends the same action that was heard before; the count staying at 1 shows that the listener is
  // gone.
  step.TriggerAction(actor, {});
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(AnimatorComponentsTest, PreserveRestoresEachLayersStateInOrder) {
  RGUINode& root = Build(R"({"children": [
      {"name": "actor", "components": {"Animator": {}, "PreserveAnimatorOnDisable": {}}}]})");
  RunFrames();
  Animator& animator = *ComAt<RGUIAnimator>(root, "actor", ComType::Animator).GetAnimator();
  animator.SetRuntimeController(controller);
  RunFrames();
  animator.SetFloat("speed", 4);
  // Indexed by layer: Base runs, Upper jumps and Face idles. All three differ, so a restore that
  // mixed up the layers would fail.
  const char* states[] = {"Run", "Jump", "Idle"};
  for (int layer = 0; layer < 3; ++layer) animator.Play(states[layer], layer);
  RunFrames();
  RGUINode& actor = At(root, "actor");
  // No frame runs between the two calls, so the parameter and the states have to survive an
  // immediate off and on.
  actor.SetGoActive(false);
  actor.SetGoActive(true);
  RunFrames();
  EXPECT_EQ(animator.GetFloat("speed"), 4);
  for (int layer = 0; layer < 3; ++layer) {
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(layer).IsName(states[layer])) << layer;
  }
}

TEST_F(AnimatorComponentsTest, AnAnimationAttachWithNoClipsIsDoneAtItsFirstUpdate) {
  RGUINode& root = Build(R"({"children": [{"name": "door", "components": {
      "AnimationAttach": {"animations": [{"animationLinkId": "./leaf", "clips": [], "renderers": []}]}},
      "children": [{"name": "leaf", "components": {"Animation": {"playAutomatically": false, "cullingType": 1}}}]}]})");
  RunFrames(2);
  auto& attach = ComAt<RGUIAnimationAttach>(root, "door", ComType::AnimationAttach);
  EXPECT_TRUE(attach.loading.IsAllLoaded());
  ASSERT_EQ(attach.GetInspectorInfo().size(), 1u);
  Animation* leaf = attach.GetInspectorInfo()[0].animation.Get();
  ASSERT_NE(leaf, nullptr);
  // The link "./leaf" is resolved from the door node. Comparing pointers shows that the attachment
  // holds the very component the leaf's mirror owns, not a second one.
  EXPECT_EQ(leaf, ComAt<RGUIAnimation>(root, "door/leaf", ComType::Animation).GetComponent());
  EXPECT_FALSE(leaf->playAutomatically);
  EXPECT_EQ(leaf->cullingType, AnimationCullingType::BasedOnRenderers);
}

}  // namespace
}  // namespace Quorvel
