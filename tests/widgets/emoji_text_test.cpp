/*
 * Tests the classic emoji text component as a whole, from its markup to rebuilt meshes, taps, the
 * requested atlas and the script binding. The fixture puts texts at the top left of a camera
 * canvas of 200 by 200, and AddText runs a frame so that a text is built before it is examined.
 * The emoji table, the atlas and the fetch function are shared by all texts, so the fixture sets
 * them up and clears them again.
 */
#include "widgets/emoji/emoji_text.h"
#include "foundation/tables/system_infos.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/canvas/text/utf16.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/resources/texture.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/pixel_test.h"
#include "tests/support/script_test.h"
#include "tests/support/test_font.h"
#include "widgets/emoji/emoji_bindings.h"
#include "widgets/emoji/emoji_text_shadow.h"
#include "widgets/emoji/emoji_texts.h"
#include "widgets/graphics/canvas/canvas_update_registry.h"
#include "widgets/graphics/classic_graphics.h"
#include "widgets/graphics/data/ui_data.h"

namespace Engine {
namespace {

constexpr std::string_view kTable =
    "header\n"
    "1\tsmile\t1\t0.25\t0.5\t0.25\t0.25\t1\n"
    "2\tlong\t3\t0\t0\t0.25\t0.25\t4\n";

/// Classic emoji texts in the box font, whose glyphs are 10 wide, on a canvas of 200 by 200 pixels that a camera sees.
class ClassicEmoji : public PixelTest {
 protected:
  ClassicEmoji() : PixelTest(200, 200) {
    InstallClassicGraphics();
    EmojiTexts::BuildEmojiLookUp(ReadEmojiTable(kTable));
    FontData::defaultFont = &NewBoxFont(U"ab_ \u00A0波");
    canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(&AddPixelCamera());
    canvas.SetPlaneDistance(50);
  }
  // OnGameStop drops the atlas, and the two empty values replace the fetch function and the table.
  // A test's fetch function may write to that test's own locals, so it must not stay installed
  // afterwards.
  ~ClassicEmoji() override {
    EmojiTexts::OnGameStop();
    EmojiTexts::Initialize({});
    EmojiTexts::BuildEmojiLookUp({});
  }

  EmojiText& AddText(std::string_view markup, float workingRowWidth = 200) {
    SceneObject& object = *New<SceneObject>("Chat", RectTransform::kType);
    object.GetTransform().SetParent(&canvas.GetTransform(), false);
    // Anchors and pivot at the top left keep the text's corner in place while its size follows the
    // content.
    object.GetRectTransform()->SetLayout({{0, 1}, {0, 1}, {0, 0}, {10, 10}, {0, 1}});
    EmojiText& text = *object.AddComponent<EmojiText>();
    text.SetFontSize(10);
    text.SetWorkingRowWidth(workingRowWidth);
    text.SetText(markup);
    // The frame builds the text for the first time, so callers can read the mesh, the size and the
    // button rectangles at once.
    RunFrames();
    return text;
  }

  Canvas& canvas = *New<SceneObject>("UILayer", RectTransform::kType)->AddComponent<Canvas>();
};

TEST_F(ClassicEmoji, EmojiBreakUnderlinesButMayFlashAndButtonsTakeASign) {
  // In the entity texts an emoji keeps the underline and loses the flash; here it is the other way
  // round. A negative button index is accepted too.
  EmojiText& text = AddText("<line>a[smile]a</line> <flash>[smile]</flash><button><-2>b</button>");
  EXPECT_EQ(ToUtf8(text.EmojiString()), "a波a\u00A0波b");
  EXPECT_TRUE(text.IsTextOffect());
  ASSERT_EQ(text.ButtonRects().Areas().size(), 1u);
  EXPECT_EQ(text.ButtonRects().Areas()[0].buttonIndex, -2);

  // Six glyph quads and then the two halves of the underline on either side of the emoji.
  text.Rebuild();
  const Mesh* mesh = text.GetCanvasRenderer().GetMesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->VertexCount(), (6 + 2) * 4);
}

TEST_F(ClassicEmoji, ALongEmojiIsDrawnInStripsAcrossTheAtlasRows) {
  struct Case {
    const char* why;
    EmojiInfo emoji;
    std::vector<float> stripWidths;
  };
  // Cells an eighth wide: eight to a row. Five cells from column 6 take two of the first row and three of the next.
  for (const auto& [why, emoji, widths] : std::vector<Case>{
           {"over two rows", {.x = 0.75f, .y = 0, .size_x = 0.125f, .emojiCount = 5, .advanced = 4}, {20, 30}},
           {"in one row", {.x = 0, .y = 0, .size_x = 0.125f, .emojiCount = 3, .advanced = 4}, {30}},
           {"a count below one", {.x = 0, .y = 0, .size_x = 0.125f, .emojiCount = -4, .advanced = 4}, {10}},
           {"no width", {.size_x = 0, .emojiCount = 3, .advanced = 4}, {}},
           {"wider than the atlas", {.size_x = 1.5f, .emojiCount = 3, .advanced = 4}, {}},
           {"not a number", {.size_x = std::nanf(""), .emojiCount = 3, .advanced = 4}, {}},
           {"past the row's end", {.x = 2, .size_x = 0.5f, .emojiCount = 3, .advanced = 4}, {}},
       }) {
    VertexWriter stream;
    stream.BeginWrite();
    WriteLongEmoji(stream, emoji, {0, 10, 0}, {10, 0, 0}, Color32::White());
    std::vector<float> drawn;
    for (size_t i = 0; i < stream.positions.size(); i += 4)
      drawn.push_back(stream.positions[i + 1].x - stream.positions[i].x);
    EXPECT_EQ(drawn, widths) << why;
    if (std::string_view(why) == "over two rows") {
      EXPECT_EQ(stream.uv0s[0], (Vector4{1, 1, 0, 0}));
      EXPECT_FLOAT_EQ(stream.uv1s[0].x, 0.75f + 0.125f / 64) << "the first strip starts at its cell";
      // No height is given in this case: the next row lies one cell width further on, at 0.125, as
      // cells are taken to be square. The rest is the inset of a 64th of a cell.
      EXPECT_FLOAT_EQ(stream.uv1s[7].y, 0.125f + 0.125f / 64) << "the second strip is on the next row";
    }
  }
}

// The entity text draws a long emoji a cell to each placeholder, from the cells that the strips cover.
TEST(EmojiCells, ALongEmojisCellsRunOnFromTheLeftOfTheNextRow) {
  const EmojiInfo emoji{.x = 0.75f, .y = 0.25f, .size_x = 0.125f, .size_y = 0.2f, .emojiCount = 5, .advanced = 4};
  std::vector<std::array<float, 3>> cells;
  for (int k = 0; k < 5; ++k) cells.push_back({emoji.Cell(k)->x, emoji.Cell(k)->y, emoji.Cell(k)->size_y});
  // The height of 0.2 is not used: rows are 0.125 apart, like the columns. Cells 0 and 1 end the
  // first row, and cell 2 starts again at x 0 with y 0.25 + 0.125 = 0.375.
  EXPECT_EQ(cells, (std::vector<std::array<float, 3>>{{0.75f, 0.25f, 0.125f},
                                                      {0.875f, 0.25f, 0.125f},
                                                      {0, 0.375f, 0.125f},
                                                      {0.125f, 0.375f, 0.125f},
                                                      {0.25f, 0.375f, 0.125f}}));
  for (const EmojiInfo bad : {EmojiInfo{.size_x = 0}, EmojiInfo{.size_x = 1.5f}, EmojiInfo{.size_x = std::nanf("")},
                              EmojiInfo{.x = 2, .size_x = 0.5f}, EmojiInfo{.x = -1, .size_x = 0.5f}}) {
    EXPECT_FALSE(bad.Cell(1)) << bad.x << " " << bad.size_x;
  }
}

TEST_F(ClassicEmoji, TheRectangleFitsTheContentBetweenItsBounds) {
  EmojiText& text = AddText("ab");
  EXPECT_EQ(text.GetRectSize(), (Vector2{21, 11})) << "the narrowest row, and a unit of slack";
  text.SetText("abababab");
  // Eight glyphs of 10 and one unit of slack make 81. The size is read right after SetText, so it
  // has to be up to date without a frame in between.
  EXPECT_EQ(text.GetRectSize(), (Vector2{81, 11}));
  text.SetPadding({4, 6});
  // The padding is added once for each axis, not once for each side: 81 + 4 and 11 + 6.
  EXPECT_EQ(text.GetRectSize(), (Vector2{85, 17}));

  EmojiText& wrapped = AddText("abababab", 40);
  // A row of 40 holds four of the eight glyphs, so the width stops at 40 + 1 and the height has to
  // cover two rows.
  EXPECT_EQ(wrapped.GetRectSize().x, 41);
  EXPECT_GT(wrapped.GetRectSize().y, 20);
}

TEST_F(ClassicEmoji, ATapOnARangeCallsItsListenerAndOthersFallThrough) {
  EmojiText& text = AddText("a<button><3>bb</button>a");
  std::vector<Vector2> taps;
  text.AddClickListener([&](float x, float y) { taps.push_back({x, y}); }, 3);
  // The text's top left corner is the screen's top left; y counts from the bottom.
  const auto tap = [&](Vector2 at) {
    PointerEvent event;
    event.button = MouseButton::Left;
    event.pressPosition = at;
    // A click is delivered just when the raycast hits, as an event system would do it. A point
    // outside the button ranges gives no hit, and so can reach what lies behind the text.
    if (text.Raycast(at, nullptr)) text.OnPointerClick(event);
  };
  // The range covers x 10 to 30 on the first row, and y 195 is 5 below the top of the screen. Of
  // the three taps just the first is inside.
  tap({15, 195});
  tap({5, 195});
  tap({35, 195});
  EXPECT_EQ(taps, (std::vector<Vector2>{{15, 195}}));

  // Three times 20 about the centre at 20 spans x -10 to 50, which now takes in 5.
  text.SetButtonScale({3, 1});
  tap({5, 195});
  EXPECT_EQ(taps.size(), 2u) << "a scaled rectangle grows about its centre";

  text.AddClickListener([](float, float) { throw std::runtime_error("the listener broke"); }, 3);
  // The exception has to end up in the log and must not leave OnPointerClick.
  ExpectLog("the listener broke");
  tap({15, 195});
}

TEST_F(ClassicEmoji, ButtonIndicesAreAnyThirtyTwoBitNumberAndEmojiSizesAreUncapped) {
  struct Case {
    const char* markup;
    const char* laidOut;
    std::optional<int32_t> index;
  };
  // Unlike the entity texts, the classic ones take a sign and the whole 32-bit range. 2147483648
  // is one above the largest value, so it stays in the text as written, and the range then has
  // index -1. An index of -1 still means a button, while an empty answer would mean none.
  for (const auto& [markup, laidOut, index] : {
           Case{"<button><1234567890>a", "a", 1'234'567'890},
           Case{"<button><-2147483648>a", "a", INT32_MIN},
           Case{"<button><+7>a", "a", 7},
           Case{"<button><2147483648>a", "<2147483648>a", -1},
           Case{"<button><1 2>a", "<1\u00A02>a", -1},
           Case{"<button><-", "<-", -1},
       }) {
    EmojiText& text = AddText(markup);
    EXPECT_EQ(ToUtf8(text.EmojiString()), laidOut) << markup;
    EXPECT_EQ(EmojiTextUtil::TryGetButtonIndex(text.EmojiHandle(), 0), index) << markup;
  }
  EmojiText& huge = AddText("");
  // A font size of 10 times 150 gives 1500, where the entity texts stop at 999. The scale is set
  // before the text, so that the labels are made with it.
  huge.SetIconScale(150);
  huge.SetText("[smile]");
  EXPECT_EQ(ToUtf8(huge.EmojiString()), "<size=1500>波</size>") << "the font bounds what it draws";
}

TEST_F(ClassicEmoji, WithoutAWorldCameraNothingIsTapped) {
  EmojiText& text = AddText("<button><3>bb</button>");
  int taps = 0;
  text.AddClickListener([&](float, float) { ++taps; }, 3);
  // With the camera the same point hits, so the empty answer below is due to the missing camera
  // alone.
  ASSERT_EQ(text.IsClickButton({15, 195}), 3);
  canvas.SetWorldCamera(nullptr);
  EXPECT_EQ(text.IsClickButton({15, 195}), std::nullopt);
  EXPECT_FALSE(text.Raycast({15, 195}, nullptr));
  PointerEvent event;
  event.button = MouseButton::Left;
  event.pressPosition = {15, 195};
  // The click is sent past the raycast, so OnPointerClick itself has to refuse it.
  text.OnPointerClick(event);
  EXPECT_EQ(taps, 0);
}

TEST_F(ClassicEmoji, ClearDropsEverythingAndAsksForNoBuild) {
  EmojiText& text = AddText("<button><3>[smile]</button>");
  int taps = 0;
  text.AddClickListener([&](float, float) { ++taps; }, 3);
  int dirty = 0;
  // The callbacks are added after the first build and removed before the text changes again, so
  // they count just what Clear does. They also refer to a local variable and must not outlive it.
  text.onDirtyVertices.Add([&] { ++dirty; }, this);
  text.onDirtyLayout.Add([&] { ++dirty; }, this);
  text.Clear();
  EXPECT_EQ(dirty, 0);
  EXPECT_EQ(text.GetText(), "");
  EXPECT_EQ(text.EmojiString(), u"");
  EXPECT_TRUE(text.ButtonRects().Areas().empty());
  text.onDirtyVertices.RemoveOwner(this);
  text.onDirtyLayout.RemoveOwner(this);

  text.SetText("<button><3>b</button>");
  RunFrames();
  PointerEvent event;
  event.button = MouseButton::Left;
  event.pressPosition = {5, 195};
  text.OnPointerClick(event);
  EXPECT_EQ(taps, 0) << "the listeners went with it";

  // The flag is a result of the build, true when the text holds emoji. A value set from outside
  // lasts until the next build, which finds no emoji in "b" and sets it back.
  text.SetIsTextOffect(true);
  EXPECT_TRUE(text.IsTextOffect()) << "stored";
  text.SetVerticesDirty();
  Canvas::ForceUpdateCanvases();
  EXPECT_FALSE(text.IsTextOffect()) << "and found again by the next build";
}

TEST_F(ClassicEmoji, TheAtlasIsAskedForOnceAndAgainAfterAFailure) {
  std::vector<EmojiTexts::AtlasArrived> requests;
  // A static pointer can be used in the lambda without a capture. The requests are stored
  // unanswered, which lets the test choose when each answer arrives and what it is.
  static std::vector<EmojiTexts::AtlasArrived>* pending = nullptr;
  pending = &requests;
  EmojiTexts::Initialize({.fetchAtlas = [](EmojiTexts::AtlasArrived arrived) { pending->push_back(arrived); }});
  // The flag is global, so its old value is kept and put back at the end of the test.
  const bool wasBundled = std::exchange(Quorvel::SystemInfos::s_isAssetBundle, false);
  AddText("[smile]");
  EXPECT_TRUE(requests.empty()) << "content from local files has no atlas bundle";

  Quorvel::SystemInfos::s_isAssetBundle = true;
  EmojiText& first = AddText("[smile]");
  AddText("a[smile]");
  // The second text finds a request still waiting and does not send its own.
  ASSERT_EQ(requests.size(), 1u);
  ExpectLog("TryLoadEmoj 失败");
  // The list is emptied before the answer is given, so a request made from then on is counted from
  // zero.
  EXPECT_FALSE(std::exchange(requests, {}).front()(nullptr));

  // Marking the text dirty is enough to ask again, without waiting for a frame.
  first.ForceSetAllDirty();
  ASSERT_EQ(requests.size(), 1u) << "a failure lets the next text ask again";
  Texture2D& atlas = *New<Texture2D>(Picture::Filled(4, 4, Color32::White()));
  EXPECT_TRUE(requests.front()(&atlas));
  EXPECT_TRUE(EmojiTexts::HasTexture());

  EmojiTexts::OnGameStop();
  EXPECT_FALSE(EmojiTexts::HasTexture());
  AddText("[smile]");
  // The first entry is the request answered before the stop and the second is the new one. The old
  // callback now returns false, since the restart made it out of date.
  ASSERT_EQ(requests.size(), 2u) << "after a restart the atlas is asked for again";
  EXPECT_FALSE(requests.front()(nullptr)) << "and the answer to the old request is not wanted";
  Quorvel::SystemInfos::s_isAssetBundle = wasBundled;
}

TEST_F(ClassicEmoji, TheShadowLeavesEmojiOut) {
  EmojiText& text = AddText("a[smile]b");
  EmojiTextShadow& shadow = *text.GetObject().AddComponent<EmojiTextShadow>();
  // The distance is limited to 600 in each direction, so -900 is stored as -600.
  shadow.SetEffectDistance({2, -900});
  // Without the atlas the emoji is transparent, and so would be a shadow that follows its alpha.
  shadow.SetUseGraphicAlpha(false);
  EXPECT_EQ(shadow.EffectDistance(), (Vector2{2, -600}));
  text.Rebuild();
  const Mesh& mesh = *text.GetCanvasRenderer().GetMesh();
  ASSERT_EQ(mesh.VertexCount(), 2 * 3 * 4) << "a copy under each quad";
  std::vector<int> shadowAlphas;
  for (int quad = 0; quad < 3; ++quad) shadowAlphas.push_back(mesh.Colors()[quad * 4].a);
  EXPECT_EQ(shadowAlphas, (std::vector<int>{128, 0, 128})) << "none under the emoji";
  // The three shadow quads come first, so vertex 12 is the first corner of the original letter
  // whose shadow starts at vertex 0.
  EXPECT_EQ(mesh.Positions()[0].x, mesh.Positions()[12].x + 2);
}

TEST_F(ClassicEmoji, ATextHoldsItsParseHandleForItsLife) {
  EmojiText& text = AddText("[smile]");
  const int32_t handle = text.EmojiHandle();
  EXPECT_TRUE(EmojiTextUtil::HasEmoji(handle));
  // Destroying the object gives the handle back at once. As the lowest free handle goes out first,
  // the next text is expected to get the same number.
  DestroyImmediate(&text.GetObject());
  EXPECT_FALSE(EmojiTextUtil::HasEmoji(handle)) << "emptied when given back";
  EXPECT_EQ(AddText("a").EmojiHandle(), handle) << "and the next text takes it";
}

class StoredWindow : public UIData {
  ENGINE_OBJECT(StoredWindow, UIData);

 public:
  std::string GetString(int) override { return "stored"; }
};

// A script may fill a window's text before the window first shows; the window's stored text must not come after it.
TEST_F(ClassicEmoji, AWrittenTextOutlivesTheWindowsStoredOne) {
  SceneObject& window = *New<SceneObject>("Window", RectTransform::kType);
  window.GetTransform().SetParent(&canvas.GetTransform(), false);
  // The window stays inactive while it is filled, so its first activation, and with it the stored
  // text, comes after SetText.
  window.SetActive(false);
  window.AddComponent<StoredWindow>();
  EmojiText& text = *window.AddComponent<EmojiText>();
  text.SetDataIndices(0, -1);
  InterfaceStartup::Initialize(false, true);
  text.SetText("written");
  window.SetActive(true);
  RunFrames();
  // This startup state is not tied to the window, so it is set back before the test ends.
  InterfaceStartup::Initialize(false, false);
  EXPECT_EQ(text.GetText(), "written");
}

TEST_F(ClassicEmoji, ASteadyChatRebuildsWithoutAllocating) {
  EmojiText& text = AddText("");
  const auto change = [&](int round) {
    text.SetText(round % 2 ? "<line>ab</line> [smile] <button><3>[smile]</button> [long]"
                           : "<line>baba</line> [smile] <button><4>[smile]</button> [long]");
    Canvas::ForceUpdateCanvases();
  };
  // One round with each markup lets the buffers grow to the size they need. The counted rounds go
  // on alternating, so each of them is a real change of text, and none may allocate.
  for (int round = 0; round < 2; ++round) change(round);
  const AllocationCounter allocations;
  for (int round = 0; round < 4; ++round) change(round);
  EXPECT_EQ(allocations.Count(), 0);
}

using ClassicEmojiScript = ScriptTest;

TEST_F(ClassicEmojiScript, AScriptBuildsTheTableFromAListOfRecords) {
  BindEmojiTexts(globals);
  // The list names "smile" at x 0.25 and again at 0.75. The second is logged and dropped, which
  // leaves two entries.
  ExpectLog("names \"smile\" twice");
  ASSERT_TRUE(RunLua(R"(local function Info(key, x, count, advanced)
                          local info = EmojiTextSpace.EmojiInfo()
                          info.key, info.x, info.y, info.size_x, info.size_y = key, x, 0.5, 0.25, 0.25
                          info.emojiCount, info.advanced = count, advanced
                          return info
                        end
                        local first = Info("smile", 0.25, 1, 1)
                        assert(first.key == "smile" and first.x == 0.25 and first.advanced == 1)
                        EmojiTextSpace.EmojiText.BuildEmojiLookUp({first, Info("long", 0, 3, 4), Info("smile", 0.75, 1, 2)})
                        local class = EmojiTextSpace.EmojiText
                        assert(class.RemoveClickListener == nil and class.GetEmojiIndex == nil)
                        assert(class.ForceSetAllDirty == nil and class.AddClickListener))"));
  const EmojiTable* table = EmojiTexts::EmojiLookup();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->size(), 2u);
  EXPECT_EQ(table->at(u"smile").x, 0.25f) << "the first of a repeated name";
  EXPECT_EQ(table->at(u"long").emojiCount, 3);
  EXPECT_TRUE(table->at(u"long").IsLongEmoji());
  // This fixture does not clear the shared table by itself, as ClassicEmoji does, so the test has
  // to.
  EmojiTexts::BuildEmojiLookUp({});
}

}  // namespace
}  // namespace Engine
