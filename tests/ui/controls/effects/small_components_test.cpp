/*
 * Opens windows holding small components, steps through frames of chosen length and checks
 * positions, materials or what listeners heard. Hiding and showing nodes stands at the centre of
 * several tests, since that is when motions and delays start and end. Some state outlives a single
 * component: the count of active tweens, RGUIFloatTween::shared and the pool calls of RGUIGrey.
 */
#include "platform/canvas/canvas_group.h"
#include "platform/graphics/resources/material.h"
#include "platform/tween/tweens.h"
#include "tests/ui/controls/control_test.h"
#include "ui/controls/effects/rgui_grey.h"
#include "ui/controls/effects/rgui_motions.h"
#include "ui/controls/effects/rgui_timers.h"
#include "ui/graphics/images/rgui_image.h"

namespace Quorvel {
namespace {

using SmallComponents = ControlTest;

TEST_F(SmallComponents, AnEntranceSlidesAndFadesInAfterEachEnablingAndEndsWithItsWindow) {
  Open({Node("view", {}, R"("UITweener": {"items": [{},
             {"targetRect": "./panel", "moveType": "Left", "distance": 100, "ease": "Linear", "isAlpha": true,
              "alphaEase": "InQuad", "moveTime": 1}]})",
             {Node("panel", {20, 5, 10, 10}, "")})});
  // Five quarters of a second outlast the move time of 1, so the panel rests at the place its node
  // was given.
  RunFrames(5, 0.25f);
  EXPECT_EQ(RectAt("view/panel").AnchoredPosition(), (Vector2{20, 5}));

  NodeAt("view").SetGoActive(false);
  NodeAt("view").SetGoActive(true);
  // The slide starts 100 to the left of x = 20, at -80. Halfway in time the linear ease gives -80
  // + 50 = -30, while the quadratic one gives an alpha of 0.5 * 0.5 = 0.25.
  ASSERT_TRUE(RunUntil([&] { return RectAt("view/panel").AnchoredPosition().x == -30; }, 0.25f, 1));
  EXPECT_EQ(NodeAt("view/panel").GetGameObject()->GetComponent<CanvasGroup>()->Alpha(), 0.25f);

  RGUIGameObjects::Destroy(window->GetGameObject());
  RunFrames();
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(SmallComponents, FloatingNodesShareOneTweenThatEndsWithTheLastOfThem) {
  Open({Node("a", {}, R"("FloatTween": {"distance": 10})"),
        Node("b", {100, 0, 0, 0}, R"("FloatTween": {"distance": 20, "is_hor": true})")});
  // b sits out forty frames and must then show a's phase instead of starting its own. With a swing
  // of 0.75 its x would be 100 + 20 * 0.75 = 115.
  NodeAt("b").SetGoActive(false);
  RunFrames(40);
  NodeAt("b").SetGoActive(true);
  RunFrames(2);
  const float swing = RectAt("a").LocalPosition().y / 10;
  EXPECT_NEAR(swing, 0.75f, 0.1f);
  EXPECT_FLOAT_EQ(RectAt("b").LocalPosition().x, 100 + 20 * swing);
  EXPECT_EQ(Tweens::ActiveCount(), 1);

  window->SetGoActive(false);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(SmallComponents, AFloatingNodeThatJoinsOthersLeavesASpeedOfZeroAlone) {
  Open({Node("a", {}, R"("FloatTween": {})"), Node("b", {}, R"("FloatTween": {})")});
  NodeAt("b").SetGoActive(false);
  RGUIFloatTween::shared.speed = 0;
  NodeAt("b").SetGoActive(true);
  EXPECT_EQ(RGUIFloatTween::shared.speed, 0) << "only the first to be enabled puts it back to 1";
  // Hiding the window disables both nodes, so one of them is the first again when it is shown.
  window->SetGoActive(false);
  window->SetGoActive(true);
  EXPECT_EQ(RGUIFloatTween::shared.speed, 1);
}

TEST_F(SmallComponents, TheWobbleSwingsTwiceAndRestsAndRotationsTurnEvenly) {
  Open({Node("bell", {}, R"("RotateFloatTween": {})"),
        Node("wheel", {}, R"("SelfRotate": {"rotationSpeed": [0, 0, 50]})")});
  const float wheelAtStart = RectAt("wheel").LocalEulerAngles().z;
  int peaks = 0, framesAtZero = 0;
  for (int frame = 0; frame < 69; ++frame) {
    RunFrames();
    // DeltaAngle turns an angle such as 345 into -15, and the absolute value counts a peak to
    // either side. Two swings there and back thus make four peaks.
    const float angle = std::abs(Math::DeltaAngle(0, RectAt("bell").LocalEulerAngles().z));
    peaks += angle > 14.9f;
    framesAtZero += angle < 0.1f;
  }
  EXPECT_EQ(peaks, 4);
  EXPECT_EQ(framesAtZero, 35 + 2 * 3);
  EXPECT_NEAR(RectAt("wheel").LocalEulerAngles().z - wheelAtStart, 69, 0.01f);
}

TEST_F(SmallComponents, GreyCoversInactiveChildrenAndRestoresOnlyWhatItGreyed) {
  Open({Node("card", {}, R"("Image": {}, "UIGrey": {})", {Node("hidden", {}, R"("Image": {})")}),
        Node("late", {}, R"("Image": {})")});
  Material *greyMaterial = New<Material>(), *own = New<Material>();
  auto& hidden = Com<RGUIImage>("card/hidden", ComType::Image);
  auto& late = Com<RGUIImage>("late", ComType::Image);
  auto& grey = Com<RGUIGrey>("card", ComType::UIGrey);
  hidden.material = late.material = own;
  hidden.node->SetGoActive(false);

  grey.SetIsGrey(true, nullptr);
  // Without a grey material the call has no effect, and the card doesn't count as grey.
  EXPECT_FALSE(grey.GetIsGrey());
  grey.SetIsGrey(true, greyMaterial);
  EXPECT_EQ(hidden.GetMaterial(), greyMaterial);

  // `late` joins the card after the greying and was never touched by it, so ending the grey must
  // leave its material alone.
  late.node->SetTransformParent(*grey.node, false);
  grey.SetIsGrey(false, nullptr);
  EXPECT_EQ(hidden.GetMaterial(), own);
  EXPECT_EQ(late.GetMaterial(), own);

  grey.SetIsGrey(true, greyMaterial);
  RGUIGrey::OnStartResumeInGoPool();
  // This time `late` was under the card when it turned grey. It leaves between the two pool calls
  // and must still get its own material back.
  late.node->SetTransformParent(*window, false);
  RGUIGrey::OnStopResumeInGoPool();
  EXPECT_EQ(late.GetMaterial(), own);
}

TEST_F(SmallComponents, TheSamplerCapsSlowFrames) {
  Open({Node("meter", {}, R"("FPSSampler": {"samplePeriod": 0.99})")});
  Com<RGUIFPSSampler>("meter", ComType::FPSSampler, "sampler");
  ASSERT_TRUE(RunLua("sampler.FPSEvent:AddListener(Hear(''))"));
  // Open has already run two frames, so these 48 complete the fifty of the first sample. Frames of
  // half a second would give 2 a second; the expected 10 means each counts as a tenth.
  RunFrames(48);
  RunFrames(10, 0.5f);
  EXPECT_EQ(Heard(), "50 10 ");
}

TEST_F(SmallComponents, TheDelayStartsAgainAtEachEnabling) {
  Open({Node("tip", {}, R"("DelaySetDisactive": {"delayTime": 2})")});
  RunFrames(1, 1);
  NodeAt("tip").SetGoActive(false);
  NodeAt("tip").SetGoActive(true);
  // 2.9 seconds have passed since the window opened, but only 1.9 since the tip was shown again.
  // The next frame makes that 2.1, past the delay of 2.
  RunFrames(1, 1.9f);
  EXPECT_TRUE(NodeAt("tip").IsActive());
  RunFrames(1, 0.2f);
  EXPECT_FALSE(NodeAt("tip").IsActive());
}

}  // namespace
}  // namespace Quorvel
