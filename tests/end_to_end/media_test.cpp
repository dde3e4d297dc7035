/*
 * Plays sounds and video clips from a script, restarts the client while music and a clip are on,
 * and plays again. The video needs a canvas that the start scene lacks, so the test adds one
 * before the run. The final picture and the server's request count are checked afterwards.
 */
#include "platform/io/files.h"
#include "tests/support/content/test_game.h"
#include "tests/support/test_media.h"

namespace Quorvel {
namespace {

TEST(Media, AScriptPlaysSoundsAndAClipBeforeAndAfterARestart) {
  TestGame game;
  game.Write("content/audios/tone.mp3", *ReadTextFile(MediaPath("tone.mp3")));
  game.Write("content/videos/intro.mp4", *ReadTextFile(MediaPath("clip.mp4")));
  game.Write("content/videos/still.mp4", *ReadTextFile(MediaPath("still.mp4")));
  std::string scene = *ReadTextFile(game.Sources() / "package/start.scene.json");
  const std::string layer = R"("name": "UILayer", )";
  // The children go directly after the layer's name, inside the same object. The search text has
  // to match the scene file to the space, or the insertion lands elsewhere.
  scene.insert(scene.find(layer) + layer.size(), R"("children": [{"name": "VideoCanvas",
    "components": {"RectTransform": {}, "Canvas": {"renderMode": "ScreenSpaceCamera", "worldCamera": "../../UICamera"}},
    "children": [{"name": "VideoRawImage", "components": {"RectTransform": {}}}]}], )");
  game.Write("package/start.scene.json", scene);

  // PlayVideoByName takes callbacks for the start, the end and a failure, in that order. The still
  // clip does not end, so error stands in for its end as well; intro is awaited through its end.
  const ClientRun run = game.Run(R"(
    local id = StringPool.LuaStringToId("audios/tone")
    if Test.StartCount() == 1 then
      WebGLWebAudio.PlayBgmInId(id)
      WebGLVideo.PlayVideoByName("still", function() started = true end, error, error)
      Test.WaitUntil(function() return started end)
      Test.Restart()
    end
    local handle
    Test.Await(function(done) handle = WebGLWebAudio.PlayAudioClipInId(id, false, done) end)
    assert(not handle:IsPlayError())
    WebGLWebAudio.StopAudioClip(handle)
    WebGLWXAudio.StopAudioClip(WebGLOPPOAudio.PlayAudioClip("audios/tone", false))

    Test.Await(function(done) WebGLVideo.PlayVideoByName("intro", nil, done, error) end)
    assert(not WebGLVideo.IsPlaying())

    -- Clips follow the wall clock, so the picture is taken of one that does not end.
    Test.Await(function(done) WebGLVideo.PlayVideoByName("still", done, error, error) end)
    Test.WaitFrames(2))");

  const Screenshot playing = run.Picture();
  EXPECT_THAT(playing.At(180, 280), IsColor(255, 0, 0, 20));
  EXPECT_THAT(playing.At(180, 360), IsColor(255, 255, 255, 20));
  EXPECT_THAT(playing.At(180, 100), IsColor(0, 0, 0)) << "the bar above the clip";
  // Both starts play the clip, yet only the first may download it.
  EXPECT_EQ(game.Server().RequestCount("still"), 1) << "after the restart it comes from the cache";
}

}  // namespace
}  // namespace Quorvel
