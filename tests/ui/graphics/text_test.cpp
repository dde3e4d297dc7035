/*
 * Lays out labels and chat lines and checks the meshes, sizes and cache counts that come out.
 * Label and Chat write the JSON of a node, Open builds a window from it and runs a frame so that
 * the meshes exist, and the lookups ending in At find a component by its node's name. Texts that
 * look alike share a generator and a mesh through RGUITextGenerators, so many tests compare mesh
 * pointers. The font must be chosen before the window is built, since a label that names none uses
 * the default.
 */
#include <set>

#include "entity/runtime/rgui_game_objects.h"
#include "platform/canvas/canvases.h"
#include "platform/canvas/text/utf16.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/tween/tween_bindings.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/content/entity_test.h"
#include "tests/support/test_font.h"
#include "tests/ui/graphics/window_json.h"
#include "ui/graphics/graphic_kinds.h"
#include "ui/graphics/text/rgui_emoji_text.h"
#include "ui/graphics/text/rgui_emoji_texts.h"
#include "ui/graphics/text/rgui_mesh_modifiers.h"
#include "ui/graphics/text/rgui_text_generators.h"
#include "ui/graphics/text/text_kinds.h"

namespace Quorvel {
namespace {

/// In the default font, every glyph is a box of 10.
class EntityText : public EntityTest {
 protected:
  EntityText() {
    Canvases::Install();
    // Only these characters have a glyph here, so the texts of tests that keep this font are made
    // of them.
    RGUICore::defaultFont = &NewBoxFont(U"ab_0123456789-波");
    RGUIEmojiTexts::BuildEmojiLookUp(
        "\n1\tsmile\t1\t0\t0\t0.5\t1\t1\n2\tcry\t1\t0.5\t0\t0.5\t1\t1\n3\tlong\t3\t0\t0\t1\t1\t4");
    BindTweens(globals);
    BindEntityGraphics(globals);
    BindEntityTexts(globals);
  }

  // `more` holds further components of the node, written without a leading comma, because the
  // comma is added here when there are any.
  static std::string Label(std::string_view name, std::string_view text, std::string_view more = {}) {
    return Box(
        name, {}, {100, 20},
        fmt::format(R"("Text": {{"text": "{}", "font": {{"size": 10}}}}{}{})", text, more.empty() ? "" : ",", more));
  }
  // `fields` goes in front of the font, so unless it is empty it must end in a comma.
  static std::string Chat(std::string_view name, std::string_view fields = {}) {
    return Box(name, {}, {}, fmt::format(R"("EmojiText": {{{} "font": {{"size": 10}}}})", fields));
  }

  void Open(const std::vector<std::string>& children) {
    window = &Build(WindowOf(children));
    RunFrames();
  }
  RGUIText& TextAt(std::string_view name) { return ComAt<RGUIText>(*window, name, ComType::Text); }
  RGUIEmojiText& ChatAt(std::string_view name) { return ComAt<RGUIEmojiText>(*window, name, ComType::EmojiText); }
  Mesh* MeshAt(std::string_view name) { return TextAt(name).GetMesh(); }

  Ref<RGUINode> window;
};

TEST_F(EntityText, AThousandEqualLabelsShareOneLayoutAndOneMesh) {
  Open(std::vector(1000, Label("Same", "abba")));
  std::set<Mesh*> meshes;
  for (RGUINode* node = window->firstChild; node; node = node->nextBrother) {
    meshes.insert(node->GetCom<RGUIText>(ComType::Text)->GetMesh());
  }
  ASSERT_EQ(meshes.size(), 1u);
  // Four glyphs of four corners each.
  EXPECT_EQ((*meshes.begin())->Positions().size(), 16u);
  EXPECT_EQ(RGUITextGenerators::TotalGeneratorCount(), 1);
}

TEST_F(EntityText, OnlyTextsThatLookAlikeShareAMesh) {
  // Long enough that the cache does not share it, as the check on "Long" below shows.
  const std::string longText(128, 'a');
  SceneObject& source = AddTemplate(WindowOf({Label("Plain", "ab"), Label("Outlined", "ab", R"("Outline": {})"),
                                              Label("Long", longText), Label("Other", "ab")}));
  // Two windows from one template, so that each label has a counterpart with an equal record to
  // compare meshes with.
  RGUINode& twin = *RGUIGameObjects::InstantiateNode(&source, UILayer());
  window = RGUIGameObjects::InstantiateNode(&source, UILayer());
  // The glyph boxes are the same, but it is another font object, and that alone must keep the
  // meshes apart.
  TextAt("Other").SetFont(&NewBoxFont(U"ab"));
  RunFrames();
  const auto isShared = [&](const char* name) {
    return MeshAt(name) == ComAt<RGUIText>(twin, name, ComType::Text).GetMesh();
  };
  EXPECT_TRUE(isShared("Plain"));
  EXPECT_TRUE(isShared("Outlined"));
  // Two glyphs of four corners, drawn five times: once for the text and four times for the
  // outline.
  EXPECT_EQ(MeshAt("Outlined")->Positions().size(), 40u);
  EXPECT_FALSE(isShared("Long"));
  EXPECT_FALSE(isShared("Other"));

  ComAt<RGUIOutline>(*window, "Outlined", ComType::Outline).SetEffectColor(Color::Red());
  RunFrames();
  EXPECT_TRUE(isShared("Outlined")) << "the change waits for the next rebuild";
  // Setting the colour did not mark the vertices dirty, so the old shared mesh stayed in place
  // until this call.
  TextAt("Outlined").SetVertexDirty();
  RunFrames();
  EXPECT_FALSE(isShared("Outlined"));
  // The outline's copies come before the text's own glyphs, so the first vertex shows the new
  // colour.
  EXPECT_EQ(MeshAt("Outlined")->Colors()[0], (Color32{255, 0, 0, 255}));
}

TEST_F(EntityText, ACounterLeavesTheCacheAndThenAllocatesNothing) {
  FillPools();
  Open({Label("Counter", "10")});
  RGUIText& counter = TextAt("Counter");
  const auto count = [&](int from, int to) {
    for (int number = from; number < to; ++number) {
      counter.SetText(std::to_string(number));
      RunFrames();
    }
  };
  // "10" to "14" each take a cached generator. From "15" on the counter writes into one of its
  // own, which makes six however far it counts.
  count(11, 20);
  EXPECT_EQ(RGUITextGenerators::UsingGeneratorCount(), 6) << "the first string, four changes, and its own";
  const AllocationCounter allocations;
  // The numbers keep two digits, so the strings fit in std::string's inline buffer and the mesh
  // keeps its two glyphs.
  count(20, 30);
  RunFrames(3);
  EXPECT_EQ(allocations.Count(), 0);
}

TEST_F(EntityText, TheCacheKeepsSixVariantsAndFreesIdleOnesByDegrees) {
  using Cache = RGUITextGenerators;
  const auto get = [](std::u16string_view text, int size) -> TextGeneratorItem& {
    return Cache::GetGenerator(text, {.font = RGUICore::defaultFont, .fontSize = size}, true);
  };
  std::vector<TextGeneratorItem*> items;
  // Six sizes of the same string get a place in the cache, marked by a positive VerticesId. The
  // seventh is handed out without one.
  for (int size = 1; size <= 7; ++size) items.push_back(&get(u"a", size));
  EXPECT_GT(items[5]->VerticesId(), 0);
  EXPECT_EQ(items[6]->VerticesId(), 0);
  // Seven more strings of one variant each, so the cache now holds 6 + 7 = 13.
  for (const char16_t letter : std::u16string_view(u"bcdefgh")) items.push_back(&get({&letter, 1}, 1));
  // This second take has no matching release, so items[5] stays in use after the loop below and is
  // the one generator left at the end.
  EXPECT_EQ(&get(u"a", 6), items[5]);
  for (TextGeneratorItem* item : items) Cache::ReleaseGenerator(item);

  // The second argument is the length of a frame in seconds. After two frames of 20 nothing has
  // been idle long enough to be freed; the frame of 200 then frees five, from 13 to 8, and the
  // next three frames free the other seven idle ones.
  RunFrames(2, 20);
  EXPECT_EQ(Cache::UsingGeneratorCount(), 13);
  RunFrames(1, 200);
  EXPECT_EQ(Cache::UsingGeneratorCount(), 8);
  RunFrames(3);
  EXPECT_EQ(Cache::UsingGeneratorCount(), 1);
  EXPECT_EQ(&get(u"a", 6), items[5]) << "it is found behind the freed slots";
}

TEST_F(EntityText, TextsFollowAFontTextureThatGrows) {
  RGUICore::defaultFont = &NewTestFont();
  Open({Label("Old", "ab"), Label("Hidden", "ab"), Label("Greedy", "")});
  // Copies the values, since a span into the mesh would show the later rebuild and make "before"
  // useless.
  const auto uvsAt = [&](const char* name) {
    const std::span<const float> uvs = MeshAt(name)->UvValues(0);
    return std::vector(uvs.begin(), uvs.end());
  };
  const std::vector<float> before = uvsAt("Old");
  At(*window, "Hidden").SetGoActive(false);
  // The rectangle must be large enough for glyphs of size 400, so that all eight are laid out and
  // the font texture has to grow.
  At(*window, "Greedy").rectTransform->SetSizeDelta({5000, 5000});
  TextAt("Greedy").SetText("<size=400>ABCDEFGH</size>");
  RunFrames();
  EXPECT_NE(uvsAt("Old"), before);
  EXPECT_EQ(uvsAt("Old")[0], TextAt("Old").GetTextGenerator().Vertices()[0].uv0.x);

  // It was inactive while the texture grew, so it has to pick up the new coordinates when it is
  // shown again.
  At(*window, "Hidden").SetGoActive(true);
  RunFrames();
  EXPECT_EQ(uvsAt("Hidden"), uvsAt("Old"));
}

TEST_F(EntityText, ModifiersComeFromTheirRecords) {
  Open({Label("Letters", "ab", R"("LetterSpacing": {"spacing": 0.5})"),
        Label("Spread", "ab", R"("UITextSpacing": {"textSpacing": 4, "alignMode": "Left"})"),
        Label("Expanded", "abb", R"("UITextExpand": {"skips": [-1]})"),
        Label("Vertical", "ab", R"("VerticalText": {"orientation": "righTotLeft"})"),
        Label("Mirrored", "ab", R"("UIFlippable": {"horizontal": true})")});
  for (const auto& [name, secondGlyph] :
       std::initializer_list<std::pair<const char*, Vector2>>{{"Letters", {-35, 10}},
                                                              {"Spread", {-36, 10}},
                                                              {"Expanded", {30, 10}},
                                                              {"Vertical", {40, 0}},
                                                              {"Mirrored", {-40, 10}}}) {
    // Index 4 is the first corner of the second glyph. In a label of 100 by 20 about its centre
    // that is (-40, 10) without a modifier. "Spread" adds its 4 to give -36, "Letters" adds half
    // the font size of 10 to give -35, and "Vertical" stands in a column at the right edge, one
    // row down.
    EXPECT_EQ(MeshAt(name)->Positions()[4].XY(), secondGlyph) << name;
  }
}

// Line feeds draw nothing, yet take their place in the row.
TEST_F(EntityText, TextSpacingSpreadsAllCharactersOfTheText) {
  const auto label = [](std::string_view name, std::string_view more) {
    return Box(name, {}, {100, 40}, fmt::format(R"("Text": {{"text": "ab\nab", "font": {{"size": 10}}}}{})", more));
  };
  Open({label("Plain", ""), label("Spread", R"(, "UITextSpacing": {"textSpacing": 10, "alignMode": "Mid"})")});
  const std::span<const Vector3> plain = MeshAt("Plain")->Positions(), spread = MeshAt("Spread")->Positions();
  ASSERT_EQ(spread.size(), 16u);
  // The text has five characters, and character i moves by (i - 2) * 10. The line feed is
  // character 2, so the quads are characters 0, 1, 3 and 4 and move by -20, -10, 10 and 20.
  for (const auto& [quad, moved] : std::initializer_list<std::pair<int, float>>{{0, -20}, {1, -10}, {2, 10}, {3, 20}})
    EXPECT_EQ(spread[4 * quad].x - plain[4 * quad].x, moved) << quad;
}

TEST_F(EntityText, ScriptsSetMeasureAndCount) {
  Open({Label("Score", "a", R"("Shadow": {})")});
  globals.Constant("text", &TextAt("Score"));
  globals.Constant("shadow", &ComAt<RGUIShadow>(*window, "Score", ComType::Shadow));
  // Ten glyphs of 10 fit in the width of 100, so 25 need three rows, a height of 30. Clearing the
  // font reads back as nil, yet the text is still measured. `done` is a Lua global so that the
  // second script can read what the callback stored once the frames have outlasted the tweens.
  EXPECT_TRUE(RunLua(R"(
    text.text = string.rep("a", 25)
    assert(text.preferredHeight == 30)
    text.font = nil
    assert(text.font == nil and text.preferredHeight == 30)
    text.text = nil
    text:DoNumberTo(0, -5, 0.1, function() done = text.text end)
    shadow:DoEffectDistance(Engine.Vector2(0, 0), Engine.Vector2(3, 4), 0.1, nil))"));
  RunFrames(10);
  EXPECT_TRUE(RunLua(R"(assert(done == "-5" and shadow.effectDistance.y == 4))"));
}

TEST_F(EntityText, ChatSizesItsRectangle) {
  Open({Chat("Chat", R"("workingRowWidth": 50, "padding": [2, 4],)")});
  for (const auto& [markup, size] : std::initializer_list<std::pair<const char*, Vector2>>{
           {"a", {23, 15}},
           {"a[long]", {43, 15}},  // It fits, though not into the rectangle of the text before.
           {"aaa[long]", {33, 25}},
           {"<line>aaaaaa</line>", {53, 25}},
       }) {
    // No frame runs before the size is read, so SetText itself has to resize the rectangle. Each
    // row adds 10 to a height of 5, which gives 15 or 25. Six letters need 60, more than the
    // working width of 50, so the sixth wraps and the widest row is 50.
    ChatAt("Chat").SetText(markup);
    EXPECT_EQ(At(*window, "Chat").rectTransform->Size(), size) << markup;
  }
}

TEST_F(EntityText, ChatLinesOfOneRecordShareAMeshOnlyIfTheyLookAlike) {
  SceneObject& source = AddTemplate(WindowOf({Chat("Chat", R"("iconScale": 2,)")}));
  const auto show = [&](std::string_view markup, float iconScale = 1) {
    window = RGUIGameObjects::InstantiateNode(&source, UILayer());
    // The record says 2, so this also shows that a value set on the component wins over the
    // record.
    ChatAt("Chat").SetIconScale(iconScale);
    ChatAt("Chat").SetText(markup);
    RunFrames(2);
    return ChatAt("Chat").GetMesh();
  };
  const std::set<Mesh*> different{show("a[smile]"),       show("a[smile]", 2),     show("a[cry]"),
                                  show("<line>a[smile]"), show("<flash>a[smile]"), show("a波")};
  EXPECT_EQ(different.size(), 6u);
  // Button tags change nothing that is drawn, so this line finds the mesh of the plain "a[smile]".
  // Its click areas belong to the component and must be worked out even when no mesh is built.
  EXPECT_TRUE(different.contains(show("<button><3>a[smile]")));
  EXPECT_EQ(ChatAt("Chat").ButtonRects().Areas().size(), 1u) << "a shared mesh still gets its rectangles";
}

TEST_F(EntityText, ChatThatOverflowsTheFontTextureSettles) {
  const Font& font = *(RGUICore::defaultFont = &NewTestFont());
  Open({Chat("Chat")});
  std::u16string giants = u"<line><size=99999>";
  // Two thousand different characters at a huge size cannot all fit in the font texture. If every
  // layout asked for the missing ones again, the texture version would rise each frame, so it is
  // compared over three more frames after the first three.
  for (char16_t letter = u'一'; letter < u'一' + 2000; ++letter) giants += letter;
  ChatAt("Chat").SetText(ToUtf8(giants) + "[long]</size>");
  RunFrames(3);
  const uint32_t version = font.TextureVersion();
  RunFrames(3);
  EXPECT_EQ(font.TextureVersion(), version);
}

TEST_F(EntityText, ChatSurvivesBeingClearedAndReleasedByAScript) {
  Open({Chat("Chat", R"("text": "<line>a[smile]",)")});
  globals.Constant("chat", &ChatAt("Chat"));
  EXPECT_TRUE(RunLua(R"(
    assert(chat:HasEmoji() and chat:GetEmojiIndex()[1] == 1)
    assert(select(2, chat:GetLayoutElementSize(0)) == 21)
    chat.EmojiPaddingY = 2
    chat:Clear())"));
  RunFrames();
  EXPECT_EQ(ChatAt("Chat").GetMesh(), nullptr);
  // The text is set once more after Release, and the frame, the destruction and Drain that follow
  // must all cope with it.
  EXPECT_TRUE(RunLua(R"(chat.text = "b"; chat:Release(); chat:SetText("[smile]"))"));
  RunFrames();
  RGUIGameObjects::Destroy(window->GetGameObject());
  Drain();
}

}  // namespace
}  // namespace Quorvel
