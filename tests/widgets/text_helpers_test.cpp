/*
 * Runs the text and image helpers as components on a canvas and checks the meshes, sizes and
 * materials that come out. The mesh tests attach an effect to a graphic, call Rebuild and read the
 * mesh back from its canvas renderer, often against one built before the effect was there. Effects
 * on one object run in the order they were added, and some expected values depend on that. Other
 * tests follow a text's layout through the pool, the cut at the end of an edit, a flow layout
 * through an update pass, and greying over a branch.
 */
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/canvas/canvases.h"
#include "platform/canvas/sprite.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/resources/texture.h"
#include "tests/support/pixel_test.h"
#include "tests/support/test_font.h"
#include "widgets/graphics/canvas/canvas_update_registry.h"
#include "widgets/graphics/classic_graphics.h"
#include "widgets/graphics/image.h"
#include "widgets/graphics/text.h"
#include "widgets/graphics/text_effects.h"
#include "widgets/graphics/text_generator_pool.h"
#include "widgets/graphics/ui_grey.h"
#include "widgets/layout/classic_layout.h"
#include "widgets/text_entry/input_field.h"
#include "widgets/text_entry/text_input_limit.h"

namespace Engine {
namespace {

/// Classic texts in the box font, whose glyphs are 10 wide, on an overlay canvas.
class TextHelpers : public PixelTest {
 protected:
  // The default font has to be in place before a test adds a text; tests that need another font
  // replace it first.
  TextHelpers() : PixelTest(200, 200) {
    InstallClassicGraphics();
    LayoutRebuilder::Install();
    FontData::defaultFont = &NewBoxFont(U"ab ");
  }

  // With anchors and pivot at the top left, an object's local position is its own upper left
  // corner, and its rectangle lies to the right and at negative y.
  static SceneObject& AddObject(Transform* parent, Vector2 size = {200, 20}) {
    SceneObject& object = *New<SceneObject>("Part", RectTransform::kType);
    object.GetTransform().SetParent(parent, false);
    object.GetRectTransform()->SetLayout({{0, 1}, {0, 1}, {0, 0}, size, {0, 1}});
    return object;
  }

  template <class T>
  T& AddText(std::string_view string) {
    T& text = *AddObject(&canvas.GetTransform()).AddComponent<T>();
    text.SetFontSize(10);
    text.SetText(string);
    return text;
  }

  // Builds the graphic at once and takes the first vertex of each quad, which lies on its left
  // edge. A graphic without a mesh gives an empty list.
  static std::vector<float> QuadLefts(Graphic& graphic) {
    graphic.Rebuild();
    std::vector<float> lefts;
    const Mesh* mesh = graphic.GetCanvasRenderer().GetMesh();
    for (int i = 0; mesh && i < mesh->VertexCount(); i += 4) lefts.push_back(mesh->Positions()[i].x);
    return lefts;
  }

  Canvas& canvas = *New<SceneObject>("UILayer", RectTransform::kType)->AddComponent<Canvas>();
};

TEST_F(TextHelpers, SpacingSpreadsTheQuadsAboutTheOneThatStays) {
  Text& text = AddText<Text>("abab");
  const std::vector<float> plain = QuadLefts(text);
  ASSERT_EQ(plain.size(), 4u);
  TextSpacing& spacing = *text.GetObject().AddComponent<TextSpacing>();
  spacing.SetSpacing(2);
  spacing.SetAlignMode(TextAlignMode::Mid);
  const std::vector<float> spread = QuadLefts(text);
  ASSERT_EQ(spread.size(), 4u);
  // Four quads have their middle at 1.5, so quad i moves by (i - 1.5) * 2: the first by -3, the
  // last by 3.
  constexpr std::array kMoves{-3.f, -1.f, 1.f, 3.f};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(spread[i] - plain[i], kMoves[i]) << i;

  spacing.SetEnabled(false);
  EXPECT_EQ(QuadLefts(text), plain) << "a disabled effect leaves the mesh as it was";
}

TEST_F(TextHelpers, AnOuterBevelPutsFiveCopiesUnderTheGraphic) {
  Text& text = AddText<Text>("a");
  const std::vector<float> plain = QuadLefts(text);
  text.GetObject().AddComponent<UIOuterBevel>()->SetStyle({.bevelDirectionAndDepth = {2, 2}});
  text.Rebuild();
  const Mesh& mesh = *text.GetCanvasRenderer().GetMesh();
  ASSERT_EQ(mesh.VertexCount(), 6 * 4);
  // Five copies of four vertices come first, so the glyph itself starts at vertex 20. The offsets
  // are shares of the depth 2: 0.75 * 2 = 1.5 for the first shadow, and half and full depth for
  // the last highlight.
  const Vector3 source = mesh.Positions()[20];
  EXPECT_EQ(mesh.Positions()[0] - source, (Vector3{1.5f, -1.5f, 0})) << "the first shadow";
  EXPECT_EQ(mesh.Positions()[16] - source, (Vector3{-1, 2, 0})) << "the last highlight";
  EXPECT_EQ(mesh.Colors()[0], Color32::Black());
  EXPECT_EQ(mesh.Colors()[16], Color32::White());
  EXPECT_EQ(source.x, plain.front()) << "the graphic itself stays, on top";
}

TEST_F(TextHelpers, ADepthEffectPutsFourLayersOfTheGlyphsUnderTheMesh) {
  Text& text = AddText<Text>("abab");
  text.Rebuild();
  const std::vector<Vector3> plain(text.GetCanvasRenderer().GetMesh()->Positions().begin(),
                                   text.GetCanvasRenderer().GetMesh()->Positions().end());
  ASSERT_EQ(plain.size(), 16u);
  // The bevel is added before the depth effect, so its copies are already in the mesh when the
  // depth effect runs. The second round thus proves that the layers come from the glyphs alone: 6
  // * 16 = 96 incoming vertices plus 4 * 16 = 64, not five times 96.
  UIOuterBevel& bevel = *text.GetObject().AddComponent<UIOuterBevel>();
  bevel.SetEnabled(false);
  UIDepthEffect& depth = *text.GetObject().AddComponent<UIDepthEffect>();
  depth.SetDirectionAndDepth({-4, 8});
  depth.SetEffectColor(Color::Red());
  for (const bool withBevel : {false, true}) {
    bevel.SetEnabled(withBevel);
    text.Rebuild();
    const Mesh& mesh = *text.GetCanvasRenderer().GetMesh();
    const int incoming = withBevel ? 6 * 16 : 16;
    ASSERT_EQ(mesh.VertexCount(), 4 * 16 + incoming) << "only the glyphs are extruded, not the bevel";
    ASSERT_EQ(mesh.IndexCount(), mesh.VertexCount() / 4 * 6);
    for (int layer = 0; layer < 4; ++layer) {
      // Layer 0 has a quarter of the offset, (-1, 2), and layer 3, the deepest, has all of it,
      // (-4, 8).
      const float factor = 0.25f * static_cast<float>(layer + 1);
      EXPECT_EQ(mesh.Positions()[layer * 16 + 5], (plain[5] + Vector3{-4 * factor, 8 * factor, 0})) << layer;
      EXPECT_EQ(mesh.Colors()[layer * 16 + 5], ToColor32(Color::Red()));
    }
    EXPECT_EQ(mesh.Positions().back(), plain.back()) << "the text itself stays on top";
    EXPECT_EQ(mesh.Indices()[6], 4u) << "the layers draw their own quads";
    EXPECT_EQ(mesh.Indices().back(), static_cast<uint32_t>(mesh.VertexCount() - 4));
  }

  depth.SetDepthPerspectiveStrength({8, 0});
  text.Rebuild();
  const Mesh& spread = *text.GetCanvasRenderer().GetMesh();
  const auto [left, right] = std::ranges::minmax(plain, {}, &Vector3::x);
  // The perspective goes by a vertex's place in the plain text's width, measured after the layer's
  // move and from the middle: with 40 across, -4 / 40 - 0.5 = -0.6. Vertex 48 is the first of
  // layer 3.
  const float moved = left.x - 4;
  EXPECT_FLOAT_EQ(spread.Positions()[3 * 16].x, moved - 8 * ((moved - left.x) / (right.x - left.x) - 0.5f))
      << "the deepest layer spreads out from the text's middle";

  depth.SetOnlyInitialCharactersGenerateDepth(true);
  Image& image = *AddObject(&canvas.GetTransform()).AddComponent<Image>();
  image.GetObject().AddComponent<UIDepthEffect>();
  ExpectLog("UIDepthEffect: Missing Text component");
  image.Rebuild();
  EXPECT_EQ(image.GetCanvasRenderer().GetMesh()->VertexCount(), 4) << "glyphs only, and an image has none";
}

TEST_F(TextHelpers, LetterSpacingMovesTheRightGlyphsOfEachLine) {
  Text& text = AddText<Text>("ab\nab");
  text.SetVerticalOverflow(VerticalWrapMode::Overflow);
  const std::vector<float> plain = QuadLefts(text);
  ASSERT_EQ(plain.size(), 4u);
  text.GetObject().AddComponent<UILetterSpacing>()->SetSpacing(0.5f);
  const std::vector<float> spaced = QuadLefts(text);
  ASSERT_EQ(spaced.size(), 4u);
  EXPECT_EQ(spaced, (std::vector<float>{plain[0], plain[1] + 5, plain[2], plain[3] + 5}))
      << "half a font size after each first letter, on both lines";
}

TEST_F(TextHelpers, AnInterfaceTextDrawsNoQuadForAGlyphWithoutExtent) {
  // Set before either text is made, because this font's space has no extent: a plain text still
  // makes a quad for it, 3 against 2.
  FontData::defaultFont = &NewTestFont();
  EXPECT_EQ(QuadLefts(AddText<Text>("a a")).size(), 3u);
  EXPECT_EQ(QuadLefts(AddText<InterfaceText>("a a")).size(), 2u);
}

// A hidden window's texts keep no layout: they give it to the pool, and the next text to draw takes it.
TEST_F(TextHelpers, AnInterfaceTextBorrowsItsLayoutWhileEnabled) {
  FontData::defaultFont = &NewTestFont();
  auto& text = AddText<InterfaceText>("a a");
  EXPECT_FALSE(text.HasTextGenerator()) << "taken at the first build";
  QuadLefts(text);
  ASSERT_TRUE(text.HasTextGenerator());
  const TextGenerator* borrowed = &text.CachedTextGenerator();
  const int idle = TextGeneratorPool::Count();
  text.SetEnabled(false);
  EXPECT_FALSE(text.HasTextGenerator());
  EXPECT_EQ(TextGeneratorPool::Count(), idle + 1);

  auto& other = AddText<InterfaceText>("aa");
  EXPECT_EQ(&other.CachedTextGenerator(), borrowed) << "the one given back";
  EXPECT_EQ(QuadLefts(other).size(), 2u) << "laid out afresh, not the old layout";
  // The second text still holds the layout given back, so this one has to get another and lay out
  // its string anew.
  text.SetEnabled(true);
  EXPECT_EQ(QuadLefts(text).size(), 2u);
}

TEST_F(TextHelpers, TheWeightedLimitKeepsSurrogatePairsWhole) {
  struct Case {
    const char* typed;
    int32_t limit;
    const char* kept;
  };
  // Nine letters fit into 6 where only six Chinese characters do, so a letter weighs about two
  // thirds of one. An emoji is a surrogate pair and counts 2: after an "a", a limit of 3 has room
  // for it but a limit of 2 has not, and then the whole pair goes, not one half.
  for (const auto& [typed, limit, kept] : {
           Case{"abcdefghij", 6, "abcdefghi"},
           Case{"ệệệệệệệ", 6, "ệệệệệệ"},
           Case{"你好你好你好你", 6, "你好你好你好"},
           Case{"a😀😀", 3, "a😀"},
           Case{"a😀", 2, "a"},
           Case{"😀", 1, ""},
       }) {
    SceneObject& object = AddObject(&canvas.GetTransform());
    // The limit is set while the object is inactive, because the component reads it on activation
    // to set characterLimit, as the check below shows.
    object.SetActive(false);
    InputField& field = *object.AddComponent<InputField>();
    object.AddComponent<TextInputLimitChar>()->maxCharacters = limit;
    object.SetActive(true);
    EXPECT_EQ(field.characterLimit, 2 * limit);
    // The strings fit characterLimit, the rougher bound of twice the limit, so it is the weighted
    // cut on onEndEdit that shortens them: ten letters are within 12 and are then cut to nine.
    field.SetText(typed);
    field.onEndEdit.Invoke(field.GetText());
    EXPECT_EQ(field.GetText(), kept) << typed;
  }
}

TEST_F(TextHelpers, AFlowGroupWrapsAtItsWorkingWidthWhileItsWidthIsFitted) {
  CanvasUpdateRegistry::SetIsUseRGUI(false);
  SceneObject& group = AddObject(&canvas.GetTransform(), {100, 0});
  FlowLayoutGroup2& flow = *group.AddComponent<FlowLayoutGroup2>();
  flow.spacing = {10, 5};
  flow.SetRowPadding({0, 7});
  for (int i = 0; i < 3; ++i) {
    LayoutElement& element = *AddObject(&group.GetTransform()).AddComponent<LayoutElement>();
    element.preferredSize = {40, 20};
  }
  const auto rowsOf = [&] {
    CanvasUpdateRegistry::PerformUpdate();
    std::vector<Vector2> corners;
    for (const Transform* child = group.GetTransform().FirstChild(); child; child = child->NextSibling()) {
      corners.push_back(child->LocalPosition().XY());
    }
    return corners;
  };
  // Two elements take 40 + 10 + 40 = 90 of 100, and a third would need 140. The second row starts
  // 20 + 5 lower, at -25, and takes the second padding, 7.
  EXPECT_EQ(rowsOf(), (std::vector<Vector2>{{0, 0}, {50, 0}, {7, -25}})) << "two to a row, the second indented";
  // A row of one is 40 wide, less the spacing of 10; the padding of 7 is not in it.
  EXPECT_EQ(flow.lastRowWidth, 30) << "placing takes a spacing off the last row, even off one child";

  ContentSizeFitter& fitter = *group.AddComponent<ContentSizeFitter>();
  fitter.horizontalFit = SizeFit::FitMode::MinSize;
  // The fitter now sets the group's own width, so the width to wrap at must come from elsewhere,
  // or each would depend on the other. 200 has room for all three: 3 * 40 + 2 * 10 = 140.
  flow.workingRowWidth = 200;
  flow.minRowWidth = 30;
  EXPECT_EQ(rowsOf(), (std::vector<Vector2>{{0, 0}, {50, 0}, {100, 0}}));
  EXPECT_EQ(group.GetRectTransform()->Size().x, 140) << "as wide as the widest row";
  EXPECT_EQ(flow.lastRowWidth, 130);
}

TEST_F(TextHelpers, ShapeEffectsMoveEveryVertexByTheirRule) {
  // A plain image fills its 100 x 100 rectangle, (0, -100) to (100, 0), with one quad from the bottom left, clockwise.
  const auto cornersWith = [&](auto&& addEffect) {
    Image& image = *AddObject(&canvas.GetTransform(), {100, 100}).AddComponent<Image>();
    addEffect(image.GetObject());
    image.Rebuild();
    const Mesh& mesh = *image.GetCanvasRenderer().GetMesh();
    return std::vector<Vector3>(mesh.Positions().begin(), mesh.Positions().end());
  };
  const std::vector<Vector3> plain = cornersWith([](SceneObject&) {});
  ASSERT_EQ(plain, (std::vector<Vector3>{{0, -100, 0}, {0, 0, 0}, {100, 0, 0}, {100, -100, 0}}));

  const std::vector<Vector3> skewed = cornersWith([](SceneObject& object) {
    UISkew& skew = *object.AddComponent<UISkew>();
    skew.SetUpperRightOffset({10, 0});
    skew.SetLowerLeftOffset({0, -4});
  });
  EXPECT_EQ(skewed, (std::vector<Vector3>{{0, -104, 0}, {0, 0, 0}, {110, 0, 0}, {100, -100, 0}}))
      << "each corner moves by its own offset";

  const std::vector<Vector3> curved = cornersWith([](SceneObject& object) {
    // The skew first puts the corner at x = 50, the middle, where the arch lifts it by 10. In the
    // other order the corner would still be at the edge, x = 100, and get no lift.
    object.AddComponent<UISkew>()->SetUpperRightOffset({-50, 0});
    object.AddComponent<UICurvedText>()->SetStrength(20);
  });
  EXPECT_EQ(curved[2], (Vector3{50, 10, 0}))
      << "the default arch lifts the middle by half the strength, after the skew before it";
  EXPECT_EQ(curved[0], plain[0]) << "and leaves the edges";
  EXPECT_EQ(curved[3], plain[3]);

  // The circumference is 2 * pi * radius = 400, so the image's width of 100 covers a quarter turn,
  // from z = -radius to x = radius.
  const float radius = 200 / Math::kPi;
  const std::vector<Vector3> wrapped =
      cornersWith([&](SceneObject& object) { object.AddComponent<UICylinderText>()->radius = radius; });
  EXPECT_NEAR(wrapped[0].z, -radius, 1e-4f) << "x = 0 lies on the cylinder's front";
  EXPECT_NEAR(wrapped[2].x, radius, 1e-4f) << "a quarter of the way round";
  EXPECT_NEAR(wrapped[2].z, 0, 1e-4f);
  EXPECT_EQ(wrapped[2].y, plain[2].y);

  // In a rectangle of 0 by 0, a vertex's share of the width or height would be 0 / 0, a NaN,
  // unless the effects check for it; isfinite catches that.
  SceneObject& object = AddObject(&canvas.GetTransform(), {0, 0});
  Image& flat = *object.AddComponent<Image>();
  object.AddComponent<UISkew>()->SetUpperRightOffset({10, 10});
  object.AddComponent<UICurvedText>()->SetCurveMode(UICurvedText::CurveModeEnum::FullRect);
  flat.Rebuild();
  for (const Vector3 position : flat.GetCanvasRenderer().GetMesh()->Positions()) {
    EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y)) << "an empty box divides by nothing";
  }
}

TEST_F(TextHelpers, AnImageMirrorFillsItsRectangleWithMirroredCopies) {
  SceneObject& object = AddObject(&canvas.GetTransform(), {100, 100});
  Image& image = *object.AddComponent<Image>();
  image.SetSprite(New<Sprite>(SpriteData{.texture = New<Texture2D>(50, 40), .textureRect = {0, 0, 50, 40}}));
  UIImageMirror& mirror = *object.AddComponent<UIImageMirror>();
  mirror.SetMirrorMode(MirrorModeType::Quad);
  image.Rebuild();
  const Mesh& mesh = *image.GetCanvasRenderer().GetMesh();
  ASSERT_EQ(mesh.VertexCount(), 16);
  ASSERT_EQ(mesh.Indices().size(), 24u);
  // Each quad from its bottom left, clockwise; the mirrored ones start from the other side.
  const std::vector<std::array<Vector2, 2>> quadrants{{Vector2{0, -50}, Vector2{50, 0}},
                                                      {Vector2{100, -50}, Vector2{50, 0}},
                                                      {Vector2{0, -50}, Vector2{50, -100}},
                                                      {Vector2{100, -50}, Vector2{50, -100}}};
  for (size_t q = 0; q < 4; ++q) {
    EXPECT_EQ(mesh.Positions()[4 * q].XY(), quadrants[q][0]) << q;
    EXPECT_EQ(mesh.Positions()[4 * q + 2].XY(), quadrants[q][1]) << q;
    EXPECT_EQ(mesh.Uv(0, static_cast<int>(4 * q)), mesh.Uv(0, 0)) << "every copy shows the whole picture";
  }
  // The last quad uses the first quad's index order, moved up by the 12 vertices before it.
  EXPECT_EQ(mesh.Indices()[23], 12u + mesh.Indices()[5]);
  // The preferred size is the sprite's, doubled along each mirrored axis: 2 * 50 and 2 * 40 for
  // the quad, and a width of just 50 when only the vertical axis is mirrored.
  EXPECT_EQ(LayoutRebuilder::RequestOf(object, 0).preferred, 100);
  EXPECT_EQ(LayoutRebuilder::RequestOf(object, 1).preferred, 80);
  mirror.SetMirrorMode(MirrorModeType::Vertical);
  EXPECT_EQ(LayoutRebuilder::RequestOf(object, 0).preferred, 50);

  image.SetImageType(ImageType::Sliced);
  image.Rebuild();
  EXPECT_EQ(image.GetCanvasRenderer().GetMesh()->VertexCount(), 4) << "only simple images are mirrored";
}

TEST_F(TextHelpers, GreyReachesEveryGraphicOfTheBranchButEffects) {
  SceneObject& panel = AddObject(&canvas.GetTransform());
  Image& image = *panel.AddComponent<Image>();
  SceneObject& hidden = AddObject(&panel.GetTransform());
  hidden.SetActive(false);
  Text& label = *hidden.AddComponent<Text>();
  SceneObject& effect = AddObject(&panel.GetTransform());
  effect.SetTag("UIEffect");
  Image& sparkle = *effect.AddComponent<Image>();
  Material* const own = label.GetMaterial();
  Material& grey = *New<Material>(Shader::Find(InterfaceShaders::Grey));

  UIGrey& greying = *panel.AddComponent<UIGrey>();
  greying.SetIsGrey(true, nullptr);
  EXPECT_FALSE(greying.GetIsGrey()) << "grey needs a material";
  greying.SetIsGrey(true, &grey);
  EXPECT_TRUE(greying.GetIsGrey());
  EXPECT_EQ(image.GetMaterial(), &grey);
  EXPECT_EQ(label.GetMaterial(), &grey) << "inactive graphics too";
  // Only its tag sets this child apart: it is active and carries an image like the panel's.
  EXPECT_NE(sparkle.GetMaterial(), &grey);

  greying.SetIsGrey(false, &grey);
  EXPECT_EQ(label.GetMaterial(), own);
  EXPECT_NE(image.GetMaterial(), &grey);
}

}  // namespace
}  // namespace Engine
