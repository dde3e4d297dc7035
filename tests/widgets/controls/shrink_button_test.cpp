/*
 * Checks a row of entries that unfolds and folls with a toggle on the same object. Each entry's
 * width grows or shrinks over several frames, its slide moves along and its alpha is worked out
 * from how far the slide has come. Turning the toggle starts the motion, and frames must then run
 * before widths and positions are final. Unfolding is also the moment when the row's own red dot
 * is decided from those of its entries.
 */
#include "widgets/controls/shrink_button.h"

#include "platform/canvas/canvas_group.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "tests/support/engine_test.h"
#include "widgets/controls/toggle.h"

namespace Engine {
namespace {

class ShrinkButtonTest : public EngineTest {
 protected:
  // Room for four entries keeps references from AddEntry valid, as a growing vector would move its
  // elements. A fifth entry in one test would need a larger reserve.
  ShrinkButtonTest() { button.transList.reserve(4); }  // The tests hold on to entries.

  static SceneObject& Rect(const char* name, SceneObject* parent = nullptr) {
    SceneObject& go = *New<SceneObject>(name, RectTransform::kType);
    if (parent) go.GetTransform().SetParent(&parent->GetTransform());
    return go;
  }
  ShrinkTransList& AddEntry(bool withSlide = true) {
    SceneObject& body = Rect("entry", &row);
    body.AddComponent<CanvasGroup>();
    ShrinkTransList& entry = button.transList.emplace_back();
    entry.gameObj = &body;
    if (withSlide) entry.move = &Rect("slide", &body);
    entry.redPoint = &Rect("dot", &body);
    entry.redPoint->SetActive(false);
    return entry;
  }
  static float Width(const ShrinkTransList& entry) { return entry.gameObj->GetRectTransform()->SizeDelta().x; }
  static float Slide(const ShrinkTransList& entry) { return entry.move->GetRectTransform()->AnchoredPosition().x; }
  static float Alpha(const ShrinkTransList& entry) { return entry.gameObj->GetComponent<CanvasGroup>()->Alpha(); }

  // The row must come first, as the toggle and the button are added to it while the fixture is
  // being built.
  SceneObject& row = Rect("row");
  Toggle& toggle = *row.AddComponent<Toggle>();
  ShrinkButton& button = *row.AddComponent<ShrinkButton>();
};

TEST_F(ShrinkButtonTest, TheRowUnfoldsAndFoldsWithItsToggleAndTheAlphaFollowsTheSlide) {
  button.normalWidth = 101;
  button.spaceing = 20;
  const ShrinkTransList& entry = AddEntry();
  const ShrinkTransList& bare = AddEntry(false);
  bare.gameObj->GetRectTransform()->SetSizeDelta({7, 30});
  RunFrames(40);
  // Folded means a width of minus the spacing, here 20, and not zero.
  EXPECT_EQ(Width(entry), -20) << "it starts folded, as the toggle is off";
  EXPECT_FALSE(entry.move->ActiveSelf());

  toggle.SetIsOn(true);
  EXPECT_TRUE(entry.move->ActiveSelf()) << "unfolding shows the slide at once";
  RunFrames(40);
  EXPECT_EQ(Width(entry), 101);
  EXPECT_EQ(Slide(entry), -50) << "half of 101, in whole units";
  // The alpha is taken as the width moves, which is a step ahead of the slide: a divisor of 50 brings it near 1.
  EXPECT_NEAR(Alpha(entry), 1, 0.01f);
  EXPECT_EQ(Width(bare), 7) << "an entry without a slide is not animated";

  // Folding and unfolding again before the end never hides the slide, and starts from where it stood.
  toggle.SetIsOn(false);
  RunFrames(5);
  // Five frames are too few to finish, so the slide is caught strictly between its open place at
  // -50 and its folded place at 0.
  const float halfway = Slide(entry);
  EXPECT_GT(halfway, -50);
  EXPECT_LT(halfway, 0);
  toggle.SetIsOn(true);
  RunFrames(1);
  EXPECT_LT(Slide(entry), 0);
  RunFrames(40);
  // The slide is hidden only at the end of a folding, so the one broken off must not hide it
  // later.
  EXPECT_TRUE(entry.move->ActiveSelf());
  EXPECT_EQ(Slide(entry), -50);

  toggle.SetIsOn(false);
  RunFrames(40);
  EXPECT_EQ(Slide(entry), 0);
  EXPECT_NEAR(Alpha(entry), 0, 0.01f);
  EXPECT_FALSE(entry.move->ActiveSelf());
}

TEST_F(ShrinkButtonTest, AWidthTooSmallToHalveLeavesTheAlphaAloneRatherThanDividingByZero) {
  // Half of 1 in whole units is 0, and that half is what the alpha would be divided by.
  button.normalWidth = 1;
  const ShrinkTransList& entry = AddEntry();
  entry.gameObj->GetComponent<CanvasGroup>()->SetAlpha(0.25f);
  toggle.SetIsOn(true);
  RunFrames(40);
  EXPECT_EQ(Width(entry), 1);
  EXPECT_EQ(Alpha(entry), 0.25f);
}

TEST_F(ShrinkButtonTest, UnfoldingShowsTheRedDotOfAnyShownEntryAndFoldingLeavesIt) {
  button.redPoint = &Rect("dot", &row);
  button.redPoint->SetActive(false);
  AddEntry();
  ShrinkTransList& lit = AddEntry();
  // Lets the row settle into its folded state before the dots are set.
  RunFrames();
  lit.redPoint->SetActive(true);
  // The entry's dot stays switched on by itself; only the body around it is hidden.
  lit.gameObj->SetActive(false);
  toggle.SetIsOn(true);
  EXPECT_FALSE(button.redPoint->ActiveSelf()) << "a hidden entry's dot does not count";

  toggle.SetIsOn(false);
  lit.gameObj->SetActive(true);
  // The dots are looked at again on this unfolding, now with the entry shown.
  toggle.SetIsOn(true);
  EXPECT_TRUE(button.redPoint->ActiveSelf());
  // The entry's dot goes out before the folding, so a fresh look at that point would also put out
  // the row's dot.
  lit.redPoint->SetActive(false);
  toggle.SetIsOn(false);
  EXPECT_TRUE(button.redPoint->ActiveSelf());
}

}  // namespace
}  // namespace Engine
