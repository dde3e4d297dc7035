/*
 * Checks the statistics text and the switch that shows it. The format and battery tests call
 * BuildStatistics directly, without a frame, while the tests of the switch and the frame rate run
 * frames, since the build setting and the measurement are handled there. The battery level, the
 * audio counters, the pixel ratio and the switch are static or process-wide, so they are put back
 * after use, by the test or by the fixture's destructor.
 */
#include "profiling/devtools/show_fps.h"

#include "foundation/tables/system_infos.h"
#include "foundation/time/srp_time.h"
#include "hosts/audio/host_audio.h"
#include "hosts/bridge_builder.h"
#include "hosts/device/plat_setting.h"
#include "hosts/device/webgl_channel_agent.h"
#include "hosts/device/webgl_device.h"
#include "platform/canvas/canvas.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
#include "profiling/profiling_state.h"
#include "tests/support/engine_test.h"
#include "widgets/graphics/text.h"
#include "widgets/layout/safe_area_adpater.h"

namespace Quorvel {
namespace {

using namespace Engine;

/// The statistics object as its template builds it: a canvas, an adapter below it and the text below that.
class Statistics : public EngineTest {
 protected:
  Statistics() {
    AllowLog("[WebGLDevice] Initialize");
    ProfilingState::Current().ResetProcess();
    WebGLBridgeBuilder::Initialize();
    auto* root = New<SceneObject>("FPSControl");
    // Kept inactive until the text is set, so that ShowFPS starts up, at SetActive(true), on a
    // complete object.
    root->SetActive(false);
    canvas = root->AddComponent<Canvas>();
    auto* area = New<SceneObject>("SafeArea");
    area->GetTransform().SetParent(&root->GetTransform());
    adapter = area->AddComponent<SafeAreaAdpater>();
    auto* label = New<SceneObject>("Stats");
    label->GetTransform().SetParent(&area->GetTransform());
    show = root->AddComponent<ShowFPS>();
    show->text = label->AddComponent<Text>();
    root->SetActive(true);
  }
  ~Statistics() override {
    ShowFPS::SetSwich(false);
    ProfilingState::Current().ResetProcess();
    // The setting is a pointer to an object of the test, so it is cleared before the next one can
    // read it.
    WebGLChannelAgent::platSetting = nullptr;
    WebGLDevice::OnGameStop();
    WebGLBridgeBuilder::OnGameStop();
    SystemInfos::s_batteryLevel = 0;
  }
  static void SetFrameTime(double seconds) {
    Time::AdvanceClock(seconds - Time::PreciseRealTime());
    SRPTime::Update();
  }
  // Building also notes the battery level and the time, so each call counts as an observation,
  // even when the text is not used.
  std::string Build() {
    std::string text;
    show->BuildStatistics(text);
    return text;
  }

  Ref<Canvas> canvas;
  Ref<SafeAreaAdpater> adapter;
  Ref<ShowFPS> show;
};

TEST_F(Statistics, WriteSixLinesOfTheThirtySevenSegmentsInTheirOrder) {
  const std::string text = Build();
  // The five breaks each stand before a label in the list below, so the sixth line ends without
  // one.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
  size_t at = 0;
  for (const std::string_view label :
       {", bl:",     ", dc:",       ", all:",    " \nreserve:", " graphic:",   ", heap:",
        ", lua:",    ", buffer:",   ": net:",    ", download:", ", ab:",       ", load:",
        "\nanim:",   ", skeleton:", ", rt:",     ", atexture:", ", atlas:",    ", mat:",
        ", amesh:",  ", prefab:",   "\ngo:",     ",  audio:",   ", asset:",    ", wait:",
        ", policy:", ", steal:",    ", storge:", ", io:",       "\nparticle:", ", screen:",
        ", memtag:", ", uiLodStr:", "\nrguiGo:", ", rguiNode:", ", textGen:",  ", uimesh:"}) {
    // Searching from the end of the last match checks the order, not just the presence.
    const size_t found = text.find(label, at);
    ASSERT_NE(found, std::string::npos) << label << " after " << at << " in " << text;
    at = found + label.size();
  }
  EXPECT_TRUE(text.starts_with("[")) << text;
  EXPECT_NE(text.find(", dc:, all:"), std::string::npos) << "without the counters the segment is empty";
  show->isUseRecored = true;
  EXPECT_NE(Build().find(", dc:0/0/"), std::string::npos);
}

TEST_F(Statistics, WriteTheScreensFloatsWithUpToSevenSignificantDigits) {
  // 4 / 3 is written as 1.333333 and 26 / 9 as 2.888889, seven digits each.
  SystemInfos::SetDevicePixelRatio(4.f / 3);
  ProfilingState::Current().showFps.defaultPixelRatio = 26.f / 9;
  const std::string text = Build();
  SystemInfos::SetDevicePixelRatio(1);
  EXPECT_NE(text.find("/1.333333/2.888889, memtag:"), std::string::npos) << text;
}

TEST_F(Statistics, CountTheSoundsOfEveryHostsPlayer) {
  // Whichever host plays them, the clips it holds are counted: here two on one mini-game host, one on another.
  HostAudio::WebGLWXAudio.totalAudioClipCount = 2;
  // 3 << 20 bytes and 1 << 20 bytes make 4 MiB, shown as 4.0m; the counts 2 + 1 give 3.
  HostAudio::WebGLWXAudio.totalAudioClipSize = 3 << 20;
  HostAudio::WebGLKwaiAudio.totalAudioClipCount = 1;
  HostAudio::WebGLKwaiAudio.totalAudioClipSize = 1 << 20;
  const std::string text = Build();
  HostAudio::WebGLWXAudio.totalAudioClipCount = HostAudio::WebGLKwaiAudio.totalAudioClipCount = 0;
  HostAudio::WebGLWXAudio.totalAudioClipSize = HostAudio::WebGLKwaiAudio.totalAudioClipSize = 0;
  EXPECT_NE(text.find(",  audio:3/3/4.0m/4.0m,"), std::string::npos) << text;
}

TEST_F(Statistics, ShowFromTheBuildSettingUntilTheScriptsDecide) {
  auto* setting = New<WebGLPlatSetting>();
  setting->useShowfps = true;
  WebGLChannelAgent::platSetting = setting;
  RunFrames();
  EXPECT_FALSE(canvas->Enabled() || show->IsShown()) << "the device layer is not ready";
  WebGLDevice::Initialize();
  RunFrames();
  EXPECT_TRUE(canvas->Enabled() && adapter->Enabled() && show->IsShown());
  EXPECT_FALSE(show->text->GetText().empty());

  ShowFPS::SetSwich(false);
  RunFrames();
  EXPECT_FALSE(canvas->Enabled() || adapter->Enabled());
  // Forgets that the setting was applied, so that it is read again and turns the display back on.
  ProfilingState::Current().ResetProcess();
  ShowFPS::SetSwich(false);  // off before the setting was applied does not keep it off
  RunFrames();
  EXPECT_TRUE(show->IsShown());
  ShowFPS::SetSwich(true);
  // With the setting off, the display can stay on only through the scripts' switch.
  setting->useShowfps = false;
  ShowFPS::SetSwich(false);
  ShowFPS::SetSwich(true);
  RunFrames();
  EXPECT_TRUE(show->IsShown()) << "once the scripts switched it on, the setting is not read again";
  show->SetEnabled(false);
  show->SetEnabled(true);
  EXPECT_FALSE(canvas->Enabled()) << "enabling hides it until the next frame";
  RunFrames();
  EXPECT_TRUE(canvas->Enabled());
}

TEST_F(Statistics, MeasureTheFrameRateOncePastTheMeasuringTime) {
  WebGLDevice::Initialize();
  ShowFPS::SetSwich(true);
  // Four frames of 0.25 s add up to exactly 1 and do not pass it; the fifth makes 5 frames in 1.25
  // s, a rate of 4.
  RunFrames(4, 0.25f);  // exactly one second: the measurement goes on
  EXPECT_NE(show->Statistics().find("] 0, bl:"), std::string::npos) << show->Statistics();
  RunFrames(1, 0.25f);
  EXPECT_NE(show->Statistics().find("] 4, bl:"), std::string::npos) << show->Statistics();
}

TEST_F(Statistics, GiveTheSecondsABatteryLevelLastsOnceItDropsTwice) {
  SystemInfos::s_batteryLevel = 80;
  SetFrameTime(50);
  EXPECT_NE(Build().find(", bl:80/80/0s/0s/0s,"), std::string::npos);
  SystemInfos::s_batteryLevel = 79;
  SetFrameTime(100);
  // No span is known yet, as the level may have stood at 80 before the first reading.
  EXPECT_NE(Build().find(", bl:79/80/0s/0s/0s,"), std::string::npos) << "the first drop is only recorded";
  SystemInfos::s_batteryLevel = 78;
  SetFrameTime(160);
  // One level, from 79 at 100 s to 78 at 160 s, lasted 60 seconds.
  EXPECT_NE(Build().find(", bl:78/80/60s/60s/60s,"), std::string::npos);
  SystemInfos::s_batteryLevel = 90;  // charging resets nothing
  SetFrameTime(170);
  Build();
  SystemInfos::s_batteryLevel = 76;
  SetFrameTime(190);
  // From 78 at 160 s to 76 at 190 s, two levels took 30 s, 15 each. Since the first drop, at 100
  // s, three levels went in 90 s, 30 each; the second number rose to 90 with the charge.
  EXPECT_NE(Build().find(", bl:76/90/15s/15s/30s,"), std::string::npos);
}

}  // namespace
}  // namespace Quorvel
