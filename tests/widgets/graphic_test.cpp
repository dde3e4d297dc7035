/*
 * Builds classic interface graphics on a small canvas and checks chosen pixels, pixel counts or
 * mesh vertices rather than whole pictures. The fixture supplies the canvas and helpers that hang
 * a graphic with a known rectangle below a parent. A test changes properties, lets the canvas
 * update run through DrawFrame, RunFrames or ForceUpdateCanvases, and only then looks at the
 * result. Many expected numbers follow from the frame sprite: four texels of yellow around pure
 * blue. Several switches are static and outlive a test, so either the destructor or the test that
 * set them puts them back.
 */
#include "platform/assets/object_template.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_draw_list.h"
#include "platform/canvas/canvas_group.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/canvas/canvases.h"
#include "platform/canvas/sprite.h"
#include "platform/script/script_module.h"
#include "platform/script/script_state.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/pixel_test.h"
#include "tests/support/test_font.h"
#include "widgets/graphics/canvas/canvas_scaler.h"
#include "widgets/graphics/canvas/canvas_update_registry.h"
#include "widgets/graphics/canvas/graphic_raycaster.h"
#include "widgets/graphics/classic_graphics.h"
#include "widgets/graphics/effect_materials.h"
#include "widgets/graphics/image.h"
#include "widgets/graphics/raw_image.h"
#include "widgets/graphics/srp_graphic.h"
#include "widgets/graphics/text.h"
#include "widgets/masks/mask.h"

namespace Engine {
namespace {

using testing::ElementsAre;

/// Classic graphics on an overlay canvas of 480 by 480 pixels, placed from the bottom left.
class ClassicGraphics : public PixelTest {
 protected:
  ClassicGraphics() : PixelTest(480, 480) { InstallClassicGraphics(); }
  // Puts back the static switches that tests turn on, so the next test starts with updates running
  // and window data unread. The force flag and the canvas callback are not covered here; the tests
  // that set those clear them.
  ~ClassicGraphics() override {
    CanvasUpdateRegistry::SetIsUseRGUI(false);
    InterfaceStartup::Initialize(false, false);
  }

  template <class T>
  static T& Add(const Component& parent, Rect area, std::string_view name = "Graphic") {
    // The parent and the layout are set before the component is added, so the graphic already has
    // its canvas and size when it comes to life. Anchors and pivot at zero make the area count
    // from the parent's bottom left corner.
    SceneObject& object = *New<SceneObject>(name, RectTransform::kType);
    object.GetTransform().SetParent(&parent.GetTransform(), false);
    object.GetRectTransform()->SetLayout({{0, 0}, {0, 0}, area.Position(), area.Size(), {0, 0}});
    return *object.AddComponent<T>();
  }

  Text& AddText(const Component& parent, Rect area, std::string_view string, int size) {
    // A font that is already set is reused, so the texts of a test share one font and one glyph
    // texture.
    if (!FontData::defaultFont) FontData::defaultFont = &NewTestFont();
    Text& text = Add<Text>(parent, area);
    text.SetText(string);
    text.SetFontSize(size);
    return text;
  }

  /// A yellow frame of 4 pixels with round corners, around blue.
  static Sprite* NewFrameSprite() {
    Picture picture = Picture::Filled(32, 32, Color32::Clear());
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        // Distance from a central square that reaches 4 texels from the middle. In a middle row,
        // texels 0 to 3 give 11.5 down to 8.5 and are yellow, and texel 4 gives 7.5 and is blue.
        // At the corner the distance is about 16.3, so the alpha drops below zero and the corner
        // is round.
        const float out = Length(Max(Abs(Vector2{x - 15.5f, y - 15.5f}) - Vector2{4, 4}, Vector2{}));
        picture.At(x, y) = ToColor32(out < 8 ? Color::Blue() : Color{1, 1, 0, 12.5f - out});
      }
    }
    // The border of 12 texels holds the whole curve, which ends at texel 11, so slicing stretches
    // only straight parts.
    return New<Sprite>(SpriteData{New<Texture2D>(picture), {0, 0, 32, 32}, {}, {12, 12, 12, 12}});
  }

  /// The pixels of the last frame inside `area`.
  std::vector<Color32> PixelsIn(PixelRect area) const {
    std::vector<Color32> pixels;
    for (int y = area.y; y < area.y + area.height; ++y) {
      for (int x = area.x; x < area.x + area.width; ++x) pixels.push_back(frame.At(x, y));
    }
    return pixels;
  }

  // This initialiser runs after the PixelTest base is built and before the constructor body, so
  // the canvas exists before InstallClassicGraphics is called.
  Canvas& canvas = *New<SceneObject>("UILayer", RectTransform::kType)->AddComponent<Canvas>();
};

// Puts many kinds of graphic into one frame, in places that do not overlap, so that a single draw
// serves all the pixel checks below.
TEST_F(ClassicGraphics, DrawAGallery) {
  constexpr Color kYellow{1, 1, 0};
  Sprite* sprite = NewFrameSprite();
  const auto addImage = [&](const Component& parent, Rect area, ImageType type) -> Image& {
    Image& image = Add<Image>(parent, area);
    image.SetSprite(sprite);
    image.SetImageType(type);
    return image;
  };

  addImage(canvas, {10, 410, 220, 60}, ImageType::Sliced);
  addImage(canvas, {240, 410, 100, 60}, ImageType::Tiled);
  addImage(canvas, {350, 410, 60, 60}, ImageType::Simple)
      .SetMaterial(New<Material>(Shader::Find(InterfaceShaders::Grey)));
  RawImage& raw = Add<RawImage>(canvas, {420, 410, 50, 60});
  raw.SetTexture(sprite->GetTexture());
  // Shows the lower left quarter of the picture. Pixel (423, 465) then samples near texel (1, 14),
  // which is yellow, and the cyan tint leaves green. With the whole picture it would fall into the
  // transparent corner.
  raw.SetUVRect({0, 0, 0.5f, 0.5f});
  raw.SetMaterial(New<Material>(Shader::Find(InterfaceShaders::White)));
  raw.SetColor({0, 1, 1});
  // Walks the enum by value. The first image, method 0, spans x from 10 to 90, so 0.65 of it ends
  // at 62, between the probes at 55 and 68.
  for (int method = 0; method < 5; ++method) {
    Image& image = addImage(canvas, {10.f + method * 90, 320, 80, 80}, ImageType::Filled);
    image.SetFillMethod(static_cast<FillMethod>(method));
    image.SetFillAmount(0.65f);
  }

  // Mixes tags, scripts and line wrapping, then ends with a UTF-8 sequence cut after two of its
  // three bytes and a bold tag that is never closed. Malformed input must not disturb the text
  // before it.
  AddText(
      canvas, {10, 130, 460, 180},
      "Wrapped <b>bold</b>, <i>italic</i> and <size=34>large</size> text. <color=lime>Đang tải tài nguyên, vui lòng "
      "đợi: những người bạn ở thành phố.</color> <color=#ff0000>正在加载游戏资源，请稍候。欢迎来到这个世界！</color> "
      "Broken: \xE4\xB8 <b>open",
      22);

  Image& faded = addImage(canvas, {10, 20, 220, 90}, ImageType::Sliced);
  faded.GetObject().AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  AddText(faded, {0, 0, 220, 90}, "Nửa trong suốt", 24).SetAlignment(TextAnchor::MiddleCenter);
  Image& clipped = addImage(canvas, {250, 20, 220, 90}, ImageType::Sliced);
  Text& clippedText = AddText(clipped, {0, 0, 220, 90}, "Clipped 剪裁 text", 26);
  clippedText.SetAlignment(TextAnchor::MiddleCenter);
  for (Graphic* graphic : std::initializer_list<Graphic*>{&clipped, &clippedText}) {
    // The clip rectangle counts from the canvas centre, not from the graphic. X from 0 to 170 is
    // 240 to 410 on the screen, so the probe at 405 is kept and the one at 415 is cut.
    graphic->SetClipRect({0, -240, 170, 85}, true);
  }
  DrawFrame();

  // Two and six pixels above the lower edge. If the border stretched with the image, 60 pixels for
  // 32 texels, the yellow would be 7.5 pixels high and cover both probes.
  EXPECT_TRUE(PixelIs(120, 412, kYellow)) << "a sliced border keeps its width";
  EXPECT_TRUE(PixelIs(120, 416, Color::Blue()));
  // Pure blue contributes 0.114 to the grey value, which is why a blue centre turns that dark.
  EXPECT_TRUE(PixelIs(380, 440, Color::White() * 0.114f)) << "grey";
  EXPECT_TRUE(PixelIs(423, 465, Color::Green())) << "the white shader takes the tint";
  EXPECT_TRUE(PixelIs(55, 360, Color::Blue()));
  EXPECT_TRUE(PixelIs(68, 360, Color::Black())) << "beyond the fill";
  EXPECT_TRUE(PixelIs(30, 35, Color::Blue() * 0.5f)) << "group alpha";
  EXPECT_TRUE(PixelIs(405, 35, Color::Blue()));
  EXPECT_TRUE(PixelIs(415, 35, Color::Black())) << "clipped";
  // Only fully covered pixels have the exact colour, so the count leaves out the smooth edges of
  // the glyphs.
  const std::vector<Color32> paragraph = PixelsIn({10, 130, 460, 180});
  for (const Color color : {Color::White(), Color::Green(), Color::Red()}) {
    EXPECT_GT(std::ranges::count(paragraph, ToColor32(color)), 200) << "each script has its colour";
  }
}

// Large new glyphs change the shared font texture while a finished text still refers to it. That
// text must look the same in that very frame, not one frame later.
TEST_F(ClassicGraphics, TextsStayRightInTheFrameInWhichTheirFontGrows) {
  AddText(canvas, {0, 0, 200, 40}, "Tiếng Việt 中文", 24);
  DrawFrame();
  const std::vector<Color32> before = PixelsIn({0, 0, 200, 40});
  ASSERT_GT(std::ranges::count(before, Color32::White()), 100);

  const uint32_t version = FontData::defaultFont->TextureVersion();
  // Lies above the screen, so it adds glyphs to the font without touching the compared pixels. The
  // version check then proves that the texture really changed; otherwise the comparison would show
  // nothing.
  AddText(canvas, {0, 1000, 9000, 400}, "正在加载游戏资源", 300);
  DrawFrame();
  ASSERT_NE(FontData::defaultFont->TextureVersion(), version);
  EXPECT_TRUE(PixelsIn({0, 0, 200, 40}) == before);
}

TEST_F(ClassicGraphics, TheScalerFollowsTheScreenAndTextsFollowTheScale) {
  // The screen is 2 times as wide and 1.5 times as high as the reference. A match of -0.3 acts as
  // 0 and gives 2, 1.7 acts as 1 and gives 1.5, and 0.5 gives the geometric mean, the root of 2 *
  // 1.5.
  for (const auto& [match, scale] : {std::pair{-0.3f, 2.f}, {0.5f, std::sqrt(3.f)}, {1.7f, 1.5f}}) {
    EXPECT_FLOAT_EQ(ScaleFactorForScreen({2560, 1080}, {1280, 720}, match), scale);
  }

  Text& text = AddText(canvas, {0, 0, 100, 40}, "中", 20);
  // Builds the text at scale 1 first, so the later check shows that a change of scale alone makes
  // it generate again.
  RunFrames();
  canvas.GetObject().AddComponent<CanvasScaler>()->referenceResolution = {240, 100};
  RunFrames();
  // 480 pixels over a reference width of 240 give scale 2, hence 240 units each way. The glyph is
  // made at 20 * 2 = 40 pixels, but its preferred width is still reported in units: 40 / 2 = 20.
  EXPECT_EQ(canvas.GetRectTransform().Size(), (Vector2{240, 240}));
  EXPECT_EQ(text.CachedTextGenerator().FontSizeUsed(), 40);
  EXPECT_EQ(text.PreferredWidth(), 20);
}

TEST_F(ClassicGraphics, RebuildWithoutAllocatingOnceWarm) {
  Image& image = Add<Image>(canvas, {0, 0, 50, 50});
  Text& text = AddText(image, {0, 0, 200, 40}, "", 20);
  const auto change = [&](int round) {
    text.SetText(round % 2 ? "<b>12</b> 中" : "21");
    image.GetRectTransform().SetSizeDelta({50.f + round, 50});
    Canvas::ForceUpdateCanvases();
  };
  // The first four rounds let buffers grow and glyphs load. The counted rounds repeat the same two
  // strings and sizes, so nothing new is needed, yet each round still differs from the one before
  // and forces a rebuild.
  for (int round = 0; round < 4; ++round) change(round);
  const AllocationCounter allocations;
  for (int round = 0; round < 4; ++round) change(round);
  EXPECT_EQ(allocations.Count(), 0);
}

class Shift : public BaseMeshEffect {
  ENGINE_OBJECT(Shift, BaseMeshEffect);

 public:
  void ModifyMesh(VertexWriter& stream) override {
    // Doubling before adding makes the result depend on the order of the modifiers, which two
    // plain additions would hide.
    for (Vector3& position : stream.positions) position.x = position.x * 2 + by;
    ++runs;
  }

  float by = 0;
  int runs = 0;
};

class Greying : public BaseMaterialEffect {
  ENGINE_OBJECT(Greying, BaseMaterialEffect);

 public:
  // Ignores the material passed in, so a test can recognise the result by its pointer.
  Material* GetModifiedMaterial(Material*) override { return grey; }

  Material* grey = New<Material>(Shader::Find(InterfaceShaders::Grey));
};

// Images are drawn side by side from the same sprite at twice its size, with a plain one as the
// reference for the blur.
TEST_F(ClassicGraphics, TheEffectShaderGreysBlursOverlaysAndBevels) {
  Sprite* frameSprite = NewFrameSprite();
  // A white disc of radius 12 in a 32 by 32 picture, for the bevel, which lights and shades edges of its alpha.
  Picture disc = Picture::Filled(32, 32, Color32::Clear());
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (Length(Vector2{x - 15.5f, y - 15.5f}) < 12) disc.At(x, y) = Color32::White();
    }
  }
  Sprite* discSprite = New<Sprite>(SpriteData{New<Texture2D>(disc), {0, 0, 32, 32}, {}, {}});
  const auto addImage = [&](Rect area, Sprite* sprite) -> Image& {
    Image& image = Add<Image>(canvas, area);
    image.SetSprite(sprite);
    return image;
  };

  addImage({0, 0, 64, 64}, frameSprite).GetObject().AddComponent<UIGrayscale>()->SetGrayScale(255);
  // 128 of 255 is a mix of 0.502. Blue falls from 1 to 1 - 0.502 * 0.886 = 0.555, while red and
  // green rise to 0.502 * 0.114 = 0.057.
  addImage({70, 0, 64, 64}, frameSprite).GetObject().AddComponent<UIGrayscale>()->SetGrayScale(128);
  addImage({140, 0, 64, 64}, frameSprite);
  addImage({210, 0, 64, 64}, frameSprite).GetObject().AddComponent<UIBlur>()->SetBlur(8);
  UIOverlayTexture& overlay = *addImage({280, 0, 64, 64}, frameSprite).GetObject().AddComponent<UIOverlayTexture>();
  overlay.SetOverlayTexture(New<Texture2D>(Picture::Filled(4, 4, ToColor32(Color::Red()))));
  UIInnerBevel& bevel = *addImage({0, 100, 128, 128}, discSprite).GetObject().AddComponent<UIInnerBevel>();
  bevel.SetHighlightColor(Color::Red());
  bevel.SetShadowColor(Color::Blue());
  bevel.SetBevelDirectionAndDepth({60, 60});
  DrawFrame();

  EXPECT_TRUE(PixelIs(32, 32, Color::White() * 0.114f)) << "grey";
  EXPECT_TRUE(PixelIs(102, 32, Color{0.057f, 0.057f, 0.555f})) << "half way to grey";
  // At double size this pixel lies in texel 29, two texels outside the last blue one, 27. Plain
  // yellow has no blue at all, so blue found here must come from the blur.
  const int frameEdge = 58;  // yellow in the plain image, blue a few texels further in
  ASSERT_TRUE(PixelIs(140 + frameEdge, 32, Color{1, 1, 0}));
  EXPECT_GT(frame.At(210 + frameEdge, 32).b, 50) << "the blur brings blue into the frame";
  EXPECT_TRUE(PixelIs(242, 32, Color::Blue())) << "a blur inside one colour changes nothing";
  EXPECT_TRUE(PixelIs(312, 32, Color::Red())) << "an opaque overlay in blend mode covers the image";
  const std::vector<Color32> bevelled = PixelsIn({0, 100, 128, 128});
  // Counts over the whole disc, so the checks prove that lit and shaded edges exist but not on
  // which side they lie.
  const auto count = [&](auto test) { return std::ranges::count_if(bevelled, test); };
  EXPECT_GT(count([](Color32 c) { return c.r > 200 && c.g < 100 && c.b < 100; }), 40) << "a lit edge";
  EXPECT_GT(count([](Color32 c) { return c.b > 200 && c.r < 100 && c.g < 100; }), 40) << "a shaded edge";
  EXPECT_GT(count([](Color32 c) { return c == Color32::White(); }), 1000) << "the inside stays white";
}

// The effect's shared material replaces the one the graphic built, and must keep the stencil test that built one had.
TEST_F(ClassicGraphics, AnEffectMaterialKeepsTheMaskOfItsGraphic) {
  // The mask covers x from 0 to 100 and hides its own picture, while the image reaches to 200. The
  // probe at 150 therefore shows black when masked and grey when not.
  Image& panel = Add<Image>(canvas, {0, 0, 100, 100});
  panel.GetObject().AddComponent<Mask>()->SetShowMaskGraphic(false);
  for (const bool isMasked : {true, false}) {
    Image& image = Add<Image>(panel, {0, 0, 200, 100});
    image.SetColor(Color::Blue());
    image.GetObject().AddComponent<UIGrayscale>()->SetGrayScale(255);
    image.SetMaskable(isMasked);
    DrawFrame();
    EXPECT_TRUE(PixelIs(50, 50, Color::White() * 0.114f)) << "grey inside the mask";
    EXPECT_TRUE(PixelIs(150, 50, isMasked ? Color::Black() : Color::White() * 0.114f))
        << "outside it, masked " << isMasked;
    // Removes the image before the next round, which would otherwise draw over it.
    Destroy(&image.GetObject());
  }
}

TEST_F(ClassicGraphics, ModifiersRunInOrderOncePerFrameWhileEnabled) {
  Image& image = Add<Image>(canvas, {0, 0, 10, 10});
  const CanvasRenderer& renderer = image.GetCanvasRenderer();
  Shift& first = *image.GetObject().AddComponent<Shift>();
  first.by = 1;
  image.GetObject().AddComponent<Shift>()->by = 10;
  Greying& greying = *image.GetObject().AddComponent<Greying>();
  image.SetColor(Color::Red());
  // Three frames but one run: after the first update nothing has changed, so the mesh is not built
  // again.
  RunFrames(3);
  EXPECT_EQ(first.runs, 1);
  // The left edge starts at 0: the first modifier gives 0 * 2 + 1 = 1, the second 1 * 2 + 10 = 12.
  // The reverse order would give 21. With the first one disabled, 0 * 2 + 10 leaves 10.
  EXPECT_EQ(renderer.GetMesh()->Positions()[0].x, 12);
  EXPECT_EQ(renderer.GetMaterial(), greying.grey);

  first.SetEnabled(false);
  greying.SetEnabled(false);
  RunFrames();
  EXPECT_EQ(renderer.GetMesh()->Positions()[0].x, 10);
  EXPECT_EQ(renderer.GetMaterial(), &Graphic::DefaultGraphicMaterial());
}

TEST_F(ClassicGraphics, FreezeUnderTheEntityRuntimeOrWhileCulledAndThenCatchUp) {
  Image& image = Add<Image>(canvas, {0, 0, 10, 10});
  DrawFrame();
  CanvasUpdateRegistry::SetIsUseRGUI(true);
  // The new colour is stored but not drawn while the entity runtime switch is on; the force flag
  // lets the same pending change through.
  image.SetColor(Color::Red());
  DrawFrame();
  EXPECT_TRUE(PixelIs(5, 5, Color::White()));
  CanvasUpdateRegistry::SetForceUpdateFlagInRGUI(true, ForceUpdateFlag::ShowFPS);
  DrawFrame();
  EXPECT_TRUE(PixelIs(5, 5, Color::Red()));

  // Culling rectangles count from the canvas centre. The image lies from -240 to -230 there,
  // outside this rectangle and inside the later one, which brings it back with the colour it was
  // given while hidden.
  image.Cull({0, 0, 50, 50}, true);
  image.SetColor(Color::Green());
  DrawFrame();
  EXPECT_TRUE(PixelIs(5, 5, Color::Black()));
  image.Cull({-240, -240, 50, 50}, true);
  DrawFrame();
  EXPECT_TRUE(PixelIs(5, 5, Color::Green()));
  // The destructor does not clear this flag, so it would carry over into later tests.
  CanvasUpdateRegistry::SetForceUpdateFlagInRGUI(false, ForceUpdateFlag::ShowFPS);
}

// Graphics with an override order are drawn by a canvas made for that order, which must follow
// their movement, hiding and disabling. Both raised images use order 5 and share one such canvas,
// so the callback reports a single name.
TEST_F(ClassicGraphics, AProxyDrawsAGraphicAboveItsLaterSiblings) {
  canvas.GetTransform().SetParent(&New<SceneObject>("GameRoot")->GetTransform());
  canvas.SetScaleFactor(2);
  std::vector<std::string> made;
  SrpGraphic::SetCreateOverrideCanvasCallback([&](Canvas& created) { made.push_back(created.Name()); });
  const auto addRaised = [&](float x) -> Image& {
    Image& image = Add<Image>(canvas, {x, 0, 10, 10});
    // The image is off while the override is set, so enabling it is the step that starts it with
    // the override in place.
    image.SetEnabled(false);
    image.SetOverrideCanvas(true, 5);
    image.SetEnabled(true);
    return image;
  };
  Image& moved = addRaised(0);
  Image& hidden = addRaised(20);
  Add<Image>(canvas, {0, 0, 100, 100}).SetColor(Color::Blue());
  // The callback refers to a local vector and must be gone before that vector is.
  SrpGraphic::SetCreateOverrideCanvasCallback({});
  DrawFrame();
  EXPECT_THAT(made, ElementsAre("GraphicCanvas_5"));
  // Scale 2 puts the second raised image at pixels 40 to 60, so 59 is its last white column and 60
  // shows the blue sibling that was added later.
  EXPECT_TRUE(PixelIs(59, 19, Color::White()));
  EXPECT_TRUE(PixelIs(60, 19, Color::Blue()));

  moved.GetRectTransform().SetAnchoredPosition({0, 50});
  hidden.SetIsForceRenderingOff(true);
  DrawFrame();
  EXPECT_TRUE(PixelIs(10, 110, Color::White()));
  EXPECT_TRUE(PixelIs(50, 10, Color::Blue()));

  moved.SetEnabled(false);
  DrawFrame();
  EXPECT_TRUE(PixelIs(10, 110, Color::Blue()));
}

class WindowData : public UIData {
  ENGINE_OBJECT(WindowData, UIData);

 public:
  // The answers contain the index, so a test can tell which index was asked for: 3 gives "string
  // 3", and 17 gives font size 17.
  std::string GetString(int index) override { return fmt::format("string {}", index); }
  Color GetColor(int) override { return Color::Red(); }
  FontData GetFontData(int index) override { return {.fontSize = index}; }
};

TEST_F(ClassicGraphics, ACopyReadsItsWindowsDataOnceAndOnlyFromBundles) {
  WindowData& data = *ObjectTemplate::NewRoot("Window", RectTransform::kType)->AddComponent<WindowData>();
  Text& original = AddText(data, {0, 0, 100, 20}, "authored", 20);
  original.SetUIData(&data, 0);
  original.SetDataIndices(3, 17);
  const auto open = [&] {
    return Instantiate(data.GetObject(), &canvas.GetTransform())->GetComponentInChildren<Text>();
  };
  // Before startup enables bundle data, a copy keeps the text it was authored with.
  EXPECT_EQ(open()->GetText(), "authored");

  InterfaceStartup::Initialize(false, true);
  Text& text = *open();
  EXPECT_EQ(text.GetText(), "string 3");
  EXPECT_EQ(text.FontSize(), 17);
  EXPECT_EQ(text.GetColor(), Color::Red());
  text.SetText("changed");
  // Enabling again must not read the window data a second time, or it would overwrite the text set
  // by code.
  text.SetEnabled(false);
  text.SetEnabled(true);
  EXPECT_EQ(text.GetText(), "changed");
}

// Every decoy but "elsewhere" covers the pointer at (25, 25), so each is left out for its own
// reason. Later siblings and children lie in front, which puts "exempt" first.
TEST_F(ClassicGraphics, AreHitFromFrontToBack) {
  canvas.GetObject().AddComponent<GraphicRaycaster>();
  const Rect area{0, 0, 50, 50};
  Image& back = Add<Image>(canvas, area, "back");
  Add<Image>(back, area, "front");
  Add<Image>(canvas, {50, 50, 50, 50}, "elsewhere");
  Add<Image>(canvas, area, "no target").SetRaycastTarget(false);
  Add<Image>(canvas, area, "culled").SetCulled(true);
  // Turning around its left edge at x = 50 swings the image over 0 to 50, under the pointer, so
  // only its facing away keeps it out.
  Add<Image>(canvas, {50, 0, 50, 50}, "reversed").GetTransform().SetLocalEulerAngles({0, 180, 0});
  Image& blocked = Add<Image>(canvas, area, "blocked");
  blocked.GetObject().AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
  // Ignoring parent groups lifts the block inherited from "blocked", so the child is hit although
  // its parent is not.
  Add<Image>(blocked, area, "exempt").GetObject().AddComponent<CanvasGroup>()->SetIgnoreParentGroups(true);

  for (const RenderMode mode : {RenderMode::ScreenSpaceOverlay, RenderMode::ScreenSpaceCamera}) {
    canvas.SetRenderMode(mode);
    canvas.SetWorldCamera(&AddPixelCamera());
    canvas.SetPlaneDistance(50);
    RunFrames();
    PointerEvent event;
    event.position = {25, 25};
    std::vector<RaycastResult> hits;
    Raycasters::RaycastAll(event, hits);
    std::vector<std::string> names;
    for (const RaycastResult& hit : hits) names.push_back(hit.gameObject->Name());
    EXPECT_THAT(names, ElementsAre("exempt", "front", "back"));
  }
}

TEST_F(ClassicGraphics, AreDrivenByScripts) {
  ScriptState script;
  ScriptModule globals = script.Globals();
  BindEngineCore(globals);
  BindCanvas(globals);
  BindClassicGraphics(globals);
  Image& image = Add<Image>(canvas, {0, 0, 10, 10});
  image.SetSprite(NewFrameSprite());
  globals.Constant("image", &image).Constant("label", &AddText(canvas, {0, 0, 100, 40}, "", 20));

  // The fill amount 7 is limited to 1 and the sorting order to 32767. Two glyphs at size 20 give
  // the width of 40. A failed assert in the script comes back as the error of the result.
  const Result<> result = script.RunText(R"(
    image.type = Engine.UI.Image.Type.Filled
    image.fillAmount = 7
    image:SetNativeSize()
    label.text = "中文"
    label.alignment = Engine.TextAnchor.LowerRight
    assert(image.fillAmount == 1 and label.preferredWidth == 40 and label.font:HasCharacter("ế"))
    label.canvas.sortingOrder = 100000
    assert(label.canvas.sortingOrder == 32767)
  )");
  EXPECT_TRUE(result) << result.Error();
  EXPECT_EQ(image.GetImageType(), ImageType::Filled);
  // The native size is that of the sprite, 32 by 32 texels, and replaces the 10 by 10 given above.
  EXPECT_EQ(image.GetRectTransform().Size(), (Vector2{32, 32}));
}

}  // namespace
}  // namespace Engine
