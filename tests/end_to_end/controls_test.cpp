/*
 * Plays input against windows in a client and checks the events the script heard and the colours
 * on screen. A test writes JSON content, joins kOpenWindow and its own Lua into one script and
 * adds a replay. The two run in step through marks, which the replay waits for, and the Space key,
 * which the script waits for so that it does not end before the last input. Pictures taken on the
 * way or at the end are then read at fixed points or counted by colour.
 */
#include "platform/io/files.h"
#include "tests/support/content/test_game.h"
#include "tests/support/test_font.h"

namespace Quorvel {
namespace {

// The screen is 360 by 640, so a node at (x, y) is clicked at (180 + x, 320 - y).
constexpr std::string_view kOptions = R"({
  "components": {"Canvas": {}, "GraphicRaycaster": {}},
  "children": [
    {"name": "Ok", "components": {"RectTransform": {"anchoredPosition": [0, 260], "sizeDelta": [120, 50]},
                                  "Image": {"color": "#2060C0"}, "Button": {}, "ClickSound": {}}},
    {"name": "Volume", "components": {"RectTransform": {"anchoredPosition": [0, 180], "sizeDelta": [200, 30]},
                                      "Image": {"color": "#404040"},
                                      "Slider": {"fillRect": "./Fill", "maxValue": 10, "wholeNumbers": true}},
     "children": [{"name": "Fill", "components": {"RectTransform": {"sizeDelta": [0, 0]}, "Image": {"color": "#00FF00"}}}]},
    {"name": "Tabs", "components": {"RectTransform": {"anchoredPosition": [0, 100]}, "ToggleGroup": {}}, "children": [
      {"name": "A", "components": {"RectTransform": {"anchoredPosition": [-40, 0], "sizeDelta": [50, 50]}, "Image": {},
                                   "Toggle": {"group": "..", "graphic": "./Mark", "isOn": true}},
       "children": [{"name": "Mark", "components": {"RectTransform": {"sizeDelta": [30, 30]}, "Image": {"color": "#FF0000"}}}]},
      {"name": "B", "components": {"RectTransform": {"anchoredPosition": [40, 0], "sizeDelta": [50, 50]}, "Image": {},
                                   "Toggle": {"group": "..", "graphic": "./Mark"}},
       "children": [{"name": "Mark", "components": {"RectTransform": {"sizeDelta": [30, 30]}, "Image": {"color": "#FF0000"}}}]}]},
    {"name": "Pick", "components": {"RectTransform": {"sizeDelta": [200, 40]}, "Image": {"color": "#806020"},
                                    "DropDown": {"template": "./List", "captionText": "./Caption",
                                                 "itemText": "./List/Content/Item/Label", "options": ["Low", "Mid", "High"]}},
     "children": [
       {"name": "Caption", "components": {"RectTransform": {"sizeDelta": [180, 24]}, "Text": {}, "FontAttach": {}}},
       {"name": "List", "components": {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 1],
                                                         "sizeDelta": [0, 300]}, "Image": {"color": "#000080"}},
        "children": [{"name": "Content", "components": {"RectTransform": {"anchorMin": [0, 1], "anchorMax": [1, 1],
                                                                          "pivot": [0.5, 1], "sizeDelta": [0, 40]}},
          "children": [{"name": "Item", "components": {"RectTransform": {"sizeDelta": [200, 40]}, "Toggle": {},
                                                       "Image": {"color": "#00000000"}},
            "children": [{"name": "Label", "components": {"RectTransform": {"sizeDelta": [180, 24]}, "Text": {}, "FontAttach": {}}}]}]}]}]}]})";

// Joined in front of a test's Lua, so its locals, window above all, are in scope there. Await
// holds the script until the creation calls done, so the lines that follow can use window at once.
constexpr std::string_view kOpenWindow = R"(
  local layer = Engine.SceneObject.Find("GameRoot/UILayer").transform
  local _, window = Test.Await(function(done)
    GameObjects.Create("uis/options", "options.prefab", false, done, LoadPriority.High, layer)
  end)
)";

// The parameter is the value of open_rgui: one script and one replay must give the same outcome
// for both.
class ControlsInTheClient : public testing::TestWithParam<int> {};

TEST_P(ControlsInTheClient, OnePackedWindowAnswersAReplayAsEntitiesAndAsClassicWidgets) {
  TestGame game;
  game.Write("content/uis/options/options.entity.json", kOptions);
  game.Write("content/font_ttfs/default_ttf.ttf", AsText(*ReadFile(kTestFontPath)));
  // Each listener adds its name and value to heard, so one string checks order, values and the
  // absence of extra events. The slider spans x 80 to 280 for 0 to 10: the drag from 120 to 240
  // passes 180, which gives (120 - 80) / 200 * 10 = 2, then 5, then 8. The button passes no value,
  // hence "ok:nil".
  const std::string script = std::string(kOpenWindow) + R"(
    local heard = {}
    local function Hear(name) return function(value) table.insert(heard, name .. ":" .. tostring(value)) end end
    local function Find(path, class) return window.transform:Find(path):GetComponent(typeof(class)) end
    Find("Ok", Engine.UI.Button):AddClickListener(Hear("ok"))
    Find("Volume", Engine.UI.Slider).onValueChanged:AddListener(Hear("volume"))
    Find("Tabs/B", Engine.UI.Toggle):AddClickListener(Hear("b"))
    Find("Pick", Engine.UI.Dropdown).onValueChanged:AddListener(Hear("pick"))
    Test.Mark("open")
    Test.WaitUntil(function() return Engine.Input.GetKey(Engine.KeyCode.Space) end, "the end of the replay")
    Test.Equal(table.concat(heard, " "), "ok:nil volume:2 volume:5 volume:8 b:true pick:2")
    local done
    Find("Ok", Engine.UI.Image):DOColor(Engine.Color(1, 0, 1, 1), 0.5):OnComplete(function() done = true end)
    Test.WaitUntil(function() return done end, "the tween")
    Test.WaitFrames(2))";
  // The clicks follow from the layout: B sits at (180 + 40, 320 - 100). The list hangs from the
  // lower edge of Pick at y 340 with items 40 high, so y 440 falls in the third, 420 to 460, and
  // answers index 2. The picture list.png is taken between opening and choosing, while the list
  // still shows.
  const ClientRun run =
      game.Run(script, {.input = "0 wait open\n+3 click 180 60\n+1 drag 120 140 240 140 2\n+1 click 220 220\n"
                                 "+1 click 180 320\n+30 picture list.png\n+1 click 180 440\n+1 keydown Space\n",
                        .arguments = {"--set", "open_rgui=" + std::to_string(GetParam()), "--fixed-step", "0.02"}});

  const Screenshot open = run.Picture("list.png");
  // At value 8 the fill covers 80 percent of the 200, from x 80 to 240, so 235 is filled and 245
  // shows the slider's own grey.
  EXPECT_THAT(open.At(235, 140), IsColor(0, 255, 0));
  EXPECT_THAT(open.At(245, 140), IsColor(64, 64, 64));
  // The click on B has switched A off through the group: A shows its bare white image, B its red
  // mark.
  EXPECT_THAT(open.At(140, 220), IsColor(255, 255, 255));
  EXPECT_THAT(open.At(220, 220), IsColor(255, 0, 0));
  // Three items of 40 end the list at y 460 although its template is 300 high. x 275 lies right of
  // the labels, which end at 270, so no text disturbs the colour.
  EXPECT_THAT(open.At(275, 455), IsColor(0, 0, 128));
  EXPECT_THAT(open.At(275, 465), testing::Not(IsColor(0, 0, 128))) << "the list shrinks to its three items";
  // The choice closes the list, and by the end the tween has brought the button to magenta.
  EXPECT_EQ(run.Picture().Count({0, 0, 128, 255}), 0);
  EXPECT_THAT(run.Picture().At(180, 60), IsColor(255, 0, 255));
}

INSTANTIATE_TEST_SUITE_P(EntityRuntimeOffAndOn, ControlsInTheClient, testing::Values(0, 1));

class ClickEffect : public testing::TestWithParam<int> {};

TEST_P(ClickEffect, EachPressOverTheInterfaceReplacesTheEffectByTheNext) {
  TestGame game;
  game.Write("content/uis/options/options.entity.json", R"({
    "components": {"Canvas": {}, "GraphicRaycaster": {}, "UIMouseClick": {}},
    "children": [{"name": "Pad", "components": {"RectTransform": {"sizeDelta": [300, 300]}, "UIBlock": {}}}]})");
  for (const auto& [number, color] : {std::pair(1, "#FF0000"), std::pair(2, "#00FF00"), std::pair(3, "#0000FF")}) {
    game.Write(
        fmt::format("content/misc/clickeffect/clickeffect{}.entity.json", number),
        fmt::format(R"({{"components": {{"RectTransform": {{"sizeDelta": [20, 20]}}, "Image": {{"color": "{}"}}}}}})",
                    color));
  }
  // The pad is the window's one child at first, so a count above 1 means that an effect has joined
  // it.
  const std::string script = std::string(kOpenWindow) + R"(
    Test.Mark("open")
    Test.WaitUntil(function() return Engine.Input.GetKey(Engine.KeyCode.Space) end, "the last click")
    Test.WaitUntil(function() return window.transform.childCount > 1 end, "the effect")
    Test.WaitFrames(3))";
  // The pad covers x 30 to 330 and y 170 to 470, so the first and last clicks land on it and (5,
  // 5) misses.
  const ClientRun run = game.Run(script, {.input = "0 wait open\n+3 click 100 250\n+1 click 5 5\n+1 click 250 400\n"
                                                   "+1 keydown Space\n",
                                          .arguments = {"--set", "open_rgui=" + std::to_string(GetParam())}});

  // Green is the second effect: the click outside did not advance the sequence, or blue would
  // show. No red means that the first effect went when the second came.
  EXPECT_THAT(run.Picture().At(250, 400), IsColor(0, 255, 0));
  EXPECT_EQ(run.Picture().Count({255, 0, 0, 255}), 0);
}

INSTANTIATE_TEST_SUITE_P(EntityRuntimeOffAndOn, ClickEffect, testing::Values(0, 1));

TEST(ClickEffectEnd, AnEffectGoesWhenItsAnimationRaisesExit) {
  TestGame game;
  game.Write("content/uis/options/options.entity.json", R"({
    "components": {"Canvas": {}, "GraphicRaycaster": {}, "UIMouseClick": {}},
    "children": [{"name": "Pad", "components": {"RectTransform": {"sizeDelta": [300, 300]}, "UIBlock": {}}}]})");
  // Shown for two seconds, then the state that raises "exit".
  game.Write("content/misc/clickeffect/burst.asset.json", R"({"AnimatorController": {"layers": [{"name": "Base",
    "states": [{"name": "Show", "transitions": [{"destination": "End", "hasExitTime": true, "exitTime": 2,
                                                 "duration": 0}]},
               {"name": "End", "behaviours": [{"type": "AnimatorStateBehaviour",
                                               "fields": {"enterActions": [{"eventName": "exit"}]}}]}]}]}})");
  // The three effects are alike, so the test does not depend on which one a click picks.
  for (const int number : {1, 2, 3}) {
    game.Write(fmt::format("content/misc/clickeffect/clickeffect{}.entity.json", number),
               R"({"components": {"RectTransform": {"sizeDelta": [20, 20]}, "Image": {"color": "#FF0000"},
                   "Animator": {"controller": "burst.asset"}}})");
  }
  // The controller's bundle is held first, as a game holds the bundles of its effects.
  const std::string script = std::string(kOpenWindow) + R"(
    Test.Await(function(done)
      AssetLoadPools.LoadAsset("misc/clickeffect", "burst.asset", typeof(Engine.RuntimeAnimatorController), done,
                               LoadPriority.High, true, false)
    end)
    Test.Mark("open")
    Test.WaitUntil(function() return window.transform.childCount > 1 end, "the effect")
    Test.Mark("shown")
    Test.WaitUntil(function() return Engine.Input.GetKey(Engine.KeyCode.Space) end, "the end")
    Test.WaitFrames(3))";
  // The first picture waits for the mark that an effect exists; the second is taken late enough
  // for its two seconds to have run. Space is sent last, so the script keeps the client running
  // for both.
  const ClientRun run =
      game.Run(script, {.input = "0 wait open\n+3 click 100 250\n+0 wait shown\n+1 picture shown.png\n"
                                 "+150 picture gone.png\n+1 keydown Space\n",
                        .arguments = {"--set", "open_rgui=1"}});

  // Without this check, an effect that never showed would pass the next one.
  EXPECT_GT(run.Picture("shown.png").Count({255, 0, 0, 255}), 0);
  EXPECT_EQ(run.Picture("gone.png").Count({255, 0, 0, 255}), 0) << "the effect stays";
}

}  // namespace
}  // namespace Quorvel
