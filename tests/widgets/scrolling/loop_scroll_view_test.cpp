#include "widgets/scrolling/loop_scroll_view.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "tests/support/engine_test.h"
#include "widgets/layout/classic_layout.h"
#include "widgets/scrolling/scroll_rect.h"

namespace Engine {
namespace {

class LoopScrollViewTest : public EngineTest {
 protected:
  LoopScrollViewTest() { LayoutRebuilder::Install(); }

  /// A view 200 across, with children made from a template of that width.
  LoopScrollView& Open(float childWidth) {
    SceneObject& cell = *New<SceneObject>("Cell", RectTransform::kType);
    cell.GetRectTransform()->SetSizeDelta({childWidth, 40});
    list.SetActive(false);
    list.GetRectTransform()->SetSizeDelta({200, 100});
    list.AddComponent<ScrollRect>();
    auto& loop = *list.AddComponent<LoopScrollView>();
    loop.prefab = &cell;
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

TEST_F(LoopScrollViewTest, ATemplateWithoutLengthMakesNoChildren) {
  ExpectLog("needs a child size above 0");
  LoopScrollView& loop = Open(0);
  loop.Move();
  RunFrames(20);
  EXPECT_EQ(ChildCount(), 0);
}

}  // namespace
}  // namespace Engine
