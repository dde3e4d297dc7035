/*
 * Tests the emoji markup from table to taps: reading the table, parsing text into characters with
 * layers, laying it out, writing quads and finding button rectangles. The Emoji fixture runs these
 * steps in order on a box font, so positions can be worked out by counting glyphs of 10.
 * EmojiHandles adds the pool of parse handles, which is shared state and outlives a single test. A
 * final test feeds long and random markup through the whole path and checks that the results still
 * agree with each other.
 */
#include <random>

#include "platform/canvas/text/utf16.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_font.h"
#include "widgets/emoji/emoji_mesh.h"
#include "widgets/emoji/emoji_text_util.h"
#include "widgets/emoji/emoji_texts.h"

namespace Engine {
namespace {

using testing::ElementsAre;

// The columns are a number, the name, the count of placeholders, x, y, width, height and the kind:
// 1 is plain, 2 big and 4 long. The rows also hold the odd forms that must be accepted: a blank
// line, an extra column, a carriage return, counts of zero and below, and a last row without a
// line feed.
constexpr std::string_view kTable =
    "header\n"
    "1\tsmile\t1\t0.25\t0.5\t0.25\t0.25\t1\n"
    "\n"
    "2\tbig\t1\t0\t0\t0.25\t0.25\t2\tignored\r\n"
    "3\tlong\t3\t0\t0\t0.5\t0.25\t4\n"
    "4\tfixed\t1\t0\t0\t0.25\t0.25\t9\n"
    "5\tnone\t0\t0\t0\t0.25\t0.25\t4\n"
    "6\tless\t-5\t0\t0\t0.25\t0.25\t4";

std::string Repeated(std::string_view text, int count) {
  std::string repeated;
  for (int i = 0; i < count; ++i) repeated += text;
  return repeated;
}

/// Glyphs are boxes of 10, in a rectangle four glyphs wide whose top left corner is the origin.
class Emoji : public EngineTest {
 protected:
  // The order matters. KeepLongEmojiWhole may put line feeds into the parsed text, so it must run
  // before the generator lays that text out, and both the mesh and the button rectangles are read
  // from parsed text and layout together.
  void Build(std::string_view markup, const EmojiTextSetting& setting = {}) {
    parsed.Parse(ToUtf16(markup), &table, setting);
    parsed.KeepLongEmojiWhole(settings);
    generator.Populate(parsed.Text(), settings);
    stream.BeginWrite();
    WriteEmojiMesh(stream, {parsed, generator}, style, settings, hasAtlas);
    buttons.Build({parsed, generator});
  }

  /// One hexadecimal digit for each character.
  std::string Layers() const {
    // The digit is a sum of bits: 1 for an emoji, 4 for an underline, 8 for a flash. A flashing
    // underlined letter shows as c, and an underlined emoji as 5.
    std::string digits;
    for (const CharInfo& info : parsed.Chars()) digits += fmt::format("{:x}", info.customLayer);
    return digits;
  }

  std::vector<Rect> Underlines() const {
    std::vector<Rect> lines;
    // Underline quads follow the glyph quads, so they start where the generator's vertices end.
    // Corner 3 is the bottom left and corner 1 the top right, which gives the rectangle's minimum
    // and maximum.
    for (size_t i = generator.Vertices().size(); i < stream.positions.size(); i += 4) {
      lines.push_back(Rect::MinMax(stream.positions[i + 3].XY(), stream.positions[i + 1].XY()));
    }
    return lines;
  }

  const EmojiTable table = ReadEmojiTable(kTable);
  TextGenerationSettings settings{.font = &NewBoxFont(U"a_ 波"),
                                  .richText = true,
                                  .verticalOverflow = VerticalWrapMode::Overflow,
                                  .generationExtents = {40, 10},
                                  .pivot = {0, 1}};
  EmojiMeshStyle style;
  bool hasAtlas = true;
  EmojiTextHandle parsed;
  TextGenerator generator;
  VertexWriter stream;
  EmojiButtonRects buttons;
};

TEST_F(Emoji, TheTableSkipsBadLines) {
  EXPECT_EQ(table.size(), 6u);
  for (const char* line : {"line 3", "line 4", "line 5"}) ExpectLog(line);
  const EmojiTable read =
      ReadEmojiTable("\n0\ta\t1\t0\t0\t1\t1\t1\n0\ta\t2\t0\t0\t1\t1\t1\n0\tb\t1\n0\tc\t1\tx\t0\t1\t1\t1");
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read.at(u"a").emojiCount, 1);
}

TEST_F(Emoji, MarkupBecomesAStringAndLayers) {
  struct Case {
    const char* markup;
    const char* text;
    const char* layers;
  };
  // Names and labels are matched by case, "[!" writes the name out as plain text, and a count
  // below one still gives one placeholder. Labels are counted, not just switched: after two
  // opening lines one closing line leaves the underline on. The count can go below zero, so after
  // a stray closing line the next opening one only brings it back to zero, and the second starts
  // the underline.
  for (const auto& [markup, text, layers] : {
           Case{"a a", "a\u00A0a", "000"},
           Case{"[smile][!smile][Smile]", "波[smile][Smile]", "100000000000000"},
           Case{"[long][none][less]", "波波波波波", "11111"},
           Case{"[a<line>]a[[smile]<", "[a]a[波<", "0044454"},
           Case{"<flash>a[smile]<line>a</flash>a</line>a", "a波aaa", "81c40"},
           Case{"<line><line>a</line>a</line>a", "aaa", "440"},
           Case{"</line><line>a<line>a", "aa", "04"},
           Case{"<Button>a</Button>", "<Button>a</Button>", "000000000000000000"},
       }) {
    parsed.Parse(ToUtf16(markup), &table, {});
    EXPECT_EQ(ToUtf8(parsed.Text()), text) << markup;
    EXPECT_EQ(Layers(), layers) << markup;
  }
  // Without a table nothing is parsed: labels and even the space stay as written.
  parsed.Parse(u"<line>a [smile]", nullptr, {});
  EXPECT_EQ(ToUtf8(parsed.Text()), "<line>a [smile]");
}

TEST_F(Emoji, AButtonIndexIsUpToNineDigits) {
  struct Case {
    const char* markup;
    const char* text;
    int index;
  };
  // A number that is refused stays in the text and the range gets index -1. 4294967297 is one more
  // than 2 to the 32nd and would wrap to 1 in 32 bits; ten digits are too many, so it is refused.
  // Digits that run to the end of the text without a closing bracket are dropped with their
  // button.
  for (const auto& [markup, text, index] : {
           Case{"<button><12>a", "a", 12},
           Case{"<button>a", "a", -1},
           Case{"<button><999999999>a", "a", 999'999'999},
           Case{"<button><4294967297>a", "<4294967297>a", -1},
           Case{"<button><1x>a", "<1x>a", -1},
           Case{"<button><>a", "<>a", -1},
           Case{"<button><1>a<button><23", "a", 1},
       }) {
    parsed.Parse(ToUtf16(markup), &table, {});
    EXPECT_EQ(ToUtf8(parsed.Text()), text) << markup;
    EXPECT_EQ(parsed.Chars().back().buttonIndex, index) << markup;
  }
}

// 20 times 1.5 gives size 30, and the huge scale stops at 999. The kind 9 emoji gets no size
// label. The indices count drawn characters: the closed bold label and the line feed are passed
// over, but the unclosed <i> is shown as three characters, which puts the last emoji at 6 instead
// of 3.
TEST_F(Emoji, ScaledEmojiGetSizeLabelsThatAreNotCounted) {
  parsed.Parse(u"<b>a</b>\n[smile][fixed]<i>[big]", &table,
               {.fontSize = 20, .emojiScale = 1.5f, .bigEmojiScale = 1e9f});
  EXPECT_EQ(ToUtf8(parsed.Text()), "<b>a</b>\n<size=30>波</size>波<i><size=999>波</size>");
  EXPECT_THAT(parsed.GetEmojiIndex(), ElementsAre(1, 2, 6));
  EXPECT_EQ(ToUtf8(WithoutSizeLabels(u"<size=30>a</size><size=>b<size=3")), "a<size=>b<size=3");
}

TEST_F(Emoji, ALongEmojiMovesWholeToTheNextLine) {
  // A row holds four glyphs. After "aa" three placeholders no longer fit, so a line feed goes in
  // first. The next three placeholders and "a" fill a row exactly, the two single emoji and "a"
  // take three places of the third, and the last long emoji moves to the fourth, where the
  // button's "a" stands at x 30.
  Build("aa[long]a[none][less]a[long]<button><1>a");
  EXPECT_EQ(ToUtf8(parsed.Text()), "aa\n波波波a波波a\n波波波a");
  ASSERT_EQ(buttons.Areas().size(), 1u);
  EXPECT_EQ(buttons.Areas()[0].rect, (Rect{30, -40, 10, 10}));
}

/// The classic texts' handles, on this fixture's table and layout.
class EmojiHandles : public Emoji {
 protected:
  EmojiHandles() {
    EmojiTexts::BuildEmojiLookUp(table);
    // Takes up every free handle first, so that the ones this test makes are new, in a row.
    while (EmojiTextUtil::AllocEmojiTextHandle() != EmojiTextUtil::HandleCount() - 1) {
    }
    id = EmojiTextUtil::HandleCount() - 1;
  }
  // The lookup table is shared, so it is emptied for the tests that follow.
  ~EmojiHandles() override { EmojiTexts::BuildEmojiLookUp({}); }

  std::u16string_view Parse(std::string_view markup) {
    // The text is kept in the fixture, so that a view into it stays valid after this call returns.
    content = ToUtf16(markup);
    return EmojiTextUtil::ParseText(content, {}, id, &settings);
  }

  int32_t id = -1;
  std::u16string content;
};

TEST_F(EmojiHandles, AreReusedLowestFirstAndRefuseIdsOutsideThePool) {
  const int32_t first = id + 1;
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(EmojiTextUtil::AllocEmojiTextHandle(), first + i);
  EmojiTextUtil::ReleaseEmojiTextHandle(first);
  EmojiTextUtil::ReleaseEmojiTextHandle(first + 1);
  EXPECT_EQ(EmojiTextUtil::AllocEmojiTextHandle(), first);
  EXPECT_EQ(EmojiTextUtil::AllocEmojiTextHandle(), first + 1);
  // The third handle was not released, so with the two lower ones taken again a new one is added
  // after it.
  EXPECT_EQ(EmojiTextUtil::AllocEmojiTextHandle(), first + 3);

  const int32_t outside = EmojiTextUtil::HandleCount() + 1;
  ExpectLog(fmt::format("ReleaseEmojiTextHandle out of list Index:{} ListCount:{}", outside, outside - 1));
  EmojiTextUtil::ReleaseEmojiTextHandle(outside);
  EXPECT_EQ(CountLog("[EmojiTextUtil]"), 0) << "the message stands alone";
  EXPECT_EQ(EmojiTextUtil::ParseText(u"[smile]", {}, outside), u"[smile]") << "shown as written";
  EXPECT_FALSE(EmojiTextUtil::SetTextGenerator(outside, &generator));
  EXPECT_FALSE(EmojiTextUtil::TryGetNewIndex(outside, 0));
}

TEST_F(EmojiHandles, AnswerByDrawnCharacter) {
  EXPECT_EQ(ToUtf8(Parse("a\n<b>x</b>[smile]<button><3>o</button><line>u</line><flash>f")), "a\n<b>x</b>波ouf");
  // The string starts with "a", a line feed and "<b>", five units in all, so the second drawn
  // character "x" is at string index 5. Six characters are drawn, which makes 6 the first position
  // without an answer.
  EXPECT_EQ(EmojiTextUtil::TryGetNewIndex(id, 1), 5) << "past the line feed and the label";
  EXPECT_EQ(EmojiTextUtil::TryGetNewIndex(id, 6), std::nullopt);
  ASSERT_TRUE(EmojiTextUtil::TryGetEmojiInfo(id, 2));
  EXPECT_FLOAT_EQ(EmojiTextUtil::TryGetEmojiInfo(id, 2)->x, 0.25f);
  EXPECT_FALSE(EmojiTextUtil::TryGetEmojiInfo(id, 1));
  EXPECT_EQ(EmojiTextUtil::TryGetButtonIndex(id, 3), 3);
  EXPECT_EQ(EmojiTextUtil::TryGetButtonIndex(id, 4), std::nullopt);
  EXPECT_EQ(EmojiTextUtil::TryGetUnderLineIndex(id, 4), 0);
  EXPECT_TRUE(EmojiTextUtil::IsFlash(id, 5));
  EXPECT_FALSE(EmojiTextUtil::IsFlash(id, 4));
  EXPECT_THAT(EmojiTextUtil::GetEmojiIndex(id), ElementsAre(2));
}

// A long emoji's line feed goes before its first placeholder, which then lies on the line that the feed begins.
TEST_F(EmojiHandles, KeepALongEmojiOnTheLineItsLineFeedBegins) {
  EXPECT_EQ(ToUtf8(Parse("aa[long]a")), "aa\n波波波a");
  EXPECT_EQ(EmojiTextUtil::GetLineOffset(id, 2), 0) << "a line feed put in right at the position is not counted";
  EXPECT_EQ(EmojiTextUtil::GetLineOffset(id, 3), 1);
  // The generator lays out the handle's own text, in which the line feed is already present, so
  // its lines match the handle's characters.
  generator.Populate(EmojiTextUtil::Handle(id)->Text(), settings);
  EXPECT_FALSE(EmojiTextUtil::IsSameLine(id, 0, 2)) << "no layout set";
  ASSERT_TRUE(EmojiTextUtil::SetTextGenerator(id, &generator));
  EXPECT_TRUE(EmojiTextUtil::IsSameLine(id, 0, 1));
  EXPECT_FALSE(EmojiTextUtil::IsSameLine(id, 1, 2));
  EXPECT_TRUE(EmojiTextUtil::IsSameLine(id, 2, 4)) << "the emoji is whole";
  EXPECT_FALSE(EmojiTextUtil::IsSameLine(id, 2, 9)) << "no such character";
}

TEST_F(Emoji, QuadsSayWhatTheyAre) {
  style.textOffect = 3;
  style.emojiPaddingY = 1;
  Build("a<flash>a[smile]");
  EXPECT_EQ(stream.uv1s[0], Vector4{});
  // A flashing glyph is marked by -1 in both coordinates, a plain one by zero, and an emoji by its
  // place in the atlas.
  EXPECT_EQ(stream.uv1s[4], (Vector4{-1, -1, 0, 0}));
  // The picture is drawn in by a 64th of its width on each side: 0.25/64 is 1/256.
  EXPECT_EQ(stream.uv1s[8], (Vector4{0.25f + 1.f / 256, 0.5f + 1.f / 256, 0, 0}));
  EXPECT_EQ(stream.positions[0].y, 3);
  EXPECT_EQ(stream.positions[8], (Vector3{20, -8, 0}));

  hasAtlas = false;
  Build("[smile]");
  EXPECT_EQ(stream.colors[0], Color32::Clear());
  Build("a");
  EXPECT_EQ(stream.positions[0].y, 0) << "only a text with emoji is lifted";
}

// An entity text repeats a long emoji's picture on each of its placeholders, at the picture's own size.
TEST_F(Emoji, EachPlaceholderOfALongEmojiShowsItsWholePicture) {
  Build("[long]");
  ASSERT_EQ(stream.uv1s.size(), 12u);
  constexpr float inset = 0.5f / 64;
  for (size_t quad = 0; quad < 3; ++quad) {
    EXPECT_EQ(stream.uv1s[quad * 4], (Vector4{inset, inset, 0, 0})) << quad;
    EXPECT_EQ(stream.uv1s[quad * 4 + 2], (Vector4{0.5f - inset, 0.25f - inset, 0, 0})) << quad;
  }
}

TEST_F(Emoji, UnderlinesFollowRangesAndLines) {
  struct Case {
    const char* markup;
    std::vector<Rect> lines;
  };
  // Two ranges that touch keep separate lines. Emoji at either end of an underlined piece are left
  // out, also at the start of a wrapped row: in the fourth case the second row's line starts at x
  // 10, after the emoji. An emoji alone gets no line.
  for (const auto& [markup, lines] : std::vector<Case>{
           {"<line>a[smile]a</line>a", {{0, -15, 30, 5}}},
           {"<line>a</line><line>a</line>", {{0, -15, 10, 5}, {10, -15, 10, 5}}},
           {"<line>a[smile]</line>a<line>a", {{0, -15, 10, 5}, {30, -15, 10, 5}}},
           {"<line>aaaa[smile]a", {{0, -15, 40, 5}, {10, -25, 10, 5}}},
           {"<line>[smile]", {}},
       }) {
    Build(markup);
    EXPECT_EQ(Underlines(), lines) << markup;
  }
  // An entity text's underline runs on across an emoji; a classic text takes the emoji out of the range, so that its
  // underline stops on either side.
  Build("<line>a[smile]a</line>a", {.emojiDropsLayers = underLineLayer});
  EXPECT_EQ(Underlines(), (std::vector<Rect>{{0, -15, 10, 5}, {20, -15, 10, 5}}));

  style = {.lineMode = EmojiLineMode::Middle, .lineScale = 0.2f, .lineOffset = 1};
  // Five letters wrap after four, so there are two underlines. The last vertex belongs to the
  // second, under an uncoloured letter, and is still red.
  Build("<line><color=red>a</color>aaaa");
  EXPECT_EQ(Underlines().front(), (Rect{0, -6, 40, 2}));
  EXPECT_EQ(stream.colors.back(), (Color32{255, 0, 0, 255})) << "a range keeps its first colour";
}

TEST_F(Emoji, ARangeCanBeTappedOnEachOfItsLines) {
  Build("a<button><7>aaa a[smile]</button><button><8>a");
  ASSERT_EQ(buttons.Areas().size(), 3u);
  EXPECT_EQ(buttons.Areas()[0].rect, (Rect{10, -10, 30, 10}));
  EXPECT_EQ(buttons.Areas()[1].rect, (Rect{10, -20, 20, 10})) << "the second line starts with a space";

  EXPECT_EQ(buttons.Hit({25, -15}, {1, 1}), 7);
  EXPECT_EQ(buttons.Hit({33, -15}, {1, 1}), 8);
  EXPECT_EQ(buttons.Hit({5, -15}, {1, 1}), std::nullopt);
  // Doubled about its centre at 20, the second rectangle of index 7 spans x 0 to 40 and takes in
  // 33. The rectangle of index 8 holds the point as well, so the order decides.
  EXPECT_EQ(buttons.Hit({33, -15}, {2, 1}), 7) << "the earlier index wins";
}

TEST_F(Emoji, NoMarkupBreaksTheParserOrTheMesh) {
  std::vector<std::string> texts;
  for (const char* piece : {"<", "[", "<a>", "</a>", "<button><1", "aa[long]", "<line>a", "<b><i></b>", "\xF0\x9F"}) {
    texts.push_back(Repeated(piece, 10'000));
  }
  texts.push_back(Repeated("<a>", 5'000) + Repeated("</b>", 5'000));

  const std::array pieces{"<",      ">",       "[",        "]",     "/",       "!",      "a",  " ",    "\n",
                          "\t",     "<7>",     "<button>", "<b",    "</b>",    "<i>",    "</", "<>",   "</button>",
                          "<line>", "</line>", "<flash>",  "[big]", "[smile]", "[long]", "😀",  "\xFF", "<size=0>"};
  // A fixed seed, and plain remainders in place of a standard distribution, give the same texts
  // with each standard library, so a failure can be repeated.
  std::mt19937 random(1);
  for (int i = 0; i < 1000; ++i) {
    std::string& text = texts.emplace_back();
    for (int length = random() % 40; length > 0; --length) text += pieces[random() % pieces.size()];
  }

  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 200));
    Build(text, {.fontSize = 10, .emojiScale = 2});
    // Characters and string units must stay one to one, since layers and button indices are looked
    // up by position in the string.
    ASSERT_EQ(parsed.Chars().size(), parsed.Text().size());
    ASSERT_EQ(stream.uv1s.size(), stream.positions.size());
    ASSERT_EQ(stream.indices.size() / 6, stream.positions.size() / 4);
    std::vector<int32_t> emojiQuads;
    for (size_t i = 0; i < stream.uv1s.size(); i += 4) {
      // The inset keeps an emoji's coordinate above zero even for a picture at x 0, while plain
      // glyphs have 0 and flashing ones -1. The quads found this way must be the ones that the
      // parser reports.
      if (stream.uv1s[i].x > 0) emojiQuads.push_back(static_cast<int32_t>(i / 4));
    }
    ASSERT_EQ(parsed.GetEmojiIndex(), emojiQuads);
  }
}

}  // namespace
}  // namespace Engine
