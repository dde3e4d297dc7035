/*
 * Builds a scrolling list of two accordion sections and clicks their headers, then reads the
 * height of each body node. Closed bodies are inactive and take no room, so the list is 100 + 50 +
 * 50 = 200 high at rest and 420 with one section open. One test covers the instant change, the
 * other the tween and the scrolling that goes with it.
 */
#include "tests/ui/controls/control_test.h"

namespace Quorvel {
namespace {

class Accordions : public ControlTest {
 protected:
  /// Sections "a" and "b" in a view 300 high, after a spacer of 100. A header is 50 high; an open body is two rows of
  /// 100 with 20 between them.
  void OpenAccordion(std::string_view settings) {
    const auto column = [](int spacing) {
      return fmt::format(R"("DirectionLayoutGroup": {{"spacing": {}, "isVertical": true, "childControlHeight": true,
                                                      "childForceExpandHeight": false}})",
                         spacing);
    };
    const auto sized = [](int height) { return fmt::format(R"("LayoutElement": {{"preferredHeight": {}}})", height); };
    std::vector<std::string> rows{Node("spacer", {}, sized(100))};
    for (const std::string name : {"a", "b"}) {
      // Both paths start at the header: ".." is the list, which carries the ToggleGroup and the
      // Accordion, and the body is the header's sibling, not its child.
      const std::string element = fmt::format(R"("AccordionElement": {{"group": "..", "content": "../{}Body"}})", name);
      rows.push_back(Node(name, {0, 0, 200, 0}, R"("Image": {}, )" + sized(50) + ", " + element));
      rows.push_back(Node(name + "Body", {}, sized(0) + ", " + column(20),
                          {Node("row", {}, sized(100)), Node("row", {}, sized(100))}));
    }
    // The top anchor and pivot make the list grow downwards, so its anchored y equals the distance
    // scrolled. allowSwitchOff lets it start with both sections closed and lets a second press
    // close an open one.
    const std::string list = fmt::format(
        R"({{"name": "list", "components": {{
             "RectTransform": {{"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]}},
             {}, "ContentSizeFitter": {{"verticalFit": "PreferredSize"}},
             "ToggleGroup": {{"allowSwitchOff": true}}, "Accordion": {{{}}}}}, "children": [{}]}})",
        column(0), settings, fmt::join(rows, ","));
    Open({Node("view", {0, 0, 200, 300}, R"("ScrollRect": {"content": "./list", "viewport": "."})", {list})});
    RunFrames(30);
  }

  /// -1 while it is inactive.
  float Body(const std::string& name) const {
    const RGUINode& body = NodeAt("view/list/" + name + "Body");
    return body.IsActive() ? body.rectTransform->Size().y : -1;
  }

  void Press(const std::string& name) { Click(RectAt("view/list/" + name)); }
};

TEST_F(Accordions, AnInstantSectionOpensToItsOwnHeightAndClosesTheOther) {
  OpenAccordion("");
  Press("b");
  EXPECT_EQ(std::pair(Body("a"), Body("b")), std::pair(-1.f, 220.f));
  Press("a");
  EXPECT_EQ(std::pair(Body("a"), Body("b")), std::pair(220.f, -1.f));
}

TEST_F(Accordions, ATweenedSectionGrowsEvenlyScrollsIntoViewAndReopensToTheSameHeight) {
  OpenAccordion(R"("transitionType": "Tween", "transitionDuration": 0.2)");
  // The second round shows that closing by tween does not spoil the height to open to: it must be
  // 220 again, not a height left over from the animation.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(Body("b"), -1);
    Press("b");
    EXPECT_EQ(Body("b"), 0);
    // Six frames are half of the 0.2 s, and an even growth has then reached half of 220.
    RunFrames(6);
    EXPECT_NEAR(Body("b"), 110, 0.1f);
    RunFrames(40);
    EXPECT_EQ(Body("b"), 220);
    EXPECT_NEAR(RectAt("view/list").AnchoredPosition().y, 420 - 300, 0.1f) << "its bottom meets the view's";
    Press("b");
    // Closing takes time as well; the next round starts by expecting an inactive body.
    RunFrames(80);
  }
}

}  // namespace
}  // namespace Quorvel
