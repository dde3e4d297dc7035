/*
 * Drives the debugger's object tree through its recorded rows: the tests type searches, click rows
 * and compare the text of the passes that follow. A row starts with > while collapsed and v while
 * open, and a row with no foldout has neither mark. Objects are destroyed, renamed and reparented
 * between passes, so rows read before another pass would still show the old tree.
 */
#include "tests/debugger/debugger_test.h"

namespace Quorvel {
namespace {

using Hierarchy = DebuggerTest;

TEST_F(Hierarchy, ListsEveryScenePlusTheKeptObjectsAllCollapsed) {
  Open();
  // Up to nine rows are asked for and two come back, so nothing is drawn below either scene.
  EXPECT_EQ(gui.RowsFrom("> [无]", 9), (std::vector<std::string>{"> [无]", "> [Kept]"}));
  Click("> [Kept]");
  const auto rows = gui.RowsFrom("v [Kept]", 9);
  EXPECT_NE(std::ranges::find(rows, "[RGUIRuntimeDebug]"), rows.end()) << Shown();
}

TEST_F(Hierarchy, SearchFindsNamesInAnyCaseUnderCollapsedRows) {
  Build(R"({"name": "Cửa sổ", "children": [{"name": "ĐẠI Hiệp", "children": [{"name": "Nút Hi"}]},
                                            {"name": "Khác", "children": [{"name": "đại lộ"}]}]})");
  RunFrames();
  Open();
  const auto names = [&] {
    std::vector<std::string> found;
    for (const std::string& row : gui.Rows()) {
      // An empty row is dropped by the first test; the second alone would accept it, since npos
      // equals size() - 1 when the size is 0.
      if (row.find("[") != std::string::npos && row.find("]") == row.size() - 1) found.push_back(row);
    }
    return found;
  };
  // The field's row carries its current text, so the second search below has to address it as 搜索
  // <đại>.
  ASSERT_TRUE(gui.Type("搜索 <>", "đại"));
  gui.Pass();
  gui.Pass();
  // Both matches show, one level deeper for each parent walked; their own rows are collapsed.
  auto found = names();
  // Reads found by reference, so the same check serves the second search once found is assigned
  // again.
  const auto has = [&](std::string_view text) {
    return std::ranges::any_of(found, [&](const std::string& row) { return row.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(has("[ĐẠI Hiệp]")) << Shown();
  EXPECT_TRUE(has("[đại lộ]")) << Shown();
  EXPECT_FALSE(has("[Khác]"));
  EXPECT_FALSE(has("[Nút Hi]"));

  // A match under a collapsed matching parent stays hidden.
  ASSERT_TRUE(gui.Type("搜索 <đại>", "HI"));
  gui.Pass();
  gui.Pass();
  found = names();
  EXPECT_TRUE(has("[ĐẠI Hiệp]"));
  EXPECT_FALSE(has("[Nút Hi]"));
}

TEST_F(Hierarchy, SkipsARootDestroyedSinceTheWindowOpened) {
  RGUINode& gone = Build(R"({"name": "Gone"})");
  SceneObject* loose = New<SceneObject>("Loose");
  RunFrames();
  Open();
  Click("> [无]");
  EXPECT_FALSE(gui.RowsFrom("[Loose]", 1).empty()) << Shown();
  Destroy(loose);
  RunFrames();
  gui.Pass();
  EXPECT_TRUE(gui.RowsFrom("[Loose]", 1).empty());
  EXPECT_EQ(CountLog("RGUIDebugGUI异常"), 0);
  (void)gone;
}

TEST_F(Hierarchy, ASearchFollowsWhatChangesBelowARootAndReadsTheNamesFirstShown) {
  SceneObject* root = New<SceneObject>("Tree");
  SceneObject* first = New<SceneObject>("Leaf A");
  first->GetTransform().SetParent(&root->GetTransform());
  RunFrames();
  Open();
  ASSERT_TRUE(gui.Type("搜索 <>", "e"));
  gui.Pass();
  Click("> [Tree]");
  EXPECT_EQ(gui.RowsFrom("v [Tree]", 2), (std::vector<std::string>{"v [Tree]", "[Leaf A]"})) << Shown();

  // A child destroyed, then others made, which take the slots that it freed, one of them below the other; the root
  // renamed to a name that the search would miss.
  Destroy(first);
  RunFrames();
  SceneObject* second = New<SceneObject>("Leaf B");
  SceneObject* third = New<SceneObject>("Leaf C");
  second->GetTransform().SetParent(&root->GetTransform());
  third->GetTransform().SetParent(&second->GetTransform());
  root->SetName("Trunk");
  gui.Pass();
  Click("> [Leaf B]");
  // The blanks give the depth: two a level, and two more for a row without a foldout.
  const std::vector<std::string>& rows = gui.Rows();
  // Rows() keeps the blanks that RowsFrom leaves out. Leaf C, three levels deep without a foldout,
  // has 3 * 2 + 2 = 8 of them.
  const auto at = std::ranges::find(rows, "  v [Tree]");
  ASSERT_NE(at, rows.end()) << Shown();
  // Stops at the end when fewer than three rows are left, so a short list fails the comparison
  // instead of reading past it.
  EXPECT_EQ(std::vector<std::string>(at, rows.end() - at > 3 ? at + 3 : rows.end()),
            (std::vector<std::string>{"  v [Tree]", "    v [Leaf B]", "        [Leaf C]"}))
      << Shown();
}

TEST_F(Hierarchy, AClickOnAnObjectOpensItsInspectorAndClosingForgetsTheFoldouts) {
  SceneObject* object = New<SceneObject>("Picked");
  New<SceneObject>("")->GetTransform().SetParent(&object->GetTransform());
  RunFrames();
  Open();
  Click("> [无]");
  Click("> [Picked]");
  // The scene's own row now reads v [无], so a row without a mark can only be the unnamed child.
  EXPECT_FALSE(gui.RowsFrom("[无]", 1).empty()) << "an empty name reads 无";
  // Without the foldout mark the click lands on the name, which chooses the object instead of
  // folding its row.
  Click("[Picked]");
  EXPECT_FALSE(Window().isHierarchyShow);
  EXPECT_EQ(gui.Rows().at(1), "[返回Hierarchy]");
  Click("[返回Hierarchy]");
  EXPECT_TRUE(Window().isHierarchyShow);
  EXPECT_FALSE(gui.RowsFrom("v [Picked]", 1).empty()) << "going back keeps the tree as it was";

  Click("[RGUIRuntimeDebug(点击关闭)]");
  Open();
  EXPECT_TRUE(gui.RowsFrom("v [无]", 1).empty()) << "every row collapsed again";
}

}  // namespace
}  // namespace Quorvel
