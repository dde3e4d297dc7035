/*
 * Drives the generation of the summary report from the click, or the timer, to its last upload.
 * The profiles' sections are asked in turn, an upload's answer lets the next one go on, and the
 * memory graph needs a WebGLProfiles::Update; dev_reports.txt, the summary, comes last. ReportHost
 * gives the answers, at once or when a test says so, while the fixture keeps the button's label
 * and the console lines. The final test calls BaseInfo directly and needs none of this.
 */
#include "foundation/tables/game_flags.h"
#include "foundation/tables/system_infos.h"
#include "foundation/time/srp_time.h"
#include "platform/objects/loop/time.h"
#include "profiling/profiles.h"
#include "profiling/profiles/frame/fps_profile.h"
#include "profiling/reports/generate_reports.h"
#include "tests/profiling/report_host.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

using Engine::EngineTest;
using testing::HasSubstr;

class SummaryReport : public EngineTest {
 protected:
  SummaryReport() {
    WebGLProfiles::OpenProfile();
    WebGLGenerateReports::SetView([this](std::string_view text) { label = text; },
                                  [this](std::string_view text) { console.emplace_back(text); });
  }
  // The callbacks capture this fixture, so they are withdrawn before its members are destroyed.
  ~SummaryReport() override { WebGLGenerateReports::SetView(nullptr, nullptr); }

  static void SetFrameTime(double seconds) {
    // The clock takes a step, not a time, so the target is turned into a difference: from 100.7 to
    // 699.9 it advances 599.2 seconds.
    Engine::Time::AdvanceClock(seconds - Engine::Time::PreciseRealTime());
    SRPTime::Update();
  }

  ReportHost host;
  std::string label;
  std::vector<std::string> console;
};

TEST_F(SummaryReport, PutsTheRunFirstThenTheSectionsLastSlotFirstAndUploadsOnce) {
  auto& fps = WebGLProfiles::Get<WebGLFpsProfile>();
  fps.Start();
  // Both frames last 0.02 s, so the summary's average frame rate is 1 / 0.02 = 50.0.
  fps.Step(1.0f, 0.02f);
  fps.Step(2.0f, 0.02f);
  WebGLGenerateReports::OnClickGenerateReporstBtn();
  WebGLProfiles::Update();  // the memory graph takes a frame

  ASSERT_NE(host.Find("dev_fps_graph.csv"), nullptr);
  const ReportHost::Upload& summary = host.uploads.back();
  EXPECT_EQ(summary.fileName, "dev_reports.txt");
  EXPECT_EQ(summary.mimeType, "application/txt");
  EXPECT_EQ(std::ranges::count(host.uploads, summary.fileName, &ReportHost::Upload::fileName), 1);
  // The pattern has to match the whole text, so an extra, absent or moved section fails. Just the
  // online time and the power use are left open, as they vary with clock and battery.
  EXPECT_THAT(
      summary.content,
      testing::MatchesRegex("游戏在线时长:[^\n]*\n功耗:[^\n]*格电/分钟\n"
                            "\n【UI】\n待完善\n"
                            "\n【Scene】\n待完善\n"
                            "\n【Effect】\n待完善\n"
                            "\n【WebGLSkinProfile】\n待完善\n"
                            "\n【WebGLParticleSystemProfile】\n待完善\n"
                            "\n【Login】\n待完善\n"
                            "\n【Res-AssetBundle】\n待完善\n"
                            "\n【Res-SceneObject】\n待完善\n"
                            "\n【Res-Asset】\n待完善\n"
                            "\n【Load】\n待完善\n"
                            "\n【Download】\n待完善\n"
                            "\n【GLRenderInfo】\n内存峰值：Reserve:0.0, Heap:0.0, Graphic:0.0, Lua:0.0\n"
                            "\n【GLRenderInfo】\n平均每秒显存分配: 0M,  平均每秒显存数据更新: 0M\n"
                            "平均DC:0, 场景:0, 角色:0, 特效:0, UI:0\n平均面数:0k, 场景:0k, 角色:0k, 特效:0k, UI:0k\n"
                            "平均GLCmd:0, 场景:0, 角色:0, 特效:0, UI:0\n"
                            "\n【ErrorLog】\n日志数: 0,  Lua报错：0, \n"
                            "\n【CPU性能】\n平均帧率: 50.0f,  1%Low：-1.0f\n"
                            "Lua平均耗时: 0ms,  最大耗时：0ms\n"));
  EXPECT_EQ(console.back(), "分析完成");
  EXPECT_THAT(console, testing::Contains("正在分析: Quorvel.WebGL.WebGLFpsProfile,20/21"));
  EXPECT_EQ(label, "生成分析报告");
  EXPECT_FALSE(WebGLGenerateReports::IsGenerating());
}

TEST_F(SummaryReport, IgnoresAClickWhileOneRunsAndEndsWhateverTheUploadsSay) {
  host.holdAnswers = true;
  WebGLGenerateReports::OnClickGenerateReporstBtn();
  EXPECT_EQ(label, "正在分析...");
  WebGLGenerateReports::OnClickGenerateReporstBtn();
  // Each section's upload fails, as it does without a report address, and the next section is asked all the same.
  for (size_t next = 0; host.uploads.back().fileName != "dev_reports.txt"; ++next) {
    WebGLProfiles::Update();  // the memory graph is written in a frame
    // Answers uploads by index, oldest first; an index with no upload yet is skipped, since Answer
    // would throw on it.
    if (next < host.uploads.size()) host.Answer(next, false);
  }
  EXPECT_EQ(std::ranges::count(host.uploads, "dev_reports.txt", &ReportHost::Upload::fileName), 1)
      << "the second click started nothing";
  // The summary has been sent but its answer is still held, and the generation ends with that
  // answer, even a refusal.
  EXPECT_TRUE(WebGLGenerateReports::IsGenerating());
  host.Answer(host.uploads.size() - 1, false);
  EXPECT_FALSE(WebGLGenerateReports::IsGenerating());
  EXPECT_EQ(console.back(), "分析完成");
}

TEST_F(SummaryReport, DropsARunThatARestartCutShort) {
  host.holdAnswers = true;
  WebGLGenerateReports::OnClickGenerateReporstBtn();
  ASSERT_EQ(host.uploads.size(), 1u);
  WebGLProfiles::OnGameStop();
  WebGLProfiles::OpenProfile();
  host.Answer(0, true);  // the old run's answer arrives after the restart
  EXPECT_EQ(host.uploads.size(), 1u) << "the old run goes no further";
  EXPECT_FALSE(WebGLGenerateReports::IsGenerating());

  host.holdAnswers = false;
  WebGLGenerateReports::OnClickGenerateReporstBtn();
  WebGLProfiles::Update();
  EXPECT_EQ(host.uploads.back().fileName, "dev_reports.txt") << "a new generation runs whole";
  EXPECT_THAT(host.uploads.back().content,
              testing::Not(HasSubstr("【Res-AssetBundle】\n待完善\n\n【Res-AssetBundle】")));
}

TEST_F(SummaryReport, GeneratesByItselfThreeTimesInAnInternalBundleBuild) {
  // These flags are static and outlive the test, so their values are kept and put back at its end.
  const bool inside = SystemInfos::s_isInsideNetWork, bundles = SystemInfos::s_isAssetBundle;
  SystemInfos::s_isInsideNetWork = SystemInfos::s_isAssetBundle = true;
  SetFrameTime(100.7);
  WebGLProfiles::OnEnterGameScene();
  // Whole seconds: 100.7 loses its fraction, and 600 seconds later is 700.
  EXPECT_EQ(WebGLGenerateReports::NextAutoGenerateTime(), 700);
  auto summaries = [&] {
    return std::ranges::count_if(host.uploads, [](const auto& upload) { return upload.fileName == "dev_reports.txt"; });
  };
  // With 600 seconds between runs, the first three fall due at 700, 1300 and 1900, reached here at
  // 700.0, 1300.5 and 1900.5. 699.9 and 1299.0 are too early, and 2600.0 would bring a fourth,
  // which must not come.
  for (const double time : {699.9, 700.0, 1299.0, 1300.5, 1900.5, 2600.0}) {
    SetFrameTime(time);
    WebGLProfiles::Update();
  }
  EXPECT_EQ(summaries(), 3);

  WebGLProfiles::OnGameStop();
  WebGLProfiles::OpenProfile();
  SystemInfos::s_isInsideNetWork = false;
  WebGLProfiles::OnEnterGameScene();
  EXPECT_EQ(WebGLGenerateReports::NextAutoGenerateTime(), 0) << "only internal builds generate by themselves";
  SystemInfos::s_isInsideNetWork = inside;
  SystemInfos::s_isAssetBundle = bundles;
}

TEST(SummaryBaseInfo, GivesOnlineTimeAndBatteryUse) {
  struct Case {
    const char* why;
    GenerateReportData data;
    const char* lines;
  };
  // In the first case 2454 s is 40.9 minutes, shown as 40; the level falls from 80 to 76, so 4
  // bars, and 4 / 40 gives 0.1. Levels of -1 are printed as they are. With equal start and end the
  // rate is 0.0, not the result of a division by zero minutes.
  for (const auto& [why, data, lines] : {
           Case{"forty minutes, four bars",
                {"10:00:00", "10:40:54", 0.0f, 2454.0f, 80, 76, 12, 15},
                "游戏在线时长:40min, 10:00:00-10:40:54 , 等级:Lv.12 - Lv.15\n功耗:4格电，0.1格电/分钟\n"},
           Case{"a desktop without a battery",
                {"a", "b", 10.0f, 130.0f, 0, 0, -1, -1},
                "游戏在线时长:2min, a-b , 等级:Lv.-1 - Lv.-1\n功耗:0格电，0.0格电/分钟\n"},
           Case{"no time between start and end",
                {"a", "a", 5.0f, 5.0f, 3, 3, 1, 1},
                "游戏在线时长:0min, a-a , 等级:Lv.1 - Lv.1\n功耗:0格电，0.0格电/分钟\n"},
       }) {
    EXPECT_EQ(WebGLGenerateReports::BaseInfo(data), lines) << why;
  }
}

}  // namespace
}  // namespace Quorvel
