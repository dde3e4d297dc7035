/*
 * Checks when a toggle passes its state on to an engine animator as a bool parameter. The fixture
 * makes one controller and hands it to the animators it looks up; the test then opens a new window
 * for each case, switches the toggle from Lua and reads the bool back.
 */
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/objects/scene_object.h"
#include "scene_components/mirrors/rgui_animator.h"
#include "tests/ui/controls/control_test.h"
#include "ui/controls/values/rgui_toggle.h"

namespace Quorvel {
namespace {

/// Interface controls that drive an engine animator on a node of their window.
class InterfaceAnimators : public ControlTest {
 protected:
  InterfaceAnimators() {
    RegisterAnimatorKinds();
    RGUIAnimators::Initialize();
    controller = New<AnimatorController>();
    // The toggle names this parameter in its animStateName, so the two strings must match.
    controller->parameters = {{"lit", AnimatorControllerParameterType::Bool}};
    controller->layers.emplace_back().states = {{.name = "Idle"}};
  }
  ~InterfaceAnimators() override { RGUIAnimators::OnGameStop(); }

  Animator& AnimatorAt(std::string_view path) {
    Animator& animator = *Com<RGUIAnimator>(path, ComType::Animator).GetAnimator();
    // The node's data names no controller, so it is given here, before the bool is set or read.
    animator.SetRuntimeController(controller);
    return animator;
  }

  AnimatorController* controller;
};

TEST_F(InterfaceAnimators, AToggleSetsItsAnimatorsBoolWhenItsStateIsSetAndTheAnimatorIsLive) {
  // The toggle's own animator flag, and whether its animator is enabled.
  const std::tuple<bool, bool, bool> cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
  for (const auto& [flag, enabled, expected] : cases) {
    Open({Node("check", {0, 0, 80, 80},
               fmt::format(R"("Image": {{}}, "Toggle": {{"animator": "./glow", "animStateName": "lit",
                                                         "isToggleAnimatorEnabled": {}}})",
                           flag),
               {Node("glow", {}, R"("Animator": {})")})});
    // The last argument is the name under which the script below reaches the toggle.
    Com<RGUIToggle>("check", ComType::Toggle, "check");
    Animator& glow = AnimatorAt("check/glow");
    // Must come before the toggle is switched, as the animator's state at that moment decides the
    // outcome.
    glow.SetEnabled(enabled);
    ASSERT_TRUE(RunLua("check.isOn = true"));
    EXPECT_EQ(glow.GetBool("lit"), expected) << flag << enabled;
    glow.SetEnabled(true);
    if (expected) {
      Click(RectAt("check"));
      EXPECT_FALSE(glow.GetBool("lit")) << "a click turns it off again";
    }
    // The fixture's pointer is cleared in the same step, so it does not outlast the destroyed
    // window.
    RGUIGameObjects::Destroy(std::exchange(window, nullptr)->GetGameObject());
    Restart();
  }
}

}  // namespace
}  // namespace Quorvel
