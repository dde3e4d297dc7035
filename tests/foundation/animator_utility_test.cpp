/*
 * Checks AnimatorUtility, which tests a parameter or state name before it passes a call on to an
 * Animator, from C++ and from Lua. The tests build their animators on one two-layer controller
 * that the fixture sets up. After a Play they run a frame before they read the current state.
 */
#include "foundation/objects/animator_utility.h"
#include "platform/animation/animation_bindings.h"
#include "platform/animation/animator.h"
#include "platform/objects/scene_object.h"
#include "tests/support/script_test.h"

namespace Quorvel {
namespace {

class AnimatorUtilityTest : public ScriptTest {
 protected:
  AnimatorUtilityTest() {
    BindAnimation(globals);
    BindAnimatorUtility(globals);
    base = New<AnimatorController>();
    base->parameters = {{"speed", AnimatorControllerParameterType::Float},
                        {"jump", AnimatorControllerParameterType::Trigger}};
    // Both layers have Idle, but only Base has Walk and only Upper has Wave, so a state asked for
    // on the wrong layer can be told from one that is missing everywhere.
    for (const char* name : {"Base", "Upper"}) {
      AnimatorControllerLayer& layer = base->layers.emplace_back();
      layer.name = name;
      // Compared as a string_view, since comparing two char pointers would compare addresses.
      layer.states = {{.name = "Idle"}, {.name = name == std::string_view("Base") ? "Walk" : "Wave"}};
    }
  }

  // Each animator gets its own object, so parameter values stay apart even when two animators
  // share a controller.
  Animator* MakeAnimator(RuntimeAnimatorController* controller) {
    auto* animator = New<SceneObject>("Actor")->AddComponent<Animator>();
    animator->SetRuntimeController(controller);
    return animator;
  }

  AnimatorController* base;
};

TEST_F(AnimatorUtilityTest, AnOverrideControllerPassesOnlyTheParametersOfItsBase) {
  const int cached = AnimatorUtility::CachedControllerCount();  // The cache outlives a test.
  Animator* plain = MakeAnimator(base);
  ExpectLog("no float parameter");  // A plain controller is asked directly, also for a name that it lacks.
  AnimatorUtility::SetFloat(plain, "height", 2);
  AnimatorUtility::SetFloat(plain, "speed", 2);
  EXPECT_EQ(AnimatorUtility::GetFloat(plain, "speed"), 2);
  EXPECT_EQ(AnimatorUtility::CachedControllerCount(), cached);

  // The count has not moved up to here, so the one set added below comes from these two override
  // controllers.
  Animator* first = MakeAnimator(New<AnimatorOverrideController>(base));
  Animator* second = MakeAnimator(New<AnimatorOverrideController>(base));
  AnimatorUtility::SetFloat(first, "height", 2);  // Not asked: nothing logged.
  AnimatorUtility::SetTrigger(first, "fly");
  AnimatorUtility::SetTrigger(second, "jump");
  // A trigger that is set and not yet used up reads as true.
  EXPECT_TRUE(AnimatorUtility::GetBool(second, "jump"));
  EXPECT_EQ(AnimatorUtility::GetFloat(first, "height"), 0);
  EXPECT_EQ(AnimatorUtility::CachedControllerCount(), cached + 1);  // Both share the base's set.
  EXPECT_EQ(AnimatorUtility::GetFloat(nullptr, "speed"), 0);
}

TEST_F(AnimatorUtilityTest, StatesAreCheckedOnTheirLayers) {
  Animator* animator = MakeAnimator(base);
  const int wave = Animator::StringToHash("Wave");
  // Wave is on layer 1 only. Layer -1 looks through all layers and finds it there; -2 and 2 lie
  // outside the two layers and give false.
  const std::tuple<int, bool> cases[] = {{-2, false}, {-1, true}, {0, false}, {1, true}, {2, false}};
  for (const auto& [layer, expected] : cases)
    EXPECT_EQ(AnimatorUtility::HasState(animator, layer, wave), expected) << layer;

  AnimatorUtility::Play(animator, "Walk", 0, 1);
  AnimatorUtility::Play(animator, "Wave", 0, 0);  // Not on layer 0: nothing.
  AnimatorUtility::CrossFadeInFixedTime(animator, "Nowhere", 0.2f);
  RunFrames(1);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
  // Walk was started at time 1. Had one of the two refused calls gone through, the state or its
  // time would differ.
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Idle"));

  // Layer -1 is passed on: for the animator's own query, as for its Play, it is the first layer with the state.
  EXPECT_TRUE(animator->HasState(-1, wave));
  EXPECT_FALSE(animator->HasState(-1, Animator::StringToHash("Nowhere")));
  // Layer -1 leads to Upper, the first layer that has Wave, so the change shows on layer 1.
  AnimatorUtility::Play(animator, "Wave", -1, 0);
  RunFrames(1);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Wave"));
}

TEST_F(AnimatorUtilityTest, ScriptsDriveAnAnimatorByName) {
  Animator* animator = MakeAnimator(base);
  globals.Constant("animator", animator);
  // The value is read back by name and by hash, and both ways must reach the same parameter.
  EXPECT_TRUE(RunLua(R"(
    AnimatorUtility.SetFloat(animator, "speed", 3)
    assert(animator:GetFloat("speed") == 3)
    assert(animator:GetFloat(Engine.Animator.StringToHash("speed")) == 3)
    animator:Play("Walk", 0, 0.5)
  )"));
  RunFrames(1);
  // A separate script, because the frame between must run before the state can be read. IsName
  // also accepts the layer and state joined by a dot, and layers count from 0 in Lua too, so layer
  // 1 is Upper.
  EXPECT_TRUE(RunLua(R"(
    local info = animator:GetCurrentAnimatorStateInfo(0)
    assert(info:IsName("Base.Walk") and info.normalizedTime == 0.5, info.normalizedTime)
    assert(animator.layerCount == 2 and animator:GetLayerName(1) == "Upper")
  )"));
}

}  // namespace
}  // namespace Quorvel
