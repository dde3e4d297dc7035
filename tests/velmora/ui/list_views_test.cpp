/*
 * Runs grid, linear and page views inside a ScrollRect and checks which cells they ask for, where
 * they put them and what they give back. A view gets its count and cells from delegates and
 * returns cells through another; the fixture writes "+index" and "-index" for these, so a test can
 * compare the whole exchange. Reloads and jumps are followed by frames before the result is read,
 * since a jump stays pending until a frame carries it out. Scroll positions are fractions of the
 * content's length less the view's.
 */
#include "velmora/ui/list_views.h"

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvases.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "tests/support/script_test.h"
#include "velmora/ui/toolkit_bindings.h"
#include "widgets/controls/toggle.h"
#include "widgets/graphics/classic_graphics.h"
#include "widgets/scrolling/scroll_rect.h"

namespace Velmora {
namespace {

class ListViewsTest : public ScriptTest {
 protected:
  ListViewsTest() {
    Canvases::Install();
    InstallClassicGraphics();
    SceneObject& window = Rect("Window", nullptr, {720, 1280});
    window.AddComponent<Canvas>();
    list.GetTransform().SetParent(&window.GetTransform(), false);
    content.GetTransform().SetParent(&list.GetTransform(), false);
    // The list stays off until Add has set up a view, so the view doesn't wake without its
    // delegates.
    list.SetActive(false);
    scroll = list.AddComponent<ScrollRect>();
    scroll->m_Content = content.GetRectTransform();
  }
  static SceneObject& Rect(std::string_view name, SceneObject* parent, Vector2 size) {
    SceneObject& object = *New<SceneObject>(name, RectTransform::kType);
    if (parent) object.GetTransform().SetParent(&parent->GetTransform(), false);
    object.GetRectTransform()->SetSizeDelta(size);
    return object;
  }

  /// A view whose cells are plain rectangles named by their index; what happens to them is written down.
  template <class View>
  View& Add(const std::function<void(View&)>& setUp, int count) {
    View& view = *list.AddComponent<View>();
    setUp(view);
    view.CellCountDel = [this, count] { return count; };
    view.GetCellDel = [this](int index) {
      log += "+" + std::to_string(index) + " ";
      // Cells are handed over one unit wide and high, so any other size found later was set by the
      // view.
      return &Rect(std::to_string(index), nullptr, {1, 1});
    };
    view.RecycleCellDel = [this](int index, SceneObject*) { log += "-" + std::to_string(index) + " "; };
    list.SetActive(true);
    return view;
  }
  using Cells = std::vector<SceneObject*>;
  // The index counts within the active cells. It equals the cell's own index just when the first
  // active cell is 0.
  static Vector2 Place(const Cells& cells, int index) {
    return cells[static_cast<size_t>(index)]->GetRectTransform()->AnchoredPosition();
  }

  SceneObject& list = Rect("List", nullptr, {300, 300});
  SceneObject& content = Rect("Content", nullptr, {300, 300});
  ScrollRect* scroll = nullptr;
  std::string log;
};

TEST_F(ListViewsTest, AVerticalGridFillsRowsFromTheTop) {
  for (const auto& [fill, column] : {std::pair(GridViewSettings::FillDirectionEnum::Forward, 0.f),
                                     std::pair(GridViewSettings::FillDirectionEnum::Reverse, 2.f)}) {
    log.clear();
    GridView& grid = Add<GridView>(
        [fill = fill](GridView& g) {
          g.scrollDirection = ListScrollDirection::Vertical;
          g.fillDirection = fill;
          g.arrangeCount = 3;
          g.cellSize = {100, 100};
          g.spacing = {10, 10};
        },
        7);
    int reloaded = 0;
    grid.Reload([&] { ++reloaded; });
    RunFrames();
    EXPECT_EQ(content.GetRectTransform()->SizeDelta(), (Vector2{320, 320})) << "three rows";
    // The content is 20 higher than the view, so each of the three rows is at least partly in view
    // and all seven cells are asked for.
    EXPECT_EQ(log, "+0 +1 +2 +3 +4 +5 +6 ");
    EXPECT_EQ(reloaded, 1);
    const Cells cells = grid.ActiveCells();
    // Cell 6 is the first of its row: column 0 when filling forward, column 2 in reverse. Heights
    // count from the bottom, so the top of row 2, which is 220 down, lies at 100.
    EXPECT_EQ(Place(cells, 6), (Vector2{110 * column, 320 - 220})) << "cell 6: row 2";

    log.clear();
    grid.Reload(nullptr);
    RunFrames();
    EXPECT_EQ(log, "-0 -1 -2 -3 -4 -5 -6 +0 +1 +2 +3 +4 +5 +6 ") << "all given back first, in their order";
    // The view is removed and the list switched off, so the next pass adds and wakes a fresh view.
    DestroyImmediate(&grid);
    list.SetActive(false);
  }
}

TEST_F(ListViewsTest, AHorizontalGridKeepsOnlyTheColumnsInViewAndJumps) {
  GridView& grid = Add<GridView>(
      [](GridView& g) {
        g.cellSize = {100, 100};
        g.arrangeCount = 1;
      },
      20);
  grid.Reload(nullptr);
  RunFrames();
  scroll->SetNormalizedPosition({0, 0});
  RunFrames();
  EXPECT_EQ(grid.ActiveCellsStartIndex(), 0);
  EXPECT_EQ(grid.ActiveCellsEndIndex(), 4);
  log.clear();
  // Twenty cells of 100 less the view of 300 leave 1700 to scroll, so this is a move of 10 pixels.
  scroll->SetNormalizedPosition({10.f / 1700, 0});
  RunFrames();
  EXPECT_EQ(log, "") << "less than a cell: nothing comes or goes";

  // A speed of 0 jumps without gliding. Cell 10 starts at 10 * 100 = 1000.
  grid.JumpToIndex(10, 0, 0);
  RunFrames();
  EXPECT_FLOAT_EQ(scroll->NormalizedPosition().x, 1000.f / 1700) << "lands in the same frame";
  EXPECT_EQ(grid.ActiveCellsStartIndex(), 10);
  EXPECT_FALSE(grid.IsJumping());

  // The speed is in fractions of the scroll range a second: 0.1 s moves 0.2 of the 0.588 to go.
  // The rest takes under 0.2 s more, so three further frames are enough.
  grid.JumpToIndex(0, 0, 2);
  RunFrames(1, 0.1f);
  EXPECT_NEAR(scroll->NormalizedPosition().x, 1000.f / 1700 - 0.2f, 1e-5) << "2 a second";
  EXPECT_TRUE(grid.IsJumping());
  RunFrames(3, 0.1f);
  EXPECT_FLOAT_EQ(scroll->NormalizedPosition().x, 0);
  EXPECT_FALSE(grid.IsJumping());
}

// A cell that leaves through scrolling is given back reset; a reload gives every cell back as the scripts left it.
TEST_F(ListViewsTest, OnlyACellThatScrollsAwayIsResetBeforeItIsGivenBack) {
  GridView& grid = Add<GridView>(
      [](GridView& g) {
        g.cellSize = {100, 100};
        g.arrangeCount = 1;
      },
      20);
  std::vector<float> scales;
  // Replaces the log by the scale a cell has at the moment it is given back.
  grid.RecycleCellDel = [&](int, SceneObject* cell) { scales.push_back(cell->GetTransform().LocalScale().x); };
  grid.Reload(nullptr);
  RunFrames();
  scroll->SetNormalizedPosition({0, 0});
  RunFrames();
  // The scroll to the start may have given cells back already, and those must not count.
  scales.clear();
  for (SceneObject* cell : grid.ActiveCells()) cell->GetTransform().SetLocalScale({2, 2, 2});
  grid.Reload(nullptr);
  RunFrames();
  EXPECT_THAT(scales, testing::Each(2.f)) << "a reload";
  // Each() also holds for an empty list, so without this check the test would pass with no cell
  // given back.
  ASSERT_FALSE(scales.empty());

  scales.clear();
  for (SceneObject* cell : grid.ActiveCells()) cell->GetTransform().SetLocalScale({2, 2, 2});
  // The far end shares no cell with the start, so the enlarged cells have to leave.
  scroll->SetNormalizedPosition({1, 0});
  RunFrames();
  EXPECT_THAT(scales, testing::Each(1.f)) << "scrolled away";
  ASSERT_FALSE(scales.empty());
}

TEST_F(ListViewsTest, AJumpWaitsForCells) {
  int count = 0;
  GridView& grid = Add<GridView>(
      [](GridView& g) {
        g.cellSize = {100, 100};
        g.arrangeCount = 1;
      },
      0);
  // Reads the variable at each call, so raising count further down reaches the view with its next
  // reload.
  grid.CellCountDel = [&count] { return count; };
  grid.Reload(nullptr);
  RunFrames();
  for (const float speed : {0.f, 2.f}) {
    grid.JumpToIndex(5, 0, speed);
    RunFrames(2);
    EXPECT_TRUE(grid.IsJumping()) << "no cells to jump to, at speed " << speed;
  }
  // Takes the place of the gliding jump left over from the loop, so the target is reached without
  // a glide once there are cells.
  grid.JumpToIndex(5, 0, 0);
  count = 20;
  grid.Reload(nullptr);
  RunFrames();
  EXPECT_FALSE(grid.IsJumping());
  EXPECT_FLOAT_EQ(scroll->NormalizedPosition().x, 500.f / 1700) << "landed once the cells came";
}

TEST_F(ListViewsTest, ALinearViewStacksCellsOfTheirOwnSizesFromTheBottom) {
  LinearView& view = Add<LinearView>(
      [](LinearView& v) {
        v.scrollDirection = ListScrollDirection::Vertical;
        v.spacing = 5;
        // Sizes of 10, 20 and 30 with a spacing of 5 put the cells at 0, 15 and 40.
        v.GetCellSizeDel = [](int index) { return Vector2{50, 10.f * static_cast<float>(index + 1)}; };
      },
      3);
  view.Reload(nullptr);
  RunFrames();
  const Cells cells = view.ActiveCells();
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(Place(cells, 1), (Vector2{0, 15}));
  EXPECT_EQ(Place(cells, 2), (Vector2{0, 40}));
  EXPECT_EQ(cells[2]->GetRectTransform()->SizeDelta().y, 30);
  EXPECT_EQ(content.GetRectTransform()->SizeDelta(), (Vector2{300, 300})) << "75 high, raised to the view";
  // A position equal to a cell's offset gives that cell. 41 lies beyond the last offset, 40, so
  // the result is the end of the range, 3, which is not the index of a cell.
  EXPECT_EQ(view.GetCellIndexAtPosition(15, 0, 3), 1);
  EXPECT_EQ(view.GetCellIndexAtPosition(41, 0, 3), 3) << "past the last offset";
}

TEST_F(ListViewsTest, AScriptSizesALinearViewsCellsAndJumpsThroughIt) {
  list.GetRectTransform()->SetSizeDelta({50, 300});
  LinearView& view = Add<LinearView>([](LinearView& v) { v.scrollDirection = ListScrollDirection::Horizontal; }, 20);
  BindToolkit(globals);
  // Handed over as the base type, so the script works with what a ListView offers.
  globals.Constant("view", static_cast<ListView*>(&view));
  ASSERT_TRUE(RunLua(R"(
    view.GetCellSizeDel = Velmora.ListView.GetCellSizeDelegate(function(index) return Engine.Vector2(10 + index, 300) end)
    reloaded = 0
    view:Reload(function() reloaded = reloaded + 1 end))"));
  RunFrames();
  const Cells cells = view.ActiveCells();
  ASSERT_FALSE(cells.empty());
  for (SceneObject* cell : cells)
    EXPECT_EQ(cell->GetRectTransform()->SizeDelta().x, 10 + std::stoi(std::string(cell->Name())))
        << "the script's size";
  // Twenty times 10, and 0 + 1 + ... + 19 = 190 on top.
  EXPECT_EQ(content.GetRectTransform()->SizeDelta().x, 20 * 10 + 190);
  EXPECT_TRUE(RunLua("assert(reloaded == 1, reloaded)"));

  // A negative speed lands in one frame here, as 0 does elsewhere. Cell 19 starts at 361 but the
  // content of 390 scrolls no further than 340 in a view of 50, so the jump has to stop at the
  // end.
  ASSERT_TRUE(RunLua("view:JumpToIndex(19, 0, -1)  assert(view.IsJumping)"));
  RunFrames();
  EXPECT_TRUE(RunLua("assert(not view.IsJumping)"));
  EXPECT_EQ(view.ActiveCells().back()->Name(), "19") << "the last cell came into view";
}

TEST_F(ListViewsTest, PagesCentreShrinkAndTurnAtAFlick) {
  list.GetRectTransform()->SetSizeDelta({600, 300});
  PageView& pages = Add<PageView>(
      [](PageView& p) {
        p.pageSize = {400, 300};
        p.spacing = 20;
      },
      10);
  pages.Reload(nullptr);
  RunFrames();
  scroll->SetNormalizedPosition({0, 0});
  RunFrames();
  // Ten pages of 400 and nine gaps of 20 make 4180. The 200 by which the view is wider than a page
  // are added, half of them before page 0.
  EXPECT_EQ(content.GetRectTransform()->SizeDelta().x, 4380);
  EXPECT_EQ(pages.ActiveCellsMiddleIndex(), 0);
  // A slot starts 190 and ends 210 past the margin of 200 that a page leaves, by widths along x and heights along y.
  EXPECT_FLOAT_EQ(pages.GetCellIndexAtPositionXStart(190 + 420), 1);
  EXPECT_FLOAT_EQ(pages.GetCellIndexAtPositionXEnd(210 + 420), 2);
  EXPECT_FLOAT_EQ(pages.GetCellIndexAtPositionYStart(-10), 0) << "no margin across, where the page fills the view";
  EXPECT_FLOAT_EQ(pages.GetCellIndexAtPositionYEnd(10), 1);
  const Cells cells = pages.ActiveCells();
  // Half the margin, 100, and half a page, 200.
  EXPECT_EQ(Place(cells, 0).x, 300) << "page 0 in the middle of the view";
  EXPECT_FLOAT_EQ(cells[0]->GetTransform().LocalScale().x, 1);
  EXPECT_FLOAT_EQ(cells[1]->GetTransform().LocalScale().x, 0.7f) << "420 away: never below the least scale";

  auto& source = *list.AddComponent<PageViewSimpleDelegate>();
  source.highSensitivity = true;
  pages.JumpToIndex(3, 0, 0);
  RunFrames();
  ASSERT_EQ(pages.ActiveCellsMiddleIndex(), 3);
  // Set by hand in place of a real drag. To the right is positive and brings back the page before,
  // so 3 becomes 2.
  scroll->m_Velocity = {6, 0};
  PointerEvent event;
  source.OnEndDrag(event);
  RunFrames(1, 0.01f);
  // Two seconds, to let the turn come to rest before the page is read.
  RunFrames(20, 0.1f);
  EXPECT_EQ(pages.ActiveCellsMiddleIndex(), 2) << "a flick to the right goes back a page";
}

TEST_F(ListViewsTest, APageProviderFillsEachNewPageAndDestroysItWhenItLeaves) {
  SceneObject& prefab = Rect("Page", nullptr, {10, 10});
  prefab.SetActive(false);
  list.GetRectTransform()->SetSizeDelta({600, 300});
  auto& pages = *list.AddComponent<PageView>();
  pages.pageSize = {400, 300};
  auto& source = *list.AddComponent<PageViewSimpleDelegate>();
  source.cellPrefab = &prefab;
  // The provider and the view sit on the same object, which is switched on once both are set up.
  list.SetActive(true);
  BindToolkit(globals);
  globals.Constant("source", &source).Constant("pages", static_cast<ListView*>(&pages));
  ASSERT_TRUE(RunLua(R"(
    filled, recycled = {}, {}
    source.NumberOfCellsDel = function() return 5 end
    source.CellRefreshDel = function(index, cell) filled[#filled + 1] = index; if index == 1 then error("bad page") end end
    pages:Reload())"));
  ExpectLog("bad page");
  RunFrames();
  // Nothing scrolls to the start here, so the pages in view are the middle ones of five, and the
  // failing page 1 is the first of them.
  EXPECT_EQ(pages.ActiveCells().size(), 3u) << "pages 1 to 3; a failed refresh still gives its page";
  ASSERT_TRUE(RunLua("assert(#filled == 3)"));
  EXPECT_FALSE(pages.ActiveCells()[0]->ActiveSelf()) << "a copy of a hidden template stays hidden";
  // A Ref turns false once its object is destroyed, which a plain pointer could not show.
  const Ref<SceneObject> first = pages.ActiveCells()[0];
  pages.JumpToIndex(4, 0, 0);
  RunFrames(2);
  EXPECT_FALSE(first) << "a page that left is destroyed";
}

TEST_F(ListViewsTest, APageScrollTurnsAPageOfTheListForALongOrFastDrag) {
  SceneObject& toggles = Rect("Toggles", nullptr, {1, 1});
  std::vector<Ref<Toggle>> pageToggles;
  for (int page = 0; page < 4; ++page) pageToggles.push_back(toggles.AddComponent<Toggle>());
  scroll->horizontal = true;
  scroll->vertical = false;
  list.SetActive(false);
  // Added while the list is off, so the toggles and the cells per page are in place when the pager
  // wakes.
  auto& pager = *list.AddComponent<ListViewPageScroll2>();
  pager.pageToggles = pageToggles;
  pager.pageCellNumber = 1;
  GridView& grid = Add<GridView>([](GridView& g) { g.cellSize = {300, 300}; }, 4);
  grid.Reload(nullptr);
  RunFrames();
  // Four pages of 300 in a view of 300 leave 900 to scroll, so page 1 is at a third and page 2 at
  // two thirds.
  scroll->SetNormalizedPosition({1.f / 3, 0});
  RunFrames();
  int events = 0;
  pager.JumpToPageEvent = [&] { ++events; };

  // Longer than the 75 pixels that turn a page, whatever its speed.
  const auto drag = [&](float distance) {
    PointerEvent event;
    event.position = {200, 100};
    pager.OnBeginDrag(event);
    event.position.x += distance;
    pager.OnEndDrag(event);
    // Two seconds, so the turn is finished before the next drag begins.
    RunFrames(20, 0.1f);
  };
  ASSERT_EQ(pager.GetCurrentPage(), 1);
  drag(-100);
  EXPECT_EQ(pager.GetNowPage(), 2) << "to the left: the next page";
  EXPECT_TRUE(pageToggles[2]->GetIsOn());
  EXPECT_EQ(events, 1) << "at once";
  EXPECT_FLOAT_EQ(scroll->NormalizedPosition().x, 2.f / 3);

  // The action gets the drag's distance and allows the turn by returning true. A drag to the left
  // is not above 0, so it is refused.
  pager.SetChangeAction([](float distance) { return distance > 0; });
  drag(-200);
  EXPECT_EQ(pager.GetNowPage(), 2) << "vetoed";
  pager.SetChangeAction(nullptr);
  // The first drag goes from page 2 to 1 and the second to 0; the third has no page left to turn
  // to.
  drag(300);
  drag(300);
  drag(300);
  EXPECT_EQ(pager.GetNowPage(), 0) << "a drag to the right on page 0 stays there";
  // A page can't hold 0 cells: the number stays at 1.
  pager.SetPageCellNumBer(0);
  EXPECT_EQ(pager.pageCellNumber, 1);
  // The pages run from 0 to 3, so 7 is ignored rather than brought down to the last page.
  pager.JumpToPage(7);
  EXPECT_EQ(pager.GetNowPage(), 0) << "no such page";
}

}  // namespace
}  // namespace Velmora
