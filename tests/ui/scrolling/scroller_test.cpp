#include "tests/support/allocation_counter.h"
#include "tests/ui/scrolling/scroll_test.h"
#include "ui/layout/rgui_layout_element.h"
#include "ui/scrolling/rgui_list_view_simple_delegate.h"

namespace Quorvel {
namespace {

class ScrollerTest : public ScrollTest {
 protected:
  /// Cells are 50 long, and the script names each after its item.
  void OpenScroller(int count, std::string_view settings = "", std::string_view more = "") {
    OpenList(fmt::format(R"("ScrollRect": {{"content": "./Old"}}, "RecyclingScroller": {{{}}},
                            "ListViewSimpleDelegate": {{"cell": "Cell", "cellWidth": 50, "cellHeight": 50}}{})",
                         settings, more),
             {Node("Old", {0, 0, 10, 10}, "")});
    Com<RGUIRecyclingScroller>("List", ComType::RecyclingScroller, "list");
    Com<RGUIListViewSimpleDelegate>("List", ComType::ListViewSimpleDelegate, "source");
    globals.Constant("count", count);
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
  int CellsMade() const { return RectAt("List/Container").ChildCount() - 2; }

  /// "item@place" for the cells that show, the place being their start in the view.
  std::string Shown() {
    std::vector<std::string> cells;
    for (const Transform* child = RectAt("List/Container").FirstChild(); child; child = child->NextSibling()) {
      if (!child->GetObject().ActiveSelf() || child->Name().ends_with("Padder")) continue;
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
  EXPECT_EQ(Shown(), "0@5 1@65 2@125 3@185 4@245 5@305");
  EXPECT_EQ(Scroll().m_Content->Size(), (Vector2{200, 10000 * 60 - 10 + 12}));
  EXPECT_EQ(window->FindChildNodeByPath("List/Old"), nullptr);
  const auto& element = Com<RGUILayoutElement>("List/Container/0", ComType::LayoutElement);
  EXPECT_EQ(element.flexibleSize.x, 3) << "a cell keeps the layout values of its template";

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
}  // namespace
}  // namespace Quorvel
