#include "foundation/log/login_log.h"
#include "foundation/log/logs.h"
#include "foundation/log/script_errors.h"
#include "platform/objects/loop/time.h"
#include "tests/support/script_test.h"

namespace Quorvel {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

class LogTest : public ScriptTest {
 protected:
  LogTest() { AllowLog(""); }
  ~LogTest() override {
    WebGLLogs::Initialize(/*isDevelopmentBuild=*/true);
    WebGLLogs::OnGameStop();
    WebGLLoginLog::OnGameStop();
    WebGLLoginLog::uploader = {};
  }

  /// Which of so many calls, counted from 1, wrote anything.
  std::vector<int> CallsThatWrite(int calls, const std::function<void(int)>& call) {
    std::vector<int> written;
    for (int i = 1; i <= calls; ++i) {
      const int before = CountLog("");
      call(i);
      if (CountLog("") > before) written.push_back(i);
    }
    return written;
  }
};

TEST_F(LogTest, RepeatedErrorsAreLimitedByTag) {
  using enum WebGLLogType;
  EXPECT_THAT(CallsThatWrite(40, [](int) { WebGLLogs::LogError(Error_One, "once"); }), ElementsAre(1, 30));
  EXPECT_EQ(CountLog("[WebGLLogs] once, 该条日志数达到30条，需要处理！！！"), 1);
  EXPECT_THAT(CallsThatWrite(40, [](int i) { WebGLLogs::LogError(Error_More, std::to_string(i), "tag"); }),
              ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 30));
  EXPECT_EQ(CallsThatWrite(40, [](int) { WebGLLogs::LogError(Error, "always"); }).size(), 40u);
}

TEST_F(LogTest, ScriptErrorsThinOutAndStopUntilARestart) {
  EXPECT_THAT(CallsThatWrite(600, [](int) { WebGLLogs::LogLuaError("same", "same", true); }),
              ElementsAre(1, 2, 3, 32, 64, 128, 256));
  EXPECT_EQ(CountLog(" [Lua报错] same"), 3);
  EXPECT_EQ(CountLog("[Lua报错] 严重!!!! 数量达到64条 : same"), 1);

  const auto distinct = [](int i) { WebGLLogs::LogLuaError("text", std::to_string(i), false); };
  EXPECT_EQ(CallsThatWrite(400, distinct).size(), 299u);
  EXPECT_EQ(CountLog("LuaError日志超过300条"), 1);
  WebGLLogs::SetIsUseLuaLogLimit(false);
  EXPECT_EQ(CallsThatWrite(400, distinct).size(), 400u);
  WebGLLogs::OnGameStop();
  EXPECT_EQ(CallsThatWrite(400, distinct).size(), 300u);
}

TEST_F(LogTest, AReleaseBuildKeepsOnlyErrors) {
  WebGLLogs::Initialize(/*isDevelopmentBuild=*/false);
  WebGLLogs::Log("line");
  WebGLLogs::LogWarning("line");
  WebGLLogs::LogError(WebGLLogType::Error, "line");
  EXPECT_EQ(CountLog("line"), 1);
}

TEST_F(LogTest, OnlyANativeCauseMakesAFailedCallThrowAndOnlyOnce) {
  LimitScriptErrors(script);
  globals.Function("Break", [] { throw std::runtime_error("native fault"); });
  ASSERT_TRUE(RunLua("function Native() Break() end  function Plain() error('script fault') end"));

  script.GetFunction("Plain")();
  EXPECT_EQ(CountLog("[Lua报错]"), 1);
  EXPECT_THROW(script.GetFunction("Native")(), ScriptException);
  script.GetFunction("Native")();
  EXPECT_EQ(CountLog("[Lua报错]"), 2);
}

TEST_F(LogTest, TheLoginLogRecordsOnlyWhileOpenAndReportsAfterwards) {
  WebGLLoginLog::LogStep("too early");
  WebGLLoginLog::Open();
  WebGLLoginLog::LogReqDownload("pack", 1023);
  Time::AdvanceClock(1.5);
  WebGLLoginLog::LogReqDownload("pack", 1023);
  Time::AdvanceClock(1);
  WebGLLoginLog::LogDownloadComplete("pack", 3 << 20);
  WebGLLoginLog::LogDownloadComplete("never asked for", 0);
  WebGLLoginLog::LogWWW("query", 0);
  WebGLLoginLog::TryCompleteLoginLog();
  WebGLLoginLog::Open();
  WebGLLoginLog::LogStep("too late");

  const auto lines = WebGLLoginLog::AllLogs();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_THAT(lines[0].log, EndsWith("】pack, size=0kb"));
  EXPECT_NEAR(lines[2].costTime, 2.5f, 0.01f);
  EXPECT_THAT(lines[3].log, EndsWith("size=0kb, time=0"));

  WebGLLoginLog::ReportCallback finishUpload;
  WebGLLoginLog::uploader = {[] { return "title"; },
                             [&](const std::string& name, const std::string& content, const std::string&, auto done) {
                               EXPECT_EQ(name, "title_login_alllog.txt");
                               EXPECT_THAT(content, StartsWith("下载总数:4, 总大小:3M, 总时间:2."));
                               EXPECT_THAT(content, HasSubstr("\nWWW总数:1\nCPU耗时:0\n【ReqDownload "));
                               finishUpload = done;
                             }};
  const auto text = std::make_shared<std::string>();
  WebGLLoginLog::GenerateReport(text, [&](bool, const std::string& info) { *text += info; });
  EXPECT_EQ(*text, "");
  finishUpload(true, "sent");
  EXPECT_EQ(*text, "\n【Login】\n待完善\nsent");
}

}  // namespace
}  // namespace Quorvel
