/*
 * Checks both halves of a frame capture: the tags sent to the page while capturing, and the report
 * built from the command text that the page sends back. Stop only ends the capture; its callback
 * is answered after OnCaptureFrameDebugCmdData has delivered the text and the report is uploaded.
 * The text holds indices into the command names set in the fixture, mixed with tags that mark
 * frames and cameras.
 */
#include "profiling/profiles/rendering/frame_debug_profile.h"
#include "tests/profiling/loopback_reports.h"

namespace Quorvel {
namespace {

class FrameDebugProfile : public LoopbackReports {
 protected:
  FrameDebugProfile() {
    profile.SetFrameDebugAction([this] { calls += "start "; }, [this] { calls += "stop "; },
                                [this](int tag) { calls += std::to_string(tag) + " "; });
    // Index 3 switches programs and index 7 draws.
    profile.SetFrameDebugGLCmdNames("_glA _glB _glC _glUseProgram _glD _glE _glF _glDrawElements");
  }

  WebGLFrameDebugProfile profile;
  std::string calls;
};

TEST_F(FrameDebugProfile, TagsTheCaptureOnlyWhileCapturing) {
  profile.Update();
  profile.Start();
  profile.Update();
  profile.OnPipelineMonitorRenderBegin();
  profile.OnCameraRenderBegin(nullptr);
  profile.OnPipelineMonitorRenderEnd();
  profile.Stop(nullptr);
  profile.Update();
  // Three updates leave a single 10000, because the first comes before Start and the last after
  // Stop. The null camera adds no tag between 1000 and 1005, which enclose the frame.
  EXPECT_EQ(calls, "start 10000 1000 1005 stop ");
}

TEST_F(FrameDebugProfile, ReportsEachFrameByCameraWithItsShaderKindsAndUploadsWhenTheCaptureComes) {
  std::optional<bool> answered;
  profile.Start();
  profile.Stop([&](bool success, const std::string&) { answered = success; });
  EXPECT_TRUE(host.uploads.empty()) << "the report waits for the page's capture";

  // Entries are parted by semicolons, and 1000 and 1005 open and close a frame. In frame 1, "3,1"
  // switches to a program of kind 1, Scene, and the two draws at index 7 inherit that kind, which
  // gives Scene:3. The tag 1001 prints the main camera's heading and is not counted as a command.
  // The empty entry between the frames adds nothing.
  profile.OnCaptureFrameDebugCmdData("1000;3,1;7;1001;7;1005;;1000;9;1004;3,2,5;1005");
  ASSERT_TRUE(RunUntil([&] { return answered.has_value(); }));
  EXPECT_TRUE(*answered);
  ASSERT_EQ(host.uploads.size(), 1u);
  EXPECT_EQ(host.uploads[0].fileName, "dev_framedebug.txt");
  // Frame 2: an index past the names, a default camera's tag (a command to the report) and a three-piece entry that
  // keeps its first piece and no parameter, so the kind stays that of frame 1.
  const std::string zeros =
      "Shader/Unknown:0     Shader/Scene:0     Shader/Role:0     Shader/Effect:0     Shader/UI:0     \n\n";
  EXPECT_EQ(Kept("dev_framedebug.txt"),
            "【FrameDebug汇总分析】\n"
            "第1帧, 指令总数:3\n"
            "Shader/Unknown:0     Shader/Scene:3     Shader/Role:0     Shader/Effect:0     Shader/UI:0     \n\n"
            "第2帧, 指令总数:3\n" +
                zeros +
                "\n\n"
                "########第1帧开始######## \n"
                "_glUseProgram Shader/Scene\n"
                "_glDrawElements Shader/Scene\n"
                "【MainCamera】\n"
                "_glDrawElements Shader/Scene\n"
                "########第1帧结束########  \n\n\n"
                "########第2帧开始######## \n"
                "UnknowCmdName\n"
                "UnknowCmdName\n"
                "_glUseProgram Shader/Scene\n"
                "########第2帧结束########  \n\n\n");
}

TEST(FrameDebugShaderNames, NameTheFourKindsAndAnythingElseUnknown) {
  // Kinds 0 and 9 share a name: a number outside the known range falls back to Unknown instead of
  // failing.
  for (const auto& [kind, name] : {std::pair(0, "Shader/Unknown"), std::pair(1, "Shader/Scene"),
                                   std::pair(4, "Shader/UI"), std::pair(9, "Shader/Unknown")})
    EXPECT_EQ(WebGLFrameDebugProfile::GetShaderName(kind), name) << kind;
}

}  // namespace
}  // namespace Quorvel
