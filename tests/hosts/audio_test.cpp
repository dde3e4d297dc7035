/*
 * Checks two sound players, one that downloads files and plays them itself and one that passes
 * them to the host page, and also the script bindings and the packing of sound files. The fixture
 * boots a game with two packed sounds and hands their settings to a player, and OnFrame updates
 * HostAudio early and late in a frame. Results are read from a recording microphone, the server's
 * request counts, the live engine objects or the calls noted by a simulated page. The players are
 * shared, so volumes and host choice are put back after a test.
 */
#include "foundation/log/logs.h"
#include "foundation/tables/bridge.h"
#include "foundation/tables/host_choice.h"
#include "hosts/audio/host_audio.h"
#include "hosts/audio/timed_sound.h"
#include "hosts/audio/web_audio.h"
#include "hosts/bridge_builder.h"
#include "hosts/device/webgl_device.h"
#include "hosts/host_bindings.h"
#include "loading/residency/bundle_cache.h"
#include "platform/assets/archive/archive.h"
#include "platform/io/files.h"
#include "platform/media/audio_source.h"
#include "platform/objects/scene_object.h"
#include "tests/support/content/content_test.h"
#include "tests/support/content/simulated_host.h"
#include "tests/support/script_test.h"
#include "tests/support/test_media.h"

namespace Quorvel {
namespace {

using enum WebGLPlatType;
using Fault = TestServer::Fault;
using testing::HasSubstr;

std::string MediaFile(std::string_view name) { return *ReadTextFile(MediaPath(name)); }

class AudioTest : public ContentTest {
 protected:
  AudioTest() {
    Boot({{"content/sounds/Click.wav", MediaFile("tone.wav")},
          {"content/sounds/Click.wav.json", R"({"isUnloadNow": true, "mixerGroup": "loud"})"},
          {"content/sounds/town.mp3", MediaFile("tone.mp3")},
          {"content/sounds/town.mp3.json", R"({"lowQualityPath": "sounds/click", "mixerGroup": "soft"})"},
          {"mixers.json", R"({"soft": -0.25, "loud": 0.5})"}});
    setting = WebGLBundleCache::GetAssetBundle("misc/bundle")->Load<WebGLWXAudioSetting>("wxaudiosetting.asset");
    HostAudio::Initialize();
    web.SetAudioSetting(*setting);
    RunFrames(1, 2);
  }

  ~AudioTest() override {
    HostAudio::OnGameStop();
    for (HostAudioPlayer* player : std::initializer_list<HostAudioPlayer*>{&web, &HostAudio::WebGLWXAudio}) {
      // The volumes belong to players that live on after the test, so both kinds go back to 1.
      for (const bool isBgm : {false, true}) player->SetVolume(1, isBgm);
    }
    HostChoice::platType = Editor;
    WebGLDevice::platform.clear();
    WebGLLogs::OnGameStop();
  }

  void OnFrame() override {
    HostAudio::Update();
    HostAudio::UpdateLate();
  }

  static int PlayingCount() {
    int count = 0;
    ObjectTable::ForEach(AudioSource::kType, [&](Object& source) { count += Cast<AudioSource>(&source)->IsPlaying(); });
    return count;
  }
  [[nodiscard]] static bool AwaitPlaying(int count = 1) {
    return RunUntil([count] { return PlayingCount() == count; }, kSecondsWhileWaiting);
  }

  // The web player can play again straight after this with the setting it had, whereas the host
  // player has to be given its setting anew.
  void Restart() {
    HostAudio::OnGameStop();
    HostAudio::Initialize();
  }

  // Relies on click being first in the list. The list is shared with the players, and tests that
  // edit an entry call SetAudioSetting again so that the change is taken up.
  WebGLWXAudioSetting::AudioCliptem& Click() { return setting->audioList[0]; }
  // The file name carries the checksum as well as the path, in the form path_md5.ext, below the
  // Assets folder.
  std::string CachedClick() { return dataFolder / "Assets" / Click().FileName(); }

  Microphone microphone;
  WebGLWebAudio& web = WebGLWebAudio::Instance();
  Ref<WebGLWXAudioSetting> setting;
  int endCount = 0;
  const std::function<void()> countEnd = [this] { ++endCount; };
};

TEST_F(AudioTest, DownloadedSoundsComeOutAtTheirPitchAndVolumeAndEnd) {
  web.SetVolume(0.5f, false);
  for (const char* path : {"sounds/click", "sounds/town"}) {
    endCount = 0;
    web.PlayAudioClip(path, false, countEnd);
    ASSERT_TRUE(AwaitPlaying());
    // The tone lasts half a second, yet its end must not be reported within the first second. It
    // is still open after 45 frames and reported by frame 55.
    RunFrames(45);
    EXPECT_EQ(endCount, 0) << "no sound is over within its first second";
    RunFrames(10);
    EXPECT_EQ(endCount, 1) << path;
    const Microphone::Tone tone = microphone.TakeTone();
    EXPECT_NEAR(tone.hertz, 440, 5) << path;
    // The tone has an amplitude of 0.5, halved by the volume. Both sounds give 0.25 although their
    // mixer offsets differ, so the offset plays no part here.
    EXPECT_NEAR(tone.amplitude, 0.25f, 0.02f) << path;
    EXPECT_NEAR(tone.seconds, 0.5f, 0.03f) << path;
  }
}

TEST_F(AudioTest, MusicWaitsForItsVolumeAndTakesItsOffsetAtTheNextChange) {
  // Muted music is remembered but not even downloaded. Raising the volume is what starts it.
  web.SetVolume(0, true);
  web.PlayBgm("sounds/town");
  RunFrames(5);
  EXPECT_EQ(server.RequestCount("town"), 0);

  web.SetVolume(0.5f, true);
  ASSERT_TRUE(AwaitPlaying());
  RunFrames(100);
  EXPECT_NEAR(microphone.TakeTone().amplitude, 0.25f, 0.02f);
  // Setting the same volume again counts as a change and brings in the offset of town: 0.5 - 0.25
  // = 0.25, which halves the amplitude heard before.
  web.SetVolume(0.5f, true);
  RunFrames(50);
  EXPECT_NEAR(microphone.TakeTone().amplitude, 0.125f, 0.02f);

  ExpectLog("找不到音频配置 nothing");
  // An unknown name still ends the music that was playing.
  web.PlayBgm("nothing");
  RunFrames();
  EXPECT_EQ(PlayingCount(), 0);
}

TEST_F(AudioTest, AFileIsSharedCachedAndUnloadedWhenIdle) {
  const auto first = web.PlayAudioClip("sounds/click", true, nullptr);
  const auto second = web.PlayAudioClip("sounds/click", true, nullptr);
  const auto other = web.PlayAudioClip("sounds/town", true, nullptr);
  ASSERT_TRUE(AwaitPlaying(3));
  // Click stays loaded because the second handle uses it. Town is idle for 30 seconds and stays as
  // well, since its settings do not ask for unloading.
  web.StopAudioClip(first.get());
  web.StopAudioClip(other.get());
  RunFrames(3, 10);
  EXPECT_EQ(web.GetTotals().totalAudioClipCount, 2) << "one is in use, and the other need not go";

  web.StopAudioClip(second.get());
  // Once its last user has stopped, click is still loaded after 4 seconds and gone after 6.
  RunFrames(4, 1);
  EXPECT_EQ(web.GetTotals().totalAudioClipCount, 2);
  RunFrames(2, 1);
  EXPECT_EQ(web.GetTotals().totalAudioClipCount, 1);
  EXPECT_EQ(ObjectTable::Count(AudioClip::kType), 1u);

  web.PlayAudioClip("sounds/click", true, nullptr);
  ASSERT_TRUE(AwaitPlaying());
  // The clip had left memory, so a count of one request shows that it came back from the file on
  // disk.
  EXPECT_EQ(server.RequestCount("click"), 1);
}

TEST_F(AudioTest, OnlyFiveDownloadsRunAtOnceAndARestartAbandonsThem) {
  // Stalled requests hold their download slots, so the sixth sound has to wait.
  server.Fail("/extra", Fault::Stall);
  for (int i = 0; i < 6; ++i) setting->audioList.push_back({.path = fmt::format("extra{}", i), .ext = ".wav"});
  web.SetAudioSetting(*setting);
  for (int i = 0; i < 6; ++i) web.PlayAudioClip(fmt::format("extra{}", i), false, countEnd);
  ASSERT_TRUE(RunUntil([&] { return server.RequestCount("/extra") >= 5; }, kSecondsWhileWaiting));

  Restart();
  web.PlayAudioClip("sounds/click", true, nullptr);
  ASSERT_TRUE(AwaitPlaying());
  // Click could play, so the restart freed the slots. The count is still 5, so the waiting sixth
  // sound was forgotten rather than started.
  EXPECT_EQ(server.RequestCount("/extra"), 5);
  EXPECT_EQ(endCount, 0);
}

TEST_F(AudioTest, ASoundThatCannotBeLoadedEndsInErrorAfterNineTries) {
  ExpectLog("释放不存在的Clip");
  // Tries are numbered from 0, so the message with 8 belongs to the ninth. The three faults cover
  // a refused request, a body cut short and a body of altered bytes.
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[&] { server.Fail("click", Fault::NotFound); }, "下载音频失败 http"},
      {[&] { server.Fail("click", Fault::Truncated); }, "尝试次数: 8"},
      {[&] { server.Fail("click", Fault::Altered); }, "does not match its checksum"},
  };
  for (const auto& [spoil, reason] : cases) {
    ExpectLog(reason);
    // The previous fault and its request count must be cleared first, or they would spill into
    // this case.
    server.Behave();
    server.ClearRequests();
    spoil();
    endCount = 0;
    const auto handle = web.PlayAudioClip("sounds/click", false, countEnd);
    ASSERT_TRUE(RunUntil([&] { return endCount > 0; }, kSecondsWhileWaiting)) << reason;
    EXPECT_TRUE(static_cast<WebGLWebAudio::AudioSourceItem&>(*handle).IsPlayError()) << reason;
    EXPECT_EQ(server.RequestCount("click"), 9) << reason;
    // A download that fails must leave nothing behind that a later play could take for a cached
    // copy.
    EXPECT_FALSE(FileExists(CachedClick())) << reason;
  }
}

TEST_F(AudioTest, ABadCachedCopyIsReplaced) {
  AllowLog("[WebGLWebAudio]");
  // The first bad file has the right size and can be told by its checksum alone, while the second
  // is already wrong in length. The restart makes the player look at the disk instead of using a
  // clip in memory.
  for (const int size : {Click().size, 10}) {
    Restart();
    ASSERT_TRUE(WriteTextFile(CachedClick(), std::string(size, 'x')));
    web.PlayAudioClip("sounds/click", true, nullptr);
    ASSERT_TRUE(AwaitPlaying());
    EXPECT_TRUE(*ReadTextFile(CachedClick()) == MediaFile("tone.wav")) << size;
  }
}

TEST_F(AudioTest, ANameThatClimbsOutOfTheCacheIsNeitherReadNorWritten) {
  Click().path = "../outside";
  web.SetAudioSetting(*setting);
  server.Answer("outside", MediaFile("tone.wav"));
  // This is where Assets/../outside_md5.wav would end up. The sound still plays from the download,
  // but no file may appear here.
  const std::string outside = dataFolder / ("outside_" + Click().md5 + ".wav");
  web.PlayAudioClip("../outside", true, nullptr);
  ASSERT_TRUE(AwaitPlaying());
  EXPECT_FALSE(FileExists(outside));

  Restart();
  // Now a sound file with the right content lies there. The second request shows that it was
  // passed over.
  ASSERT_TRUE(WriteTextFile(outside, MediaFile("tone.wav")));
  web.PlayAudioClip("../outside", true, nullptr);
  ASSERT_TRUE(AwaitPlaying());
  EXPECT_EQ(server.RequestCount("outside"), 2);
}

TEST_F(AudioTest, AnEndCallbackMayPlayAndStopAndAnOldHandleStopsNothing) {
  HostAudioPlayer::AudioHandle first, second;
  // A looping sound ends when it is stopped, so this callback runs inside StopAudioClip. It starts
  // another sound and stops the first one again while that stop is still under way.
  first = web.PlayAudioClip("sounds/click", true, [&] {
    second = web.PlayAudioClip("sounds/click", true, countEnd);
    web.StopAudioClip(first.get());
  });
  ASSERT_TRUE(AwaitPlaying());
  web.StopAudioClip(first.get());
  // The old handle must not reach the new sound, even though a single audio source is left.
  web.StopAudioClip(first.get());
  EXPECT_EQ(PlayingCount(), 1);
  EXPECT_EQ(ObjectTable::Count(AudioSource::kType), 1u);
  web.StopAudioClip(second.get());
  EXPECT_EQ(endCount, 1);
}

TEST_F(AudioTest, RefusesWhatItCannotPlay) {
  ExpectLog("只支持wav和mp3格式，否则ios内存爆炸 sounds/click .ogg");
  Click().ext = ".ogg";
  web.SetAudioSetting(*setting);
  EXPECT_EQ(web.PlayAudioClip("sounds/click", false, countEnd), nullptr);
  web.PlayBgm("sounds/click");
  // Muted effects are refused with a null handle, unlike muted music, which waits for its volume.
  web.SetVolume(0, false);
  EXPECT_EQ(web.PlayAudioClip("sounds/town", false, countEnd), nullptr);
  RunFrames(5);
  EXPECT_EQ(ObjectTable::Count(AudioSource::kType), 0u);

  // Two entries with the same path make the setting invalid.
  setting->audioList.push_back(Click());
  EXPECT_THROW(web.SetAudioSetting(*setting), std::invalid_argument);
}

TEST_F(AudioTest, ATimedSourcePlaysBetweenItsTimes) {
  // Stopping at once still lets the download finish, so the clip is in memory and loading time
  // cannot shift the seconds counted below.
  web.StopAudioClip(web.PlayAudioClip("sounds/town", true, nullptr).get());
  ASSERT_TRUE(RunUntil([&] { return web.GetTotals().totalAudioClipCount == 1; }, kSecondsWhileWaiting));
  auto* source = New<SceneObject>()->AddComponent<WebGLWXAudioSource>();
  AllowLog("找不到音频配置");
  source->sound.path = "sounds/town";
  source->sound.isLoop = true;

  struct Case {
    float start, end;
    std::string eachSecond;
  };
  // Playing is sampled once a second, from 1 to 5. The window 1.5 to 3.5 is heard at 2 and 3, and
  // 1.2 to 1.8 falls between two samples. An end of 0 means no end when the start is 0 too, but
  // after a start of 1.5 nothing plays.
  for (const auto& [start, end, expected] :
       {Case{0, 0, "11111"}, {0, 2.5f, "11000"}, {1.5f, 3.5f, "01100"}, {1.5f, 0, "00000"}, {1.2f, 1.8f, "00000"}}) {
    // Disabling must silence the source at once, and enabling it again starts its time from zero.
    source->SetEnabled(false);
    EXPECT_EQ(PlayingCount(), 0);
    source->sound.startTime = start;
    source->sound.endTime = end;
    source->SetEnabled(true);
    std::string heard;
    while (heard.size() < expected.size()) {
      RunFrames(1, 1);
      heard += std::to_string(PlayingCount());
    }
    EXPECT_EQ(heard, expected) << start << " to " << end;
  }
}

class MiniGameAudioTest : public AudioTest {
 protected:
  MiniGameAudioTest() {
    // The player needs an answer to its create call, and later calls refer to the object made
    // there.
    page.answers["CreateHostAudio"] = 7;
    player.SetAudioSetting(*setting);
  }

  size_t Count(std::string_view function) const { return page.CallsOf(function).size(); }
  // Argument 2 is the volume and argument 3 the callback for the end. At least one play must have
  // been recorded.
  std::vector<HostValue> LastPlay() const { return page.CallsOf("PlayHostAudio").back().args; }

  SimulatedHost page{SimulatedHost::Seam::Page};
  MiniGameAudio& player = HostAudio::WebGLWXAudio;
};

TEST_F(MiniGameAudioTest, AHostAudioObjectIsMadeReusedAndDestroyed) {
  const auto first = player.PlayAudioClip("sounds/town", false, countEnd);
  RunFrames();
  // Town was asked for, yet the address is that of click, its low-quality replacement.
  EXPECT_EQ(page.CallsOf("CreateHostAudio").at(0).args[0].AsString(),
            server.ContentUrl() + "/Assets/" + Click().FileName());
  (*LastPlay()[3].Get<HostCallback>())({});
  RunFrames();
  EXPECT_EQ(endCount, 1);

  // The ended sound leaves its host object free, so the next play uses it again. The first handle
  // is stale by then, and stopping it must not send a stop to the page.
  const auto second = player.PlayAudioClip("sounds/click", true, nullptr);
  player.StopAudioClip(first.get());
  EXPECT_EQ(Count("CreateHostAudio"), 1u);
  EXPECT_EQ(Count("PlayHostAudio"), 2u);
  EXPECT_EQ(Count("StopHostAudio"), 0u);
  EXPECT_EQ(player.totalAudioClipSize, Click().size);

  player.StopAudioClip(second.get());
  // Two frames of 20 seconds are enough idle time for the object to be destroyed.
  RunFrames(2, 20);
  EXPECT_EQ(Count("StopHostAudio"), 1u);
  EXPECT_EQ(Count("DestroyHostAudio"), 1u);
  EXPECT_EQ(player.totalAudioClipCount, 0);
}

TEST_F(MiniGameAudioTest, AnEndThatIsNeverReportedTimesOut) {
  // A sound of 4 seconds is given up after 8, twice its length, while one of 0.5 seconds still
  // gets 3.
  for (const auto& [length, seconds] : {std::pair{0.5f, 3}, {4.0f, 8}}) {
    Click().length = length;
    player.SetAudioSetting(*setting);
    endCount = 0;
    player.PlayAudioClip("sounds/click", false, countEnd);
    // One frame lets the play begin, so that the two steps below land 0.1 seconds before and after
    // the limit.
    RunFrames();
    RunFrames(1, seconds - 0.1f);
    EXPECT_EQ(endCount, 0) << length;
    RunFrames(1, 0.2f);
    EXPECT_EQ(endCount, 1) << length;
  }
}

TEST_F(MiniGameAudioTest, EachHostMixesInItsOwnWay) {
  // Click has the offset 0.5, so a host that adds it plays at 1.5, and the others stay at 1. On
  // Weixin the device platform decides between the two.
  const std::tuple<WebGLPlatType, std::string, double> cases[] = {
      {Weixin, "ios", 1.5}, {Weixin, "windows", 1}, {JD, "", 1.5}, {MGC, "", 1.5}, {BiliGame, "", 1}, {Kwai, "", 1}};
  for (const auto& [host, platform, volume] : cases) {
    HostChoice::platType = host;
    WebGLDevice::platform = platform;
    HostAudio::Current().SetAudioSetting(*setting);
    ASSERT_NE(HostAudio::Current().PlayAudioClip("sounds/click", true, nullptr), nullptr);
    RunFrames();
    EXPECT_EQ(LastPlay()[2].AsDouble(), volume) << ToString(host);
  }
}

// A classic click sound goes to the host's own player on each host that has one, where the bridge's general player
// knows only a few of them.
TEST_F(MiniGameAudioTest, TheHostsOwnPlayerIsReachedOnEveryHostThatHasOne) {
  for (const WebGLPlatType host : {JD, BiliGame, Kwai, MGC, Weixin}) {
    HostChoice::platType = host;
    WebGLBridgeBuilder::Initialize();
    HostAudio::Current().SetAudioSetting(*setting);
    // The page keeps the calls made for earlier hosts, so the new play is measured against the
    // count so far.
    const size_t before = Count("PlayHostAudio");
    EXPECT_NE(WebGLBridge::PlayHostAudioClip("sounds/click", false, nullptr), nullptr) << ToString(host);
    RunFrames();
    EXPECT_EQ(Count("PlayHostAudio"), before + 1) << ToString(host);
    WebGLBridgeBuilder::OnGameStop();
  }
}

TEST_F(MiniGameAudioTest, MutedMusicStartsLaterAndARestartForgetsTheSetting) {
  player.SetVolume(0, true);
  player.PlayBgm("sounds/town");
  RunFrames();
  EXPECT_EQ(Count("PlayHostAudio"), 0u);
  player.SetVolume(0.25f, true);
  RunFrames();
  // Town is replaced by click here too, so the volume is 0.25 + 0.5.
  EXPECT_EQ(LastPlay()[2].AsDouble(), 0.75);

  ExpectLog("[WebGLWxAudio] 音频数量异常，小于0，可能微信又出Bug！-1");
  player.PlayAudioClip("sounds/click", false, countEnd);  // Never created, but counted down.
  Restart();
  EXPECT_EQ(Count("DestroyHostAudio"), 1u);
  ExpectLog("找不到音频配置");
  // Without a setting both plays are refused, but the missing entry is logged once.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(player.PlayAudioClip("sounds/click", false, countEnd), nullptr);
  EXPECT_EQ(CountLog("找不到音频配置"), 1);
  EXPECT_EQ(endCount, 0);
}

using AudioBindingsTest = ScriptTest;

TEST_F(AudioBindingsTest, EachPlayerOffersTheScriptsItsOwnMembers) {
  BindHostAudio(globals);
  EXPECT_TRUE(RunLua(R"(
    for _, name in ipairs({'WebGLWXAudio', 'WebGLJDAudio', 'WebGLBiliGameAudio', 'WebGLKwaiAudio', 'WebGLAlipayAudio'}) do
      assert(_G[name].Initialize and _G[name].Update, name)
    end
    assert(WebGLMgcAudio.Initialize == nil, 'the root alone starts it')
    assert(WebGLMgcAudio.Update and WebGLMgcAudio.SetTimeoutEndTimeLengthRatio)
    assert(WebGLMgcAudio.minWarmingTotalAudioClipCount == -1)
    assert(WebGLOPPOAudio.PlayAudioClip and WebGLOPPOAudio.Update == nil)
    assert(WebGLWebAudio.UseCache == true and WebGLWebAudio.NeedUnloadAudioClip == nil, 'the second is native only'))"));
  // The condition is checked at compile time, so the member has to stay a constant that is true.
  static_assert(WebGLWebAudio::NeedUnloadAudioClip);
}

TEST(MediaPacking, NamesTheMistake) {
  const std::string wav = MediaFile("tone.wav");
  // The fourth case shows that names are compared without case or extension: x.wav and X.mp3 both
  // become "a/x". In the last two, the sound itself is sound and its settings file names something
  // that is not there.
  const std::pair<GameSources, std::string> cases[] = {
      {{{"content/a/x.wav", "noise"}}, "content/a/x.wav"},
      {{{"content/a/x.mp4", wav}}, "content/a/x.mp4"},
      {{{"content/a/x y.wav", wav}}, "no blank"},
      {{{"content/a/x.wav", wav}, {"content/a/X.mp3", MediaFile("tone.mp3")}}, "has the name \"a/x\" too"},
      {{{"content/a/x.wav", wav}, {"content/a/x.wav.json", R"({"mixerGroup": "ui"})"}}, "no such mixer"},
      {{{"content/a/x.wav", wav}, {"content/a/x.wav.json", R"({"lowQualityPath": "a/y"})"}}, "no such sound"},
  };
  for (const auto& [sources, reason] : cases) {
    const TempFolder out;
    EXPECT_THAT(PackSources(sources, out / "out").Error(), HasSubstr(reason));
  }
}

}  // namespace
}  // namespace Quorvel
