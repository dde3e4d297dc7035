/*
 * Covers what a classic window leans on: fonts that are downloaded for the texts that ask for
 * them, the byte table that holds a window's strings, and canvases that vanish while no main
 * camera is on. The font tests run against a test server, so a text is first hidden, then shown
 * when its font lands, and the font goes again when nobody uses it.
 */
#include "platform/assets/archive/archive.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_group.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/texture.h"
#include "platform/io/files.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/rect_transform.h"
#include "pools/classic/main_camera_cull_ui.h"
#include "tests/support/content/picture_pool_test.h"
#include "tests/support/test_font.h"
#include "widgets/graphics/srp_graphic.h"
#include "widgets/graphics/text.h"

namespace Quorvel {
namespace {

class FontAttachTest : public PicturePoolTest {
 protected:
  void BootWithFontAt(const std::string& path) { Boot({{path, std::string(AsText(*ReadFile(kTestFontPath)))}}); }

  static Ref<Text> NewText(FontType fontType) {
    SceneObject& object = *New<SceneObject>("Text", RectTransform::kType);
    // The object is off while its components are added, so FontAttach first becomes active with
    // the fontType it is meant to serve.
    object.SetActive(false);
    Text* text = object.AddComponent<Text>();
    object.AddComponent<FontAttach>()->fontType = fontType;
    object.SetActive(true);
    return text;
  }
};

TEST_F(FontAttachTest, TextsWaitForTheDefaultFontAndTheNextOneRetriesAFailedDownload) {
  ExpectLog("LoadDefaultFont：Fail");
  AllowLog("font_ttfs");
  BootWithFontAt("content/font_ttfs/default_ttf.ttf");
  server.Fail("font_ttfs", TestServer::Fault::NotFound);
  const Ref<Text> inScene = NewText(FontType::MainSceneDefaultTTF);
  const Ref<Text> first = NewText(FontType::DefaultTTF);
  // A text that dies while it waits: neither the failure nor the later arrival may trip over it.
  DestroyImmediate(&NewText(FontType::DefaultTTF)->GetObject());
  ASSERT_TRUE(RunUntil([&] { return CountLog("LoadDefaultFont：Fail") > 0; }));
  EXPECT_TRUE(first->IsForceRenderingOff());
  // A text of the main scene stays visible while it waits, unlike one that asks for the default
  // font.
  EXPECT_FALSE(inScene->IsForceRenderingOff());

  server.Behave();
  Time::AdvanceClock(60);  // past the wait that a file sits out after a failed round
  // Creating this text is what starts the new download. Its arrival also serves the two texts that
  // were left waiting by the failed one.
  const Ref<Text> second = NewText(FontType::DefaultTTF);
  ASSERT_TRUE(Await([] { return bool(FontData::defaultFont); }));
  // The last text in the list is made when the font is already there, so it must have it without
  // waiting.
  for (const Ref<Text> text : {inScene, first, second, NewText(FontType::DefaultTTF)}) {
    EXPECT_EQ(FontData::defaultFont, text->GetFont());
    EXPECT_FALSE(text->IsForceRenderingOff());
  }
  // The font lives on without the bundle it came from.
  EXPECT_FALSE(WebGLBundleCache::IsExistsBundle("font_ttfs"));
  FontAttachs::OnGameStop();
  EXPECT_FALSE(FontData::defaultFont);
}

TEST_F(FontAttachTest, TheTitleFontGoesWithItsLastText) {
  BootWithFontAt("content/title_ttfs/title_ttf.ttf");
  // Gives up its request at once. The text made next still gets the font, and the request count of
  // 1 further down shows that the download was shared.
  NewText(FontType::TitleTTF)->GetObject().SetActive(false);
  const Ref<Text> first = NewText(FontType::TitleTTF);
  ASSERT_TRUE(Await([&] { return !first->IsForceRenderingOff(); }));
  const Ref<Font> font = first->GetFont();
  const Ref<Text> second = NewText(FontType::TitleTTF);
  EXPECT_EQ(font, second->GetFont());
  EXPECT_EQ(server.RequestCount("title_ttfs"), 1);

  // The second text still holds the font. Destroying that one frees it on the spot, with no frame
  // run in between.
  first->GetObject().SetActive(false);
  EXPECT_TRUE(font);
  DestroyImmediate(&second->GetObject());
  EXPECT_FALSE(font);

  // Starts a download and abandons it. The total of delivered bytes is the sign that it has
  // landed, since no text is left to show it.
  first->GetObject().SetActive(true);
  first->GetObject().SetActive(false);
  const int64_t delivered = WebGLLoadUtility::totalDownloadedAssetBundleSize;
  ASSERT_TRUE(Await([&] { return WebGLLoadUtility::totalDownloadedAssetBundleSize > delivered; }));
  EXPECT_EQ(ObjectTable::Count(Font::kType), 0u) << "it arrived for nobody";
  EXPECT_FALSE(WebGLBundleCache::IsExistsBundle("title_ttfs"));
}

TEST_F(FontAttachTest, TheArtFontShowsAReducedAtlasFirst) {
  Boot({
      {"content/uis/fonts_bundle/fontatlas.mat.json", R"({"shader": "Shaders/Quorvel/Unlit", "asAsset": true})"},
      {"content/uis/fonts_bundle/digits.font.json",
       R"({"material": "fontatlas.mat", "size": 8, "textureSize": [16, 16], "characters": {"7": [4, 0, 4, 8]}})"},
      {"content/uis/fonts_texture_lod1/fontatlas_lod1.png", PngFile(4, 4)},
      {"content/uis/fonts_texture/fontatlas.png", PngFile(16, 16)},
  });
  const Ref<Font> font = Fetch("uis/fonts_bundle").bundle->Load<Font>("digits.font");
  // The glyph lies at x 4, y 0, 4 wide and 8 high on a sheet of 16 by 16: u is 4/16 = 0.25 and the
  // width 0.25. Rows count from the top but v from the bottom, so v is 1 - 8/16 = 0.5. Being
  // fractions, these fit the reduced atlas as well as the full one.
  EXPECT_EQ(font->RequestGlyph('7', 8, FontStyle::Normal).uv, (Rect{0.25f, 0.5f, 0.25f, 0.5f}));

  const Ref<Text> text = NewText(FontType::ArtFont);
  EXPECT_TRUE(text->IsForceRenderingOff());
  ASSERT_TRUE(Await([&] { return !text->IsForceRenderingOff(); }));
  const Ref<Texture> reduced = font->MainTexture();
  EXPECT_EQ(reduced->Width(), 4);
  // With the reduced atlas in place, a further text is shown at once.
  EXPECT_FALSE(NewText(FontType::ArtFont)->IsForceRenderingOff());
  ASSERT_TRUE(Await([&] { return !reduced; }));
  EXPECT_EQ(font->MainTexture()->Width(), 16);
}

using ClassicWindow = EngineTest;

TEST_F(ClassicWindow, InterfaceDataGivesOnlyTheStringsThatAreWhole) {
  struct Case {
    const char* why;
    Bytes table;
    std::array<std::string, 3> strings;
  };
  // The table is a 32-bit count followed by strings, each after a signed 16-bit length. Reading
  // ends at the count, at a negative length (254, 255 is -2) or at a length that runs past the
  // end, and keeps the strings before that point. A count of 2147483647 must therefore not be
  // taken as a size to reserve.
  for (const Case& c : {
           Case{"sound", {3, 0, 0, 0, 1, 0, 'a', 0, 0, 2, 0, 'b', 'c'}, {"a", "", "bc"}},
           Case{"the count is lower", {1, 0, 0, 0, 1, 0, 'a', 1, 0, 'b'}, {"a"}},
           Case{"the count is huge", {255, 255, 255, 127, 1, 0, 'a'}, {"a"}},
           Case{"the count is negative", {255, 255, 255, 255, 1, 0, 'a'}, {}},
           Case{"a length is negative", {3, 0, 0, 0, 1, 0, 'a', 254, 255, 1, 0, 'b'}, {"a"}},
           Case{"a length leads past the end", {2, 0, 0, 0, 1, 0, 'a', 9, 0, 'b'}, {"a"}},
           Case{"no bytes", {}, {}},
       }) {
    auto& data = *New<SceneObject>("Window")->AddComponent<UIDataAttach>();
    data.stringBuffer = c.table;
    EXPECT_EQ((std::array{data.GetString(0), data.GetString(1), data.GetString(2)}), c.strings) << c.why;
    EXPECT_EQ(data.GetString(-1), "");
  }
}

TEST_F(ClassicWindow, OverrideCanvasesAreInvisibleWithoutAMainCamera) {
  // Static, so that the hook needs no capture and stays valid when the test is over; for the same
  // reason it is reset by hand on the next line.
  static bool hasCamera;
  hasCamera = false;
  MainCamerCullUIs::isMainCameraEnable = [] { return hasCamera; };
  New<SceneObject>("UILayer")->GetTransform().SetParent(&New<SceneObject>("GameRoot")->GetTransform());
  MainCamerCullUIs::Initialize();
  const Ref<CanvasGroup> group = SrpGraphic::GetOverrideCanvas(3)->GetObject().GetComponent<CanvasGroup>();
  MainCamerCullUIs::OnGameStop();
  // A canvas made after the stop is no longer fitted with the component, while the one made before
  // it goes on following the camera below.
  EXPECT_FALSE(SrpGraphic::GetOverrideCanvas(4)->GetObject().GetComponent<MainCameraCullUI>());

  const auto nextAlpha = [&] { return RunFrames(1), group->Alpha(); };
  EXPECT_EQ(nextAlpha(), 0);
  hasCamera = true;
  EXPECT_EQ(nextAlpha(), 1);
  group->SetAlpha(0.5f);
  EXPECT_EQ(nextAlpha(), 0.5f) << "nothing has changed, so a fade is left alone";
  // Hides the canvas although the camera is still on.
  MainCamerCullUIs::SetAllForceRenderingOff(true);
  EXPECT_EQ(nextAlpha(), 0);
}

}  // namespace
}  // namespace Quorvel
