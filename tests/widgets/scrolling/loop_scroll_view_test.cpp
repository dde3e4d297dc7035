#include "widgets/scrolling/loop_scroll_view.h"
#include "platform/input/events/events.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "tests/support/script_test.h"
#include "widgets/layout/classic_layout.h"
#include "widgets/scrolling/scroll_bindings.h"
#include "widgets/scrolling/scroll_rect.h"

namespace Engine {
namespace {

class LoopScrollViewTest : public ScriptTest {
 protected:
  LoopScrollViewTest() { LayoutRebuilder::Install(); }

  /// A view 200 across, with children made from a template of that width. `authored` sets the view up further before
  /// it wakes.
  LoopScrollView& Open(float childWidth, const std::function<void(ScrollRect&, LoopScrollView&)>& authored = {}) {
    SceneObject& cell = *New<SceneObject>("Cell", RectTransform::kType);
    cell.GetRectTransform()->SetSizeDelta({childWidth, 40});
    list.SetActive(false);
    list.GetRectTransform()->SetSizeDelta({200, 100});
    auto& scrollRect = *list.AddComponent<ScrollRect>();
    auto& loop = *list.AddComponent<LoopScrollView>();
    loop.childItemPrefab = &cell;
    if (authored) authored(scrollRect, loop);
    list.SetActive(true);
    return loop;
  }
  int ChildCount() const {
    const Transform* root = list.GetTransform().Find("content/loopRoot(auto)");
    return root ? root->ChildCount() : -1;
  }

  SceneObject& list = *New<SceneObject>("List", RectTransform::kType);
};

TEST_F(LoopScrollViewTest, MakesEnoughChildrenAndNumbersThemFromTheFirst) {
  LoopScrollView& loop = Open(50);
  EXPECT_EQ(ChildCount(), 8);
  std::string heard;
  loop.AddFlushListener([&heard](SceneObject*, int index) { heard += std::to_string(index) + " "; });
  loop.FlushAllChild();
  EXPECT_EQ(heard, "0 1 2 3 4 5 6 7 ");
  EXPECT_FLOAT_EQ(loop.GetSingleChildNormalizePos(), 50.0f / (8 * 50 - 200));

  EXPECT_EQ(loop.ChildCount(), 8);
  std::vector<SceneObject*> children = loop.GoLinkedList();
  ASSERT_EQ(children.size(), 8u);
  EXPECT_EQ(children[0]->Name(), "Cell(Clone)0");
  std::ranges::reverse(children);
  loop.SetGoLinkedList(children);
  std::string names;
  loop.AddFlushListener([&names](SceneObject* child, int) { names += child->Name().back(); });
  loop.FlushAllChild();
  EXPECT_EQ(names, "76543210") << "the scripts may reorder the children";
}

TEST_F(LoopScrollViewTest, AScriptFillsTheChildrenAndMovesThemOn) {
  BindScrollRect(globals);
  globals.Constant("loop", &Open(50));
  ASSERT_TRUE(RunLua(R"(heard = ""
                        loop:AddFlushListener(function(child, index) heard = heard .. index .. " " end)
                        loop:FlushAllChild()
                        assert(heard == "0 1 2 3 4 5 6 7 ", heard)
                        assert(loop.childCount == 8 and #loop.goLinkedList == 8)
                        assert(math.abs(loop:GetSingleChildNormalizePos() - 0.25) < 1e-6)
                        heard = ""
                        loop:Move(1, 0.1, function() heard = heard .. "moved" end))"));
  // The first frame centres the view, which wraps two children round to the front; one step on is still in balance.
  RunFrames(30);
  ASSERT_TRUE(RunLua(R"(assert(heard == "-1 -2 moved", heard)
                        heard = ""
                        loop:Move(1, 0.3))"));
  // The second step puts the view two children off its centre, so the first child goes round to the end.
  RunFrames(30);
  EXPECT_TRUE(RunLua(R"(assert(heard == "6 ", heard))"));
}

TEST_F(LoopScrollViewTest, AnAuthoredRootHoldsTheChildrenWithItsSpacingAndPadding) {
  SceneObject& row = *New<SceneObject>("Row", RectTransform::kType);
  auto& group = *row.AddComponent<HorizontalLayoutGroup>();
  group.spacing = 10;
  group.padding = {.left = 3, .right = 4, .top = 5, .bottom = 7};
  LoopScrollView& loop = Open(50, [&](ScrollRect& scrollRect, LoopScrollView& view) {
    SceneObject& content = *New<SceneObject>("Content", RectTransform::kType);
    content.GetTransform().SetParent(&list.GetTransform(), false);
    row.GetTransform().SetParent(&content.GetTransform(), false);
    scrollRect.m_Content = content.GetRectTransform();
    view.loopRoot = &row;
  });
  EXPECT_EQ(row.GetTransform().ChildCount(), 8);
  EXPECT_EQ(list.GetTransform().Find("Content/loopRoot(auto)"), nullptr) << "no root of its own";
  // Eight children with seven gaps, and the top and bottom padding, less the view; a step is a child and its gap.
  EXPECT_FLOAT_EQ(loop.GetSingleChildNormalizePos(), 60.0f / (8 * 50 + 7 * 10 + 5 + 7 - 200));
  EXPECT_FLOAT_EQ(row.GetRectTransform()->SizeDelta().x, 482);
  EXPECT_EQ(row.GetComponentsInChildren<LayoutGroup>(true).size(), 1u) << "its own group, and no second one";

  // Children that go round to the other end leave the others where they were, gaps and all.
  loop.AddFlushListener([](SceneObject* child, int index) { child->SetName(std::to_string(index)); });
  loop.FlushAllChild();
  RunFrames(2);
  LayoutRebuilder::ForceRebuildLayoutImmediate(row.GetRectTransform());  // this view stands on no canvas
  const auto placeOf = [&](int index) {
    const Transform* child = row.GetTransform().Find(std::to_string(index));
    return child ? child->Position().x : NAN;
  };
  const float first = placeOf(0);
  RectTransform& content = *list.GetComponent<ScrollRect>()->m_Content;
  content.SetAnchoredPosition(content.AnchoredPosition() - Vector2{180, 0});
  RunFrames(2);
  LayoutRebuilder::ForceRebuildLayoutImmediate(row.GetRectTransform());
  ASSERT_NE(row.GetTransform().Find("6"), nullptr) << "children have gone round";
  for (const int index : {0, 3, 6}) EXPECT_NEAR(placeOf(index), first + 60.f * index - 180, 0.01f) << index;
}

TEST_F(LoopScrollViewTest, TheNearestPageIsAWholeChildAwayWithTiesGoingToTheEvenOne) {
  LoopScrollView& loop = Open(50);
  RunFrames(2);
  EXPECT_EQ(loop.GetViewSize(), 200);
  ScrollRect& scroll = *list.GetComponent<ScrollRect>();
  // A child is a quarter of the range here.
  for (const auto& [at, nearest] : {std::pair(0.375f, 0.5f), std::pair(0.625f, 0.5f), std::pair(0.3f, 0.25f)}) {
    scroll.SetNormalizedPosition({at, 0});
    EXPECT_FLOAT_EQ(loop.GetNearestPagePos(), nearest) << at;
  }
}

TEST_F(LoopScrollViewTest, AScriptMovesItByAPartOfAChild) {
  BindScrollRect(globals);
  LoopScrollView& loop = Open(50);
  globals.Constant("loop", &loop);
  RunFrames(2);
  const RectTransform& content = *list.GetComponent<ScrollRect>()->m_Content;
  const float start = content.AnchoredPosition().x;
  ASSERT_TRUE(RunLua("assert(not pcall(loop.Move, loop), 'the steps and the time have no defaults')"));
  ASSERT_TRUE(RunLua("loop:Move(0.5, 0.1)"));
  RunFrames(30);
  EXPECT_NEAR(content.AnchoredPosition().x, start - 25, 0.01f) << "half of a child 50 across";
}

// The speed is sampled on the frames' clock: with a fixed frame step and the wall clock standing still, a flick that
// has ended is seen to be over, and the view comes to rest on a whole child.
TEST_F(LoopScrollViewTest, ALetGoViewSnapsOnceTheFramesClockSeesItSlow) {
  LoopScrollView& loop = Open(50, [](ScrollRect&, LoopScrollView& view) { view.isPage = true; });
  RunFrames(2);
  RectTransform& content = *list.GetComponent<ScrollRect>()->m_Content;
  Time::SetFrameStep(0.1f);
  PointerEvent drag;
  loop.OnBeginDrag(drag);
  for (int frame = 0; frame < 3; ++frame) {
    content.SetAnchoredPosition(content.AnchoredPosition() - Vector2{30, 0});
    RunFrames(1, 0.1f);
  }
  loop.OnEndDrag(drag);
  RunFrames(10, 0);
  EXPECT_NEAR(content.AnchoredPosition().x, -100, 0.01f) << "the nearest whole child to -90";
}

// Only a view without a scroll area refuses a move; a move runs to its end and answers, whatever becomes of the view.
TEST_F(LoopScrollViewTest, AMoveAnswersWhileTheViewIsInactiveAndAfterItIsDisabledOrGone) {
  LoopScrollView& loop = Open(50);
  RunFrames(2);
  const RectTransform& content = *list.GetComponent<ScrollRect>()->m_Content;
  std::string heard;
  const auto hear = [&heard](std::string_view what) { return [&heard, what] { (heard += what) += " "; }; };

  list.SetActive(false);
  const float start = content.AnchoredPosition().x;
  loop.Move(1, 0.1f, hear("inactive"));
  RunFrames(30);
  EXPECT_EQ(heard, "inactive ");
  EXPECT_NEAR(content.AnchoredPosition().x, start - 50, 0.01f) << "one child 50 across";

  list.SetActive(true);
  loop.Move(1, 0.1f, hear("disabled"));
  RunFrames(2);
  loop.SetEnabled(false);
  RunFrames(30);
  EXPECT_EQ(heard, "inactive disabled ");
  EXPECT_NEAR(content.AnchoredPosition().x, start - 100, 0.01f);

  loop.SetEnabled(true);
  loop.Move(1, 0.1f, hear("gone"));
  RunFrames(2);
  DestroyImmediate(&list);
  RunFrames(30);
  EXPECT_EQ(heard, "inactive disabled gone ");
}

TEST_F(LoopScrollViewTest, ATemplateWithoutLengthMakesNoChildren) {
  ExpectLog("needs a child size above 0");
  LoopScrollView& loop = Open(0);
  loop.Move();
  RunFrames(20);
  EXPECT_EQ(ChildCount(), 0);
}

}  // namespace
}  // namespace Engine
