/*
 * Plays clips from a test server through the static video player and checks its callbacks, its
 * cache and its cleanup. The fixture boots the content, hands the video setting to the player and
 * builds the scene objects the player looks up by name. Each request appends to one `events`
 * string, and AwaitOutcome runs until that string ends in an outcome, then returns and clears it.
 * Because the player is shared, the fixture stops it before its own members go.
 */
#include "foundation/tables/system_infos.h"
#include "hosts/video/video_setting.h"
#include "hosts/video/webgl_video.h"
#include "loading/download/load_cache.h"
#include "loading/residency/bundle_cache.h"
#include "platform/assets/archive/archive.h"
#include "platform/graphics/resources/texture.h"
#include "platform/io/files.h"
#include "platform/objects/scene_object.h"
#include "tests/support/content/content_test.h"
#include "tests/support/test_media.h"
#include "widgets/graphics/raw_image.h"

namespace Quorvel {
namespace {

using Fault = TestServer::Fault;

class VideoTest : public ContentTest {
 protected:
  VideoTest() {
    Boot({{"content/videos/Intro.mp4", clip}});
    setting = WebGLBundleCache::GetAssetBundle("misc/bundle")->Load<WebGLVideoSetting>("videosetting.asset");
    WebGLVideo::SetVideoSetting(setting.Get());
    SystemInfos::s_isAssetBundle = WebGLLoadCache::isUseCache = true;
    SceneObject* parent = nullptr;
    // Each object becomes the parent of the next, giving
    // GameRoot/UILayer/VideoCanvas/VideoRawImage. The panel is then added beside VideoCanvas as a
    // target for playing by path.
    for (const char* name : {"GameRoot", "UILayer", "VideoCanvas", "VideoRawImage"}) parent = AddChild(parent, name);
    panel = AddChild(SceneObject::Find("UILayer"), "Panel");
  }

  // The callbacks made by Note hold `this`, so playing has to stop while `events` still exists.
  ~VideoTest() override { WebGLVideo::OnGameStop(); }

  static SceneObject* AddChild(SceneObject* parent, std::string_view name) {
    auto* child = New<SceneObject>(name, RectTransform::kType);
    if (parent) child->GetTransform().SetParent(&parent->GetTransform());
    return child;
  }

  WebGLVideo::Callback Note(std::string event) {
    return [this, event] { events += event; };
  }
  // Names are matched without regard to case: "INTRO" finds the clip, and an unknown "Nothing" is
  // logged as "nothing".
  void Play(std::string_view name = "INTRO") {
    WebGLVideo::PlayVideoByName(name, Note("start "), Note("end"), Note("error"), nullptr);
  }
  void PlayOn(const std::string& path) {
    WebGLVideo::PlayVideoByNameOnPath("intro", Note("start "), Note("end"), Note("error"), path);
  }
  std::string AwaitOutcome() {
    EXPECT_TRUE(RunUntil([&] { return events.ends_with("end") || events.ends_with("error"); }));
    // Clearing `events` here lets a test make several requests and compare each outcome alone.
    return std::exchange(events, "");
  }

  WebGLVideoSetting::VideoItem& Item() { return setting->videoList[0]; }
  std::string Cached() { return dataFolder / "Assets/videos" / Item().FileName(); }

  const std::string clip = *ReadTextFile(MediaPath("clip.mp4"));
  Ref<WebGLVideoSetting> setting;
  Ref<SceneObject> panel;
  std::string events;
};

TEST_F(VideoTest, AClipIsDownloadedOnceAndABusyPlayerIgnoresRequests) {
  // This copy is one byte short, so it must not be taken for the clip; the first Play has to
  // download.
  ASSERT_TRUE(WriteTextFile(Cached(), clip.substr(1)));
  server.Fail("intro", Fault::ServerError, 7);
  Play();
  Play("another");
  EXPECT_EQ(AwaitOutcome(), "start end");
  EXPECT_FALSE(WebGLVideo::IsPlaying());

  // The callback assigns rather than appends, so "ready start end" can only result if it ran
  // before the clip started.
  WebGLVideo::PreloadVideo("intro", [&](bool ok) { events = ok ? "ready " : "error"; });
  Play();
  EXPECT_EQ(AwaitOutcome(), "ready start end");
  // Seven failed attempts and one good one make eight. The preload and the second Play add none,
  // as they use the cached file.
  EXPECT_EQ(server.RequestCount("intro"), 8);
}

TEST_F(VideoTest, EveryFailureLogsItsReasonFreesThePlayerAndCallsBack) {
  // The clip of `x` has the right length, so it gets past the cache and fails only when played.
  // The last case renames VideoCanvas, which breaks every later Play, so it must stay last.
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[&] { Play("Nothing"); }, "没找到视频设置，请检查:nothing"},
      {[&] { PlayOn(""); }, "需要指定 rawImagePath"},
      {[&] { PlayOn("UILayer/Nowhere"); }, "请检查路径:UILayer/Nowhere"},
      {[&] { panel->SetActive(false), PlayOn("UILayer/Panel"); }, "is not active"},
      {[&] { server.Fail("intro", Fault::NotFound), Play(); }, "cannot be downloaded"},
      {[&] { server.Fail("intro", Fault::Truncated), Play(); }, "bytes instead of"},
      {[&] { server.Fail("intro", Fault::Altered), Play(); }, "does not match its checksum"},
      {[&] { (void)WriteTextFile(Cached(), std::string(clip.size(), 'x')), Play(); }, "cannot be played"},
      {[&] {
         server.Fail("intro", Fault::Truncated),
             WebGLVideo::PreloadVideo("intro", [&](bool ok) { events = ok ? "end" : "error"; });
       },
       "bytes instead of"},
      {[&] { SceneObject::Find("VideoCanvas")->SetName("Other"), Play(); }, "There is no rectangle"},
  };
  for (const auto& [request, reason] : cases) {
    ExpectLog(reason);
    // Faults and cached copies left by the previous case are removed, or a request could succeed
    // or fail for the wrong reason.
    server.Behave();
    RemoveFile(Cached());
    request();
    EXPECT_EQ(AwaitOutcome(), "error") << reason;
    EXPECT_FALSE(WebGLVideo::IsPlaying()) << reason;
    EXPECT_FALSE(reason == "cannot be played" && FileExists(Cached())) << "a damaged copy must go";
  }
}

// Stopping does not cancel the download, which still reaches the cache. The extra frames give a
// late callback time to show itself.
TEST_F(VideoTest, AStopDuringTheDownloadCallsNothing) {
  Play();
  WebGLVideo::StopVideo();
  ASSERT_TRUE(RunUntil([&] { return FileExists(Cached()); }));
  EXPECT_FALSE(WebGLVideo::IsPlaying());
  RunFrames(100);
  EXPECT_EQ(events, "");
}

TEST_F(VideoTest, ANameThatClimbsOutOfTheCacheIsOnlyStreamed) {
  Item().name = "../../precious";
  // Set again after the rename so that the player knows the item by its new name.
  WebGLVideo::SetVideoSetting(setting.Get());
  // The cache folder is `Assets/videos` under the data folder, so climbing two levels puts the
  // file directly in the data folder. The preload is refused, while Play can still stream the
  // clip.
  const std::string precious = dataFolder / ("precious_" + Item().md5 + ".mp4");
  ASSERT_TRUE(WriteTextFile(precious, "mine"));
  server.Answer("precious", clip);

  ExpectLog("would lie outside the cache");
  WebGLVideo::PreloadVideo(Item().name, [&](bool ok) { events = ok ? "ready " : "refused "; });
  Play(Item().name);
  EXPECT_EQ(AwaitOutcome(), "refused start end");
  EXPECT_EQ(ReadTextFile(precious).ValueOr(""), "mine");
}

TEST_F(VideoTest, TheSecondPlayerRunsBesideTheMainOneAndEndsWithItsObject) {
  // Both sizes end in a half and are rounded to the even neighbour: 64.5 gives 64 and 31.5 gives
  // 32.
  panel->GetRectTransform()->SetSizeDelta({64.5f, 31.5f});
  WebGLVideo::PlayVideo(server.ContentUrl() + "/Assets/videos/" + Item().FileName(), nullptr, nullptr, nullptr,
                        nullptr);
  PlayOn("UILayer/Panel");
  ASSERT_TRUE(RunUntil([&] { return events == "start "; }, kSecondsWhileWaiting));
  // The panel was created with a RectTransform only, so the image found here was added by the
  // player.
  const RawImage& image = *panel->GetComponent<RawImage>();
  EXPECT_TRUE(image.Enabled() && WebGLVideo::IsPlaying());
  EXPECT_EQ(image.GetTexture()->Width(), 64);
  EXPECT_EQ(image.GetTexture()->Height(), 32);

  ExpectLog("is not active");
  Destroy(panel);
  EXPECT_EQ(AwaitOutcome(), "start error");
}

}  // namespace
}  // namespace Quorvel
