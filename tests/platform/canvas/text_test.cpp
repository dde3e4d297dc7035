/*
 * Checks the conversion between UTF-8 and UTF-16, the layout of text and the glyph texture of a
 * font. The layout tests share one generator and one set of settings: a test changes the settings,
 * populates the generator, then reads its lines, characters and vertices. Most expected positions
 * can be counted by hand, because the usual font makes a letter a box of 10 units. The font tests
 * switch to an outline font and also follow texture rebuilds, which are reported by a separate
 * settling step after the layout.
 */
#include <random>

#include "platform/assets/archive/archive.h"
#include "platform/assets/archive/archive_writer.h"
#include "platform/canvas/canvases.h"
#include "platform/canvas/text/glyph_atlas.h"
#include "platform/canvas/text/text_generator.h"
#include "platform/canvas/text/utf16.h"
#include "platform/graphics/resources/texture.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_font.h"

namespace Engine {
namespace {

using namespace std::string_view_literals;
using testing::ElementsAre;

TEST(Utf16, ReplacesWhatIsBrokenAndKeepsWhatFollows) {
  // A broken run becomes one replacement character, however many bytes it has, and reading resumes
  // right after it: the two bytes E4 B8 give a single U+FFFD and the z survives.
  const std::pair<std::string_view, std::u16string_view> cases[] = {
      {"aế中😀", u"aế中😀"},
      {"a\xE4\xB8z", u"a\uFFFDz"},      // Cut short.
      {"\x80z", u"\uFFFDz"},            // No lead byte.
      {"\xE0\x80\xBC", u"\uFFFD"},      // An overlong "<".
      {"\xED\xA0\x80", u"\uFFFD"},      // A surrogate.
      {"\xF4\x90\x80\x80", u"\uFFFD"},  // Beyond Unicode.
  };
  for (const auto& [bytes, units] : cases) EXPECT_EQ(ToUtf16(bytes), units) << bytes;
  EXPECT_EQ(ToUtf8(u"aế中😀"), "aế中😀");
  // The view ends after two units, between the halves of the surrogate pair, so the lone first
  // half has to become U+FFFD.
  EXPECT_EQ(ToUtf8(std::u16string_view(u"a😀", 2)), "a\uFFFD");
}

/// Lays text out in boxes of 10 by 10, down from the origin.
class TextLayout : public EngineTest {
 protected:
  // With boxes of 10, the extents of 50 by 100 hold five letters to a line and ten lines. The
  // pivot at the top left puts that corner at the origin, so y runs from 0 down to -100.
  TextLayout() {
    settings.font = &NewBoxFont(U"abcdefixz <>/=中文。");
    settings.richText = true;
    settings.generationExtents = {50, 100};
    settings.pivot = {0, 1};
  }

  /// The characters that have a quad, with a bar between lines.
  std::string Drawn(std::string_view text) {
    // Lays out with the settings as they are now, so a test must change them before this call.
    // Characters are indexed by UTF-16 unit, not by byte, hence the conversion before the walk.
    generator.Populate(text, settings);
    const std::u16string units = ToUtf16(text);
    std::u16string drawn;
    // The count starts at 1 because the first line gets no bar. For "a\n\nb" the lines start at 0,
    // 2 and 3, so bars come before the second line break and before b: "a||b".
    for (size_t i = 0, line = 1; i < units.size(); ++i) {
      if (line < generator.Lines().size() && generator.Lines()[line].startCharIdx == static_cast<int>(i)) {
        drawn += u'|';
        ++line;
      }
      // Spaces have a quad and show up in the result; tabs, line breaks and hidden tags have none
      // and drop out.
      if (generator.Characters()[i].quad >= 0) drawn += units[i];
    }
    return ToUtf8(drawn);
  }

  // A quad has four vertices in the order top left, top right, bottom right, bottom left.
  Vector2 TopLeftOfQuad(int quad) const { return generator.Vertices()[quad * 4].position.XY(); }

  TextGenerator generator;
  TextGenerationSettings settings;
};

TEST_F(TextLayout, BreaksLines) {
  // In "abc def" the word def would end at 70, beyond 50, so it moves down whole. Tags take no
  // width and do not split a word: in the last case cdef wraps as one.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"abc def", "abc |def"},
      {"abcde   f", "abcde   |f"},        // Spaces hang.
      {"abc\u00A0def", "abc\u00A0d|ef"},  // No break point, so the word breaks where it must.
      {"a\n\nb", "a||b"},
      {"abc中文中文", "abc中文|中文"},
      {"中文中文中。", "中文中文|中。"},  // A full stop starts no line.
      {"ab <b>cde</b>f", "ab |cdef"},
  };
  for (const auto& [text, drawn] : cases) EXPECT_EQ(Drawn(text), drawn);

  // Even a width of zero must take one character per line, or the layout would never get to the
  // end of the text.
  settings.generationExtents.x = 0;
  EXPECT_EQ(Drawn("abc"), "a|b|c");
  settings.horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_EQ(Drawn("abc def"), "abc def");
}

TEST_F(TextLayout, HidesExactlyTheLabelsThatPairUp) {
  // Overflow keeps bars out of the results, since a visible "<b>a</b>" is 80 wide and would wrap
  // at 50.
  settings.horizontalOverflow = HorizontalWrapMode::Overflow;
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"<color=#f00>a</color><size=9>b</size>", "ab"},
      {"<b>a", "<b>a"},
      {"a</b>", "a</b>"},
      {"<Button>a</Button>", "a"},
      {"<b><i>a</b></i>", "<i>a</i>"},
      {"<x><b>a</b>", "<x>a"},
      {"<x><b><i>a</b>", "<x><i>a</b>"},
      {"<<b>a</b>", "<a"},
      {"<b[>a</b>", "<b[>a</b>"},
      {"<>a</>", "<>a</>"},
      {"a\tb", "ab"},
  };
  for (const auto& [text, drawn] : cases) EXPECT_EQ(Drawn(text), drawn);

  settings.richText = false;
  EXPECT_EQ(Drawn("<b>a</b>"), "<b>a</b>");
}

TEST_F(TextLayout, ColorsNestAndFadeWithTheText) {
  // The alpha of the text multiplies that of the tags: an opaque red at 0.2 comes out as 0.2 * 255
  // = 51. Closing the inner tag brings red back for c, and d has the text's own blue.
  settings.color = {0, 0, 1, 0.2f};
  generator.Populate("<color=red>a<color=#00FF00>b</color>c</color>d", settings);
  std::vector<Color32> colors;
  for (size_t i = 0; i < generator.Vertices().size(); i += 4) colors.push_back(generator.Vertices()[i].color);
  EXPECT_THAT(colors, ElementsAre(Color32{255, 0, 0, 51}, Color32{0, 255, 0, 51}, Color32{255, 0, 0, 51},
                                  Color32{0, 0, 255, 51}));
}

TEST_F(TextLayout, AlignsEachLineWithoutItsHangingSpace) {
  // The lines are 30 and 20 wide without the space, so against the right edge at 50 they start at
  // 20 and 30. The last line stands on the bottom, from -90 to -100, and the first is 10 * 1.5 =
  // 15 higher. Quad 3 is the space, so d is quad 4.
  settings.textAnchor = TextAnchor::LowerRight;
  settings.lineSpacing = 1.5f;
  generator.Populate("abc de", settings);
  EXPECT_EQ(TopLeftOfQuad(0), (Vector2{20, -75}));
  EXPECT_EQ(TopLeftOfQuad(4), (Vector2{30, -90}));
  EXPECT_EQ(generator.Vertices()[2].position, (Vector3{30, -85}));

  settings.textAnchor = TextAnchor::MiddleCenter;
  settings.pivot = {0.5f, 0.5f};
  generator.Populate("a", settings);
  EXPECT_EQ(TopLeftOfQuad(0), (Vector2{-5, 5}));
}

TEST_F(TextLayout, GivesACaretAPlaceAtEveryIndex) {
  generator.Populate("", settings);
  EXPECT_EQ(generator.Lines().size(), 1u);
  EXPECT_EQ(generator.Characters().size(), 1u);

  // Five UTF-16 units and the end make six entries. The font lacks the emoji, whose halves add no
  // width, so the line break at index 4 stands at 10 + 10 = 20.
  generator.Populate("a😀b\n", settings);
  ASSERT_EQ(generator.Characters().size(), 6u);
  EXPECT_EQ(generator.Vertices().size(), 4u * 4) << "each half of the pair has a quad";
  EXPECT_EQ(generator.Characters()[4].cursorPos, (Vector2{20, 0}));
  EXPECT_EQ(generator.Characters()[5].cursorPos, (Vector2{0, -10}));
  EXPECT_EQ(generator.Lines().back().startCharIdx, 5);
}

TEST_F(TextLayout, TruncatesWholeLinesButMeasuresAll) {
  // Two lines take 20 of the 25; a third would reach 30 and is left out.
  settings.generationExtents = {50, 25};
  EXPECT_EQ(Drawn("abc def abc"), "abc |def ");
  // The preferred width ignores wrapping: 11 letters of 10. The preferred height wraps at 50 but
  // ignores the height limit: four lines of 10.
  EXPECT_EQ(TextGenerator::GetPreferredWidth("abc def abc\na", settings), 110);
  EXPECT_EQ(TextGenerator::GetPreferredHeight("abc def abc\na", settings), 40);
  // The static measurements leave the generator alone, so it still reports the 8 characters of the
  // last layout.
  EXPECT_EQ(generator.CharacterCountVisible(), 8);

  settings.generateOutOfBounds = true;
  EXPECT_EQ(Drawn("abc def abc"), "abc |def |abc");
}

TEST_F(TextLayout, FitsItsPreferredSizeAtAnyScale) {
  settings.font = &NewTestFont();
  settings.fontSize = 23;
  const std::string text = "Tiếng Việt <size=31>và</size> <b>中文</b>";
  for (settings.scaleFactor = 0.3f; settings.scaleFactor < 3; settings.scaleFactor += 0.137f) {
    // The width is measured in scaled pixels while the extents are unscaled, hence the division.
    // Rounding on the way there and back must not push the last word onto a new line.
    settings.generationExtents.x = TextGenerator::GetPreferredWidth(text, settings) / settings.scaleFactor;
    generator.Populate(text, settings);
    EXPECT_EQ(generator.Lines().size(), 1u) << settings.scaleFactor;
  }
}

TEST_F(TextLayout, BestFitTakesTheLargestSizeThatFits) {
  settings.font = &NewTestFont();
  settings.resizeTextForBestFit = true;
  settings.resizeTextMinSize = 10;
  settings.resizeTextMaxSize = 40;
  settings.horizontalOverflow = HorizontalWrapMode::Overflow;
  // Four glyphs in 100 give 25 each. A width of 500 would allow 125 and is capped at 40; a width
  // of 5 would allow 1.25 and is raised to 10.
  for (const auto& [width, size] : {std::pair{100.f, 25}, {500.f, 40}, {5.f, 10}}) {
    settings.generationExtents.x = width;
    generator.Populate("中文中文", settings);  // Each is as wide as its size.
    EXPECT_EQ(generator.FontSizeUsed(), size);
  }
}

TEST_F(TextLayout, SurvivesAnyMarkupAndSettings) {
  settings.font = &NewTestFont();
  const std::string_view pieces[] = {"<",         ">",       "</", "<b>",      "</b>", "<size=99999999999>",
                                     "<size=-3>", "</size>", "[",  "\n",       "\t",   " ",
                                     "中",        "\xE4",    "😀",  "<color=#", "</c>", "<color=>"};
  const float numbers[] = {0, -5, 1, 30, Math::kInfinity, std::nanf("")};
  // The fixed seed gives the same 2000 texts in every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    for (int count = random() % 24; count > 0; --count) text += pieces[random() % std::size(pieces)];
    settings.generationExtents = {numbers[random() % 6], numbers[random() % 6]};
    settings.lineSpacing = numbers[random() % 6];
    generator.Populate(text, settings);
    // Callers index the characters by text position, so there must be one entry per UTF-16 unit
    // and one for the end, even with infinite or NaN extents.
    ASSERT_EQ(generator.Characters().size(), ToUtf16(text).size() + 1) << text;
  }
}

class Fonts : public TextLayout {
 protected:
  Fonts() {
    settings.font = &font;
    settings.generateOutOfBounds = true;
    Font::TextureRebuilt().Add([this](Font&) { ++rebuilds; }, this);
  }
  // The event outlives the test, and its handlers hold a pointer to this object, so they must be
  // removed here. Removal by owner also covers a handler that a test adds itself.
  ~Fonts() override { Font::TextureRebuilt().RemoveOwner(this); }

  /// The texture's pixels under a quad of the last layout.
  std::vector<uint8_t> PixelsOfQuad(int quad) {
    // The texture is fetched anew in each call, since a rebuild may have changed it.
    const auto& texture = *Cast<Texture2D>(font.MainTexture());
    const Vector2 size{static_cast<float>(texture.Width()), static_cast<float>(texture.Height())};
    const Vector2 min = Scale(generator.Vertices()[quad * 4 + 3].uv0.XY(), size);
    const Vector2 max = Scale(generator.Vertices()[quad * 4 + 1].uv0.XY(), size);
    std::vector<uint8_t> pixels;
    // Only texels wholly inside the quad count: from 10.2 to 14.8 it reads 11, 12 and 13. A blank
    // glyph, whose corners coincide, gives an empty result.
    for (int y = Math::CeilToInt(min.y); y < Math::FloorToInt(max.y); ++y) {
      for (int x = Math::CeilToInt(min.x); x < Math::FloorToInt(max.x); ++x) pixels.push_back(texture.GetPixel(x, y).a);
    }
    return pixels;
  }

  static std::u16string Ideographs(char16_t first, int count) {
    std::u16string text;
    while (count-- > 0) text += first++;
    return text;
  }

  Font& font = NewTestFont();
  int rebuilds = 0;
};

TEST_F(Fonts, GlyphsStayRightWhenTheTextureGrowsOrStartsOver) {
  settings.fontSize = 400;
  generator.Populate(u"波", settings);
  Font::SettleTextures();
  const std::vector<uint8_t> glyph = PixelsOfQuad(0);
  // Makes sure that the comparisons below have a solid glyph to compare and not a blank area.
  ASSERT_GT(std::ranges::count(glyph, 255), 1000);

  // The first text makes the texture grow to its largest; the second no longer fits beside it.
  for (const char16_t first : {u'\u5000', u'\u6000'}) {
    rebuilds = 0;
    generator.Populate(u"波" + Ideographs(first, 55), settings);
    EXPECT_EQ(rebuilds, 0) << "never inside a layout";
    Font::SettleTextures();
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(font.MainTexture()->Height(), GlyphAtlas::kLargestSide);
    // Nothing is laid out again after the settling, so the coordinates from the layout must
    // already fit the rebuilt texture.
    EXPECT_TRUE(PixelsOfQuad(0) == glyph);
  }
}

TEST_F(Fonts, HugeLettersBeyondAnyTextureGoBlankAndSpareOrdinaryText) {
  settings.fontSize = 20;
  const std::u16string flood = u"<size=500>" + Ideographs(u'\u4E00', 5000) + u"</size>ab";
  // Laying the flood out again from inside the event must not ask for yet another rebuild, or
  // settling could go on without end; the count of 1 checks that.
  Font::TextureRebuilt().Add([&](Font&) { generator.Populate(flood, settings); }, this);
  generator.Populate(flood, settings);
  Font::SettleTextures();
  EXPECT_EQ(rebuilds, 1);
  // The tags have no quads, so the ideographs are quads 0 to 4999, a is 5000 and b is 5001.
  EXPECT_TRUE(PixelsOfQuad(4999).empty());
  EXPECT_FALSE(PixelsOfQuad(5001).empty());
}

TEST_F(Fonts, SurviveAnArchiveAndRefuseOtherFiles) {
  EXPECT_FALSE(font.LoadOutlines({1, 2, 3}));
  Canvases::Install();
  ArchiveWriter writer("fonts");
  writer.Add("outline.ttf", font);
  writer.Add("art.font", NewBoxFont(U"21"));
  Archive& archive = **Archive::Open(*writer.Finish());

  const Font* outline = archive.Load<Font>("outline.ttf");
  const Font* art = archive.Load<Font>("art.font");
  ASSERT_TRUE(outline && art);
  // The sv suffix leaves off the terminating zero, which a loop over the bare literal would test
  // as a character too.
  for (const char32_t code : U"波\u00A0_ếữ"sv) EXPECT_TRUE(outline->HasCharacter(code)) << uint32_t{code};
  EXPECT_EQ(art->Advance(U'1', 0, FontStyle::Normal), 10);
  EXPECT_FALSE(art->HasCharacter(U'3'));
}

}  // namespace
}  // namespace Engine
