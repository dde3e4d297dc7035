/*
 * Opens a window with a dropdown and a button, clicks at offsets from the dropdown's centre and
 * reads back the caption, the open list and what the listeners heard. The list is built from a
 * template holding one item, and its value starts at 1, so the caption starts as "two". Each click
 * is followed by ten frames, since the list opens and closes over time. The later tests change the
 * dropdown from Lua or C++, also from within its own listener.
 */
#include "tests/ui/controls/control_test.h"
#include "ui/controls/pointer/rgui_button.h"
#include "ui/controls/values/rgui_dropdown.h"
#include "ui/controls/values/rgui_toggle.h"
#include "ui/graphics/images/rgui_image.h"
#include "ui/graphics/text/rgui_text.h"

namespace Quorvel {
namespace {

class Dropdowns : public ControlTest {
 protected:
  // Measured from the dropdown's centre. It is 40 high, and each item below it 50.
  static constexpr Vector2 kFirstItem{0, -45}, kSecondItem{0, -95}, kThirdItem{0, -145}, kElsewhere{0, 300};

  // The extra settings stand before "template" in the JSON, so a non-empty `more` has to end with
  // a comma of its own.
  void OpenWindow(std::string_view kind, std::string_view more = "") {
    const std::string item = Node("item", {0, 0, 200, 50}, R"("Image": {}, "Toggle": {"graphic": "./mark"})",
                                  {Node("mark", {}, R"("Image": {})"), Node("label", {}, R"("Text": {})")});
    const std::string list = fmt::format(R"({{"name": "list", "components": {{"RectTransform": {{
        "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 1], "sizeDelta": [0, 300]}}}},
      "children": [{{"name": "content", "components": {{"RectTransform": {{
        "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 50]}}}}, "children": [{}]}}]}})",
                                         item);
    const std::string dropdown = fmt::format(
        R"("Image": {{}}, "{}": {{{} "template": "./list", "captionText": "./caption", "value": 1,
                                 "itemText": "./list/content/item/label", "options": ["one", "two", "three"]}})",
        kind, more);
    Open({Node("pick", {0, 0, 200, 40}, dropdown, {Node("caption", {}, R"("Text": {})"), list}),
          Node("covered", {0, 300, 100, 100}, R"("Image": {}, "Button": {})")});
  }

  void ClickAndSettle(Vector2 offset = {}) {
    Click(RectAt("pick"), offset);
    RunFrames(10);
  }

  std::string Caption() { return Com<RGUIText>("pick/caption", ComType::Text).GetText(); }

  /// The labels of the open list, with a star on those whose mark shows.
  std::string Items() {
    std::vector<RGUICom*> toggles;
    window->GetComsInChildrenNodes(ComType::Toggle, toggles, false, true, false);
    std::string items;
    for (const RGUICom* toggle : toggles) {
      const auto& mark = ComAt<RGUIImage>(*toggle->node, "mark", ComType::Image);
      items += ComAt<RGUIText>(*toggle->node, "label", ComType::Text).GetText();
      items += mark.GetIsForceRenderingOff(ForceRenderingOffType::Toggle) ? " " : "* ";
    }
    return items;
  }
};

TEST_F(Dropdowns, AChoiceABlockerClickOrACancelClosesTheList) {
  OpenWindow("DropDown");
  Com<RGUIDropdown>("pick", ComType::DropDown, "pick");
  Com<RGUIButton>("covered", ComType::Button, "covered");
  ASSERT_TRUE(RunLua("pick.onValueChanged:AddListener(Hear('')) covered:AddClickListener(Hear('covered'))"));
  EXPECT_EQ(Caption(), "two");

  // The rows share one window and depend on their order: each starts from the value the last one
  // left. Choosing the third item moves the star and reports 2; choosing it again closes the list
  // and reports nothing. The click elsewhere is silent too, though it lands on the button.
  const std::tuple<const char*, Vector2, const char*> cases[] = {
      {"one two* three ", kThirdItem, "2 "},
      {"one two three* ", kThirdItem, ""},
      {"one two three* ", kElsewhere, ""},
      {"one two three* ", kFirstItem, "0 "},
  };
  for (const auto& [items, choice, heard] : cases) {
    ClickAndSettle();
    EXPECT_EQ(Items(), items);
    ClickAndSettle(choice);
    EXPECT_EQ(Heard(), heard);
    EXPECT_EQ(Items(), "");
  }
  EXPECT_EQ(Caption(), "one");

  // After the cancel the same click does reach the button, so the blocker has gone along with the
  // list.
  ClickAndSettle();
  Replay("0 move " + Point("pick", kSecondItem) + "\n1 key Escape");
  RunFrames(10);
  ClickAndSettle(kElsewhere);
  EXPECT_EQ(Heard(), "covered ");
}

TEST_F(Dropdowns, EachItemOfTheOpenListKnowsItsTextAndToggle) {
  OpenWindow("DropDown");
  ClickAndSettle();
  std::vector<RGUICom*> items;
  window->GetComsInChildrenNodes(ComType::DropDownItem, items, false, true, false);
  ASSERT_EQ(items.size(), 3u);
  std::string texts;
  for (RGUICom* com : items) {
    auto& item = *Cast<RGUIDropdownItem>(com);
    EXPECT_EQ(item.GetText(), &ComAt<RGUIText>(*item.node, "label", ComType::Text));
    EXPECT_EQ(item.GetToggle(), item.node->GetCom(ComType::Toggle));
    EXPECT_FALSE(item.GetImage()) << "no list gives an item its image";
    if (item.GetText()) texts += item.GetText()->GetText() + " ";
  }
  EXPECT_EQ(texts, "one two three ");

  auto& first = *Cast<RGUIDropdownItem>(items.front());
  first.Release();
  EXPECT_TRUE(!first.GetText() && !first.GetImage() && !first.GetToggle()) << "all let go";
}

TEST_F(Dropdowns, ScriptsSetValuesAndOptions) {
  OpenWindow("DropDown");
  Com<RGUIDropdown>("pick", ComType::DropDown, "pick");
  // A value is compared as given and clamped afterwards. With three options 7 becomes 2, and the
  // second 7 still differs from the stored 2, so it is reported again; setting 2 itself is not.
  ASSERT_TRUE(RunLua("pick.onValueChanged:AddListener(Hear('')) pick.value = 7 pick.value = 7 pick.value = 2"));
  EXPECT_EQ(Heard(), "2 2 ");
  // With no options, setting 1 leaves the value at 0 and tells nobody, which is why the caption
  // shows the first option as soon as some are added.
  ASSERT_TRUE(RunLua("pick:ClearOptions() pick.value = 1"));
  EXPECT_EQ(Caption() + Heard(), "");
  ASSERT_TRUE(RunLua("pick:AddOptions{'một', 'hai'}"));
  EXPECT_EQ(Caption(), "một");
}

TEST_F(Dropdowns, AScriptMayReplaceTheListenerListWhichEndsWithTheWindow) {
  OpenWindow("DropDown");
  Com<RGUIDropdown>("pick", ComType::DropDown, "pick");
  // The first listener drops the list it is being called from, so that list has to last until the
  // call returns. Reading onValueChanged after the nil still gives a usable list. "old" goes with
  // that one when it is replaced, so just "new" hears the 2.
  ASSERT_TRUE(RunLua(R"(
    pick.onValueChanged:AddListener(function() pick.onValueChanged = nil end)
    pick.value = 0
    pick.onValueChanged:AddListener(Hear("old"))
    list = Engine.Events.IntEvent.New()
    pick.onValueChanged = list
    list:AddListener(Hear("new"))
    pick.value = 2)"));
  EXPECT_EQ(Heard(), "new2 ");

  Reopen();
  Com<RGUIDropdown>("pick", ComType::DropDown, "pick");
  // The Lua variable still holds the list after the window has closed, but the reopened dropdown
  // has a list of its own and does not call this one.
  ASSERT_TRUE(RunLua("list:AddListener(Hear('late')) pick.value = 0"));
  EXPECT_EQ(Heard(), "");
}

TEST_F(Dropdowns, AListenerMayCloseTheWindowUnderTheOpenList) {
  OpenWindow("DropDown");
  // The window, with the dropdown and its open list, is destroyed while the item's click is still
  // being handled, so the code after the listener call must not touch them. The reopened window is
  // back at its stored value, 1.
  Com<RGUIDropdown>("pick", ComType::DropDown).OnValueChanged()->Add([&](int) {
    RGUIGameObjects::DestroyImmediate(window->GetGameObject());
  });
  ClickAndSettle();
  ClickAndSettle(kFirstItem);

  Reopen();
  ClickAndSettle();
  EXPECT_EQ(Items(), "one two* three ");
}

// The "inactives" nodes are off while the list is open. A Show during the fade neither brings them
// back early nor reopens the list: they return when the fade is over, and the dropdown is then
// closed.
TEST_F(Dropdowns, TheNodeListsFollowTheListUntilItHasFadedOut) {
  OpenWindow("DropDownEx", R"("inactives": ["covered"],)");
  auto& dropdown = Com<RGUIDropdownEx>("pick", ComType::DropDownEx);
  ClickAndSettle();
  dropdown.Hide();
  RunFrames(2);
  dropdown.Show();
  EXPECT_FALSE(NodeAt("covered").IsActive());
  RunFrames(10);
  EXPECT_TRUE(NodeAt("covered").IsActive());
  EXPECT_FALSE(dropdown.IsOpen());
}

}  // namespace
}  // namespace Quorvel
