/*
 * Fills a scene's images, sprite and text from downloaded pictures and a font, then checks them by
 * colour. Some attachments name their asset in the scene, while the backdrop is given its texture
 * by the script. The script waits for the downloads and restarts once, so the final picture comes
 * from the second start. Each asset has a colour of its own, which lets a pixel or a count
 * identify it.
 */
#include "platform/io/files.h"
#include "tests/support/content/test_game.h"
#include "tests/support/test_font.h"

namespace Quorvel {
namespace {

TEST(PictureAttachments, ShowWhatTheyDownloadBeforeAndAfterARestart) {
  constexpr Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255};
  TestGame game;
  // A red edge two pixels wide around a green middle of four by four.
  game.WritePicture("content/icons_atlas/frame.png", 8, 8,
                    [&](int x, int y) { return x < 2 || x > 5 || y < 2 || y > 5 ? kRed : kGreen; });
  // The border of 3 takes in the two red pixels and one green one, so the part that is stretched
  // is wholly green.
  game.Write("content/icons_atlas/frame.png.json", R"({"border": [3, 3, 3, 3]})");
  game.WritePicture("content/icons_atlas/blue.png", 4, 4, kBlue);
  game.WritePicture("content/backdrops/sand.png", 4, 4, kYellow);
  game.WritePicture("content/loose/gem.png", 100, 100, {0, 255, 255, 255});
  game.Write("content/font_ttfs/default_ttf.ttf", AsText(*ReadFile(kTestFontPath)));
  // An orthographic size of 3.2 makes the view 6.4 units high, which over 640 pixels is 100 pixels
  // a unit. The canvas has no scaler and its middle is at (180, 320), so Frame, at (-100, 200) and
  // 100 wide, covers x from 30 to 130 and y from 70 to 170.
  game.Write("content/scenes/shop.scene.json", R"({"objects": [
    {"name": "Eye", "tag": "MainCamera", "components": {
      "Camera": {"orthographic": true, "orthographicSize": 3.2, "backgroundColor": "#202020", "cullingMask": 1}}},
    {"name": "Gem", "components": {
      "Transform": {"position": [0, -2.5, 5]}, "SpriteRenderer": {}, "SpriteAttach": {"guidStrId": "gem.png"}}},
    {"name": "Shop", "layer": "UI", "components": {"RectTransform": {}, "Canvas": {}}, "children": [
      {"name": "Frame", "components": {"RectTransform": {"anchoredPosition": [-100, 200], "sizeDelta": [100, 100]},
        "Image": {"imageType": "Sliced"}, "ImageAttach": {"bundleName": "icons_atlas", "assetName": "frame"}}},
      {"name": "Icon", "components": {"RectTransform": {"anchoredPosition": [100, 200], "sizeDelta": [100, 100]},
        "Image": {}, "SpriteAttach": {"guidStrId": "blue.png", "useAtlas": true}}},
      {"name": "Backdrop", "components": {"RectTransform": {"sizeDelta": [300, 100]},
        "RawImage": {}, "RawImageAttach": {}}},
      {"name": "Title", "components": {"RectTransform": {"anchoredPosition": [0, -120], "sizeDelta": [300, 80]},
        "Text": {"text": "商店 Shop", "color": "#FF00FF", "fontSize": 48}, "FontAttach": {}}}]}]})");

  // Frame's sprite is already named in the scene; loading it again gives the script a callback to
  // wait for. The gem and the title have no such call, so their visibility and font are polled
  // instead.
  const ClientRun run = game.Run(R"(
    assert(Test.Await(function(done)
      SceneLoads.LoadScene("scenes", "shop", Engine.LoadSceneMode.Additive, done)
    end))
    local function Get(name, class) return Engine.SceneObject.Find("Shop/" .. name):GetComponent(typeof(class)) end
    Test.Await(function(done)
      Get("Backdrop", RawImageAttach):LoadTextureInId(
        StringPool.LuaStringToId("backdrops"), StringPool.LuaStringToId("sand.png"), done)
    end)
    Test.Await(function(done) Get("Frame", ImageAttach):LoadSprite("icons_atlas", "frame", done) end)
    local gem = Engine.SceneObject.Find("Gem"):GetComponent(typeof(Engine.Renderer))
    Test.WaitUntil(function() return gem.isVisible and Get("Title", Engine.UI.Text).font end)
    Test.WaitFrames(2)
    if Test.StartCount() == 1 then Test.Restart() end)");

  const Screenshot picture = run.Picture();
  EXPECT_THAT(picture.At(30, 120), IsColor(255, 0, 0)) << "the border is not stretched";
  // Six pixels in, a sliced frame is already green. Stretched as a whole from 8 to 100 pixels, its
  // red edge would be 25 wide and still cover this point.
  EXPECT_THAT(picture.At(36, 120), IsColor(0, 255, 0));
  // Icon covers x from 230 and y from 70, so this is its outermost corner pixel, the first to pick
  // up another picture of the atlas.
  EXPECT_THAT(picture.At(230, 70), IsColor(0, 0, 255)) << "no neighbour bleeds into the corner";
  EXPECT_THAT(picture.At(180, 320), IsColor(255, 255, 0));
  // The gem is 100 by 100 pixels at 100 pixels a unit; the margin of 400 leaves room for its
  // edges.
  EXPECT_NEAR(picture.Count({0, 255, 255, 255}), 100 * 100, 400);
  EXPECT_GT(picture.Count({255, 0, 255, 255}), 500);
}

}  // namespace
}  // namespace Quorvel
