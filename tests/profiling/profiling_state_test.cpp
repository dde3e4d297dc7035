/*
 * Sets the two resets of the shared profiling state against each other: Reset ends a run and keeps
 * what outlives it, while ResetProcess clears that too. One test fills the state, applies both in
 * that order and compares what is left; the other lets a battery answer arrive after a reset. Both
 * act on the one object behind ProfilingState::Current, so the profiles' static getters show their
 * effect.
 */
#include "profiling/profiling_state.h"

#include "platform/objects/scene_object.h"
#include "profiling/devtools/developer_tools.h"
#include "profiling/profiles/game/socket_profile.h"
#include "tests/profiling/report_host.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

class ProfilingStateTest : public Engine::EngineTest {
 protected:
  // State left by an earlier test would still be in Current, so the process defaults are restored
  // before a test begins.
  ProfilingStateTest() { state.ResetProcess(); }

  /// A game run in profile mode, with the developer's tools in use.
  void PlayARun() {
    WebGLProfiles::SetReportUrl("http://127.0.0.1:9/profile/report", "G");
    WebGLProfiles::OpenProfile();
    WebGLProfiles::Get<WebGLSocketProfile>().Start();
    WebGLSocketProfile::OnSendMsg(1201, 10);
    WebGLProfiles::Get<WebGLUIProfile>().OnOpenView("bag");
    state.clicks.recordList.push_back({"UI|0", 1});
    state.clicks.viewList.emplace_back(New<SceneObject>("bag"));
    state.clicks.startAutoTime = 12;
    state.generation.nextAutoGenerateTime = 600;
    state.luaSummary.ignoreSet.push_back("print");
    state.showFps.isShowfps = true;
    // GmContent returns a reference to the stored text, and ExecuteGm is what adds the one history
    // entry that the checks look for.
    DeveloperGm::GmContent() = "level 10";
    DeveloperGm::ExecuteGm();
  }

  ProfilingState& state = ProfilingState::Current();
  ReportHost host;
};

TEST_F(ProfilingStateTest, ARestartDropsWhatTheRunGatheredAndKeepsWhatOutlivesIt) {
  PlayARun();
  state.Reset();
  EXPECT_FALSE(WebGLProfiles::IsOpenProfile());
  EXPECT_FALSE(WebGLSocketProfile::IsOpen());
  // The heading alone is left: the row for message 1201 went with the run.
  EXPECT_EQ(WebGLSocketProfile::MessageReport(), "MsgCode, Type, Count, Size(kb), TotalSize(kb)\n");
  EXPECT_TRUE(WebGLUIProfile::OpenViews().empty());
  EXPECT_TRUE(state.clicks.recordList.empty());
  EXPECT_TRUE(state.clicks.viewList.empty());
  EXPECT_EQ(state.clicks.startAutoTime, 0);
  EXPECT_EQ(WebGLGenerateReports::NextAutoGenerateTime(), 0);

  EXPECT_EQ(WebGLProfiles::GetReportGameId(), "G") << "the panel's services stay until the next panel sets them";
  EXPECT_EQ(WebGLLuaProfile::IgnoreSet().size(), 1u) << "the summary of all devices waits for the next merge";
  EXPECT_TRUE(ShowFPS::IsShowing());
  EXPECT_EQ(DeveloperGm::GmContent(), "level 10");
  EXPECT_EQ(DeveloperGm::History().size(), 1u);

  state.ResetProcess();
  EXPECT_EQ(WebGLProfiles::GetReportGameId(), "");
  EXPECT_TRUE(WebGLLuaProfile::IgnoreSet().empty());
  EXPECT_FALSE(ShowFPS::IsShowing());
  EXPECT_EQ(DeveloperGm::GmContent(), "");
  EXPECT_TRUE(DeveloperGm::History().empty());
}

TEST_F(ProfilingStateTest, IgnoresAnAnswerMeantForARunBeforeEitherReset) {
  for (const bool wholeProcess : {true, false}) {
    std::function<void(int)> heldBattery;
    // Registered again in every pass, as the lambda writes to a heldBattery that lives for one
    // pass.
    WebGLProfiles::SetSystemBatteryAsyncAction([&](std::function<void(int)> answer) { heldBattery = answer; });
    WebGLGenerateReports::OnClickGenerateReporstBtn();
    ASSERT_TRUE(heldBattery);
    wholeProcess ? state.ResetProcess() : state.Reset();
    heldBattery(50);
    EXPECT_FALSE(WebGLGenerateReports::IsGenerating()) << wholeProcess;
    EXPECT_TRUE(host.uploads.empty()) << wholeProcess;
  }
}

}  // namespace
}  // namespace Quorvel
