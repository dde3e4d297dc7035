/*
 * Checks two recorders: one uploads the login log, the other notes which objects are clicked. The
 * login log sends its file through a static uploader, which the fixture points at ReportHost, so
 * the uploads can be read back. Clicks go into a list in the shared ProfilingState and are
 * recorded only while its isOpen flag is set.
 */
#include "profiling/profiles/game/login_profiles.h"
#include "foundation/log/login_log.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "profiling/profiling_state.h"
#include "tests/profiling/report_host.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

using namespace Engine;

class LoginProfiles : public EngineTest {
 protected:
  LoginProfiles() {
    WebGLLoginLog::uploader = {.getTitle = [] { return std::string("dev"); },
                               .uploadFile = [this](auto&&... args) { host.UploadFile(args...); }};
  }
  ~LoginProfiles() override {
    WebGLLoginLog::uploader = {};
    WebGLLoginLog::OnGameStop();
  }

  ReportHost host;
  WebGLLoginProfile login;
};

TEST_F(LoginProfiles, UploadTheLoginLogOnEachStopAndAPendingSection) {
  login.Start();
  WebGLLoginLog::LogStep("[GameRoot] Start");
  std::vector<bool> answers;
  login.Stop([&](bool success, const std::string&) { answers.push_back(success); });
  // Uploads the whole log again although nothing was added, so each Stop gets its own file and its
  // own answer.
  login.Stop([&](bool success, const std::string&) { answers.push_back(success); });
  EXPECT_THAT(answers, testing::ElementsAre(true, true)) << "also with nothing new";
  ASSERT_EQ(host.uploads.size(), 2u);
  EXPECT_EQ(host.uploads[0].fileName, "dev_login_alllog.txt");
  EXPECT_THAT(host.uploads[0].content, testing::HasSubstr("[GameRoot] Start"));

  std::string summary = "before";
  login.GenerateReport(summary, nullptr);
  EXPECT_EQ(summary, "before\n【Login】\n待完善\n");
}

TEST_F(LoginProfiles, NameClickedObjectsByTheirPathAndRecordNothingWhileOff) {
  SceneObject& root = *New<SceneObject>("UI", RectTransform::kType);
  // Takes index 0, so that Button gets 1. Each step of a path is the object's name, a bar and its
  // place among its siblings.
  New<SceneObject>("First", RectTransform::kType)->GetTransform().SetParent(&root.GetTransform());
  SceneObject& button = *New<SceneObject>("Button", RectTransform::kType);
  button.GetTransform().SetParent(&root.GetTransform());
  EXPECT_EQ(WebGLAutomatedProfile::GetTransformPath(&button), "UI|0/Button|1");
  EXPECT_EQ(WebGLAutomatedProfile::GetTransformPath(nullptr), "");
  EXPECT_THAT(WebGLAutomatedProfile::GetTransformPath(&root), testing::MatchesRegex("UI\\|[0-9]+"));

  ProfilingState::Clicks& clicks = ProfilingState::Current().clicks;
  // isOpen is not set yet, so this click leaves the list empty.
  WebGLAutomatedProfile::TrackClick(&button);
  EXPECT_TRUE(clicks.recordList.empty());
  clicks.isOpen = true;
  WebGLAutomatedProfile::TrackClick(&button);
  WebGLAutomatedProfile::TrackClick(&button);  // the same frame: one record
  ASSERT_EQ(clicks.recordList.size(), 1u);
  EXPECT_EQ(clicks.recordList[0].path, "UI|0/Button|1");
}

}  // namespace
}  // namespace Quorvel
