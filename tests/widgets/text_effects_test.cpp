/*
 * Tests the effects that rewrite a text's mesh after layout: outline and shadow copies, gradients,
 * spacing, expanding, columns and flips. The stream tests lay markup out with the generator, write
 * it to a vertex stream, let an effect change that stream in place and compare the result. Stream
 * and generator are shared members, so a text must be laid out again before the next effect is
 * tried. The last two tests use components on a scene object instead, to check when a graphic is
 * marked for a new build and what it then shows.
 */
#include "widgets/graphics/text_effects.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/canvas/text/utf16.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_font.h"
#include "widgets/graphics/classic_graphics.h"
#include "widgets/graphics/image.h"
#include "widgets/mesh/glyph_spacing.h"
#include "widgets/mesh/mesh_effects.h"
#include "widgets/mesh/text_mesh.h"

namespace Engine {
namespace {

using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;

/// Glyphs are boxes of 10, in a rectangle of 100 whose top left corner is the origin.
class TextEffects : public EngineTest {
 protected:
  // Fills the fixture's text, generator and stream, replacing what the previous call left, and
  // returns the layout that the letter effects take beside the stream. With this pivot and extents
  // of 100, x runs from 0 to the right and y from 0 down to -100.
  TextLayout LayOut(std::string_view markup, TextAnchor anchor = TextAnchor::UpperLeft, Color color = Color::White()) {
    text = ToUtf16(markup);
    generator.Populate(text, {.font = &font,
                              .color = color,
                              .richText = true,
                              .textAnchor = anchor,
                              .generationExtents = {100, 100},
                              .pivot = {0, 1}});
    stream.BeginWrite();
    WriteTextMesh(stream, generator.Vertices(), 1, {});
    return {text, generator, anchor};
  }

  /// How far each quad has moved to the right.
  std::vector<float> Shifts() const {
    std::vector<float> shifts;
    // Only the first vertex of each quad is compared. The effect must keep the number and order of
    // vertices, or the same index would no longer mean the same glyph.
    for (size_t i = 0; i < stream.positions.size(); i += 4) {
      shifts.push_back(stream.positions[i].x - generator.Vertices()[i].position.x);
    }
    return shifts;
  }

  Font& font = NewBoxFont(U"a ");
  std::u16string text;
  TextGenerator generator;
  VertexWriter stream;
};

TEST_F(TextEffects, CopiesGoUnderTheUnchangedGlyphs) {
  LayOut("a", TextAnchor::UpperLeft, ToColor(Color32{255, 255, 255, 128}));
  stream.uv1s.assign(4, {7, 7, 0, 0});
  AddOutline(stream, {Color::Red(), {1, 2}, true});

  ASSERT_EQ(stream.VertexCount(), 20);
  EXPECT_TRUE(stream.HasUV1());
  std::vector<Vector2> firstCorners;
  // Going through the indices, six to a quad, gives the order of drawing, so the zero offset in
  // last place means the glyph lies on top.
  for (size_t i = 0; i < stream.indices.size(); i += 6)
    firstCorners.push_back(stream.positions[stream.indices[i]].XY());
  EXPECT_THAT(firstCorners, ElementsAre(Vector2{1, 2}, Vector2{1, -2}, Vector2{-1, 2}, Vector2{-1, -2}, Vector2{}));
  EXPECT_EQ(stream.colors[15], (Color32{255, 0, 0, 128}));
  EXPECT_EQ(stream.colors[16], (Color32{255, 255, 255, 128}));

  // The glyph is fully clear, yet with the last flag off the shadow keeps its own alpha of 255.
  LayOut("a", TextAnchor::UpperLeft, Color::Clear());
  AddShadow(stream, {Color::Red(), {1, -1}, false});
  EXPECT_THAT(stream.indices, ElementsAre(0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4));
  EXPECT_EQ(stream.colors[0], (Color32{255, 0, 0, 255}));
  EXPECT_TRUE(stream.uv1s.empty());
}

TEST_F(TextEffects, GradientsSpanTheRectangleTheTextOrEachGlyph) {
  using G = GradientStyle;
  using enum G::GradientModeEnum;
  using enum G::GradientDirectionEnum;
  using enum G::ColorModeEnum;
  struct Case {
    const char* what;
    G::GradientModeEnum mode;
    G::GradientDirectionEnum direction;
    G::ColorModeEnum colorMode;
    /// At the bottom right of the first of two glyphs.
    Color32 expected;
  };
  // The first glyph covers y from 0 to -10 of a rectangle 40 high, so its bottom is a quarter
  // down: 0.75 * 255 = 191 red and 0.25 * 255 = 64 blue. The text's alpha of 0.2 gives 51;
  // multiplying takes it in twice, 0.2 * 0.2 * 255 = 10.
  for (const Case& c : {
           Case{"a quarter down the rectangle", GlobalFullRect, Vertical, Override, {191, 0, 64, 51}},
           Case{"half across the text", GlobalTextArea, Horizontal, Override, {128, 0, 128, 51}},
           Case{"the glyph's own end", Local, Horizontal, Override, {0, 0, 255, 51}},
           Case{"added", Local, Vertical, Additive, {0, 255, 255, 51}},
           Case{"multiplied", Local, Vertical, Multiply, {0, 0, 0, 10}},
       }) {
    LayOut("aa", TextAnchor::UpperLeft, {0, 1, 0, 0.2f});
    ApplyGradient(stream, {c.mode, c.direction, c.colorMode, Color::Red(), Color::Blue()}, {0, -40, 100, 40},
                  QuadCorners::Glyph);
    EXPECT_EQ(stream.colors[2], c.expected) << c.what;
  }
}

TEST_F(TextEffects, TheLetterModifiersBesideNoTextSaySoAndLeaveTheMeshAlone) {
  InstallClassicGraphics();
  SceneObject& object = *New<SceneObject>("Icon", RectTransform::kType);
  auto& expand = *object.AddComponent<UITextExpand>();
  expand.fitWidth = 200;
  auto& spacing = *object.AddComponent<UILetterSpacing>();
  spacing.SetSpacing(1);
  LayOut("aa");
  const std::vector<Vector3> laidOut = stream.positions;
  for (IMeshModifier* modifier : std::initializer_list<IMeshModifier*>{&expand, &spacing}) {
    modifier->ModifyMesh(stream);
    EXPECT_EQ(stream.positions, laidOut);
  }
  EXPECT_EQ(CountLog("LetterSpacing: Missing Text component"), 2) << "one from each";

  VertexWriter empty;
  empty.BeginWrite();
  // The test for an empty mesh has to come before the search for a Text, or this call would log a
  // third message.
  expand.ModifyMesh(empty);
  EXPECT_EQ(CountLog("LetterSpacing: Missing Text component"), 2) << "nothing to change, nothing to say";
}

TEST_F(TextEffects, SpacingMovesTheRightGlyphsAfterLabelsAndLineFeeds) {
  using enum TextAnchor;
  using enum TextAlignMode;
  const std::array<int32_t, 1> lastGap{-1};
  struct Case {
    const char* what;
    // Kept as a function because each layout overwrites the same stream, so it has to run right
    // before its own check.
    std::function<void()> apply;
    std::vector<float> shifts;
  };
  // Centring leaves out the trailing space: the second line counts two letters, starts at -1, and
  // the space still moves on to 3. Quads know no lines, so three of them from the right get -20,
  // -10 and 0. When the last gap is skipped, 21 is shared by the other three, 7 each.
  for (const Case& c : std::vector<Case>{
           {"letters", [&] { SpaceLetters(stream, LayOut("<b>aa</b>a\naa"), 2); }, {0, 2, 4, 0, 2}},
           {"centred letters", [&] { SpaceLetters(stream, LayOut("aaa\naa ", UpperCenter), 2); }, {-2, 0, 2, -1, 1, 3}},
           {"quads from the middle", [&] { LayOut("aaaa"), SpaceQuads(stream, 10, Mid); }, {-15, -5, 5, 15}},
           {"quads from the right", [&] { LayOut("a\naa"), SpaceQuads(stream, 10, Right); }, {-20, -10, 0}},
           {"expanded", [&] { ExpandText(stream, LayOut("a<i>aa</i>aa"), 20, {}); }, {0, 5, 10, 15, 20}},
           {"expanded lines", [&] { ExpandText(stream, LayOut("aa\naa"), 20, {}); }, {0, 5, 0, 5}},
           {"a gap skipped", [&] { ExpandText(stream, LayOut("aaaaa"), 21, lastGap); }, {0, 7, 14, 21, 21}},
           {"too wide to expand", [&] { ExpandText(stream, LayOut("aa"), -1, {}); }, {0, 0}},
       }) {
    c.apply();
    EXPECT_THAT(Shifts(), Pointwise(FloatNear(1e-4f), c.shifts)) << c.what;
  }
}

TEST_F(TextEffects, ColumnsWrapAndALineFeedOpensOneUnlessTheLastIsJustFull) {
  // A column of 45 holds two rows of 20, so the third letter wraps to x = 70. The first line feed
  // opens the column at 40; its two letters fill it, and the next line feed leads to 10 without an
  // empty column between.
  SetInColumns(stream, LayOut("<b>a</b>aa\naa\na"),
               {.start = {100, 0}, .columnStep = -30, .rowStep = 20, .height = 45});
  std::vector<Vector2> centres;
  for (size_t i = 0; i < stream.positions.size(); i += 4) {
    centres.push_back((stream.positions[i].XY() + stream.positions[i + 2].XY()) / 2);
  }
  EXPECT_THAT(centres, ElementsAre(Vector2{100, 0}, Vector2{100, -20}, Vector2{70, 0}, Vector2{40, 0}, Vector2{40, -20},
                                   Vector2{10, 0}));

  // A row step of 0 gives no number of rows to divide the height into, so the letters keep their
  // x.
  SetInColumns(stream, LayOut("aa"), {.columnStep = 30, .rowStep = 0, .height = 45});
  EXPECT_THAT(Shifts(), ElementsAre(0, 0));
}

TEST_F(TextEffects, GradientColoursCompareWithinToleranceAndFlipsOnlyStore) {
  InstallClassicGraphics();
  SceneObject& object = *New<SceneObject>("Image", RectTransform::kType);
  Image& image = *object.AddComponent<Image>();
  UIGradient& gradient = *object.AddComponent<UIGradient>();
  UIFlippable& flip = *object.AddComponent<UIFlippable>();
  int rebuilds = 0;
  // Hooked up after the components are added, so only the setters below are counted.
  image.onDirtyVertices.Add([&] { ++rebuilds; });

  gradient.SetColor1({1, 1, 1, 1 - 1e-6f});
  gradient.SetColor2({0, 0, 1e-6f, 1});
  EXPECT_EQ(gradient.Color1(), Color::White()) << "too near to count as a change";
  EXPECT_EQ(gradient.Color2(), Color::Black());
  EXPECT_EQ(rebuilds, 0);
  gradient.SetColor2(Color::Red());
  EXPECT_EQ(gradient.Color2(), Color::Red());
  EXPECT_EQ(rebuilds, 1);

  flip.SetHorizontal(true);
  flip.SetVertical(true);
  EXPECT_TRUE(flip.Horizontal() && flip.Vertical() && flip.horizontal && flip.veritical);
  EXPECT_EQ(rebuilds, 1) << "the flips wait for the next build";
}

// The flipper's two flags are its switches: a disabled flipper still flips a stored graphic.
TEST_F(TextEffects, AFlipperFlipsByItsFlagsAloneEvenWhileDisabled) {
  InstallClassicGraphics();
  SceneObject& object = *New<SceneObject>("Image", RectTransform::kType);
  // With the pivot in the bottom left corner the rectangle runs from 0 to 100 and from 0 to 50, so
  // a flip about its middle is 100 - x or 50 - y.
  object.GetRectTransform()->SetPivot({0, 0});
  object.GetRectTransform()->SetSizeDelta({100, 50});
  Image& image = *object.AddComponent<Image>();
  image.Rebuild();
  const auto positions = [&] {
    const auto span = image.GetCanvasRenderer().GetMesh()->Positions();
    return std::vector<Vector3>(span.begin(), span.end());
  };
  const std::vector<Vector3> plain = positions();
  UIFlippable& flip = *object.AddComponent<UIFlippable>();
  flip.SetEnabled(false);
  for (const auto& [horizontal, vertical] : {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
    flip.SetHorizontal(horizontal);
    flip.SetVertical(vertical);
    // The flip setters only store their flag, so the test marks the graphic for a new build
    // itself.
    image.SetVerticesDirty();
    image.Rebuild();
    const std::vector<Vector3> shown = positions();
    ASSERT_EQ(shown.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
      const Vector3 expected{horizontal ? 100 - plain[i].x : plain[i].x, vertical ? 50 - plain[i].y : plain[i].y,
                             plain[i].z};
      EXPECT_EQ(shown[i], expected) << "vertex " << i << ", flipped " << horizontal << vertical;
    }
  }
}

}  // namespace
}  // namespace Engine
