/*
 * Checks the animator helper components against a real Animator whose frames are stepped by hand.
 * The fixture builds one controller with two layers, each holding a looping Idle and Run, and one
 * object that carries the Animator and its event dispatcher. Behaviours placed on Idle raise
 * events, and the dispatcher hands them to a listener that appends each parameter to a shared
 * list, which the tests then count or compare. A change asked of the Animator, such as Play, is
 * followed by a frame before its outcome is read.
 */
#include "platform/objects/scene_object.h"
#include "tests/support/engine_test.h"
#include "velmora/animation/animator_behaviours.h"
#include "velmora/animation/animator_components.h"

namespace Velmora {
namespace {

/// One looping second of nothing in particular.
AnimationClip* Loop() {
  // The single curve runs from 0 at 0 s to 1 at 1 s, so the clip lasts one second and normalized
  // time equals seconds at speed 1. The timeline test's frame arithmetic rests on this.
  auto* clip = New<AnimationClip>();
  clip->wrapMode = WrapMode::Loop;
  clip->SetCurves({{"", "weight", {{{0, 0}, {1, 1}}}}});
  return clip;
}

class AnimatorHelpersTest : public EngineTest {
 protected:
  AnimatorHelpersTest() {
    controller = New<AnimatorController>();
    controller->parameters = {{"speed", AnimatorControllerParameterType::Float},
                              {"hit", AnimatorControllerParameterType::Trigger},
                              {"armed", AnimatorControllerParameterType::Bool}};
    for (const char* name : {"Base", "Upper"}) {
      AnimatorControllerLayer& layer = controller->layers.emplace_back();
      layer.name = name;
      layer.states = {{.name = "Idle", .motion = Loop()}, {.name = "Run", .motion = Loop()}};
    }
    actor = New<SceneObject>("Actor");
    animator = actor->AddComponent<Animator>();
    dispatcher = actor->AddComponent<AnimatorEventDispatcher>();
    // The listener keeps the parameter and not the event name, so an action {"step", "left"} is
    // heard as "left".
    dispatcher->ListenEvent(
        "step", [this](std::string_view parameter, const AnimatorStateInfo&) { heard.emplace_back(parameter); });
  }
  // The hook is static and would outlive the test. One test sets it to a lambda that captures
  // locals by reference, so it must be cleared before another test dispatches.
  ~AnimatorHelpersTest() override { AnimatorEventDispatcher::DispatchEventCallback = nullptr; }

  /// Puts a copy of the behaviour on the base layer's Idle.
  template <class T>
  T& OnIdle(T* behaviour) {
    // The behaviour has to be on the state before the controller is handed over, because the
    // animator answers GetBehaviour with its own instance. Changes made to the argument afterwards
    // are not the way to reach that instance; use the returned reference.
    controller->layers[0].states[0].behaviours.push_back(behaviour);
    animator->SetRuntimeController(controller);
    return *animator->GetBehaviour<T>();
  }

  AnimatorController* controller;
  SceneObject* actor;
  Animator* animator;
  AnimatorEventDispatcher* dispatcher;
  std::vector<std::string> heard;
};

TEST_F(AnimatorHelpersTest, TimelineEventsFireOncePerLoopAndMakeUpForAMissedOne) {
  auto* timeline = New<AnimatorTimelineBehaviour>();
  timeline->timelineEvents = {{.normalizedTime = 0.5f, .action = {"step", "left"}}};
  OnIdle(timeline);
  RunFrames(1);
  RunFrames(4, 0.25f);  // To 1.0: once, at 0.5.
  EXPECT_EQ(heard.size(), 1u);
  RunFrames(4, 0.25f);  // To 2.0: once more.
  EXPECT_EQ(heard.size(), 2u);
  // At speed 10 a frame of 0.25 s advances 2.5 loops, from 2.0 to 4.5. The event point is passed
  // at 2.5, 3.5 and 4.5, yet two calls are expected, which takes the count from 2 to 4: a long
  // step makes up one missed loop, not every one.
  animator->speed = 10;
  RunFrames(1, 0.25f);  // To 4.5 in one step: the loop from 2 to 3 is made up, then 4.5 fires.
  EXPECT_EQ(heard.size(), 4u);
  EXPECT_EQ(heard.back(), "left");
}

TEST_F(AnimatorHelpersTest, StateActionsGoToTheDispatcherUnlessTheHookTakesThem) {
  auto* actions = New<AnimatorStateBehaviour>();
  actions->exitActions = {{"step", "out"}};
  actions->enterActions = {{"step", "in"}, {"other", ""}};
  OnIdle(actions);
  // This frame enters Idle as the default state and gives "in". The "other" action leaves no mark
  // in the list, since nothing listens for that name.
  RunFrames(1);
  animator->Play("Run", 0);
  RunFrames(1);
  EXPECT_THAT(heard, testing::ElementsAre("in", "out"));

  std::vector<std::string> hooked;
  AnimatorEventDispatcher::DispatchEventCallback = [&](SceneObject& object, std::string_view name, std::string_view,
                                                       const AnimatorStateInfo&) {
    EXPECT_EQ(&object, actor);
    hooked.emplace_back(name);
  };
  animator->Play("Idle", 0);
  RunFrames(1);
  EXPECT_THAT(hooked, testing::ElementsAre("step", "other"));
  // The count is still the two entries from before the hook was set, so an event taken by the hook
  // does not reach the listeners as well.
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(AnimatorHelpersTest, WaitingEndsAtTheFirstEventOfItsNameOnly) {
  // Two kinds of wait are open on one name: a token that is polled, and a callback added through
  // the animator instead of the dispatcher. The second "hit" below shows that the callback was
  // dropped after its first call.
  const AnimatorEventWait wait = dispatcher->WaitEvent("hit");
  int once = 0;
  AnimatorExtensions::WaitEvent(*animator, "hit", [&](std::string_view, const AnimatorStateInfo&) { ++once; });
  dispatcher->DispatchEvent("miss", "", {});
  EXPECT_FALSE(wait.IsDone());
  dispatcher->DispatchEvent("hit", "", {});
  dispatcher->DispatchEvent("hit", "", {});
  EXPECT_TRUE(wait.IsDone());
  EXPECT_EQ(once, 1);
  ExpectLog("WaitEvent without a callback");
  dispatcher->WaitEvent("hit", AnimatorEventDispatcher::Callback());
}

TEST_F(AnimatorHelpersTest, AOneShotWaitThatThrowsWaitsOn) {
  int calls = 0;
  const auto failFirst = [&] {
    if (++calls == 1) throw std::runtime_error("not yet");
  };
  dispatcher->WaitEvent("hit", [&](std::string_view, const AnimatorStateInfo&) { failFirst(); });
  dispatcher->WaitEvent("swing", std::function<void()>(failFirst));
  for (const char* name : {"hit", "swing"}) {
    // Both waits share the counter, so it starts again for each name. The first dispatch makes it
    // 1 and throws, the second makes it 2 and completes the wait, and the third finds nothing left
    // to call.
    calls = 0;
    EXPECT_THROW(dispatcher->DispatchEvent(name, "", {}), std::runtime_error) << name;
    for (int i = 0; i < 2; ++i) dispatcher->DispatchEvent(name, "", {});
    EXPECT_EQ(calls, 2) << name << ": called again, then done";
  }

  // One that lets its animator go ends without fault.
  AnimatorExtensions::WaitEvent(*animator, "hit",
                                [&](std::string_view, const AnimatorStateInfo&) { DestroyImmediate(dispatcher); });
  dispatcher->DispatchEvent("hit", "", {});
}

TEST_F(AnimatorHelpersTest, ResetBehaviourClearsItsTriggersOnEntry) {
  auto* reset = New<AnimatorResetBehaviour>();
  reset->enterResets = std::vector<std::string>{"hit"};
  OnIdle(reset);
  RunFrames(1);
  // Idle has to be left first. The trigger is then set while Run plays, so that entering Idle
  // again is what clears it, and not the entry at the start.
  animator->Play("Run", 0);
  RunFrames(1);
  animator->SetTrigger("hit");
  animator->Play("Idle", 0);
  RunFrames(1);
  EXPECT_FALSE(animator->GetBool("hit"));
}

TEST_F(AnimatorHelpersTest, PreserveKeepsParametersAndEachLayersStateAcrossADisable) {
  animator->SetRuntimeController(controller);
  actor->AddComponent<PreserveAnimatorOnDisable>();
  RunFrames(1);
  animator->SetFloat("speed", 3);
  animator->SetBool("armed", true);
  animator->Play("Run", 0);
  animator->Play("Run", 1);
  // Play takes hold during a frame, so without this one the disable would come before either layer
  // had reached Run.
  RunFrames(1);
  actor->SetActive(false);
  actor->SetActive(true);
  RunFrames(1);
  EXPECT_EQ(animator->GetFloat("speed"), 3);
  EXPECT_TRUE(animator->GetBool("armed"));
  for (int layer : {0, 1}) EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(layer).IsName("Run")) << layer;
}

TEST_F(AnimatorHelpersTest, AParameterGroupWaitsForItsAnimator) {
  auto* group = actor->AddComponent<AnimatorParameterGroup>();
  group->animator = animator;
  group->parameters = {{.ID = Animator::StringToHash("speed"), .ParameterType = 1, .FloatValue = 2},
                       {.ID = Animator::StringToHash("hit"), .ParameterType = 9, .BooleanValue = true},
                       {.ID = 7, .ParameterType = 2}};
  // The animator has no controller during these two frames, so there are no parameters to write
  // to. The group must hold its values and apply them once a controller arrives.
  RunFrames(2);
  animator->SetRuntimeController(controller);
  RunFrames(1);
  EXPECT_EQ(animator->GetFloat("speed"), 2);
  EXPECT_TRUE(animator->GetBool("hit"));
}

}  // namespace
}  // namespace Velmora
