/*
 * Checks the recorder that sums up play by scene: visits, time, frame rates and draw figures. A
 * visit starts when a load ends and closes when the next load begins, so the tests set the frame
 * time before each of these calls. Nothing is sampled while a load is under way. The reports go
 * through the LoopbackReports fixture, which gives back the uploaded table.
 */
#include "profiling/profiles/game/scene_profile.h"
#include "profiling/profiles.h"
#include "profiling/reports/report_upload.h"
#include "tests/profiling/loopback_reports.h"

namespace Quorvel {
namespace {

using testing::HasSubstr;

class SceneProfile : public LoopbackReports {
 protected:
  SceneProfile() { profile.Start(); }

  /// A visit of `scene` from `enter` to `leave` seconds, with `frames` frame times and `draws` render records.
  void Visit(std::string_view scene, double enter, const std::vector<float>& frames,
             const std::vector<std::pair<int, int>>& draws = {}) {
    // This closes the visit before it, at the time set by the caller. The new visit counts from
    // the load's end, so enter is set only after this call.
    profile.OnLoadSceneBegin(scene);
    SetFrameTime(enter);
    profile.OnLoadSceneEnd(scene);
    for (const float frame : frames) profile.UpdateLowFps(frame);
    for (const auto& [dc, triangles] : draws) profile.RecordGLRenderInfo(dc, triangles);
  }

  WebGLSceneProfile profile;
};

std::vector<float> Frames(int count, float each) { return std::vector<float>(static_cast<size_t>(count), each); }

TEST_F(SceneProfile, MergesVisitsOfASceneKeepingTheBestOfEach) {
  std::vector<float> hitches = Frames(198, 0.02f);
  hitches.push_back(0.1f);
  hitches.push_back(0.1f);
  // The record with 0 draw calls stays out of their average: (100 + 200) / 2 = 150.
  Visit("meadow", 10, hitches, {{0, 999}, {100, 1500}, {200, 2600}});
  SetFrameTime(14);
  Visit("harbour", 20, Frames(50, 1.0f / 30));  // fewer than 100 frames: no 1% low
  SetFrameTime(25);
  // Both visits of meadow share a row, which keeps the higher value of each column: 50.0 fps over
  // 48.1 and 150 draw calls over 90.
  Visit("meadow", 30, Frames(120, 1.0f / 50), {{90, 500}});
  SetFrameTime(45.5);
  // Meadow lasted 14 - 10 = 4 s and 45.5 - 30 = 15.5 s; the sum of 19.5 is written as 19. This
  // load does not end, so harbour keeps an enterCount of 1.
  profile.OnLoadSceneBegin("harbour");  // closes the second visit of meadow

  EXPECT_TRUE(Answered([&](ProfileCallback done) { profile.Stop(std::move(done)); }));
  EXPECT_EQ(Kept("dev_scene.csv"),
            "name, enterCount, totalTime(s), fps, 1%low, avgDC, maxDC, avgTriangle(k), maxTriangle(k)\n"
            "meadow,2,19,50.0,50.0,150,200,1,2\n"
            "harbour,1,5,30.0,0.0,0,0,0,0\n");
}

TEST_F(SceneProfile, TheSlowestHundredthGivesTheLowAndTheMeanTheAverage) {
  std::vector<float> frames = Frames(198, 0.02f);
  frames.push_back(0.1f);
  frames.push_back(0.1f);
  for (const float frame : frames) profile.UpdateLowFps(frame);
  // One percent of 200 frames is two, both 0.1 s long, which gives 10. The average is 200 / (3.96
  // + 0.2) = 48.1.
  EXPECT_NEAR(profile.GetLowFps(0.01f), 10.0f, 1e-4);
  EXPECT_EQ(OneDecimal(profile.GetAverageFps()), "48.1");
  WebGLSceneProfile empty;
  EXPECT_EQ(empty.GetAverageFps(), -1);
  EXPECT_EQ(empty.GetLowFps(0.01f), -1);
}

TEST_F(SceneProfile, TheFrameRingReplacesItsOldestFrameAfterItsLastPlace) {
  profile.UpdateLowFps(100.0f);
  for (int i = 0; i < WebGLSceneProfile::kMaxFrameSaveCount; ++i) profile.UpdateLowFps(0.02f);
  profile.UpdateLowFps(0.02f);  // the 216 002nd frame takes the first one's place
  // Had the 100 s frame stayed, the average would be about 48.9, well outside the tolerance.
  EXPECT_NEAR(profile.GetAverageFps(), 50.0f, 0.1f);
}

TEST_F(SceneProfile, SamplesNothingWhileLoadingNorBeforeTheFirstLoad) {
  profile.Update();
  profile.RecordGLRenderInfo(10, 10);
  // An end without a begin opens no scene.
  profile.OnLoadSceneEnd("nothing began");
  EXPECT_FALSE(profile.CurrentScene());
  profile.OnLoadSceneBegin("meadow");
  profile.Update();
  profile.RecordGLRenderInfo(10, 10);
  EXPECT_EQ(profile.GetAverageFps(), -1);
  EXPECT_EQ(profile.GetSceneDC().second, 0);
  profile.OnLoadSceneEnd("another name is not compared");
  // Runs a frame, so that Update has a frame time to record.
  RunFrames(1);
  profile.Update();
  EXPECT_GT(profile.GetAverageFps(), 0);
}

TEST_F(SceneProfile, ALoadThatNeverEndedIsNoVisit) {
  profile.OnLoadSceneBegin("failed");
  SetFrameTime(500);
  // The scene that never loaded gets no row, and its 500 s are given to no other scene.
  profile.OnLoadSceneBegin("meadow");
  profile.OnLoadSceneEnd("meadow");
  profile.OnLoadSceneBegin("harbour");
  EXPECT_EQ(profile.BuildReport(),
            "name, enterCount, totalTime(s), fps, 1%low, avgDC, maxDC, avgTriangle(k), maxTriangle(k)\n"
            "meadow,1,0,0.0,0.0,0,0,0,0\n");
}

TEST_F(SceneProfile, ClosedItFollowsNoLoadsAndItsSectionAwaitsAnalysis) {
  profile.Stop(nullptr);
  // After Stop a load is not followed, though a report can still be made and uploaded.
  profile.OnLoadSceneBegin("meadow");
  EXPECT_FALSE(profile.CurrentScene());
  std::string summary;
  EXPECT_TRUE(Answered([&](ProfileCallback done) { profile.GenerateReport(summary, std::move(done)); }));
  EXPECT_EQ(summary, "\n【Scene】\n待完善\n");
  EXPECT_EQ(host.uploads.back().mimeType, "application/csv");
}

}  // namespace
}  // namespace Quorvel
