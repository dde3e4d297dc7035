/*
 * Covers toggles in a group, a slider and a scrollbar, each opened from JSON with stored values
 * that may need correcting. Input comes from replayed clicks, drags and presses or from Lua, and
 * the results are read from the nodes' looks and from the text the listeners gathered. The slider
 * is also the subject of the tween test, which follows script tweens through the node's
 * deactivation and the window's reopening.
 */
#include "entity/runtime/rgui_tweens.h"
#include "platform/tween/tweens.h"
#include "tests/ui/controls/control_test.h"
#include "ui/controls/values/rgui_scrollbar.h"
#include "ui/controls/values/rgui_slider.h"
#include "ui/controls/values/rgui_toggle.h"
#include "ui/graphics/images/rgui_image.h"

namespace Quorvel {
namespace {

class ValueControls : public ControlTest {
 protected:
  static std::string Tab(std::string_view name, float x, bool isOn) {
    const std::string toggle = fmt::format(
        R"("Image": {{}}, "Toggle": {{"isOn": {}, "group": "tabs", "graphic": "./mark", "actives": ["./on"],
                                      "deactives": ["./off"]}})",
        isOn);
    return Node(name, {x, 0, 80, 80}, toggle,
                {Node("mark", {}, R"("Image": {})"), Node("on", {}, ""), Node("off", {}, "")});
  }

  void OpenTabs(std::string_view group, bool isAOn, bool isBOn) {
    Open(
        {Node("tabs", {}, fmt::format(R"("ToggleGroup": {{{}}})", group), {Tab("a", 0, isAOn), Tab("b", 100, isBOn)})});
  }

  /// The names of the tabs that are on, each checked against its looks.
  std::string TabsOn() {
    // The toggle's state has to agree with three things: the "on" node is active, the "off" node
    // is not, and the mark is drawn. A mismatch fails here, whatever names the caller expects.
    std::string names;
    for (const std::string name : {"a", "b"}) {
      const std::string path = "tabs/" + name;
      const bool isOn = Com<RGUIToggle>(path, ComType::Toggle).GetIsOn();
      EXPECT_EQ(NodeAt(path + "/on").IsActive(), isOn) << name;
      EXPECT_NE(NodeAt(path + "/off").IsActive(), isOn) << name;
      EXPECT_NE(Com<RGUIImage>(path + "/mark", ComType::Image).GetIsForceRenderingOff(ForceRenderingOffType::Toggle),
                isOn);
      if (isOn) names += name;
    }
    return names;
  }

  void OpenSlider() {
    Open({Node("bar", {0, 0, 200, 40},
               R"("Image": {}, "Slider": {"fillRect": "./fill", "handleRect": "./handle", "maxValue": 10,
                                          "wholeNumbers": true, "value": 12})",
               {Node("fill", {}, R"("Image": {"imageType": "Filled"})"), Node("handle", {0, 0, 20, 0}, "")})});
    Com<RGUISlider>("bar", ComType::Slider, "slider");
  }
};

TEST_F(ValueControls, AGroupMakesItsStoredStateValid) {
  // Without allowSwitchOff exactly one tab must be on: if none is stored as on, the first is
  // chosen, and if both are, the last one stays.
  const std::tuple<const char*, bool, bool, const char*> cases[] = {
      {"", false, false, "a"},
      {"", true, true, "b"},
      {R"("allowSwitchOff": true)", false, false, ""},
  };
  for (const auto& [group, isAOn, isBOn, expected] : cases) {
    OpenTabs(group, isAOn, isBOn);
    EXPECT_EQ(TabsOn(), expected) << group << isAOn << isBOn;
    // Taking the pointer out of window first keeps the fixture from holding a destroyed window
    // between two rows.
    RGUIGameObjects::Destroy(std::exchange(window, nullptr)->GetGameObject());
    Restart();
  }
}

TEST_F(ValueControls, TabsSwitchOnAClickAndAClickListenerHearsOnlyTurnsToOn) {
  OpenTabs("", true, false);
  Com<RGUIToggle>("tabs/a", ComType::Toggle, "a");
  Com<RGUIToggle>("tabs/b", ComType::Toggle, "b");
  // AddClickListener takes the place of the listener added before it, so "replaced" is never
  // heard. Its b.isOn = false has no effect, because the group needs one tab on.
  ASSERT_TRUE(RunLua(R"(
    a:AddValueChangedListener(Hear("a:"))
    b:AddValueChangedListener(Hear("replaced"))
    b:AddClickListener(function(isOn) Hear("b:")(isOn) b.isOn = false end))"));

  Click(RectAt("tabs/b"));
  EXPECT_EQ(Heard(), "a:false b:true ");
  EXPECT_EQ(TabsOn(), "b");
  Click(RectAt("tabs/a"));
  // Tab b turns off here as well, but its click listener is not told.
  EXPECT_EQ(Heard(), "a:true ");

  // Out of the group, b can be on beside a. Tab a is on already, so setting it again reports
  // nothing.
  ASSERT_TRUE(RunLua("b.group = nil b:AddClickListener(nil) b.isOn = true a.isOn = true"));
  EXPECT_EQ(Heard(), "");
  EXPECT_EQ(TabsOn(), "ab");
}

TEST_F(ValueControls, ASliderClampsItsStoredValueAndFollowsADrag) {
  OpenSlider();
  ASSERT_TRUE(RunLua("assert(slider.value == 10) slider.onValueChanged:AddListener(Hear(''))"));

  // The bar is 200 wide and runs from 0 to 10, so the three points -60, -20 and 20 lie at 40, 80
  // and 120 from its left end, giving 2, 4 and 6. The value 6 puts the handle at -100 + 0.6 * 200
  // = 20.
  Drag(RectAt("bar"), {-60, 0}, {20, 0}, 2);
  EXPECT_EQ(Heard(), "2 4 6 ");
  EXPECT_NEAR(RectAt("bar/handle").LocalPosition().x, 20, 1e-3f);
  EXPECT_EQ(Com<RGUIImage>("bar/fill", ComType::Image).FillAmount(), 0.6f);
  // Raising the minimum above the value does not move the value: it stays 6.
  EXPECT_TRUE(RunLua("slider.minValue = 8 assert(slider.value == 6)"));
}

TEST_F(ValueControls, AScriptsTweenSurvivesItsNodesRestButNotItsRelease) {
  OpenSlider();
  // The value tween starts from the clamped 10, not from 99, and falls to 0 in one second: 8 after
  // 0.2 s and 6 after 0.4 s. DOKill ends a single tween, and not this one, since its steps are
  // still heard while the node is inactive.
  ASSERT_TRUE(RunLua(R"(
    slider.onValueChanged:AddListener(Hear(""))
    slider:DoValueLiner(99, 0, 1, Hear("done"), true)
    slider.transform:DOLocalMoveX(500, 1):OnComplete(Hear("moved"))
    slider.transform:DOScale(2, 1):SetId(slider.gameObject))"));
  BindComTweens(globals);
  EXPECT_TRUE(RunLua("assert(slider:DOKill() == 1)"));

  NodeAt("bar").SetGoActive(false);
  RunFrames(2, 0.2f);
  EXPECT_EQ(Heard(), "8 6 ");

  // Reopening releases the old nodes and must end their tweens without completing them: neither
  // "done" nor "moved" is heard, and the new bar is not moved.
  Reopen();
  RunFrames(5, 0.2f);
  EXPECT_EQ(Heard(), "");
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  EXPECT_EQ(RectAt("bar").LocalPosition().x, 0);
}

TEST_F(ValueControls, AReversedScrollbarPagesTowardsThePressUntilItIsDisabled) {
  Open({Node("bar", {0, 0, 40, 400},
             R"("Image": {}, "Scrollbar": {"direction": "TopToBottom", "handleRect": "./handle", "size": 0.125})",
             {Node("handle", {}, "")})});
  auto& bar = Com<RGUIScrollbar>("bar", ComType::Scrollbar);
  // The handle is 0.125 * 400 = 50 high and value 0 is at the top, so its centre is at 200 - 25 =
  // 175.
  EXPECT_EQ(RectAt("bar/handle").LocalPosition().y, 175);

  // The press is never released, so the bar would go on paging towards the lower end; disabling it
  // has to stop that.
  Replay("0 press " + Point("bar", {0, -190}));
  const float paged = bar.GetValue();
  EXPECT_GT(paged, 0);
  bar.SetIsEnabled(false);
  RunFrames(3);
  EXPECT_EQ(bar.GetValue(), paged);
}

}  // namespace
}  // namespace Quorvel
