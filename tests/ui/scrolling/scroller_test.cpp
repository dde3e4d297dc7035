/*
 * Drives a recycling list inside a test window and compares the cells that are active, and where
 * they stand, with positions worked out by hand. OpenScroller builds the window and binds the list
 * and its data source to Lua globals; a test then changes those globals and calls the list through
 * Do, or moves it with drags and flings. Frames have to run in between, because cells are placed
 * over later frames. Shown turns the result into a string such as "0@5 1@65", and Heard returns
 * the callbacks recorded since it was last read.
 */
#include "tests/support/allocation_counter.h"
#include "tests/ui/scrolling/scroll_test.h"
#include "ui/controls/values/rgui_toggle.h"
#include "ui/layout/rgui_layout_element.h"
#include "ui/scrolling/rgui_list_view_page_scroll.h"
#include "ui/scrolling/rgui_list_view_simple_delegate.h"

namespace Quorvel {
namespace {

class ScrollerTest : public ScrollTest {
 protected:
  /// Cells are 50 long, and the script names each after its item.
  void OpenScroller(int count, std::string_view settings = "", std::string_view more = "",
                    std::vector<std::string> children = {}) {
    // The scroller puts a Container of its own in place of this content node, which is gone once
    // the list is open.
    children.push_back(Node("Old", {0, 0, 10, 10}, ""));
    // The settings land inside the scroller's braces and are bare pairs, while the text in more
    // follows a closed object and has to begin with a comma.
    OpenList(fmt::format(R"("ScrollRect": {{"content": "./Old"}}, "RecyclingScroller": {{{}}},
                            "ListViewSimpleDelegate": {{"cell": "Cell", "cellWidth": 50, "cellHeight": 50}}{})",
                         settings, more),
             children);
    Com<RGUIRecyclingScroller>("List", ComType::RecyclingScroller, "list");
    Com<RGUIListViewSimpleDelegate>("List", ComType::ListViewSimpleDelegate, "source");
    globals.Constant("count", count);
    // The name is set before OnCell runs, so a cell whose OnCell fails still carries its index.
    ASSERT_TRUE(RunLua(R"(
      Curve = RGUIRecyclingScroller.TweenType
      source.NumberOfCellsDel = function() return count end
      source.CellRefreshDel = function(cell, index)
        cell.gameObject.name = tostring(index)
        if OnCell then OnCell(cell, index) end
      end
      list:ReloadData())"));
    RunFrames(3);
  }

  RGUIRecyclingScroller& List() { return Com<RGUIRecyclingScroller>("List", ComType::RecyclingScroller); }
  // Two children are padders, not cells. Inactive cells in the container are counted too.
  int CellsMade() const { return RectAt("List/Container").ChildCount() - 2; }

  /// "item@place" for the cells that show, the place being their start in the view.
  std::string Shown() {
    std::vector<std::string> cells;
    for (const Transform* child = RectAt("List/Container").FirstChild(); child; child = child->NextSibling()) {
      if (!child->GetObject().ActiveSelf() || child->Name().ends_with("Padder")) continue;
      // Corner 1 is the top left. The view is 200 by 300 with its origin in the middle, so its
      // left edge is at x -100 and its top at y 150: a corner at y 145 reads 5. The 150 stays
      // fixed when a test resizes the view.
      const Vector3 corner = RectAt("List").InverseTransformPoint(child->AsRect()->WorldCorners()[1]);
      cells.push_back(
          fmt::format("{}@{}", child->Name(), Math::RoundToInt(List().Axis() == 0 ? corner.x + 100 : 150 - corner.y)));
    }
    return fmt::format("{}", fmt::join(cells, " "));
  }

  void Do(std::string_view lua, int frames = 3) {
    ASSERT_TRUE(RunLua(lua));
    RunFrames(frames);
  }
};

TEST_F(ScrollerTest, KeepsOnlyTheCellsInViewAndReusesThem) {
  OpenScroller(10000, R"("spacing": 10, "padding": [0, 0, 5, 7])");
  // Cell n starts at 5 + 60n. Cell 5 is active at 305, just past the view's 300, while the gap
  // before it already shows.
  EXPECT_EQ(Shown(), "0@5 1@65 2@125 3@185 4@245 5@305");
  // There is one gap fewer than cells, hence the 10 taken off; the 12 is the padding, 5 + 7.
  EXPECT_EQ(Scroll().m_Content->Size(), (Vector2{200, 10000 * 60 - 10 + 12}));
  EXPECT_EQ(window->FindChildNodeByPath("List/Old"), nullptr);
  const auto& element = Com<RGUILayoutElement>("List/Container/0", ComType::LayoutElement);
  EXPECT_EQ(element.flexibleSize.x, 3) << "a cell keeps the layout values of its template";

  // At 130, cell 2 from 125 reads -5. Dragging back by 70 leaves 60, where cell 1 from 65 reads 5
  // and cell 0, which ended at 55, stays out.
  Hold({0, 130});
  EXPECT_EQ(Shown(), "2@-5 3@55 4@115 5@175 6@235 7@295");
  LetGo();
  Hold({0, -70});
  EXPECT_EQ(Shown(), "1@5 2@65 3@125 4@185 5@245 6@305");
  LetGo();

  Fling({0, 250});
  Settle();
  EXPECT_GT(List().GetStartDataIndex(), 10);
  EXPECT_LE(CellsMade(), 7);
}

TEST_F(ScrollerTest, ShowsTheCopiesOfAnInactiveTemplate) {
  OpenScroller(0, "", "", {R"({"name": "Row", "active": false, "components": {"RectTransform": {}, "ListViewCell": {}},
                               "children": [{"name": "Icon", "components": {"Image": {}}}]})"});
  globals.Constant("row", NodeAt("List/Row").GetGameObject());
  Do("source.CellPrefab = row  count = 2  list:ReloadData()");
  EXPECT_EQ(Shown(), "0@0 1@50");
  EXPECT_TRUE(NodeAt("List/Container/1/Icon").IsActive());
}

TEST_F(ScrollerTest, AFlingAllocatesNothing) {
  OpenScroller(100000, R"("spacing": 3)");
  List().SetLinearVelocity(4000);
  // These frames come before the counter, so that making the first cells is not counted.
  RunFrames(30);
  const int firstBefore = List().GetStartDataIndex();
  const AllocationCounter allocations;
  RunFrames(30);
  EXPECT_EQ(allocations.Count(), 0);
  // Without this, a list standing still would pass.
  EXPECT_GT(List().GetStartDataIndex(), firstBefore + 5);
}

// A cell still being made is no layout element yet: it takes its place in the frame that it is done.
TEST_F(ScrollerTest, CellsMadeInFrontTakeTheirPlacesOnceTheyAreBuilt) {
  partsOfACell = 30;
  OpenScroller(100);
  RunFrames(20);
  // A cell offset of 0.5 puts the view's start half a cell in, at 50 * 50 + 25 = 2525.
  Do("list:JumpToDataIndex(50, 0, 0.5)");
  // The view now needs more cells than there are, and they go in front.
  RectAt("List").SetSizeDelta({200, 500});
  // The view now spans 2325 to 2825 and needs the eleven cells 46 to 56, where seven were enough
  // before. After one frame the front one still has the template's name, as the refresh callback
  // has not renamed it.
  Do("list:JumpToDataIndex(46, 0, 0.5)", 1);
  EXPECT_THAT(Shown(), testing::StartsWith("Cell@")) << "still being made";
  RunFrames(10);
  // Cell 46 starts 25 above the view's top. That top is now at y 250, which Shown reads as -100,
  // so the cell reads -125.
  EXPECT_THAT(Shown(), testing::StartsWith("46@-125 47@-75 48@-25 49@25 50@75 51@125"));
}

TEST_F(ScrollerTest, ReloadsKeepOrSetThePlaceAndWaitWhileHidden) {
  OpenScroller(20);
  // The cells add up to 19 * 100 + 37 = 1937, so the end position is 1937 - 300 = 1637 and cell 16
  // from 1600 reads -37.
  Do("source.CellSizeDel = function(index) return index == 18 and 37 or 100 end  list:ReloadData(1)");
  EXPECT_EQ(Shown(), "16@-37 17@63 18@163 19@200");
  Do("count = 30  list:RefreshAndReloadActiveCellViews()");
  EXPECT_EQ(Shown(), "16@-37 17@63 18@163 19@200");

  Do("window:SetActive(false)  count = 5  OnCell = Hear('cell')  list:ReloadData(0.25)");
  EXPECT_EQ(Heard(), "");
  Do("OnCell = nil  window:SetActive(true)");
  // The 0.25 given while hidden still holds: five cells leave 500 - 300 = 200 to scroll, and a
  // quarter of that is 50.
  EXPECT_EQ(Shown(), "0@-50 1@50 2@150 3@250");

  Do("list.padding.top = 20  count = 2  list:ReloadData()");
  EXPECT_EQ(Shown(), "0@20 1@120");
}

TEST_F(ScrollerTest, JumpsEndExactlyOnTheirTarget) {
  OpenScroller(100, R"("scrollDirection": "Horizontal", "spacing": 10)");
  // Cell 10 starts at 600, or at 590 with the gap before it, which is the default. Centred it
  // gives 600 - 100 + 25 = 525, and with both gaps 590 - 100 + 35, the same. Cell 99 at 5940 lies
  // past the furthest full view, 5990 - 200 = 5790, and the final true holds the jump to that.
  for (const auto& [arguments, position] :
       std::initializer_list<std::pair<const char*, float>>{{"10", 590},
                                                            {"10, 0, 0, false", 600},
                                                            {"10, 0.5, 0.5, false", 525},
                                                            {"10, 0.5, 0.5", 525},
                                                            {"-5", 0},
                                                            {"99, 0, 0, false", 5940},
                                                            {"99, 0, 0, false, Curve.immediate, 0, nil, true", 5790}}) {
    // No frame runs, so a jump without a curve has to be complete when the call returns.
    Do(fmt::format("list:JumpToDataIndex({})", arguments), 0);
    EXPECT_EQ(List().ScrollPosition(), position) << arguments;
  }

  Do("list:JumpToDataIndex(0)");
  Do("list:JumpToDataIndex(10, 0, 0, false, Curve.easeOutBack, 0.5, Hear('arrived'))", 15);
  EXPECT_GT(List().ScrollPosition(), 620) << "the curve overshoots";
  EXPECT_EQ(Heard(), "");
  RunFrames(15);
  EXPECT_EQ(Heard(), "arrived ");
  EXPECT_THAT(Shown(), testing::HasSubstr("10@0 11@60"));

  Do("count = 3  list:ReloadData()");
  Do("list:JumpToDataIndex(2, 0, 0, false, Curve.linear, 1, Hear('at once'))", 0);
  EXPECT_EQ(Heard(), "at once ") << "all cells are in view";
}

TEST(ScrollerEase, FollowsItsOwnNumberingAndCurves) {
  using enum TweenType;
  // Progress is not confined to 0 and 1: easeInBack dips below, spring goes above, and easeInExpo
  // starts at 2^-10 instead of 0.
  for (const auto& [type, t, progress] :
       std::initializer_list<std::tuple<TweenType, float, float>>{{spring, 0.5f, 1.05102f},
                                                                  {easeInQuad, 0.5f, 0.25f},
                                                                  {easeOutQuint, 0.5f, 0.96875f},
                                                                  {easeInOutSine, 0.25f, 0.14645f},
                                                                  {easeInExpo, 0, 0.00098f},
                                                                  {easeOutCirc, 0.5f, 0.86603f},
                                                                  {easeOutBounce, 0.5f, 0.76563f},
                                                                  {easeInBack, 0.5f, -0.0877f},
                                                                  {easeInOutElastic, 0.4f, -0.0625f}}) {
    EXPECT_NEAR(*EaseBetween(type, 0, 1, t), progress, 1e-4f) << int(type);
  }
  // A number that has no curve gives an empty result, so callers must test it before reading it.
  EXPECT_FALSE(EaseBetween(TweenType(33), 0, 1, 0.5f));
}

TEST_F(ScrollerTest, SnapsAfterAFlingAndGivesTheInertiaBack) {
  OpenScroller(100, R"("snapping": true, "snapVelocityThreshold": 100, "snapWatchOffset": 0.5, "snapJumpToOffset": 0.5,
                       "snapCellCenterOffset": 0.5, "snapTweenType": "linear", "snapTweenTime": 0.2)");
  Fling({0, 137});
  Settle();
  EXPECT_GT(List().ScrollPosition(), 200);
  // A centred cell starts at 150 - 25 = 125.
  EXPECT_THAT(Shown(), testing::HasSubstr("@125 "));
  EXPECT_TRUE(Scroll().inertia);

  Do("list:Snap()", 2);
  EXPECT_FALSE(Scroll().inertia);
  // Inertia is already off when this snap begins. Were that state saved as the one to restore, it
  // would stay off.
  Do("list:Snap()", 30);
  EXPECT_TRUE(Scroll().inertia) << "after a second snap within the first";
}

TEST_F(ScrollerTest, ACentreSnapTakesTheCellBeforeTheNearest) {
  OpenScroller(100, R"("snapJumpToCenter": true)");
  Do("list:JumpToDataIndex(10, 0, 0.2)");
  Do("list.snapJumpToCenterScrolled = function(scroller, index) Hear('centre')(scroller == list, index) end "
     "list:Snap()");
  // The jump left the list at 510. The event names cell 13, yet the list rests with cell 12 at its
  // start.
  EXPECT_EQ(Heard(), "centretrue,13 ");
  EXPECT_NEAR(List().ScrollPosition(), 12 * 50, 0.01f);
}

TEST_F(ScrollerTest, ALoopHasNoSeamAndKeepsItsGlide) {
  OpenScroller(3, R"("loop": true, "spacing": 10)");
  EXPECT_EQ(Scroll().m_Content->Size().y, 27 * 60 - 10) << "two more copies to fill the view, and all that three times";
  // One round of three cells with their gaps is 180 long, so a shift by whole rounds at the seam
  // does not change the phase.
  const auto phase = [this] { return Math::Repeat(List().ScrollPosition(), 180); };
  for (float speed : {2000.f, -2000.f}) {
    // A rate of 1 takes away the slowing down, so that the same step is due in each frame.
    Scroll().decelerationRate = 1;
    List().SetLinearVelocity(speed);
    for (int frame = 0; frame < 60; ++frame) {
      const float before = phase();
      RunFrames();
      // Adding 90 before the wrap and taking it off after gives the short way round: from 170 to
      // 10 is 20, not -160.
      ASSERT_NEAR(Math::Repeat(phase() - before + 90, 180) - 90, speed * kFrameSeconds, 0.1f) << frame;
    }
  }
  Scroll().decelerationRate = 0.135f;
  for (int fling = 0; fling < 8; ++fling) {
    Fling({0, 140});
    ASSERT_THAT(List().LinearVelocity(), testing::AllOf(testing::Gt(300), testing::Lt(1400))) << "across the seam too";
  }

  List().SetLinearVelocity(0);
  // The loop holds more cells than there are items, and the assertion checks that callbacks get
  // item indices below the count.
  Do("count = 2  OnCell = function(_, index) assert(index < count) end  list:RefreshAndReloadActiveCellViews()");
  Do("count = 20  list:ReloadData()");
  const float before = List().ScrollPosition();
  // Item 19 lies 1140 ahead of item 0 in the same round, but just 60 behind it in the round
  // before.
  Do("list:JumpToDataIndex(19, 0, 0, false)");
  EXPECT_NEAR(List().ScrollPosition(), before - 60, 0.1f) << "the nearest copy is the one just behind";
}

TEST_F(ScrollerTest, SurvivesNoCellsAndCellsOfNoSize) {
  for (const char* settings : {"", R"("loop": true, "snapping": true)"}) {
    OpenScroller(0, settings);
    // No cells, cells of no size and a negative count leave nothing to scroll, where dividing by
    // the length would give a position that is not finite.
    for (const char* change : {"", "count = 30  source.CellSizeDel = function() return 0 end", "count = -1"}) {
      Do(fmt::format("{}  list:ReloadData(0.5)  list:Snap()  list:JumpToDataIndexForce(7, 0.5, 0.5)", change));
      Fling({0, 100});
      Settle();
      EXPECT_TRUE(std::isfinite(Content().y)) << settings << change;
    }
    EXPECT_EQ(Shown(), "");
  }
}

TEST_F(ScrollerTest, ACellCallbackMayReloadOrFail) {
  OpenScroller(100);
  // This reloads from inside a refresh, and the reload can call the handler again, so the nesting
  // has to come to an end.
  Do("OnCell = function() count = 3  list:ReloadData()  list:RefreshActiveCellViews() end");
  Fling({0, 200});
  Settle();
  EXPECT_EQ(Shown(), "0@0 1@50 2@100");

  ExpectLog("bad cell");
  ExpectLog("bad size");
  ExpectLog("cellPrefab Cell, cellLinkId:3, name:List");
  Do(R"(OnCell = function() error("bad cell") end
        source.CellSizeDel = function() error("bad size") end
        count = 4  list:ReloadData())");
  // With the size callback failing, cells fall back to the cellHeight of 50.
  EXPECT_EQ(Shown(), "0@0 1@50 2@100 3@150");
}

TEST_F(ScrollerTest, ACellCallbackMayCloseTheWindowWhichEndsAllJumps) {
  partsOfACell = 10;
  for (const char* close : {"Close", "DestroyNow"}) {
    // First with cells to reuse, then with the window closing over unfinished ones.
    for (const char* cause : {"", "source.CellSizeDel = function() return 10 end list:ReloadData()"}) {
      // The Lua globals outlast the window, so the last round's handler must go before a new list
      // fills.
      Do("OnCell = nil", 0);
      OpenScroller(100);
      RunFrames(5);
      // Two jumps overlap here, and 40 frames outlast their half second, so one that survived the
      // window would be heard arriving.
      Do(fmt::format(R"(for _ = 1, 2 do list:JumpToDataIndex(50, 0, 0, false, Curve.linear, 0.5, Hear("arrived")) end
                        OnCell = function(_, index) if index > 6 then Hear("cell")() {}(window) end end
                        {})",
                     close, cause),
         40);
      EXPECT_FALSE(window) << close << cause;
      EXPECT_EQ(Heard(), "cell ") << close << cause;
    }
  }
}

TEST_F(ScrollerTest, PagesTurnOneAtATimeInStepWithTheirToggles) {
  std::vector<std::string> tabs;
  for (int i = 0; i < 3; ++i)
    tabs.push_back(Node(std::to_string(i), {i * 60.f, 0, 50, 50}, R"("Image": {}, "Toggle": {"group": ".."})"));
  // Four cells of 50 fill the 200 wide view, which puts the three pages at 0, 200 and 400.
  OpenScroller(12, R"("scrollDirection": "Horizontal")",
               R"(, "ListViewPageScroll": {"pageCellNumber": 4, "toggles": ["./Tabs/0", "./Tabs/1", "./Tabs/2"]})",
               {Node("Tabs", {0, 250, 10, 10}, R"("ToggleGroup": {})", tabs)});
  Com<RGUIListViewPageScroll>("List", ComType::ListViewPageScroll, "pages");
  Do("pages.JumpToPageEvent = function() Hear('page')(pages:GetNowPage()) end", 30);
  // Drops what was reported during opening, so that expectPage finds a single event.
  Heard();
  const auto expectPage = [this](int page, const char* why) {
    RunFrames(30);
    EXPECT_EQ(Heard(), fmt::format("page{} ", page)) << why;
    EXPECT_NEAR(List().ScrollPosition(), page * 200, 0.01f) << why;
    EXPECT_TRUE(Com<RGUIToggle>(fmt::format("List/Tabs/{}", page), ComType::Toggle).GetIsOn()) << why;
  };

  Fling({150, 0});
  expectPage(0, "nothing lies before the first");
  Fling({-340, 0});
  expectPage(1, "a long drag");
  // 60 is less than half of a 200 page, so a slow release falls back; the same distance flung
  // turns the page.
  Hold({-60, 0});
  LetGo();
  expectPage(1, "a short and slow one");
  Fling({-60, 0});
  expectPage(2, "a short and fast one");
  Click(RectAt("List/Tabs/0"));
  expectPage(0, "a toggle");
  // Pages -1 and 3 are outside 0 to 2 and raise no event, leaving page 1 as the one heard.
  Do("pages:JumpToPage(-1)  pages:JumpToPage(3)  pages:JumpToPageImmidate(1)");
  expectPage(1, "a script");

  Do("pages:SetPageCount(4)  pages:JumpToPageImmidate(3)");
  EXPECT_EQ(Heard(), "page3 ") << "a page without a toggle";
}

}  // namespace
}  // namespace Quorvel
