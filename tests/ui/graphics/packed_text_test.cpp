/*
 * Draws texts, emoji and gradients in packed windows and measures the result by the extent of
 * exact colours or by comparing frames. PackedText adds the font and the emoji settings to what a
 * test publishes, then opens the entity window; tests of classic prefabs boot on their own. Fonts
 * and atlases arrive after the window, so a test waits for them before it takes a frame. Several
 * tests then open the window in its classic form, wait again for that side's own default font, and
 * hold the second frame to the same measures or to the first frame itself.
 */
#include "platform/assets/asset.h"
#include "platform/canvas/canvas.h"
#include "platform/graphics/resources/picture.h"
#include "platform/graphics/resources/shader.h"
#include "platform/input/events/event_system.h"
#include "platform/objects/loop/time.h"
#include "tests/support/replay.h"
#include "tests/support/test_font.h"
#include "tests/ui/graphics/packed_window_test.h"
#include "ui/graphics/text/rgui_emoji_text.h"
#include "ui/graphics/text/rgui_emoji_texts.h"
#include "velmora/ui/rich_text_group.h"
#include "widgets/graphics/data/ui_data.h"
#include "widgets/graphics/text.h"

namespace Quorvel {
namespace {

// Extent compares colours exactly, so texts and pictures use these pure values, which come back
// from the frame unchanged where a pixel is fully covered.
constexpr Color32 kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0};

class PackedText : public PackedWindowTest {
 protected:
  // The sources are taken by value and completed here; the font and the window replace entries of
  // the same name. The emoji settings are read out of a bundle, so Boot must come first. The two
  // hooks are set before the settings are built, and both steps come before the window opens, so
  // that its texts find the emoji names known.
  RGUINode& Open(const std::vector<std::string>& children, GameSources sources = {}) {
    sources["content/font_ttfs/default_ttf.ttf"] = AsText(*ReadFile(kTestFontPath));
    sources["content/ui/test.entity.json"] = WindowOf(children);
    Boot(sources);
    EmojiTexts::Initialize(
        {.fetchAtlas = &RGUIEmojiTexts::FetchAtlas, .rebuildOtherTexts = &RGUIEmojiTexts::RebuildAll});
    RGUIEmojiTexts::LoadAndBuildEmojiSetting(*WebGLBundleCache::GetAssetBundle("misc/bundle"));
    return OpenTestWindow();
  }

  /// The box around the pixels of a colour in a part of the screen; both count from its centre.
  static Rect Extent(const Picture& frame, Color32 color, Rect part) {
    // Stays empty until a pixel matches, so that an empty Rect at the centre is not drawn into the
    // union. Without a match the result has a width of 0, which the tests read as "this colour is
    // not there". One pixel at (5, 7) gives {5, 7, 1, 1}, so edges include the last matching
    // pixel.
    std::optional<Rect> found;
    for (float y = part.YMin(); y < part.YMax(); ++y) {
      for (float x = part.XMin(); x < part.XMax(); ++x) {
        // Turns a point counted from the centre into a pixel: in a frame of 720 by 1280, (0, 0) is
        // pixel (360, 640). The part asked for has to lie within the frame. Blended pixels at the
        // rim of a glyph match no pure colour and are passed over.
        if (frame.At(Math::ToInt(x) + frame.width / 2, Math::ToInt(y) + frame.height / 2) != color) continue;
        found = Union(found.value_or(Rect{x, y, 1, 1}), {x, y, 1, 1});
      }
    }
    return found.value_or(Rect{});
  }
};

TEST_F(PackedText, OutlinedShadowedAndGradedTextAppearsWithItsFont) {
  // The height doubles as the name, so the middle label is found as "At0". The three labels have
  // the same text, size and alignment, and the measurements below rely on that.
  const auto label = [](float y, std::string_view modifier) {
    return Box(fmt::format("At{}", y), {0, y}, {600, 200},
               fmt::format(R"(
        "Text": {{"text": "HI 你好", "color": "#FFFF00", "font": {{"size": 120, "alignment": "MiddleCenter"}}}},
        "FontAttach": {{}}, {})",
                           modifier));
  };
  RGUINode& entityWindow = Open({
      label(300, R"("Outline": {"effectColor": "#FF0000", "effectDistance": [4, 4]})"),
      label(0, R"("Shadow": {"effectColor": "#0000FF", "effectDistance": [6, -5]})"),
      label(-300, R"("UIGradient": {"gradientMode": "GlobalTextArea", "vertex1": "#FF0000", "vertex2": "#0000FF"})"),
  });
  // Taken right after opening, before the font has come: until then the text has no mesh.
  EXPECT_EQ(ComAt<RGUIText>(entityWindow, "At0", ComType::Text).GetMesh(), nullptr);
  ASSERT_TRUE(Await([] { return RGUICore::defaultFont != nullptr; }));

  // Looks only at the sides where an effect sticks out from under the yellow text, since the text
  // covers the rest. The outline is measured at the left and the top, 4 out; the shadow, moved by
  // (6, -5), at the right and the bottom. One pixel of play allows for blended rims. The check for
  // a width over 300 makes sure there is a text to measure at all.
  const auto expectEffects = [](const Picture& frame) {
    constexpr Rect kTop{-300, 200, 600, 200}, kMiddle{-300, -100, 600, 200};
    const Rect outlined = Extent(frame, kYellow, kTop), outline = Extent(frame, kRed, kTop);
    EXPECT_GT(outlined.width, 300);
    EXPECT_NEAR(outline.x, outlined.x - 4, 1);
    EXPECT_NEAR(outline.YMax(), outlined.YMax() + 4, 1);
    const Rect shadowed = Extent(frame, kYellow, kMiddle), shadow = Extent(frame, kBlue, kMiddle);
    EXPECT_NEAR(shadow.XMax(), shadowed.XMax() + 6, 1);
    EXPECT_NEAR(shadow.y, shadowed.y - 5, 1);
    return shadowed;
  };
  const Picture frame = Expect({});
  // The middle label's extent stands in for that of the graded one, whose pixels have no single
  // colour to search for. The same text in the same box sits at the same place, 300 lower.
  const Rect ink = expectEffects(frame);
  // Up the left stem of the "H".
  const auto gradedAt = [&](float height) {
    // 640 - 300 is the centre row of the lower label, ink.y the distance from there to the text's
    // bottom edge. Adding 3 to the left edge moves off the blended rim and into the stem.
    return frame.At(Math::ToInt(360 + ink.x + 3), Math::ToInt(640 - 300 + ink.y + ink.height * height));
  };
  // Red is at the top and blue at the bottom. Blue can appear at all only because the gradient
  // replaces the text's yellow, which has no blue to multiply.
  EXPECT_GT(gradedAt(0.8f).r, 2 * gradedAt(0.8f).b);
  EXPECT_GT(gradedAt(0.2f).b, 2 * gradedAt(0.2f).r);

  OpenClassicInstead(entityWindow);
  ASSERT_TRUE(Await([] { return FontData::defaultFont != nullptr; }));
  // Demands the very same extent as in the entity window, without tolerance, on top of the effect
  // checks that run again inside.
  EXPECT_EQ(expectEffects(Expect({})), ink);
}

TEST_F(PackedText, EachEffectDrawsTheSameInBothModes) {
  // Mixes Latin and Chinese letters, a colour tag in the middle and a line break, so that an
  // effect which counts glyphs or lines differently in the two modes shows up as a difference.
  const auto text = [](std::string_view modifier) {
    return fmt::format(R"("Text": {{"text": "HI <color=#00FFFF>你</color>\n好 AB", "color": "#FFFF00",
        "font": {{"size": 60, "alignment": "MiddleLeft", "richText": true}}}}, "FontAttach": {{}}{})",
                       modifier);
  };
  // The 10 by 10 box is not what is meant to show: three of those would light 300 pixels, fewer
  // than the 1000 asked for below. The size comes from the LayoutElement, as used by the flow.
  const auto block = [](std::string_view color, int width, int height) {
    return Box("Block", {}, {10, 10},
               Fill(color) +
                   fmt::format(R"(, "LayoutElement": {{"preferredWidth": {}, "preferredHeight": {}}})", width, height));
  };
  struct Case {
    const char* what;
    std::string components;
    std::vector<std::string> children;
  };
  // In the flow, 300 + 15 + 200 = 515 fits into the width of 600, and the third block would make
  // it 515 + 15 + 250 = 780, so it goes to a second row. The blocks have different heights so that
  // the alignment within a row has something to move.
  const std::vector<Case> cases{
      {"no effect", text("")},
      {"a gradient over the text",
       text(R"(, "UIGradient": {"gradientMode": "GlobalTextArea", "vertex1": "#FF0000", "vertex2": "#0000FF"})")},
      {"a gradient across each glyph",
       text(R"(, "UIGradient": {"gradientMode": "Local", "gradientDirection": "Horizontal",
            "vertex1": "#00FF00", "vertex2": "#FF00FF"})")},
      {"letter spacing", text(R"(, "LetterSpacing": {"spacing": 0.2})")},
      {"text expanded to a width", text(R"(, "UITextExpand": {"fitWidth": 560})")},
      {"a flow of blocks that wraps",
       R"("FlowLayoutGroup2": {"spacing": [15, 5], "rowAlignment": "Lower", "rowPadding": [0, 7]})",
       {block("#FF0000", 300, 60), block("#00FF00", 200, 90), block("#0000FF", 250, 30)}},
  };
  // Gives each case a band of its own, with centres from 480 down to -420. The bands touch, so
  // what one case draws beyond its 180 is counted for its neighbour. Six fit: a seventh would
  // reach down to -690, past the bottom edge at -640.
  constexpr float kHeight = 180, kTop = 480;
  std::vector<std::string> nodes;
  for (size_t i = 0; i < cases.size(); ++i) {
    nodes.push_back(Box(fmt::format("Case{}", i), {0, kTop - kHeight * static_cast<float>(i)}, {600, kHeight},
                        cases[i].components, cases[i].children));
  }
  RGUINode& entityWindow = Open(nodes);
  ASSERT_TRUE(Await([] { return RGUICore::defaultFont != nullptr; }));
  // Taken before the classic window replaces this one. Both frames must wait for their own side's
  // font, as a frame without glyphs would differ for that reason alone.
  const Picture entity = Expect({});
  OpenClassicInstead(entityWindow);
  ASSERT_TRUE(Await([] { return FontData::defaultFont != nullptr; }));
  const Picture classic = Expect({});

  // Pictures count upwards from the bottom edge.
  for (size_t i = 0; i < cases.size(); ++i) {
    // The first case has its centre at row 640 + 480 = 1120 and is compared from row 1030 to 1209,
    // across the whole width of the frame.
    const int centre = entity.height / 2 + Math::ToInt(kTop - kHeight * static_cast<float>(i));
    int ink = 0, differing = 0;
    for (int y = centre - Math::ToInt(kHeight / 2); y < centre + Math::ToInt(kHeight / 2); ++y) {
      for (int x = 0; x < entity.width; ++x) {
        const Color32 a = entity.At(x, y), b = classic.At(x, y);
        // Counts the entity frame's pixels that are not black. Without this, two empty bands would
        // pass as equal.
        ink += a.r + a.g + a.b > 0;
        // A pixel differs when one of its channels is off by more than 8, which leaves room for
        // rounding but not for a glyph that has moved.
        differing += std::abs(a.r - b.r) > 8 || std::abs(a.g - b.g) > 8 || std::abs(a.b - b.b) > 8;
      }
    }
    EXPECT_GT(ink, 1000) << cases[i].what;
    EXPECT_EQ(differing, 0) << cases[i].what;
  }
}

// A local gradient colours each quad from its top or left edge, whichever corner the quad starts at: a glyph's at the
// top left, an image's at the bottom left. Entity images take no mesh modifiers, so only their texts are looked at.
TEST_F(PackedText, ALocalGradientRunsTheWayItSaysOnImagesAndTextsInBothModes) {
  struct Case {
    const char* what;
    std::string graphic;
    bool isVertical;
    bool isText;
  };
  const std::string text = R"("Text": {"text": "H", "color": "#FFFFFF", "font": {"size": 200,
      "alignment": "MiddleCenter"}}, "FontAttach": {})";
  const std::vector<Case> cases{{"an image, down", Fill("#FFFFFF"), true, false},
                                {"an image, across", Fill("#FFFFFF"), false, false},
                                {"a text, down", text, true, true},
                                {"a text, across", text, false, true}};
  // Centres are 280 apart and boxes 240 high, which leaves a gap of 40 between neighbours, so that
  // no box reaches into the part measured for another.
  constexpr float kHeight = 280, kTop = 450;
  std::vector<std::string> nodes;
  for (size_t i = 0; i < cases.size(); ++i) {
    nodes.push_back(Box(fmt::format("Case{}", i), {0, kTop - kHeight * static_cast<float>(i)}, {400, 240},
                        cases[i].graphic + fmt::format(R"(, "UIGradient": {{"gradientMode": "Local",
                            "gradientDirection": "{}", "vertex1": "#FF0000", "vertex2": "#0000FF"}})",
                                                       cases[i].isVertical ? "Vertical" : "Horizontal")));
  }
  // How much redder than blue the lit pixels of a case's first half are (its top or its left), less the same of its
  // second half; near 255 for a gradient that runs the right way, near 0 for one that runs across it.
  const auto leaning = [&](const Picture& frame, size_t i) {
    // The same box that the case was given above: 120 to each side of its centre in height, 200 in
    // width. The two places have to change together.
    const Rect part{-200, kTop - kHeight * static_cast<float>(i) - 120, 400, 240};
    double first = 0, second = 0;
    int firstCount = 0, secondCount = 0;
    for (float y = part.YMin(); y < part.YMax(); ++y) {
      for (float x = part.XMin(); x < part.XMax(); ++x) {
        const Color32 c = frame.At(Math::ToInt(x) + frame.width / 2, Math::ToInt(y) + frame.height / 2);
        // Between red and blue the two channels add up to about 255 at any point of the gradient.
        // The black ground and the faint rims of glyphs fall below 128 and would only water down
        // the averages.
        if (c.r + c.b < 128) continue;
        // Rows count upwards, so the first half of a vertical gradient is the one with the larger
        // y. In a full box the red half averages about 127 and the blue half about -127, which
        // gives the difference near 255.
        const bool isFirst = cases[i].isVertical ? y > part.Center().y : x < part.Center().x;
        (isFirst ? first : second) += c.r - c.b;
        ++(isFirst ? firstCount : secondCount);
      }
    }
    // A half without a lit pixel gives 0, which avoids a division by zero and fails the check for
    // more than 100, so a missing graphic is not taken for a good one.
    return firstCount && secondCount ? first / firstCount - second / secondCount : 0.0;
  };

  RGUINode& entityWindow = Open(nodes);
  ASSERT_TRUE(Await([] { return RGUICore::defaultFont != nullptr; }));
  const Picture entity = Expect({});
  OpenClassicInstead(entityWindow);
  ASSERT_TRUE(Await([] { return FontData::defaultFont != nullptr; }));
  const Picture classic = Expect({});
  for (size_t i = 0; i < cases.size(); ++i) {
    if (cases[i].isText) {
      EXPECT_GT(leaning(entity, i), 100) << cases[i].what << ", entity";
    }
    EXPECT_GT(leaning(classic, i), 100) << cases[i].what << ", classic";
  }
}

TEST_F(PackedText, ChatShowsEmojiUnderlinesAndFlashesAndCanBeTapped) {
  // The text is used twice, free and under a mask. The 7 in the button is the number the click
  // listener below is registered for. The second emoji is known by the name in its sidecar, not by
  // its file name, and is marked big there.
  constexpr std::string_view kChat = R"("FontAttach": {}, "EmojiText": {"workingRowWidth": 600, "bigIconScale": 2,
      "font": {"size": 60}, "lineOffset": -4,
      "text": "Hi [Smile] <button><7><line><color=#0000FF>Người chơi</color></line></button> [赞] <flash>MM</flash>"})";
  RGUINode& chatWindow =
      Open({Box("Chat", {0, 300}, {}, kChat),
            Box("Mask", {0, -300}, {700, 400}, Fill("#202020") + R"(, "Mask": {})", {Box("Chat", {}, {}, kChat)})},
           {{"content/uis/emoji_atlas/Smile.png", PngFile(32, 32, kGreen)},
            {"content/uis/emoji_atlas/praise.png", PngFile(48, 48, kRed)},
            {"content/uis/emoji_atlas/praise.png.json", R"({"name": "赞", "big": true})"}});
  // The window is drawn through the test's camera here, set up before the frame is taken and
  // before the taps.
  chatWindow.canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  chatWindow.canvas->SetWorldCamera(&camera);
  auto& chat = ComAt<RGUIEmojiText>(chatWindow, "Chat", ComType::EmojiText);
  // Font and emoji texture come separately, and the measurements need both: the font for the link,
  // the texture for the two pictures.
  ASSERT_TRUE(Await([] { return RGUICore::defaultFont && RGUIEmojiTexts::HasTexture(); }));
  // Two texts show emoji from this atlas, and one download has to serve both.
  EXPECT_EQ(server.RequestCount("/" + PublishedPath("uis/emoji_atlas")), 1);

  const Picture frame = Expect({});
  constexpr Rect kUpper{-350, 100, 700, 400}, kMasked{-350, -500, 700, 400};
  const Rect smile = Extent(frame, kGreen, kUpper);
  // The big emoji comes out about twice as wide as the plain one, 114 against 58, in line with
  // bigIconScale. The pictures' own sizes of 32 and 48 would give a ratio of 1.5.
  EXPECT_NEAR(smile.width, 58, 4);
  EXPECT_NEAR(Extent(frame, kRed, kUpper).width, 114, 6);
  // Only sizes are compared, as the two chats stand at different places. A picture cut by the
  // mask, or missing there, would have another size.
  EXPECT_EQ(Extent(frame, kGreen, kMasked).Size(), smile.Size());

  const Rect link = Extent(frame, kBlue, kUpper);
  int longestRun = 0;
  for (float y = link.YMin(); y < link.YMax(); ++y) {
    int run = 0;
    // Adds up the blue pixels of one row. The sum equals the link's full width only when no pixel
    // between its two ends is missing, and letters alone leave gaps, so such a row has to be the
    // underline.
    for (float x = link.XMin(); x < link.XMax(); ++x) run += Extent(frame, kBlue, {x, y, 1, 1}).width > 0;
    longestRun = std::max(longestRun, run);
  }
  EXPECT_EQ(longestRun, link.width) << "the underline";

  Shader::Globals().SetVector("_Time", {0, 0.3f, 0, 0});  // The pipeline, which keeps this clock, is not running.
  EXPECT_NE(Expect({}).pixels, frame.pixels) << "the flashing range";

  New<SceneObject>()->AddComponent<EventSystem>();
  std::vector<Vector2> taps;
  // The listener clears the chat on its first call, which also shows that a text may be emptied
  // from within its own click. Of the three taps below, the first hits an emoji outside the
  // button, the second hits the link, and the third finds the text gone; one recorded tap is the
  // right count.
  chat.AddClickListener([&](float x, float y) { taps.push_back({x, y}), chat.Clear(); }, 7);
  // The replay counts from the top left, the extents from the centre with y upwards: the point (0,
  // 300) is clicked at 360, 340.
  const auto tap = [](Vector2 point) { Replay(fmt::format("0 click {} {}", 360 + point.x, 640 - point.y)); };
  tap(smile.Center());
  tap(link.Center());
  tap(link.Center());
  ASSERT_EQ(taps.size(), 1u);
  // The listener gets its point counted from the bottom left, hence the added (360, 640). Up to 2
  // pixels are allowed, as the replay and the extent's centre may round differently.
  EXPECT_LT(Length(taps[0] - link.Center() - Vector2{360, 640}), 2);
}

// The packer lays the emoji out in a grid; a long one's cells follow one another and run on into the next row, where
// the classic text finds them and draws them in strips. The entity text repeats the entry's own rectangle, which is its
// first cell, on each placeholder.
TEST_F(PackedText, ALongEmojiShowsItsCellsInClassicTextsAndItsEntryOnEachPlaceholderInEntityTexts) {
  // Three square cells side by side in red, green and blue, so that the colour tells which cell
  // was drawn. The two other emoji are yellow, and yellow in a frame would mean that a neighbour
  // in the atlas was picked up.
  Picture ribbon = Picture::Filled(96, 32, kRed);
  for (int y = 0; y < 32; ++y) {
    for (int x = 32; x < 96; ++x) ribbon.At(x, y) = x < 64 ? kGreen : kBlue;
  }
  RGUINode& entityWindow =
      Open({Box("Chat", {}, {}, R"("FontAttach": {}, "EmojiText": {"font": {"size": 60}, "text": "[ribbon]"})")},
           {{"content/uis/emoji_atlas/a.png", PngFile(32, 32, kYellow)},
            {"content/uis/emoji_atlas/b.png", PngFile(20, 12, kYellow)},
            {"content/uis/emoji_atlas/ribbon.png", std::string(AsText(EncodePng(ribbon)))},
            {"content/uis/emoji_atlas/ribbon.png.json", R"({"cells": 3})"}});
  const EmojiTable table =
      ReadEmojiTable(WebGLBundleCache::GetAssetBundle("misc/bundle")->Load<TextAsset>(RGUIEmojiTexts::kTable)->text);
  ASSERT_TRUE(table.contains(u"ribbon"));
  // The texture is a grid of four by four cells, each 0.25 wide. The two single emoji take the
  // first two, so the ribbon starts at x = 0.5, has its second cell at 0.75 and its third at the
  // start of the next row. A change to the packer's order or grid has to keep that break, or the
  // test no longer covers it.
  const EmojiInfo& cells = table.at(u"ribbon");
  EXPECT_EQ((std::array{cells.x, cells.y, cells.size_x, cells.size_y}), (std::array{0.5f, 0.f, 0.25f, 0.25f}))
      << "from the third of four cells a row, so that its last cell is on the next row";
  ASSERT_TRUE(Await([] { return RGUICore::defaultFont && RGUIEmojiTexts::HasTexture(); }));
  constexpr Rect kAll{-360, -640, 720, 1280};

  const Picture entity = Expect({});
  const Rect repeated = Extent(entity, kRed, kAll);
  // The extent runs from the first red cell to the last, gaps included, so a single cell of some
  // 58 pixels could not reach 120.
  EXPECT_GT(repeated.width, 3 * 40) << "the first cell on each of the three placeholders";
  for (const Color32 other : {kGreen, kBlue, kYellow}) EXPECT_EQ(Extent(entity, other, kAll).width, 0);

  OpenClassicInstead(entityWindow);
  ASSERT_TRUE(Await([] { return FontData::defaultFont != nullptr; }));
  const Picture classic = Expect({});
  const Rect red = Extent(classic, kRed, kAll), green = Extent(classic, kGreen, kAll),
             blue = Extent(classic, kBlue, kAll);
  // Red, green and blue must follow one another from left to right at the same height and width.
  // The 3 pixels of play around a distance of 3 accept gaps from 0 to 6. Blue is the cell taken
  // from the next row of the atlas, so its place on the same line as red is the point of the
  // check.
  EXPECT_GT(red.width, 40);
  EXPECT_NEAR(green.width, red.width, 3);
  EXPECT_NEAR(blue.width, red.width, 3);
  EXPECT_NEAR(green.x, red.XMax() + 3, 3);
  EXPECT_NEAR(blue.x, green.XMax() + 3, 3) << "the cell on the next row";
  EXPECT_NEAR(blue.y, red.y, 1);
  EXPECT_EQ(Extent(classic, kYellow, kAll).width, 0) << "no neighbour shows";
}

// A classic window's rich text group, linked to its template in the stored records, cuts a coloured run at the end of
// its flow's row, and opens the colour again on the next row.
TEST_F(PackedText, ARichTextGroupCutsItsColouredTextIntoTheRowsOfItsFlow) {
  // Template stands at y = 1000, above the screen's upper edge at 640, so it can be copied from
  // without showing up in the frame.
  Boot({{"content/font_ttfs/default_ttf.ttf", std::string(AsText(*ReadFile(kTestFontPath)))},
        {"content/ui/rich.prefab.json",
         WindowOf({Box("Template", {0, 1000}, {10, 70},
                       R"("Text": {"fontSize": 60, "color": "#FFFFFF", "richText": true}, "FontAttach": {})"),
                   Box("Flow", {}, {400, 400}, R"("FlowLayoutGroup2": {"spacing": [0, 10], "workingRowWidth": 400},
                       "RichTextGroup2": {"textPrefab": "../Template:Text"})")})}});
  SceneObject& window = *Instantiate(*Fetch("ui").bundle->Load<ObjectTemplate>("rich.prefab")->Root());
  auto& group = *window.GetTransform().Find("Flow")->GetObject().GetComponent<Velmora::RichTextGroup2>();
  ASSERT_TRUE(group.textPrefab);
  // The template's font has to be there before text is added, because where a row is cut depends
  // on how wide the letters are.
  ASSERT_TRUE(Await([&] { return group.textPrefab->GetFont() != nullptr; }));
  group.AddText("<color=#FF0000>MMMMMMMMMM</color>");
  // One child stands for one row: ten wide letters do not fit into 400 at this font size, but two
  // rows hold them.
  ASSERT_EQ(group.Children().size(), 2u) << "one row would have to be 10 M wide";

  constexpr Rect kFlow{-200, -200, 400, 400};
  const Picture frame = Expect({});
  // The flow's upper edge is at y = 200; the two parts are the 70 below it and the next 70.
  // Searching them apart shows that both rows have red ink, where one search over the flow would
  // be content with a single row.
  const Rect first = Extent(frame, kRed, {-200, 130, 400, 70}), second = Extent(frame, kRed, {-200, 60, 400, 70});
  EXPECT_GT(first.width, 250) << "the first row, full";
  EXPECT_GT(second.width, 20) << "the rest, red again";
  EXPECT_NEAR(first.x, second.x, 2) << "both rows start at the flow's left";
  // White is the template's own colour, so it would show for a tag printed as text or for letters
  // that lost their colour at the cut.
  EXPECT_EQ(Extent(frame, Color32::White(), kFlow).width, 0) << "no closing or opening tag shows";
}

TEST_F(PackedText, TheArtFontIsDrawnFromTheAtlasThatArrivedLast) {
  // The two atlases differ in size and colour so that the frame tells them apart: 4 pixels and red
  // for the small one, 8 pixels and green for the full one. The glyph takes up the whole 8 by 8
  // texture.
  Boot({{"content/ui/test.entity.json", WindowOf({Box("Hit", {}, {80, 80}, R"("FontAttach": {"fontType": "ArtFont"},
            "Text": {"text": "7", "font": {"name": "digits.font", "size": 80}})")})},
        {"content/uis/fonts_bundle/fontatlas.mat.json", R"({"shader": "Shaders/UI/Default", "asAsset": true})"},
        {"content/uis/fonts_bundle/digits.font.json",
         R"({"material": "fontatlas.mat", "size": 8, "textureSize": [8, 8], "characters": {"7": [0, 0, 8, 8]}})"},
        {"content/uis/fonts_texture_lod1/fontatlas_lod1.png", PngFile(4, 4, kRed)},
        {"content/uis/fonts_texture/fontatlas.png", PngFile(8, 8, kGreen)}});
  const auto& text = ComAt<RGUIText>(OpenTestWindow(), "Hit", ComType::Text);
  EXPECT_TRUE(text.GetIsForceRenderingOff(ForceRenderingOffType::Attach));
  // A width of 8 can only be that of the full atlas. The text has a main texture from the start,
  // as its width is read on the first try.
  ASSERT_TRUE(Await([&] { return text.GetMainTexture()->Width() == 8; }));
  // A glyph of 8 pixels in a font of size 8 is drawn ten times as large at size 80, from -40 to
  // 40: 35 is inside, 45 beside it.
  Expect({{"scaled to the text's size", {35, -35}, Color::Green()}, {"beside it", {45, 0}, Color::Black()}});
}

TEST_F(PackedText, AFailedAtlasDownloadIsTriedAgainByTheNextText) {
  RGUINode& chatWindow =
      Open({Box("Chat", {}, {}, R"("EmojiText": {})")}, {{"content/uis/emoji_atlas/smile.png", PngFile(8, 8)}});
  auto& chat = ComAt<RGUIEmojiText>(chatWindow, "Chat", ComType::EmojiText);
  const std::filesystem::path file = cdnFolder / PublishedPath("uis/emoji_atlas");
  // With the file moved away, the request for the atlas fails. This must happen before the first
  // text with an emoji, as the chat opens without text and so has not asked for the atlas yet.
  std::filesystem::rename(file, folder / "away");
  // The failure is logged, and the log is expected here; it has to be allowed before the text that
  // causes it is set.
  AllowLog("emoji_atlas");
  chat.SetText("[smile]");
  // Waits for the report of the failure, so that the file is not put back while the first try is
  // still running. Only then does the missing texture below say something about that try.
  ASSERT_TRUE(RunUntil([&] { return CountLog("[EmojiTexts] TryLoadEmoj 失败: uis/emoji_atlas") == 1; }));
  EXPECT_FALSE(RGUIEmojiTexts::HasTexture());

  std::filesystem::rename(folder / "away", file);
  Time::AdvanceClock(60);  // past the wait that a file sits out after a failed round
  // A text with the emoji in it has to be set once more, as that is what starts the second try.
  // Now the file is back and the texture comes.
  chat.SetText("[smile]!");
  EXPECT_TRUE(Await(RGUIEmojiTexts::HasTexture));
}

}  // namespace
}  // namespace Quorvel
