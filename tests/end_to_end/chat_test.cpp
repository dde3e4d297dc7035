/*
 * Runs a chat window in a client and checks a picture of it and the tap position that its script
 * hears. The test writes the font, the emoji and the window, then passes a script and an input
 * replay that meet at a mark: the script sets "ready" once it listens, and the replay clicks only
 * after that. The restart runs the script a second time, which is why the replay holds the wait
 * and the click twice.
 */
#include "tests/support/content/test_game.h"

namespace Quorvel {
namespace {

class Chat : public testing::TestWithParam<int> {};

// With the entity runtime off, the same window is made of classic widgets.
TEST_P(Chat, AScriptShowsTextAndEmojiAndHearsATapBeforeAndAfterARestart) {
  TestGame game;
  game.WriteFont("content/font_ttfs/default_ttf.ttf");
  game.WritePicture("content/uis/emoji_atlas/smile.png", 16, 16, {0, 255, 0, 255});
  game.Write("content/uis/chat/chat.entity.json", R"({
    "baseView": true,
    "components": {"Canvas": {"renderMode": "ScreenSpaceCamera"}, "GraphicRaycaster": {},
                   "CanvasScaler": {"referenceResolution": [720, 1280]}},
    "children": [
      {"name": "Title", "components": {
         "RectTransform": {"anchoredPosition": [0, 300], "sizeDelta": [600, 120]}, "FontAttach": {},
         "Text": {"font": {"size": 90, "alignment": "MiddleCenter"}}, "Outline": {"effectColor": "#FF00FF", "effectDistance": [6, 6]}}},
      {"name": "Line", "components": {"FontAttach": {}, "EmojiText": {"workingRowWidth": 700, "font": {"size": 80}}}}]})");

  // The 3 passed to AddClickListener is the number in the <3> of the line's text, which ties the
  // listener to the button around the emoji. The check of StartCount keeps the second start from
  // asking for a third.
  const ClientRun run = game.Run(R"(
    local layer = Engine.SceneObject.Find("GameRoot/UILayer").transform
    local _, chat = Test.Await(function(done)
      GameObjects.Create("uis/chat", "chat.prefab", false, done, LoadPriority.High, layer)
    end)
    -- A classic window takes taps once it names the interface camera, as the sample's windows do.
    local canvas = chat:GetComponent(typeof(Engine.Canvas))
    if not canvas.worldCamera then
      canvas.worldCamera = Engine.SceneObject.Find("GameRoot/UICamera"):GetComponent(typeof(Engine.Camera))
    end
    local title = chat.transform:Find("Title"):GetComponent(typeof(Engine.UI.Text))
    local line = chat.transform:Find("Line"):GetComponent(typeof(EmojiTextSpace.EmojiText))
    title.text = "世界频道"
    line.text = "<line>aa</line> <button><3>[smile]</button> <flash>aa</flash>"
    Test.WaitUntil(function() return title.preferredHeight > 0 and line.material:GetTexture("_EmojiTex") end)
    local x, y = Test.Await(function(tapped)
      line:AddClickListener(tapped, 3)
      Test.WaitFrames(3)
      Test.Mark("ready")
    end)
    assert(x == 180 and y == 320)
    if Test.StartCount() == 1 then Test.Restart() end)",
                                 {.input = "0 wait ready\n+1 click 180 320\n+1 wait ready\n+1 click 180 320\n",
                                  .arguments = {"--set", "open_rgui=" + std::to_string(GetParam())}});

  const Screenshot picture = run.Picture();
  // Green comes from the emoji picture and magenta from the title's outline, so these two checks
  // show that both were drawn.
  EXPECT_THAT(picture.At(180, 320), IsColor(0, 255, 0));
  EXPECT_GT(picture.Count({255, 0, 255}), 1000);
}

INSTANTIATE_TEST_SUITE_P(BothRuntimes, Chat, testing::Values(0, 1));

}  // namespace
}  // namespace Quorvel
