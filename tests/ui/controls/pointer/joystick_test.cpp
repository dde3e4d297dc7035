/*
 * Feeds touches straight into the static WebGLBridge events and checks what the joystick tells its
 * Lua listeners and where its nodes end up. OpenStick builds the window, binds the stick to Lua
 * and hooks up the listeners, so it comes first in each test. Heard returns the text gathered
 * since its last call and empties it, which is why the tests sometimes call it just to drop
 * events.
 */
#include "foundation/tables/bridge.h"
#include "tests/ui/controls/control_test.h"
#include "ui/controls/pointer/rgui_joystick.h"

namespace Quorvel {
namespace {

class Joystick : public ControlTest {
 protected:
  /// Where the stick rests on the screen. It is 200 across.
  static constexpr Vector2 kHome{360, 640};

  // The bridge's fields are static and GetTouchCount captures this fixture, so leaving them set
  // would hand the next test a dangling pointer and the wrong platform flag.
  ~Joystick() override {
    WebGLBridge::isWeiXin = false;
    WebGLBridge::GetTouchCount = nullptr;
  }

  // The settings are pasted in after a comma, as the last JSON fields, so they need at least one
  // field and no comma at the end.
  void OpenStick(std::string_view settings) {
    WebGLBridge::GetTouchCount = [this] { return fingersDown; };
    const std::string stick = fmt::format(R"("UIJoystick": {{"visibleRoot": "./root", "thumb": "./root/thumb",
                                             "bg": "./root/bg", "radius": 100, "isRotateBg": true, {}}})",
                                          settings);
    Open({Node("stick", {}, stick, {Node("root", {0, 0, 200, 200}, "", {Node("bg", {}, ""), Node("thumb", {}, "")})}),
          Node("panel", {0, 500, 100, 100}, R"("Image": {})")});
    Com<RGUIUIJoystick>("stick", ComType::UIJoystick, "stick");
    ASSERT_TRUE(RunLua(R"(stick:AddDragBeginListener(Hear("begin:")) stick:AddDragEndListener(Hear("end:"))
                          stick:AddIsTouchedListener(Hear("held:")))"));
  }

  Vector2 Place() const { return RectAt("stick/root").Position().XY(); }

  int fingersDown = 1;
};

// Finger 1 holds the stick, so the release of the unknown finger 9 and all of finger 2's events
// are silent. An offset of (300, 400) is 500 long and is cut to the radius of 100, which puts the
// thumb at (60, 80).
TEST_F(Joystick, FollowsOneFingerWithinItsRadius) {
  OpenStick(R"("eventInterval": 0.09)");
  WebGLBridge::OnTouchUp(9, {});
  WebGLBridge::OnTouchStart(1, kHome + Vector2{50, 0});
  WebGLBridge::OnTouchDown(1, kHome + Vector2{300, 400});
  WebGLBridge::OnTouchStart(2, kHome);
  WebGLBridge::OnTouchDown(2, kHome);
  WebGLBridge::OnTouchUp(2, kHome);
  EXPECT_EQ(Heard(), "held:true,1 begin:0,0 ");
  EXPECT_TRUE(Near(RectAt("stick/root/thumb").LocalPosition(), Vector3{60, 80, 0}));

  ASSERT_TRUE(RunLua("stick:AddDragUpdateListener(Hear('update:'))"));
  WebGLBridge::OnTouchDown(1, kHome + Vector2{50, 0});
  RunFrames(10);
  EXPECT_NEAR(RectAt("stick/root/bg").LocalEulerAngles().z, 90, 0.01f);
  // The release passes no position, yet the drag end still reports the last offset, 50,0.
  WebGLBridge::OnTouchUp(1, {});
  RunFrames();
  EXPECT_EQ(Heard(), "update:50,0 update:50,0 held:false,-1 end:50,0 ");
  EXPECT_EQ(RectAt("stick/root/thumb").LocalPosition(), Vector3{});
}

TEST_F(Joystick, ALocalDynamicStickJumpsOnlyInsideItsAreaAndLeavesTheInterfaceAlone) {
  WebGLBridge::isWeiXin = true;
  OpenStick(R"("mode": "LocalDynamic")");
  ASSERT_TRUE(RunLua("stick:SetDynamicRange(400, 1280, 0, 0)"));

  // The area is 400 wide, so x = 250 lies in it and x = 600 does not. At (450, 640) the touch is
  // outside the area but on the stick, which spans x from 260 to 460: it is taken without a jump.
  // The panel sits 500 above the centre, at y = 640 + 500 = 1140, and keeps its touch.
  const std::tuple<const char*, Vector2, bool, Vector2> cases[] = {
      {"inside the area", {250, 200}, true, {250, 200}}, {"on its open edge", {0, 200}, false, kHome},
      {"outside it", {600, 200}, false, kHome},          {"outside it, on the stick", {450, 640}, true, kHome},
      {"on the interface", {360, 1140}, false, kHome},
  };
  for (const auto& [why, touch, isTaken, place] : cases) {
    WebGLBridge::OnTouchStart(0, touch);
    EXPECT_EQ(!Heard().empty(), isTaken) << why;
    EXPECT_EQ(Place(), place) << why;
    WebGLBridge::OnTouchUp(0, touch);
    EXPECT_EQ(Place(), kHome) << why;
    Heard();
  }
}

TEST_F(Joystick, ACancelOrALostFingerEndsTheHoldWithoutADragEnd) {
  OpenStick(R"("mode": "Dynamic", "isAutoFade": true)");
  EXPECT_FALSE(NodeAt("stick/root").IsActive());
  WebGLBridge::OnTouchStart(0, {100, 100});
  WebGLBridge::OnTouchCancel(0, {});
  EXPECT_EQ(Heard(), "held:true,0 begin:0,0 held:false,-1 ");
  EXPECT_TRUE(NodeAt("stick/root").IsActive());

  WebGLBridge::OnTouchStart(0, {100, 100});
  Heard();
  // No up or cancel event arrives here; the touch count alone says that the finger is gone. The
  // hold outlasts 12 frames of 0.25 s, which is 3 s, and ends on the thirteenth.
  fingersDown = 0;
  RunFrames(12, 0.25f);
  EXPECT_EQ(Heard(), "");
  RunFrames(1, 0.25f);
  EXPECT_EQ(Heard(), "held:false,-1 ");
  EXPECT_FALSE(NodeAt("stick/root").IsActive());

  // The touch events outlive the window, so a destroyed stick has to take its handlers off them.
  RGUIGameObjects::DestroyImmediate(window->GetGameObject());
  RunFrames();
  EXPECT_TRUE(WebGLBridge::On_TouchStart.Empty());
}

}  // namespace
}  // namespace Quorvel
