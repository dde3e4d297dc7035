/*
 * Drives scroll views in a running client with replayed pointer input and checks where they come
 * to rest. Run writes a window and its row as content, and has the script build the window before
 * the test's own lines. Script and replay then take turns: Replay logs "open", which the input
 * waits for, and the script waits in turn for Space, which the input presses last. So asserts
 * after Replay see what the input left behind.
 */
#include "tests/support/content/test_game.h"

namespace Quorvel {
namespace {

// The screen is 720 by 1280. Both views are 160 by 400, with their top at 440: one about x = 270, the other about 450.
constexpr std::string_view kBag = R"({
  "components": {"Canvas": {}, "GraphicRaycaster": {}},
  "children": [
    {"name": "Notes", "components": {"RectTransform": {"anchoredPosition": [-90, 0], "sizeDelta": [160, 400]},
                                     "Image": {"color": "#404040"}, "RectMask2D": {},
                                     "ScrollRect": {"content": "./Page", "horizontal": false}},
     "children": [{"name": "Page", "components": {"Image": {"color": "#2060C0"},
                   "RectTransform": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 700]}},
       "children": [{"name": "End", "components": {"Image": {"color": "#FFFF00"},
                     "RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 20]}}}]}]},
    {"name": "Items", "components": {"RectTransform": {"anchoredPosition": [90, 0], "sizeDelta": [160, 400]},
                                     "Image": {"color": "#404040"}, "RectMask2D": {}, "ScrollRect": {},
                                     "RecyclingScroller": {"spacing": 10, "padding": [8, 8, 0, 0]},
                                     "ListViewSimpleDelegate": {"cellAsset": "row.prefab", "cellHeight": 60}}}]})";

class ScrollingInTheClient : public testing::Test {
 protected:
  // The script has to call Replay, or the input waits for a mark that does not come. Listeners and
  // cells belong before that call, as the pointer moves during it.
  ClientRun Run(bool useEntities, std::string_view script, const std::string& input) {
    game_.Write("content/uis/bag/bag.entity.json", kBag);
    game_.Write("content/uis/bag/row.entity.json", R"({"components": {"RectTransform": {}, "Image": {}}})");
    return game_.Run(fmt::format(R"(local layer = Engine.SceneObject.Find("GameRoot/UILayer").transform
                       local _, window = Test.Await(function(done)
                         GameObjects.Create("uis/bag", "bag.prefab", false, done, LoadPriority.High, layer)
                       end)
                       local function Find(path, class) return window.transform:Find(path):GetComponent(typeof(class)) end
                       local function Replay()
                         Test.Mark("open")
                         Test.WaitUntil(function() return Engine.Input.GetKey(Engine.KeyCode.Space) end, "the replay")
                       end
                       {})",
                                 script),
                     {.input = "0 wait open\n" + input + "\n+1 keydown Space\n",
                      .arguments = {"--set", useEntities ? "open_rgui=1" : "open_rgui=0", "--fixed-step", "0.02"},
                      .width = 720,
                      .height = 1280});
  }

 private:
  TestGame game_;
};

TEST_F(ScrollingInTheClient, AFlungViewSpringsBackToItsEndAsAnEntityAndAsAClassicWidget) {
  for (bool useEntities : {false, true}) {
    // The page is 700 high in a view of 400, so it can scroll by 300, and the drag from 820 to 520
    // already covers that. The fling pulls it past its end, and the pause before the last move
    // gives it time to spring back to 0.
    const ClientRun run = Run(useEntities, R"(
      local last
      Find("Notes", Engine.UI.ScrollRect).onValueChanged:AddListener(function(value) last = value.y end)
      Replay()
      assert(math.abs(last) < 0.001, last))",
                              "+3 drag 270 820 270 520 5\n+4 picture over.png\n+100 move 0 0");
    // Past the end, the view's own grey shows below the page.
    EXPECT_THAT(run.Picture("over.png").At(270, 830), IsColor(64, 64, 64)) << useEntities;
    // At rest, the page's yellow strip fills y from 820 to 840.
    EXPECT_THAT(run.Picture().At(270, 830), IsColor(255, 255, 0)) << useEntities;
    // This point is 10 above the view, so blue here would mean that the mask does not clip the
    // page.
    EXPECT_THAT(run.Picture().At(270, 430), testing::Not(IsColor(32, 96, 192))) << useEntities;
  }
}

TEST_F(ScrollingInTheClient, AScriptFillsFlingsAndJumpsThroughTenThousandItems) {
  // Rows of 60 with gaps of 10 repeat every 70, so a view of 400 shows parts of seven at most, and
  // a limit of nine children proves that rows are reused. The drag covers 300, so a position above
  // 500 needs the fling to go on after the release.
  const ClientRun run = Run(true, R"(
    local list, source = Find("Items", RecyclingScroller), Find("Items", ListViewSimpleDelegate)
    source.NumberOfCellsDel = function() return 10000 end
    source.CellRefreshDel = function(cell, index)
      cell.gameObject:GetComponent(typeof(Engine.UI.Image)).color =
          index == 9000 and Engine.Color(1, 0, 0, 1) or Engine.Color(0, 1, index % 2, 1)
    end
    list:ReloadData()
    Replay()
    assert(list.ScrollPosition > 500, list.ScrollPosition)
    Test.Await(function(done)
      list:JumpToDataIndex(9000, 0.5, 0.5, false, RGUIRecyclingScroller.TweenType.easeOutCubic, 0.3, done)
    end)
    Test.WaitFrames(3)
    assert(list.ScrollRect.content.childCount <= 9))",
                            "+3 drag 450 820 450 520 5\n+30 move 0 0");
  const Screenshot picture = run.Picture();
  // Padding of 8 on either side leaves 144 of the width of 160. The tolerance is one line of
  // pixels.
  EXPECT_NEAR(picture.Count({255, 0, 0, 255}), 144 * 60, 144);
  // Row 9000 is centred on y = 640 and spans 610 to 670. The gap ends at 680, where row 9001
  // begins, cyan because its index is odd.
  EXPECT_THAT(picture.At(450, 640), IsColor(255, 0, 0));
  EXPECT_THAT(picture.At(450, 675), IsColor(64, 64, 64));
  EXPECT_THAT(picture.At(450, 710), IsColor(0, 255, 255));
}

}  // namespace
}  // namespace Quorvel
