/*
 * Checks the frame rate recorder, which keeps a ring of frame times and adds a record when the
 * clock enters a new second. Step takes the current time and the frame's length separately, so the
 * tests choose both freely. Averages and lows come from the ring, and script time between
 * BeginModuleCall and EndModuleCall counts for the frame that the next Step closes.
 */
#include "profiling/profiles/frame/fps_profile.h"
#include "platform/objects/loop/time.h"
#include "tests/profiling/report_host.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

using Engine::EngineTest;

class FpsProfile : public EngineTest {
 protected:
  ReportHost host;
  WebGLFpsProfile fps;
};

TEST_F(FpsProfile, RecordsEachSecondFromTheSecondSecondOn) {
  fps.Start();
  fps.Step(3.5f, 0.5f);
  EXPECT_TRUE(fps.Records().empty()) << "the first frame only marks the second";
  fps.Step(3.75f, 0.25f);
  // Passing from second 3 to second 4 writes the record: 3 frames / (0.5 + 0.25 + 0.25) s = 3.0.
  fps.Step(4.0f, 0.25f);
  ASSERT_EQ(fps.Records().size(), 1u);
  EXPECT_EQ(fps.Records()[0].time, 4);
  EXPECT_FLOAT_EQ(fps.Records()[0].avgFps, 3.0f) << "three frames in one second";
  EXPECT_FLOAT_EQ(fps.Records()[0].maxFrameTime, 0.5f);

  fps.Stop(nullptr);
  fps.Step(9.0f, 0.1f);
  EXPECT_EQ(fps.RingSize(), 3u) << "a stopped profile counts nothing";
  fps.Start();
  // The second seen last is 4, so this first frame of the new run writes a record at once.
  fps.Step(9.0f, 0.1f);
  EXPECT_EQ(fps.Records().size(), 2u) << "a new run keeps the old records and the second it saw last";
}

TEST_F(FpsProfile, FindsTheSlowestPercentOfTheRing) {
  fps.Start();
  // The time stays at 1.0, so only the ring fills and no record is written.
  for (int frame = 0; frame < 99; ++frame) fps.Step(1.0f, 0.02f);
  EXPECT_EQ(fps.GetLowFps(0.01f), -1) << "99 frames hold no whole percent";
  fps.Step(1.0f, 0.5f);
  EXPECT_FLOAT_EQ(fps.GetLowFps(0.01f), 2.0f) << "the one slowest of 100 frames";
  // Two frames count here: (0.5 + 0.02) / 2 = 0.26 s.
  EXPECT_FLOAT_EQ(fps.GetLowFps(0.02f), 1.0f / 0.26f);
  EXPECT_NEAR(fps.GetAverageFps(), 100.0f / (99 * 0.02f + 0.5f), 1e-3);
}

TEST_F(FpsProfile, OverwritesTheOldestFrameOnceTheRingIsFull) {
  fps.Start();
  fps.Step(1.0f, 1.0f);  // the frame that the ring forgets
  for (int frame = 0; frame < WebGLFpsProfile::maxFrameSaveCount; ++frame) fps.Step(1.0f, 0.01f);
  // The ring holds one frame more than maxFrameSaveCount, so the slow first frame is still in it
  // until the next Step.
  EXPECT_EQ(fps.RingSize(), WebGLFpsProfile::maxFrameSaveCount + 1u);
  EXPECT_LT(fps.GetLowFps(0.01f), 100.0f);
  fps.Step(1.0f, 0.01f);
  EXPECT_EQ(fps.RingSize(), WebGLFpsProfile::maxFrameSaveCount + 1u);
  EXPECT_NEAR(fps.GetLowFps(0.01f), 100.0f, 0.01f) << "the slow frame left the ring";
}

TEST_F(FpsProfile, CountsScriptTimePerFrameAndReportsItsLongest) {
  fps.Start();
  fps.Step(1.0f, 0.02f);
  fps.BeginModuleCall(WebGLFpsProfile::FPSModuleType::Lua);
  Engine::Time::AdvanceClock(0.3);
  fps.EndModuleCall(WebGLFpsProfile::FPSModuleType::Lua);
  fps.Step(1.5f, 0.3f);
  fps.BeginModuleCall(WebGLFpsProfile::FPSModuleType::Lua);
  Engine::Time::AdvanceClock(0.1);
  fps.EndModuleCall(WebGLFpsProfile::FPSModuleType::Lua);
  fps.Step(2.0f, 0.1f);
  ASSERT_EQ(fps.Records().size(), 1u);
  EXPECT_NEAR(fps.Records()[0].maxLuaFrameTime, 3'000'000, 10) << "the longer frame, not the sum of two";

  std::string summary;
  fps.GenerateReport(summary, nullptr);
  EXPECT_THAT(summary, testing::HasSubstr("最大耗时：300ms")) << summary;
  ASSERT_NE(host.Find("dev_fps_graph.csv"), nullptr);
  // 7.1 is 3 frames / (0.02 + 0.3 + 0.1) s. The two 300s are the longest frame and the longest
  // script time in milliseconds.
  EXPECT_THAT(host.Find("dev_fps_graph.csv")->content, testing::HasSubstr("\n7.1,300,300,Show{AvgFps:"));
}

TEST_F(FpsProfile, ReportsOnlyItsHeaderWithoutRecords) {
  std::string summary;
  fps.Report(nullptr);
  // Without frames the summary shows 0.0, not the -1 that GetLowFps returns for too few.
  fps.GenerateReport(summary, nullptr);
  EXPECT_EQ(host.uploads.at(0).content, "AvgFPS, FrameTime(ms), LuaTime(ms), Event\n");
  EXPECT_EQ(summary, "\n【CPU性能】\n平均帧率: 0.0f,  1%Low：0.0f\nLua平均耗时: 0ms,  最大耗时：0ms\n");
}

}  // namespace
}  // namespace Quorvel
