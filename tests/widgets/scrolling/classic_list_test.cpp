/*
 * Runs a recycling list whose cell count, cell sizes and cell contents come from Lua functions.
 * The fixture builds a view 300 high under a canvas and hands the list and its data source to the
 * script. Each test sets the functions, reloads, lets frames run and then reads the names that the
 * refresh function gave to the cells. Those names are the data indexes, so the visible range can
 * be compared as one string.
 */
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvases.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "tests/support/script_test.h"
#include "widgets/graphics/classic_graphics.h"
#include "widgets/layout/classic_layout.h"
#include "widgets/scrolling/list_view_adapters.h"
#include "widgets/scrolling/scroll_bindings.h"
#include "widgets/scrolling/scroll_rect.h"

namespace Engine {
namespace {

class ClassicListTest : public ScriptTest {
 protected:
  ClassicListTest() {
    Canvases::Install();
    InstallClassicGraphics();
    LayoutRebuilder::Install();
    BindScrollRect(globals);
    SceneObject& window = Rect("Window", nullptr, {720, 1280});
    window.AddComponent<Canvas>();
    SceneObject& row = Rect("Row", &window, {600, 60});
    // The row is only a template to make cells from, so it is kept out of the picture.
    row.SetActive(false);
    list.GetTransform().SetParent(&window.GetTransform(), false);
    // Kept inactive while the components are added, so that they wake together at the end, once
    // the cell template is set.
    list.SetActive(false);
    list.AddComponent<ScrollRect>();
    list.AddComponent<RecyclingScroller>();
    auto& source = *list.AddComponent<ListViewSimpleDelegate>();
    source.cellPrefab = row.AddComponent<ListViewCell>();
    list.SetActive(true);
    globals.Constant("source", &source).Constant("list", &scroller());
  }
  static SceneObject& Rect(std::string_view name, SceneObject* parent, Vector2 size) {
    SceneObject& object = *New<SceneObject>(name, RectTransform::kType);
    if (parent) object.GetTransform().SetParent(&parent->GetTransform(), false);
    object.GetRectTransform()->SetSizeDelta(size);
    return object;
  }
  RecyclingScroller& scroller() const { return *list.GetComponent<RecyclingScroller>(); }
  /// The data indexes of the cells in view, as the script last filled them, in order.
  std::string Shown() const {
    std::string shown;
    for (const Transform* cell = list.GetTransform().Find("Container")->FirstChild(); cell;
         cell = cell->NextSibling()) {
      // A recycling list may hold inactive cells and children that are no cells, and neither
      // counts as shown.
      if (cell->GetObject().ActiveSelf() && cell->GetObject().GetComponent<ListViewCell>())
        shown += cell->GetObject().Name() + " ";
    }
    return shown;
  }

  // Initialised before the constructor's body, so the list exists without a parent until the body
  // places it in the window.
  SceneObject& list = Rect("List", nullptr, {600, 300});
};

TEST_F(ClassicListTest, CellsOfTheirOwnSizesFollowScrollingAndJumps) {
  ASSERT_TRUE(RunLua(R"(
    source.NumberOfCellsDel = function() return 10000 end
    source.CellSizeDel = function(index) return index % 2 == 0 and 50 or 100 end
    source.CellRefreshDel = function(cell, index) cell.gameObject.name = tostring(index) end
    list:ReloadData())"));
  RunFrames(2);
  EXPECT_EQ(Shown(), "0 1 2 3 ");  // 50 + 100 + 50 + 100 fills 300.
  EXPECT_FLOAT_EQ(list.GetTransform().Find("Container/1")->AsRect()->Size().y, 100);

  // The jump brings the cell's top to the view's top: the one before it ends there.
  scroller().JumpToDataIndex({.dataIndex = 5001});
  RunFrames(2);
  // From the jump target on, 100 + 50 + 100 + 50 fills the 300. Cell 5000 only touches the top
  // edge and is still counted, whereas before the jump cell 4, which begins at the bottom edge,
  // was not.
  EXPECT_EQ(Shown(), "5000 5001 5002 5003 5004 ");
  EXPECT_FLOAT_EQ(list.GetTransform().Find("Container/5001")->AsRect()->Size().y, 100);
  // The same functions answer when the script asks the source directly: index 7 is odd, so its
  // size is 100.
  ASSERT_TRUE(RunLua("assert(source:GetCellViewSize(list, 7) == 100 and source:GetNumberOfCells(list) == 10000)"));
}

TEST_F(ClassicListTest, AFailingScriptFallsBackToTheTemplate) {
  // The failing size function is reported under this name, and the log must not fail the test.
  AllowLog("[ListViewSimpleDelegate]");
  ASSERT_TRUE(RunLua(R"(
    source.NumberOfCellsDel = function() return 3 end
    source.CellSizeDel = function() error("no size") end
    source.CellRefreshDel = function(cell, index) cell.gameObject.name = tostring(index) end
    list:ReloadData())"));
  RunFrames(2);
  // The other two functions still work: all three cells are made and named, and 3 * 60 = 180 fits
  // within 300.
  EXPECT_EQ(Shown(), "0 1 2 ");
  // 60 is the height of the template row, used in place of the size that the script failed to
  // give.
  EXPECT_FLOAT_EQ(list.GetTransform().Find("Container/1")->AsRect()->Size().y, 60);
}

}  // namespace
}  // namespace Engine
