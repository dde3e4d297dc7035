/*
 * These tests check how a group turns rich text into a row of child items: it measures characters,
 * cuts at the row's end, repairs tags across the cut and reuses items through a pool. The fixture
 * gives the group a text template with a test font and a row width counted in character advances,
 * so the cuts fall at known places. The pool is static and outlives a group, so the fixture
 * empties it after each test. The last test covers a separate modifier that hands out changed
 * copies of a material.
 */
#include "velmora/ui/rich_text_group.h"

#include "platform/canvas/text/font.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/shader.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_font.h"
#include "widgets/graphics/classic_graphics.h"
#include "widgets/graphics/image.h"
#include "widgets/graphics/text.h"
#include "widgets/layout/classic_layout.h"

namespace Velmora {
namespace {

class RichTextGroupTest : public EngineTest {
 protected:
  RichTextGroupTest() {
    InstallClassicGraphics();
    LayoutRebuilder::Install();
    prefab.SetFont(&font);
    prefab.SetFontSize(20);
    // Three characters fit and the fourth does not. The spare half advance keeps the cut away from
    // an exact limit, where rounding could move it.
    flow.workingRowWidth = 3.5f * advance;
  }
  ~RichTextGroupTest() override { RichTextGroup2::ClearPool(); }

  std::vector<std::string> Pieces() const {
    std::vector<std::string> pieces;
    for (const Ref<SceneObject>& child : rich.Children()) {
      const Text* text = child->GetComponent<Text>();
      // Children without a Text are shown by name in brackets, so fillers and added objects can be
      // told apart from text pieces.
      pieces.push_back(text ? text->GetText() : "[" + child->Name() + "]");
    }
    return pieces;
  }

  Font& font = NewTestFont();
  Text& prefab = *New<SceneObject>("Template", RectTransform::kType)->AddComponent<Text>();
  // Measured at size 20, the size the constructor gives the template; the two must change
  // together.
  float advance = font.Advance(U'a', 20, FontStyle::Normal);
  SceneObject& group = *New<SceneObject>("Group", RectTransform::kType);
  FlowLayoutGroup2& flow = *group.AddComponent<FlowLayoutGroup2>();
  // The group measures and copies its template, so textPrefab is set as soon as the component
  // exists. This needs prefab and group to be declared earlier.
  RichTextGroup2& rich = [this]() -> RichTextGroup2& {
    auto& component = *group.AddComponent<RichTextGroup2>();
    component.textPrefab = &prefab;
    return component;
  }();
};

TEST_F(RichTextGroupTest, CutsTextAtTheRowEndAndKeepsItsTagOpenAcrossTheCut) {
  ASSERT_GT(advance, 0);
  rich.AddText("<color=red>aaaaa</color>a");
  // Tags take no width. Three red letters fill the first row, where the tag is closed; it is
  // opened again for the other two, and the plain letter joins them for a width of 3 advances.
  EXPECT_EQ(Pieces(), (std::vector<std::string>{"<color=red>aaa</color>", "<color=red>aa</color>a"}));
  for (const Ref<SceneObject>& child : rich.Children()) {
    EXPECT_EQ(child->Name(), RichTextGroup2::kTextItemName);
    EXPECT_EQ(child->GetTransform().Parent(), &group.GetTransform());
    EXPECT_EQ(child->GetComponent<Text>()->HorizontalOverflow(), HorizontalWrapMode::Overflow);
  }
  EXPECT_FLOAT_EQ(rich.LastRowWidth(), 3 * advance) << "the running width of the row after the cut";
}

TEST_F(RichTextGroupTest, ALineFeedGivesAFillerForTheRestOfTheRow) {
  // Stands in for a row in which 10 units are already taken. The filler gets what remains of the
  // row, less 0.001.
  flow.lastRowWidth = 10;
  rich.AddText("a\nb");
  ASSERT_EQ(Pieces(), (std::vector<std::string>{"a", "[NewLine]", "b"}));
  const LayoutElement& filler = *rich.Children()[1]->GetComponent<LayoutElement>();
  EXPECT_FLOAT_EQ(filler.preferredSize.x, flow.workingRowWidth - 10 - 0.001f);

  rich.Clear();
  EXPECT_TRUE(rich.Children().empty());
  // Clearing also resets the flow's row width, so the next text starts on a fresh row and not
  // after the 10 units set above.
  EXPECT_EQ(flow.lastRowWidth, 0);
  rich.AddText("");
  rich.AddText("<b></b>");
  EXPECT_TRUE(rich.Children().empty()) << "nothing for empty text, nor for pieces of no width";
}

TEST_F(RichTextGroupTest, AnUnclosedTagIsPlainTextAndTheWalkEnds) {
  // Wide enough that no cut can happen, so each AddText call gives exactly one piece.
  flow.workingRowWidth = 100 * advance;
  rich.AddText("a<b");
  rich.AddText("a</b");
  EXPECT_EQ(Pieces(), (std::vector<std::string>{"a<b", "a</b"}));
  EXPECT_FLOAT_EQ(rich.GetTextBtnWidth(&prefab, 10), 10) << "the template's own text is empty";
  prefab.SetText("<color=red>aa</color>a<");
  // The closed tags add no width, but the last "<" has no end and counts as a character: 10 + 3
  // letters + the width of "<".
  EXPECT_FLOAT_EQ(rich.GetTextBtnWidth(&prefab, 10), 10 + 3 * advance + font.Advance(U'<', 20, FontStyle::Normal));
}

TEST_F(RichTextGroupTest, PoolsThirtyOfEachKindAndDestroysTheRest) {
  SceneObject& pool = *New<SceneObject>("Pool");
  std::vector<SceneObject*> handedBack;
  RichTextGroup2::SetPool(&pool.GetTransform(), [&](SceneObject* object) { handedBack.push_back(object); });
  flow.workingRowWidth = 1.5f * advance;  // one character to an item
  // One more than the pool's limit of 30, so clearing must destroy exactly one item.
  rich.AddText(std::string(31, 'a'));
  SceneObject& icon = *New<SceneObject>("Icon", RectTransform::kType);
  icon.GetRectTransform()->SetSizeDelta({12, 12});
  rich.AddObject(&icon);
  ASSERT_EQ(rich.Children().size(), 32u);
  // Index 30 is the 31st text item; the icon follows at 31. The Ref turns false once its object is
  // destroyed, which a raw pointer could not show.
  const Ref<SceneObject> last = rich.Children()[30];

  rich.Clear();
  EXPECT_EQ(RichTextGroup2::TextItemCacheCount(), RichTextGroup2::kPoolLimit);
  EXPECT_EQ(handedBack, std::vector<SceneObject*>{&icon}) << "other children go to the hand-back callback";
  RunFrames();
  EXPECT_FALSE(last) << "the 31st item is destroyed";

  SceneObject* reused = RichTextGroup2::PopPool(RichTextGroup2::kTextItemName);
  ASSERT_NE(reused, nullptr);
  EXPECT_TRUE(reused->ActiveSelf());
  EXPECT_EQ(RichTextGroup2::TextItemCacheCount(), RichTextGroup2::kPoolLimit - 1);
  EXPECT_EQ(RichTextGroup2::PopPool("Other"), nullptr);
  // The pop above left 29 in the pool, and this single character takes one more, leaving 28.
  rich.AddText("a");
  EXPECT_EQ(RichTextGroup2::TextItemCacheCount(), RichTextGroup2::kPoolLimit - 2) << "new items come from the pool";
}

TEST_F(RichTextGroupTest, TheClipModifierDrawsWithACopyThatHasTheClipKeyword) {
  Image& image = *New<SceneObject>("Image", RectTransform::kType)->AddComponent<Image>();
  Material& base = *image.GetMaterial();
  auto& modifier = *image.GetObject().AddComponent<UIClipModifier>();
  Material* first = modifier.GetModifiedMaterial(&base);
  ASSERT_NE(first, &base);
  EXPECT_TRUE(first->IsKeywordEnabled(UIClipModifier::kKeyword));
  EXPECT_FALSE(base.IsKeywordEnabled(UIClipModifier::kKeyword));
  // Taken before the second call, which replaces this copy. The raw pointer then serves only to
  // compare addresses.
  const Ref<Material> firstRef = first;
  EXPECT_NE(modifier.GetModifiedMaterial(&base), first) << "a new copy each time";
  // The old copy is looked at only after a frame, so its release need not happen inside the call
  // that replaced it.
  RunFrames();
  EXPECT_FALSE(firstRef) << "the copy handed out before is given back";
}

}  // namespace
}  // namespace Velmora
