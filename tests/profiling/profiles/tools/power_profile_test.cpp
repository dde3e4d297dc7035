/*
 * Clicks through the power profile's view and checks the switches it sets and the battery tests it
 * reports. A test runs from None to Testing, asks for the battery at its end, goes to Uploading
 * and then back to None, or to UploadFail, from where a further click tries again. Finished tests
 * stay in the records, and an upload sends the whole table. Closing the view hides the buttons but
 * keeps the switches and a running test. The pixel ratio and the battery come from the fixture
 * through actions set on the hub.
 */
#include "profiling/profiles/tools/power_profile.h"

#include "foundation/text/text_edit.h"
#include "platform/graphics/scene/renderer.h"
#include "pools/scene/renderer_visibles.h"
#include "tests/profiling/profiles/tools/sub_view_fixture.h"

namespace Quorvel {
namespace {

using testing::ElementsAre;
using testing::MatchesRegex;

class PowerProfile : public SubViewFixture {
 protected:
  PowerProfile() {
    WebGLProfiles::SetPixelRatioAction([this] { return pixelRatio; }, [this](float ratio) { pixelRatio = ratio; });
    // Answers at once, or keeps the callback when holdBattery is set, so that a test can look at
    // the state between the question and its answer.
    WebGLProfiles::SetSystemBatteryAsyncAction([this](std::function<void(int)> answer) {
      if (holdBattery) {
        heldBattery.push_back(std::move(answer));
      } else {
        answer(battery);
      }
    });
    profile.SetView(buttonTemplate.Get(), console.Get(), entry.Get());
  }
  // Before the fields that the hub's actions reach go.
  ~PowerProfile() override { ProfilingState::Current().ResetProcess(); }
  // The clock is moved before the update, so the profile sees the new time in the same frame.
  void Frame(double seconds) {
    SetFrameTime(seconds);
    WebGLProfiles::Update();
  }

  WebGLPowerProfile& profile = WebGLProfiles::Get<WebGLPowerProfile>();
  float pixelRatio = 2.0f;
  int battery = 80;
  bool holdBattery = false;
  std::vector<std::function<void(int)>> heldBattery;
};

TEST_F(PowerProfile, PutsItsButtonsAfterItsEntryAndHidesThemButNotTheirEffectWhenClosed) {
  EXPECT_FALSE(WebGLProfiles::IsPowerProfiling());
  profile.Start();
  EXPECT_TRUE(WebGLProfiles::IsPowerProfiling());
  EXPECT_THAT(Row(), ElementsAre("Entry", "隐藏场景", "隐藏特效", "隐藏角色", "隐藏UI", "PixelRatio(2.0)",
                                 "CameraScale(1.00)", "替换Material", "开启Overdraw", "暂停LuaGC", "开始下载",
                                 "开始加载", "开始Testing", "NextEntry"))
      << "the template itself stays hidden";

  // Renderers of a hidden tag are off, also those that come later; others keep drawing.
  auto* scenery = Add("Tree", nullptr).AddComponent<Engine::MeshRenderer>();
  auto* figure = Add("Figure", nullptr).AddComponent<Engine::MeshRenderer>();
  Renderers::Add(scenery, Renderers::RendererTag::Scene);
  Renderers::Add(figure, Renderers::RendererTag::Actor);
  profile.OnClickSceneVisibilityBtn();
  auto* later = Add("Rock", nullptr).AddComponent<Engine::MeshRenderer>();
  // Added after the click and still switched off: hiding applies to the tag and not just to the
  // renderers present at the time.
  Renderers::Add(later, Renderers::RendererTag::Scene);
  EXPECT_TRUE(scenery->forceRenderingOff);
  EXPECT_TRUE(later->forceRenderingOff);
  EXPECT_FALSE(figure->forceRenderingOff);

  bool answered = false;
  profile.Stop([&](bool success, const std::string& info) { answered = success && info.empty(); });
  EXPECT_TRUE(answered) << "at once";
  EXPECT_FALSE(WebGLProfiles::IsPowerProfiling());
  EXPECT_THAT(Row(), ElementsAre("Entry", "NextEntry"));
  EXPECT_TRUE(scenery->forceRenderingOff) << "still hidden once the view is closed";
  // The label comes back as "show scene", so the view reads the switch that was kept and does not
  // start from a default.
  profile.Start();
  EXPECT_EQ(profile.View().Label(WebGLPowerProfile::SceneBtn), "显示场景");
  profile.OnClickSceneVisibilityBtn();
  EXPECT_FALSE(scenery->forceRenderingOff);
  EXPECT_FALSE(later->forceRenderingOff);
  // The renderer lists are static and still point to this test's objects.
  Renderers::OnGameStop();
}

TEST_F(PowerProfile, StepsThePixelRatioAndTheCameraScaleInFloatTurningAtTheEnds) {
  profile.Start();
  std::vector<std::string> labels;
  // Each click moves 0.2: nine steps lead from 2.0 down to 0.2 and nine more back to 2.0. The
  // label of click n is at index n - 1.
  for (int click = 1; click <= 19; ++click) {
    profile.OnClickPixelRationBtn();
    labels.push_back(profile.View().Label(WebGLPowerProfile::PixelRatioBtn));
  }
  EXPECT_EQ(labels[0], "PixelRatio 1.8");
  EXPECT_EQ(labels[8], "PixelRatio 0.2") << "the ninth click reaches the bottom and turns";
  EXPECT_EQ(labels[9], "PixelRatio 0.4");
  EXPECT_EQ(labels[17], "PixelRatio 2.0") << "the eighteenth is back at the top";
  EXPECT_EQ(labels[18], "PixelRatio 1.8");
  // Repeated steps in float need not give exactly 1.8, so the comparison allows for the last bits.
  EXPECT_FLOAT_EQ(pixelRatio, 1.8f);

  profile.OnClickCameraScaleBtn();
  EXPECT_EQ(profile.View().Label(WebGLPowerProfile::CameraScaleBtn), "CameraScale 0.95");
  // With the click above this makes 18 steps of 0.05, from 1.00 down to 0.10.
  for (int click = 0; click < 17; ++click) profile.OnClickCameraScaleBtn();
  EXPECT_EQ(profile.View().Label(WebGLPowerProfile::CameraScaleBtn), "CameraScale 0.10");
  profile.OnClickCameraScaleBtn();
  EXPECT_EQ(profile.View().Label(WebGLPowerProfile::CameraScaleBtn), "CameraScale 0.15") << "turned at 0.1";
}

TEST_F(PowerProfile, ReportsEveryTestInOneTableAndUploadsAgainAfterAFailure) {
  profile.Start();
  Frame(10);
  battery = 90;
  // The first click starts a test and keeps the time, 10, and the battery, 90, as its beginning.
  profile.OnClickTestingBtn();
  EXPECT_EQ(profile.View().Label(WebGLPowerProfile::TestingBtn), "停止并上报");
  Frame(40);
  EXPECT_EQ(Console(), "当前收集时间:30s");
  // Both are hidden after the test began and still appear in its description, which is therefore
  // taken at the end of the test.
  profile.OnClickSceneVisibilityBtn();
  profile.OnClickUIVisibilityBtn();
  battery = 87;
  EXPECT_TRUE(Answered([&](ProfileCallback done) { profile.StopAndRepot(std::move(done)); }));
  EXPECT_EQ(profile.State(), WebGLPowerProfile::TestingState::None);
  EXPECT_EQ(Console(), "上传成功");

  // A second test of 90 seconds, held at its end until the battery answers; a click while uploading does nothing.
  battery = 87;
  profile.OnClickTestingBtn();
  Frame(130);
  holdBattery = true;
  profile.OnClickTestingBtn();
  EXPECT_EQ(profile.State(), WebGLPowerProfile::TestingState::Testing) << "waits for the battery";
  battery = 85;
  server.Fail("/report", TestServer::Fault::ServerError, 1);
  // The list is emptied before the callback runs, so a question asked from then on would show up
  // in it. at(0) throws if the battery was never asked.
  std::exchange(heldBattery, {}).at(0)(85);
  EXPECT_EQ(profile.State(), WebGLPowerProfile::TestingState::Uploading);
  profile.OnClickTestingBtn();
  EXPECT_TRUE(heldBattery.empty()) << "nothing while uploading";
  ASSERT_TRUE(RunUntil([&] { return profile.State() != WebGLPowerProfile::TestingState::Uploading; }));
  EXPECT_EQ(profile.State(), WebGLPowerProfile::TestingState::UploadFail);
  EXPECT_EQ(profile.View().Label(WebGLPowerProfile::TestingBtn), "继续上报");
  EXPECT_EQ(Console(), "上传失败");

  holdBattery = false;
  // The retry takes the end time anew. The test began at 40, so it now lasts 110 s, or 1.83
  // minutes: the table shows 1, and -2 / 1.8333 gives -1.0909091.
  Frame(150);
  EXPECT_TRUE(Answered([&](ProfileCallback done) { profile.StopAndRepot(std::move(done)); }));
  const auto& records = profile.Records();
  // The failed upload and its retry share one record, so two tests give two rows.
  ASSERT_EQ(records.size(), 2u);
  const std::vector<std::string> lines = Split(Kept("dev_power.csv"), '\n');
  // A header, two rows and the empty piece after the last line feed.
  ASSERT_EQ(lines.size(), 4u) << Kept("dev_power.csv");
  EXPECT_EQ(lines[0], "开始时间, 结束时间, 开始电量, 结束电量, 耗时(min), 耗电, 平均值, 描述,");
  // Half a minute writes 0 minutes, and the drain is divided by the unrounded 0.5; the drain is end minus start.
  EXPECT_EQ(lines[1], records[0].startTimeStr + ", " + records[0].endTimeStr +
                          ", 90, 87, 0, -3, -6, PixelRatio:2; 隐藏场景; 隐藏UI; ");
  EXPECT_EQ(lines[2], records[1].startTimeStr + ", " + records[1].endTimeStr +
                          ", 87, 85, 1, -2, -1.0909091, PixelRatio:2; 隐藏场景; 隐藏UI; ")
      << "the retry overwrote the end: 110 seconds";
  EXPECT_THAT(records[1].startTimeStr, MatchesRegex("[0-9][0-9]:[0-9][0-9]:[0-9][0-9]"));
  EXPECT_EQ(lines[3], "");
}

TEST_F(PowerProfile, AZeroLengthTestHasNoRateAndAnOpenViewEndsALongTestByItself) {
  profile.Start();
  // The limit is in seconds: the second test below begins at 5 and is over it at 101.
  profile.SetTestingReportTime(60);
  Frame(5);
  profile.OnClickTestingBtn();
  // Starts and ends at second 5. With no time to divide by, the rate is written as 0.
  EXPECT_TRUE(Answered([&](ProfileCallback done) { profile.StopAndRepot(std::move(done)); }));
  EXPECT_THAT(Split(Kept("dev_power.csv"), '\n').at(1), testing::EndsWith(", 80, 80, 0, 0, 0, PixelRatio:2; "));

  profile.OnClickTestingBtn();
  profile.Stop(nullptr);
  // 95 seconds have passed, more than the limit, but the limit is checked only while the view is
  // open.
  Frame(100);
  EXPECT_EQ(profile.State(), WebGLPowerProfile::TestingState::Testing) << "closed, it runs on";
  profile.Start();
  Frame(101);
  // Checks only that Testing is over, as how far the upload has come by now does not matter here.
  EXPECT_NE(profile.State(), WebGLPowerProfile::TestingState::Testing) << "open and past its time, it reports";
  ASSERT_TRUE(RunUntil([&] { return profile.State() == WebGLPowerProfile::TestingState::None; }));
  // The test that ended by itself was added to the table after the one of zero length: a header,
  // two rows and the empty last piece.
  EXPECT_EQ(Split(Kept("dev_power.csv"), '\n').size(), 4u);
}

}  // namespace
}  // namespace Quorvel
