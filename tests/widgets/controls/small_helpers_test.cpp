/*
 * Exercises four small interface helpers: a move along curves, a delayed animator start, a click
 * listener that replaces the last, and a forced sorting order. The tests build their own scene
 * objects, and those that depend on time step the engine with RunFrames before they read the
 * components back. How many frames run, and how long each lasts, is therefore part of what is
 * checked.
 */
#include "widgets/controls/small_helpers.h"

#include "platform/animation/animator.h"
#include "platform/canvas/canvas.h"
#include "platform/graphics/resources/material.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "tests/support/engine_test.h"
#include "widgets/controls/button.h"
#include "widgets/graphics/image.h"

namespace Engine {
namespace {

using SmallHelpersTest = EngineTest;

TEST_F(SmallHelpersTest, ACurveMoveTakesTheDistanceWithoutItsSignAndEndsOnce) {
  SceneObject& go = *New<SceneObject>("arrow");
  go.GetTransform().SetLocalPosition({10, 5, 0});
  auto& move = *go.AddComponent<CurveMove>();
  int ended = 0;
  // The start at x 10 and the target at x 0 lie 10 apart, and the move adds that 10, so it ends at
  // 20. After 13 frames of 0.02 s, 0.26 s of 0.5 s have passed: 0.52 of the way, or x = 15.2.
  move.MoveTo({0, 5, 0}, 0.5f, [&] { ++ended; });
  EXPECT_TRUE(move.IsMoveing());
  RunFrames(13, 0.02f);
  EXPECT_NEAR(go.GetTransform().LocalPosition().x, 15.2f, 1e-4f) << "half-way along the straight default curve";
  EXPECT_NEAR(go.GetTransform().LocalScale().x, 0.52f, 1e-4f);
  // 33 frames make 0.66 s, well past the end, so a callback repeated on later frames would be
  // counted more than once.
  RunFrames(20, 0.02f);
  EXPECT_EQ(go.GetTransform().LocalPosition(), (Vector3{20, 5, 0})) << "the curves, not the target, give the way";
  EXPECT_EQ(go.GetTransform().LocalScale(), Vector3::One());
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(move.IsMoveing());

  move.Move({4, 0, 0}, 0, [&] { ++ended; });
  RunFrames(5);
  EXPECT_FALSE(move.IsMoveing());
  EXPECT_EQ(go.GetTransform().LocalPosition().x, 20) << "no time, no move";
  EXPECT_EQ(ended, 1);
}

TEST_F(SmallHelpersTest, ADelayedAnimatorStartsOnTheSameFrameWhateverTheFrameRate) {
  for (const float frame : {0.005f, 0.02f, 0.1f}) {
    SceneObject& go = *New<SceneObject>("banner");
    auto& animator = *go.AddComponent<Animator>();
    go.AddComponent<DelayAnimator>();
    // 250 frames last 1.25 s at 0.005 and 25 s at 0.1, yet the animator has to start on frame 251
    // in each case.
    RunFrames(250, frame);
    EXPECT_FALSE(animator.Enabled()) << "250 fixed steps stay just short of 5 s, at " << frame;
    RunFrames(1, frame);
    EXPECT_TRUE(animator.Enabled()) << frame;
    animator.SetEnabled(false);
    RunFrames(1, frame);
    EXPECT_FALSE(animator.Enabled()) << "the delay runs once";
  }
  // An object without an Animator has to get past the end of the delay too.
  New<SceneObject>("bare")->AddComponent<DelayAnimator>();
  RunFrames(300);
}

TEST_F(SmallHelpersTest, ASetClickListenerReplacesTheOneBefore) {
  auto& button = *New<SceneObject>("ok")->AddComponent<Button>();
  std::string heard;
  ButtonExtensions::SetClickListener(button, [&] { heard += "first "; });
  ButtonExtensions::SetClickListener(button, [&] { heard += "second "; });
  button.onClick.Invoke();
  EXPECT_EQ(heard, "second ");
}

TEST_F(SmallHelpersTest, ASortingCheckForcesOnlyWhenAskedAndGivesTheFirstQueueBackWhenDisabled) {
  for (const bool needSet : {false, true}) {
    SceneObject& go = *New<SceneObject>("panel", RectTransform::kType);
    auto& canvas = *go.AddComponent<Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(5);
    canvas.SetSortingLayer(2);
    auto* material = New<Material>(Shader::Find("UI/Default"));
    material->SetRenderQueue(3000);
    go.AddComponent<Image>()->SetMaterial(material);
    auto& check = *go.AddComponent<SortingOrderCheck>();
    RunFrames();
    EXPECT_EQ(check.order, 5);
    EXPECT_EQ(check.layerName, "2") << "the canvas's layer, by the only name that layers have";
    EXPECT_EQ(check.orginalQueue, 3000);

    check.needSet = needSet;
    check.order = 9;
    check.renderQueue = 3100;
    RunFrames();
    EXPECT_EQ(canvas.SortingOrder(), needSet ? 9 : 5) << needSet;
    EXPECT_EQ(material->GetRenderQueue(), needSet ? 3100 : 3000) << needSet;
    // The queue is moved by hand, so that the case that forces nothing also has something to give
    // back.
    material->SetRenderQueue(3200);
    check.SetEnabled(false);
    EXPECT_EQ(material->GetRenderQueue(), 3000) << needSet;
  }
}

}  // namespace
}  // namespace Engine
