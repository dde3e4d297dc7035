/*
 * Describes a shop window in JSON, opens it in the client, restarts once and then checks clicks
 * and pixels. The window's children cover an override canvas order, a material from a file, a
 * stencil mask and a rectangle mask. The script counts the clicks itself, while the C++ side
 * judges the final picture, which belongs to the second start.
 */
#include "tests/support/content/test_game.h"
#include "tests/ui/graphics/window_json.h"

namespace Quorvel {
namespace {

/// The screen is half the size of the canvas, so a point of the window is at (180 + x / 2, 320 - y / 2).
TEST(InterfaceGraphics, AWindowIsDrawnAndHitThroughTheInterfaceCameraBeforeAndAfterARestart) {
  TestGame game;
  game.WritePicture("content/uis/icons_atlas/coin.png", 8, 8, {255, 255, 0, 255});
  game.WritePicture("content/uis/icons_atlas/gem.png", 8, 8, {0, 255, 255, 255});
  game.Write("content/uis/shop/dim.mat.json",
             R"({"shader": "Shaders/UI/Default", "properties": {"_Color": "#800080"}})");
  const std::string coin = R"("Image": {}, "ImageAttach": {"sprite": "coin.png"})";
  // Badge precedes Cover, so only its override order of 9 keeps it on top where the two overlap.
  // Icon and Row are larger than their parents, so that the masks have something to cut off.
  const std::vector<std::string> children{
      Box("Badge", {0, -300}, {40, 40}, Fill("#00FF00", R"("useOverrideCanvas": true, "overrideCanvasOrder": 9)")),
      Box("Cover", {0, -300}, {200, 200}, R"("Image": {"material": "dim.mat"})"),
      Box("Stencil", {0, 300}, {100, 100}, R"("Image": {}, "Mask": {})", {Box("Icon", {}, {400, 400}, coin)}),
      Box("View", {}, {200, 200}, R"("RectMask2D": {})", {Box("Row", {}, {600, 100}, coin + R"(, "Button": {})")})};
  game.Write("content/uis/shop/shop.entity.json", fmt::format(R"({{"baseView": true, "children": [{}], "components":
      {{"Canvas": {{"renderMode": "ScreenSpaceCamera"}}, "CanvasScaler": {{}}, "GraphicRaycaster": {{}}}}}})",
                                                              fmt::join(children, ",")));

  // The click at (250, 320) is at canvas x = (250 - 180) * 2 = 140: on Row, but beyond View's half
  // width of 100, so the mask must reject it. The one at (220, 320) is at x = 80, inside, which
  // leaves one click.
  const ClientRun run = game.Run(
      R"(
    local layer = Engine.SceneObject.Find("GameRoot/UILayer").transform
    local _, shop = Test.Await(function(done)
      GameObjects.Create("uis/shop", "shop.prefab", false, done, LoadPriority.High, layer)
    end)
    local icon, row = shop.transform:Find("Stencil/Icon"), shop.transform:Find("View/Row")
    Test.Await(function(done) icon:GetComponent(typeof(ImageAttach)):LoadSprite("uis/icons_atlas", "gem", done) end)
    Test.WaitFrames(2)
    if Test.StartCount() == 1 then Test.Restart() end

    local clicks = 0
    row:GetComponent(typeof(Engine.UI.Button)):AddClickListener(function() clicks = clicks + 1 end)
    Test.Mark("shop-is-open")
    Test.WaitFrames(20)
    Test.Equal(clicks, 1))",
      {.input = "0 wait shop-is-open\n+1 click 250 320\n+4 click 220 320\n", .arguments = {"--set", "open_rgui=1"}});
  const Screenshot picture = run.Picture();
  EXPECT_THAT(picture.At(180, 470), IsColor(0, 255, 0)) << "the proxy";
  EXPECT_THAT(picture.At(200, 470), IsColor(128, 0, 128)) << "the table's material";
  // Stencil's 100 by 100 units are 50 by 50 pixels. Cyan means that the gem has replaced the coin,
  // whose yellow would otherwise spoil the next count.
  EXPECT_EQ(picture.Count({0, 255, 255, 255}), 50 * 50) << "under the stencil mask";
  EXPECT_EQ(picture.Count({255, 255, 0, 255}), 100 * 50) << "under the rectangle mask";
}

}  // namespace
}  // namespace Quorvel
