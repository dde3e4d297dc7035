// Loading and creation by id, and the members that route through the entity runtime: one script, in both modes.

#include "tests/support/content/test_game.h"

namespace Quorvel {
namespace {

// One unit is one pixel, as the reference resolution equals the 360 by 640 screen. The red panel
// covers y 220 to 420 with the green icon in its centre; Shelf, at y 320 - 200 = 120, draws
// nothing itself. Close is inactive, so it tells searches that include inactive nodes from those
// that skip them.
constexpr std::string_view kShop = R"({
  "components": {"Canvas": {}, "CanvasScaler": {"referenceResolution": [360, 640]}},
  "children": [
    {"name": "Panel", "components": {"RectTransform": {"sizeDelta": [200, 200]}, "Image": {"color": "#FF0000"}},
     "children": [
       {"name": "Icon", "components": {"RectTransform": {"sizeDelta": [40, 40]}, "Image": {"color": "#00FF00"}}},
       {"name": "Close", "active": false, "components": {"RectTransform": {}, "Image": {}, "Button": {}}}]},
    {"name": "Shelf", "components": {"RectTransform": {"anchoredPosition": [0, 200]}}}]})";

// Joined in front of each script. Create turns the callback into a return: Await hands back what
// done receives, the id and then the object, so a script can write "local id, shop = Create(...)".
// A failed creation gives the id 0.
constexpr std::string_view kPrelude = R"(
  local Priority = LoadPriority
  local layer = Engine.SceneObject.Find("GameRoot/UILayer").transform
  local function Create(bundle, name, pooled, priority, parent)
    return Test.Await(function(done) GameObjects.Create(bundle, name, pooled, done, priority, parent) end)
  end
)";

// Runs scripts against a game that holds the shop template. A test writes its further content into
// game before it calls Run, which starts the client on it.
class CreationTest : public testing::TestWithParam<int> {
 protected:
  CreationTest() { game.Write("content/uis/shop/shop.entity.json", kShop); }

  // The parameter becomes open_rgui, and expectErrors names the log texts that the script
  // provokes.
  ClientRun Run(std::string_view script, std::vector<std::string> expectErrors = {}) {
    return game.Run(
        std::string(kPrelude) + std::string(script),
        {.arguments = {"--set", "open_rgui=" + std::to_string(GetParam())}, .expectErrors = std::move(expectErrors)});
  }

  TestGame game;
};

TEST_P(CreationTest, AScriptCreatesSearchesMovesClonesAndDestroys) {
  // The counts come from kShop: two images in the shop, as the inactive Close is skipped, and two
  // from Icon upwards, its own and the panel's. A destroyed object is null to the script at once,
  // but its place under the root is looked at only two frames later. The urgent creation must call
  // back before it returns, since the next line already compares second.id. The two extra shops
  // are released by id and by object, and a second release by object answers false.
  const ClientRun run = Run(R"(
    local id, shop = Create("uis/shop", "shop.prefab", false, Priority.High, layer)
    local root = shop.transform
    Test.Equal(root.parent, layer)

    local icon, shelf = root:Find("Panel/Icon"), root:FindByName("Shelf")
    Test.Equal(root:FindHard("Panel/Close"), root:FindByName("None", "Close"))
    Test.Equal(root:Find("Panel/None"), nil)
    local Image, Button = typeof(Engine.UI.Image), typeof(Engine.UI.Button)
    Test.Equal(icon:GetComponent(Image).color.g, 1)
    Test.Equal(icon:GetComponent(Image):GetComponent(typeof(Engine.RectTransform)), icon)
    Test.Equal(icon:GetComponent(Button), nil)
    Test.Equal(shop:GetComponentInChildren(Button), nil)
    Test.Equal(shop:GetComponentInChildren(Button, true).gameObject.name, "Close")
    Test.Equal(#shop:GetComponentsInChildren(Image), 2)
    Test.Equal(#icon:GetComponentsInParent(Image), 2)
    Test.Equal(icon:GetComponentInParent(typeof(Engine.Canvas)).gameObject, shop)

    -- The copy stays on the panel, blue; the original moves to the shelf.
    local copy = ScriptRGUI.GameObjectInstantiate(icon.gameObject, icon.parent)
    copy:GetComponent(Image).color = Engine.Color(0, 0, 1, 1)
    icon:SetParent(shelf, false)
    Test.Equal(root:Find("Shelf/Icon"), icon)

    local made = Engine.SceneObject("Made", {typeof(Engine.RectTransform)})
    made.transform:SetParent(root, false)
    Test.Equal(made:GetOrAddComponent(Image), root:Find("Made"):GetComponent(Image))
    Test.WaitFrames(2)
    Engine.SceneObject.Destroy(made)
    assert(IsNull(made) and not pcall(function() return made.name end))
    Test.WaitFrames(2)
    Test.Equal(root:Find("Made"), nil)

    -- With the template in memory, an urgent creation ends inside the call.
    local name, second = StringPool.LuaStringToId, {}
    local callback = Test.CallbackId(function(id, object) second = {id = id, object = object} end)
    local secondId = GameObjects.LuaCreateInId(name("uis/shop"), name("shop.prefab"), false, callback, Priority.Sync, layer)
    assert(secondId == second.id and secondId ~= id)
    local third = GameObjects.TryGetOrCreate("uis/shop", "shop.prefab", false, layer)
    GameObjects.Release(secondId)
    assert(GameObjects.ReleaseInObj(third))
    Test.WaitFrames(2)
    assert(IsNull(second.object) and IsNull(third) and not GameObjects.ReleaseInObj(third))
  )");
  // The copy kept the centre of the panel and is blue. y 360 is 40 below it, beyond the 20 that
  // the icon reaches, so the red panel shows. The icon, moved without keeping its world position,
  // sits in the middle of Shelf at y 120.
  const Screenshot picture = run.Picture();
  EXPECT_THAT(picture.At(180, 320), IsColor(0, 0, 255));
  EXPECT_THAT(picture.At(180, 360), IsColor(255, 0, 0));
  EXPECT_THAT(picture.At(180, 120), IsColor(0, 255, 0));
}

TEST_P(CreationTest, ALargeTemplateIsBuiltOverFramesAndSurvivesCancelAndRestart) {
  std::string rows = R"({"name": "Last"})";
  // Each step puts a row and its comma in front of what is there, so the array ends without a
  // stray comma and holds 300 + 1 = 301 children.
  for (int i = 0; i < 300; ++i) rows = R"({"name": "Row"},)" + rows;
  game.Write("content/uis/shop/list.entity.json", R"({"children": [)" + rows + "]}");
  // The Sync creation brings in the template, so the frames counted next are those of building:
  // more than 5 with the entity runtime on, and not more with it off. cancelled turns true just
  // before the release, so a callback that still came would trip its assert, and ten more frames
  // give it time to come. Before the restart the first list is named Start1; in the second start
  // its successor is named Start2, so finding Start1 would mean that an object outlived the
  // restart.
  Run(R"(
    local _, first = Create("uis/shop", "list.prefab", false, Priority.Sync, nil)
    local start = ScriptCall.GetFrameCount()
    local id, list = Create("uis/shop", "list.prefab", true, Priority.Normal, layer)
    Test.Equal(ScriptCall.GetFrameCount() - start > 5, ScriptRGUI.IsRGUIEngineOpen())
    Test.Equal(list.transform.childCount, 301)

    local before, cancelled = layer.childCount, false
    local half = GameObjects.Create("uis/shop", "list.prefab", false, function() assert(not cancelled) end, Priority.Normal, layer)
    Test.WaitFrames(2)
    cancelled = true
    GameObjects.Release(half)
    Test.WaitUntil(function() return layer.childCount == before end, "the cancelled list to go")
    Test.WaitFrames(10)

    -- The restart meets one object in use, one parked and one on its way.
    GameObjects.Release(id)
    GameObjects.Create("uis/shop", "list.prefab", false, nil, Priority.Normal, layer)
    first.name = "Start" .. Test.StartCount()
    Test.WaitFrames(2)
    if Test.StartCount() == 1 then Test.Restart() end
    Test.Equal(Engine.SceneObject.Find("Start1"), nil)
  )");
}

TEST_P(CreationTest, AScriptLoadsAssetsAndHearsOfFailures) {
  game.WritePicture("content/icons/coin.png", 8, 4, {255, 255, 0, 255});
  // Await hands back id and asset. In the middle of an argument list Lua keeps only the first
  // result, so Test.Equal(Load(...), 0) compares the id, while select(2, ...) picks the asset. The
  // coin is obtained by Load and again by TryGetAsset, and is released once by id and once by
  // object. An unknown bundle gives the id 0, while a priority of 99 raises in the call itself.
  Run(R"(
    local function Load(bundle, name, class)
      return Test.Await(function(done)
        AssetLoadPools.LoadAsset(bundle, name, typeof(class), done, Priority.Normal, false, false)
      end)
    end
    local id, coin = Load("icons", "coin.png", Engine.Texture)
    Test.Equal(coin.width, 8)
    Test.Equal(AssetLoadPools.TryGetAsset("icons", "coin.png", typeof(Engine.Texture)), coin)
    AssetLoadPools.Release(id)
    assert(AssetLoadPools.ReleaseInObj(coin))

    local _, prefab = Load("uis/shop", "shop.prefab", Engine.SceneObject)
    assert(ScriptRGUI.GameObjectInstantiate(prefab, layer).transform:Find("Panel/Icon"))

    Test.Equal(Load("nowhere", "coin.png", Engine.Texture), 0)
    Test.Equal(select(2, Load("uis/shop", "none.prefab", Engine.SceneObject)), nil)
    Test.Equal(Create("uis/shop", "none.prefab", false, Priority.Normal), 0)
    Test.Equal(GameObjects.Create("nowhere", "shop.prefab", false, error, Priority.Sync), 0)
    assert(not pcall(GameObjects.Create, "uis/shop", "shop.prefab", false, nil, 99))
  )",
      {"LoadAsset失败, 资源不在manifest中 nowhere", "Create失败, 资源不在manifest中 nowhere", "none.prefab"});
}

TEST_P(CreationTest, AWindowShowsReducedPicturesWhileTheRealOnesDownload) {
  // Stripes one pixel wide, which only a reduced copy shows as one colour.
  const auto stripes = [](int x, int) { return x % 2 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255}; };
  game.WritePicture("content/uis/shop/images_atlas/sign.png", 64, 64, stripes);
  game.WritePicture("content/uis/rawimages/wall.png", 64, 64, stripes);
  game.Write("content/uis/shop/stall.entity.json", R"({"components": {"Canvas": {}}, "children": [
    {"name": "Sign", "components": {"RectTransform": {"anchoredPosition": [0, 100], "sizeDelta": [64, 64]},
                                    "Image": {}, "ImageAttach": {"sprite": "sign.png"}}},
    {"name": "Wall", "components": {"RectTransform": {"sizeDelta": [64, 64]},
                                    "RawImage": {}, "RawImageAttach": {"texture": "wall.png"}}}]})");
  game.Write("lods.json", R"({"packs": {"stall": {"pictures": ["uis/*"], "templates": ["stall.prefab"]}}})");
  // The server stalls the real pictures, so whatever shows must come from the reduced copies.
  for (const char* real : {"images_atlas", "rawimages"}) game.Server().Fail(real, TestServer::Fault::Stall);
  const Screenshot picture = Run(R"(
    Create("uis/shop", "stall.prefab", false, Priority.Sync, layer)
    Test.WaitFrames(3)
  )")
                                 .Picture();
  // Equal parts of red and blue average to 255 / 2, about 127, in both channels, where the full
  // picture would show pure stripes. Sign sits at y 320 - 100 = 220, Wall at the centre.
  EXPECT_THAT(picture.At(180, 220), IsColor(127, 0, 127));
  EXPECT_THAT(picture.At(180, 320), IsColor(127, 0, 127));
}

TEST_P(CreationTest, OnlyAnEntityWindowShowsMinimalPicturesWhileTheRealOnesDownload) {
  // Each picture has one flat colour, so a much smaller copy can still give the exact colour and
  // the pixels can be counted.
  game.WritePicture("content/uis/shop/images_atlas/sign.png", 64, 64, {255, 0, 0, 255});
  game.Write("content/uis/shop/images_atlas/sign.png.json", R"({"border": [8, 8, 8, 8]})");
  game.WritePicture("content/uis/rawimages/wall.png", 64, 64, {0, 0, 255, 255});
  game.Write("content/uis/shop/stall.entity.json", R"({"components": {"Canvas": {}}, "children": [
    {"name": "Sign", "components": {"RectTransform": {"anchoredPosition": [0, 100], "sizeDelta": [80, 80]},
                                    "Image": {"imageType": "Sliced"}, "ImageAttach": {"sprite": "sign.png"}}},
    {"name": "Wall", "components": {"RectTransform": {"sizeDelta": [80, 80]},
                                    "RawImage": {}, "RawImageAttach": {"texture": "wall.png"}}}]})");
  game.Write("lods.json", R"({"minimal": ["uis/*"]})");
  for (const char* real : {"images_atlas", "rawimages"}) game.Server().Fail(real, TestServer::Fault::Stall);
  // The sprite is waited for only with the entity runtime on: with it off the window is expected
  // to show no picture while the real ones stall, and the wait would not end.
  const ClientRun run = Run(R"(
    local _, stall = Create("uis/shop", "stall.prefab", false, Priority.Sync, layer)
    GameRoot.Instance:PreDownloadGameScene(0, "")
    local sign = stall.transform:Find("Sign"):GetComponent(typeof(Engine.UI.Image))
    if ScriptRGUI.IsRGUIEngineOpen() then Test.WaitUntil(function() return sign.sprite end) end
    Test.WaitFrames(3)
  )");
  // The drawn squares are 80 by 80, so each colour covers 6400 pixels with the runtime on; a
  // classic window shows neither colour at all.
  const int shown = GetParam() == 1 ? 80 * 80 : 0;
  EXPECT_EQ(run.Picture().Count({255, 0, 0, 255}), shown);
  EXPECT_EQ(run.Picture().Count({0, 0, 255, 255}), shown);
}

TEST_P(CreationTest, GraphicsDrawWithTheMaterialsThatTheirTemplateNames) {
  // White times the material's #00FFFF gives cyan, so the colour on screen shows that the material
  // was used: with the picture alone it would be white.
  game.WritePicture("content/art/white.png", 4, 4, Color32::White());
  game.Write("content/art/teal.mat.json", R"({"shader": "Shaders/UI/Default", "properties": {"_Color": "#00FFFF"}})");
  game.Write("content/uis/shop/stall.entity.json", R"({"components": {"Canvas": {}}, "children": [
    {"name": "Box", "components": {"RectTransform": {"anchoredPosition": [0, 200]}, "Image": {"material": "teal.mat"}}},
    {"name": "Wall", "components": {"RectTransform": {}, "RawImage": {"material": "teal.mat"}, "RawImageAttach": {}}},
    {"name": "Gem", "components": {"RectTransform": {"anchoredPosition": [0, -200]}, "Image": {},
                                   "SpriteAttach": {"sprite": "white.png", "material": "teal.mat"}}}]})");
  // The three get ready in different ways: Box needs no picture, Wall is loaded by the script,
  // which waits for done, and Gem loads through its own SpriteAttach, so the script polls for its
  // sprite.
  const ClientRun run = Run(R"(
    local _, stall = Create("uis/shop", "stall.prefab", false, Priority.Sync, layer)
    local function Get(name, class) return stall.transform:Find(name):GetComponent(typeof(class)) end
    Test.Await(function(done) Get("Wall", RawImageAttach):LoadTexture("art", "white.png", done) end)
    Test.WaitUntil(function() return Get("Gem", Engine.UI.Image).sprite end)
    Test.WaitFrames(3)
  )");
  for (const int y : {120, 320, 520}) EXPECT_THAT(run.Picture().At(180, y), IsColor(0, 255, 255)) << y;
}

// An animator's events reach the scripts through its node's dispatcher with the runtime on, and through the animator's
// own dispatcher with it off; the script is the same.
TEST_P(CreationTest, AnAnimatorsEventsReachTheScriptsThatListenOrWait) {
  // A beat every half second: the state that raises "hit" on entry, and back.
  game.Write("content/uis/shop/beat.asset.json", R"({"AnimatorController": {"layers": [{"name": "Base", "states": [
    {"name": "Rest", "transitions": [{"destination": "Hit", "hasExitTime": true, "exitTime": 0.5, "duration": 0}]},
    {"name": "Hit", "behaviours": [{"type": "AnimatorStateBehaviour", "fields": {"enterActions": [{"eventName": "hit"}]}}],
     "transitions": [{"destination": "Rest", "hasExitTime": true, "exitTime": 0, "duration": 0}]}]}]}})");
  game.Write("content/uis/shop/drum.entity.json",
             R"({"components": {"Transform": {}, "Animator": {"controller": "beat.asset"}}})");
  // ListenEvent stays until its handle is disposed, whereas WaitEvent answers one event: after two
  // beats heard holds 2 and waited is 1. Then the new wait gets the third beat, which the disposed
  // listener no longer counts. Without a function, WaitEvent returns an object whose keepWaiting
  // turns false at a later beat. The half second between beats leaves time to register or dispose
  // before the next one.
  Run(R"(
    Test.Await(function(done)
      AssetLoadPools.LoadAsset("uis/shop", "beat.asset", typeof(Engine.RuntimeAnimatorController), done,
                               Priority.High, true, false)
    end)
    local _, drum = Create("uis/shop", "drum.prefab", false, Priority.Sync, nil)
    local animator = drum:GetComponent(typeof(Engine.Animator))
    local heard, waited = {}, 0
    local handle = animator:ListenEvent("hit", function(name, info)
      heard[#heard + 1] = name
      assert(info:IsName("Base.Hit"), "the state that raised it")
    end)
    animator:WaitEvent("hit", function(name) waited = waited + 1 end)
    Test.WaitUntil(function() return #heard == 2 end, "two beats")
    Test.Equal(waited, 1)
    handle:Dispose()
    animator:WaitEvent("hit", function() waited = waited + 1 end)
    Test.WaitUntil(function() return waited == 2 end, "the third beat")
    Test.Equal(#heard, 2)
    local wait = animator:WaitEvent("hit")
    assert(wait.keepWaiting)
    Test.WaitUntil(function() return not wait.keepWaiting end, "the fourth beat")
  )");
}

// The test names end in the open_rgui value, 0 or 1, so a failure tells its mode.
INSTANTIATE_TEST_SUITE_P(OpenRgui, CreationTest, testing::Values(0, 1), testing::PrintToStringParamName());

}  // namespace
}  // namespace Quorvel
