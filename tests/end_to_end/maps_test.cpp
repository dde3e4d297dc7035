/*
 * Loads maps into the client and checks what is streamed, drawn and walkable. WriteMeadow lays
 * down the files of the meadow map that both tests load, and kHelpers is put in front of both
 * scripts. The first test checks range and walk grid across a restart. The second moves the focus
 * to bring other blocks in and out, then changes to a second map whose full texture the server
 * holds back until the script asks for /open.
 */
#include <atomic>

#include "tests/support/content/test_game.h"

namespace Quorvel {
namespace {

/// A lawn under a blue sky, lightmapped bright on the left and dark on the right, with a red block near and one far.
void WriteMeadow(TestGame& game) {
  game.WritePicture("content/maps/grass/grass.png", 16, 16, {0, 200, 0, 255});
  // The lightmap is split at column 32: the left half is four times as bright as the right, 128
  // against 32.
  game.WritePicture("content/maps/light/light.png", 64, 64, [](int x, int) {
    return x < 32 ? Color32{128, 128, 128, 255} : Color32{32, 32, 32, 255};
  });
  // A wall in column 3 with one gap, in picture row 0. The grid counts rows from the other end, so
  // grid row 0 is picture row 3 and blocked, while grid row 3 is the gap. A way from (0, 0) to (7,
  // 0) therefore has to go round through row 3.
  game.WritePicture("content/maps/walk.png", 8, 4,
                    [](int x, int y) { return x == 3 && y > 0 ? Color32::Black() : Color32::White(); });
  game.Write("content/maps/grass.mat.json",
             R"({"shader": "Shaders/Quorvel/Lit", "properties": {"_MainTex": "grass.png"}})");
  game.Write("content/maps/red.mat.json", R"({"shader": "Shaders/Quorvel/Lit", "properties": {"_Color": "#FF0000"}})");
  game.Write("content/maps/ground.mesh.json", R"({"shape": "Plane", "size": [400, 1, 400]})");
  game.Write("content/maps/block.mesh.json", R"({"shape": "Box", "center": [0, 0.5, 0]})");
  // The template can be empty, because the script only looks for the one child that appears under
  // Torch.
  game.Write("content/effects/flame.entity.json", "{}");
  game.Write("content/maps/meadow.map.json", R"({
    "environment": {"ambientSkyColor": "#000000"},
    "sky": {"horizon": "#0000FF", "zenith": "#0000FF"},
    "lightmaps": ["light.png"],
    "lights": [{"rotation": [0, 0, 0]}],
    "cameras": [{"name": "Eye", "tag": "MainCamera", "position": [0, 2, -10]},
                {"position": [0, 50, 0], "orthographicSize": 20, "minimap": {}}],
    "effects": [{"name": "Torch", "template": "flame.prefab", "cull": "Cull30"}],
    "renderers": [
      {"mesh": "ground.mesh", "material": "grass.mat", "bundle": "High", "lightmap": 0},
      {"name": "Near", "mesh": "block.mesh", "material": "red.mat", "position": [-2, 0, 0], "cull": "Cull30"},
      {"name": "Far", "mesh": "block.mesh", "material": "red.mat", "position": [20, 0, 100], "scale": [10, 20, 1],
       "cull": "Cull30", "bundle": "Own"}],
    "walk": {"sceneId": 7, "mask": "walk.png"}})");
}

// MeshOf gives nil until the mesh of the named object has been streamed in, which is what the
// waits rely on. Shoot holds the script for four frames after its mark, so that an input line
// taking a picture one frame after the mark catches the scene before the script goes on.
constexpr std::string_view kHelpers = R"(
  local Scenes = Quorvel.WebGL.RSceneEngine
  local function Load(name) return Test.Await(function(done) Quorvel.WebGL.RSceneLoads.LoadScene(name, done) end) end
  local function MeshOf(name) return Scenes.GetLinkTransform(name):GetComponent(typeof(Engine.MeshFilter)).sharedMesh end
  local function Shoot(name) Test.Mark(name) Test.WaitFrames(4) end
)";

TEST(Maps, AMapStreamsInLitWithItsWalkGridBeforeAndAfterARestart) {
  TestGame game;
  WriteMeadow(game);
  game.Configure(R"({"isUseRGUI": true})");
  // Near is about 10 units from the camera and Far over 100, so only Near may load. Far is checked
  // after Near has arrived and ten more frames have passed, which gives a mesh requested by
  // mistake time to show up. The minimap value is 20 / (2 * 20) = 0.5, from the orthographic size
  // of 20. The script runs again from its top after the restart, so these checks are made twice.
  const ClientRun run = game.Run(std::string(kHelpers) + R"(
    local map = require("walk_grids")[7]
    assert(Load(map.name))
    local grid = GridFindWay.New()
    grid:LoadData(7, map.width, map.height, nil, map.valuedCount)
    assert(grid:IsBlock(3, 0) and not grid:IsBlock(3, 3) and grid:FindWay(0, 0, 7, 0))
    Test.WaitUntil(function() return MeshOf("Near") end, "the near block")
    Test.WaitUntil(function() return Scenes.GetLinkTransform("Torch").childCount == 1 end, "the effect")
    Test.Equal(Scenes.GetMinimapCamera(), MinimapCamera.Instance)
    Test.Equal(Scenes.TransformWorldToMinimapUV(Engine.Vector3.New(20, 0, 0)).x, 0.5)
    Test.WaitFrames(10)
    Test.Equal(MeshOf("Far"), nil)
    if Test.StartCount() == 1 then Test.Restart() end)");

  const Screenshot picture = run.Picture();
  EXPECT_THAT(picture.At(180, 50), IsColor(0, 0, 255));
  EXPECT_THAT(picture.At(20, 620), IsColor(0, 200, 0, 70));
  EXPECT_THAT(picture.At(65, 405), IsColor(255, 0, 0));
  // This is the pixel where the next test finds the far block once the focus has moved, so blue
  // sky here means it was not drawn.
  EXPECT_THAT(picture.At(280, 280), IsColor(0, 0, 255)) << "the far block is out of range";
}

TEST(Maps, AMapReplacesTheLastInLowDetailThenSharpensAndFollowsTheFocus) {
  TestGame game;
  WriteMeadow(game);
  // Stripes that blur into one colour in low detail.
  game.WritePicture("content/maps/stripes/stripes.png", 4, 4, [](int x, int) {
    return x < 2 ? Color32{255, 0, 0, 255} : Color32{0, 255, 0, 255};
  });
  game.Write("content/maps/stripes.mat.json",
             R"({"shader": "Shaders/Quorvel/Lit", "properties": {"_MainTex": "stripes.png"}})");
  // Wall is 8 units high around y = 0, so it reaches from -4 to 4, and fog that ends at -2.9
  // covers only its foot. The camera is 10 units away, well past the depth end of 1, so depth does
  // not thin the fog.
  game.Write("content/maps/hall.map.json", R"({
    "environment": {"ambientSkyColor": "#FFFFFF"},
    "sky": {"horizon": "#FF00FF", "zenith": "#FF00FF"},
    "heightFog": {"color": "#FFFFFF", "heightStart": -3, "heightEnd": -2.9, "depthStart": 0, "depthEnd": 1},
    "cameras": [{"tag": "MainCamera", "position": [0, 0, -10]}],
    "renderers": [{"name": "Wall", "mesh": "Meshes/Quad", "material": "stripes.mat", "scale": [6, 8, 1], "bundle": "High"}]})");
  // Both handlers capture the flag by value through the shared pointer, so it lives as long as
  // either of them.
  const auto isOpen = std::make_shared<std::atomic<bool>>(false);
  game.Server().Answer("/open", "ok");
  game.Server().OnRequest("/open", [isOpen](const Serve::Request&, Serve::Reply&) { *isOpen = true; });
  // Refusing the stripes until /open has been asked for makes the low picture independent of
  // download speed. The refusals may be logged, hence the allowed error below.
  game.Server().OnRequest("maps/stripes_", [isOpen](const Serve::Request&, Serve::Reply& reply) {
    if (!*isOpen) reply.status = 503;
  });

  // Moving the focus to z = 90 puts it about 22 units from Far and 90 from Near, which swaps the
  // two. The request to /open must come after the low picture, and a texture width of 4 tells that
  // the full stripes have replaced the blurred ones.
  const ClientRun run = game.Run(std::string(kHelpers) + "local openUrl = '" + game.Server().Url("/open") + R"('
    local focus = Engine.SceneObject.New("Focus").transform
    focus:SetParent(GameRoot.Instance.transform)
    Scenes.SetFocusTransform(focus)
    assert(Load("meadow_main"))
    focus.position = Engine.Vector3.New(0, 0, 90)
    Test.WaitUntil(function() return MeshOf("Far") end, "the far block")
    Shoot("moved")

    assert(Load("hall_main"))
    Shoot("low")
    Test.Await(function(done) UtilEngine.RequestGet(openUrl, done) end)
    local material = Scenes.GetLinkTransform("Wall"):GetComponent(typeof(Engine.MeshRenderer)).sharedMaterial
    Test.WaitUntil(function() return material.mainTexture.width == 4 end, "the full texture"))",
                                 {.input = "0 wait moved\n+1 picture moved.png\n+0 wait low\n+1 picture low.png\n",
                                  .allowErrors = {"maps/stripes"}});

  const Screenshot moved = run.Picture("moved.png");
  EXPECT_THAT(moved.At(280, 280), IsColor(255, 0, 0)) << "the far block has come into range";
  // Red has no green in it, so a green value above 100 means that the lawn shows where the near
  // block stood.
  EXPECT_GT(moved.At(65, 405).g, 100) << "the near block has left it";

  const Screenshot low = run.Picture("low.png");
  EXPECT_THAT(low.At(180, 20), IsColor(255, 0, 255));
  EXPECT_THAT(low.At(180, 620), IsColor(255, 0, 255)) << "the lawn has gone";
  // Equal parts of (255, 0, 0) and (0, 255, 0) average to about (128, 128, 0).
  EXPECT_THAT(low.At(90, 300), IsColor(128, 128, 0));
  EXPECT_THAT(low.At(90, 520), IsColor(255, 255, 255)) << "the wall's foot is in the fog";
  EXPECT_THAT(run.Picture().At(90, 300), IsColor(255, 0, 0));
  EXPECT_THAT(run.Picture().At(270, 300), IsColor(0, 255, 0));
}

}  // namespace
}  // namespace Quorvel
