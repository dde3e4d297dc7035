/*
 * Opens and closes an accordion element and reads the height it gives its content. That content is
 * a block of two rows, 100 high when open. The element writes this height into the block's
 * LayoutElement and switches the block on or off, either at once or over a number of frames,
 * depending on the transition set on the parent Accordion.
 */
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "tests/support/engine_test.h"
#include "velmora/ui/accordion_element.h"
#include "widgets/layout/classic_layout.h"

namespace Velmora {
namespace {

class AccordionTest : public EngineTest {
 protected:
  // Two rows of 40 and a spacing of 20 make the 100 that the tests expect of an open block.
  AccordionTest() {
    LayoutRebuilder::Install();
    SceneObject& row = Child("Row", block);
    row.AddComponent<LayoutElement>()->preferredSize.y = 40;
    Child("Row2", block).AddComponent<LayoutElement>()->preferredSize.y = 40;
    auto& group = *block.AddComponent<VerticalLayoutGroup>();
    group.spacing = 20;
    group.childForceExpandHeight = false;
  }
  SceneObject& Child(std::string_view name, SceneObject& parent) {
    SceneObject& child = *New<SceneObject>(name, RectTransform::kType);
    child.GetTransform().SetParent(&parent.GetTransform());
    return child;
  }
  AccordionElement& Header(bool isOn) {
    SceneObject& header = *New<SceneObject>("Header", RectTransform::kType);
    header.SetActive(false);  // Woken once its content is set, as an authored one is.
    header.GetTransform().SetParent(&list.GetTransform());
    auto& element = *header.AddComponent<AccordionElement>();
    element.content = &content;
    // The state is set while the header is still inactive, so the element wakes up already open or
    // closed.
    element.SetIsOn(isOn, false);
    header.SetActive(true);
    return element;
  }

  // The order of these members matters: each is made from one declared above it.
  SceneObject& list = *New<SceneObject>("List", RectTransform::kType);
  Accordion& accordion = *list.AddComponent<Accordion>();
  SceneObject& block = Child("Block", list);
  LayoutElement& content = *block.AddComponent<LayoutElement>();
};

TEST_F(AccordionTest, AnInstantAccordionShowsOrHidesAtOnce) {
  accordion.SetTransitionType(Accordion::Transition::Instant);
  AccordionElement& header = Header(true);
  EXPECT_TRUE(block.ActiveSelf());
  // Open at once leaves -1, which asks for no height, so the block's own layout decides.
  EXPECT_EQ(content.preferredSize.y, -1);
  EXPECT_EQ(header.GetExpandedHeight(), 100);
  header.SetIsOn(false);
  EXPECT_FALSE(block.ActiveSelf());
  EXPECT_EQ(content.preferredSize.y, 0);
}

TEST_F(AccordionTest, ATweenOpensOverItsDurationAndOneOfNoDurationAtOnce) {
  accordion.SetTransitionType(Accordion::Transition::Tween);
  accordion.SetTransitionDuration(0.3f);
  AccordionElement& header = Header(false);
  // Half a second, longer than the tween of 0.3, so the closing has run out.
  RunFrames(5, 0.1f);
  EXPECT_FALSE(block.ActiveSelf()) << "closed at the end";
  header.SetIsOn(true);
  EXPECT_TRUE(block.ActiveSelf()) << "shown at once, to be measured";
  // Two frames cover 0.2 of the 0.3 seconds, so the height must lie strictly between closed and
  // open.
  RunFrames(1, 0.1f);
  RunFrames(1, 0.1f);
  EXPECT_GT(content.preferredSize.y, 0);
  EXPECT_LT(content.preferredSize.y, 100);
  RunFrames(3, 0.1f);
  EXPECT_EQ(content.preferredSize.y, 100);

  // Dividing the elapsed time by a duration of 0 could give NaN, which would spread to the height
  // and spacing. The tween has to land on its end values instead.
  accordion.SetTransitionDuration(0);
  header.SetIsOn(false);
  RunFrames(2);
  EXPECT_EQ(content.preferredSize.y, 0);
  EXPECT_EQ(block.GetComponent<VerticalLayoutGroup>()->spacing, 0) << "a number, not NaN";
  EXPECT_FALSE(block.ActiveSelf());
}

TEST_F(AccordionTest, AnElementWithoutContentSaysSoAndDoesNothing) {
  // Announced before the component is added to an active object, as the message comes without any
  // further call.
  ExpectLog("content没有指定LayoutElement，将导致BUG!!!, Header");
  SceneObject& header = *New<SceneObject>("Header", RectTransform::kType);
  header.GetTransform().SetParent(&list.GetTransform());
  AccordionElement& element = *header.AddComponent<AccordionElement>();
  // Switching the state must neither touch the block nor repeat the message.
  element.SetIsOn(!element.GetIsOn());
  EXPECT_TRUE(block.ActiveSelf());
  EXPECT_EQ(CountLog("content没有指定"), 1);
}

}  // namespace
}  // namespace Velmora
