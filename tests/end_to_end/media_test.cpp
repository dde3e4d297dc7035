#include "platform/io/files.h"
#include "tests/support/content/test_game.h"
#include "tests/support/test_media.h"

namespace Quorvel {
namespace {

TEST(Media, AScriptPlaysSoundsAndAClipBeforeAndAfterARestart) {
  TestGame game;
  game.Write("content/audios/tone.mp3", *ReadTextFile(MediaPath("tone.mp3")));
  game.Write("content/videos/intro.mp4", *ReadTextFile(MediaPath("clip.mp4")));
  std::string scene = *ReadTextFile(game.Sources() / "package/start.scene.json");
  const std::string layer = R"("name": "UILayer", )";
  scene.insert(scene.find(layer) + layer.size(), R"("children": [{"name": "VideoCanvas",
    "components": {"RectTransform": {}, "Canvas": {"renderMode": "ScreenSpaceCamera", "worldCamera": "../../UICamera"}},
    "children": [{"name": "VideoRawImage", "components": {"RectTransform": {}}}]}], )");
  game.Write("package/start.scene.json", scene);

  const ClientRun run = game.Run(R"(
    local id = StringPool.LuaStringToId("audios/tone")
    if Test.StartCount() == 1 then
      WebGLWebAudio.PlayBgmInId(id)
      WebGLVideo.PlayVideoByName("intro", function() started = true end, error, error)
      Test.WaitUntil(function() return started end)
      Test.Restart()
    end
    local handle
    Test.Await(function(done) handle = WebGLWebAudio.PlayAudioClipInId(id, false, done) end)
    assert(not handle:IsPlayError())
    WebGLWebAudio.StopAudioClip(handle)
    WebGLWXAudio.StopAudioClip(WebGLOPPOAudio.PlayAudioClip("audios/tone", false))

    Test.Await(function(done) WebGLVideo.PlayVideoByName("intro", function() Test.Mark("rolling") end, done, error) end)
    assert(not WebGLVideo.IsPlaying()))",
                                 {.input = "0 wait rolling\n+1 picture playing.png"});

  // The clip is red above white and then blue, with black bars; on a slow machine the picture may show either half.
  const Screenshot playing = run.Picture("playing.png");
  EXPECT_THAT(playing.At(180, 280), testing::AnyOf(IsColor(255, 0, 0, 20), IsColor(0, 0, 255, 20)));
  EXPECT_THAT(playing.At(180, 360), testing::AnyOf(IsColor(255, 255, 255, 20), IsColor(0, 0, 255, 20)));
  EXPECT_THAT(playing.At(180, 100), IsColor(0, 0, 0));
  EXPECT_EQ(game.Server().RequestCount("intro"), 1);
}

}  // namespace
}  // namespace Quorvel
