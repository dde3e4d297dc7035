/*
 * Checks the error log: how messages are taken and stored, and how a report merges them into a
 * summary shared by all devices. Stop uploads the device's own log, then fetches the shared
 * summary and ignore list, adds the new counts and uploads the result. Here a TestServer over a
 * temporary folder serves the shared files, and ReportHost catches the uploads. The merge needs
 * running frames, so tests wait with RunUntil. A successful merge removes the messages it wrote; a
 * failed one keeps them.
 */
#include "profiling/profiles/game/error_log_profile.h"
#include "foundation/time/srp_scheduler.h"
#include "foundation/time/srp_time.h"
#include "loading/residency/memory.h"
#include "platform/io/files.h"
#include "platform/objects/loop/player_loop.h"
#include "profiling/profiles.h"
#include "tests/profiling/report_host.h"
#include "tests/support/engine_test.h"
#include "tests/support/test_paths.h"
#include "tests/support/test_server.h"

namespace Quorvel {
namespace {

using namespace Engine;
using testing::HasSubstr;

class ErrorLogProfile : public EngineTest {
 protected:
  static constexpr std::string_view kSummary = "alldevice_errorlog_summary_IOS_G.csv";
  static constexpr std::string_view kIgnore = "alldevice_errorlog_ignore_IOS_G.csv";

  ErrorLogProfile() : profile(WebGLProfiles::Get<WebGLErrorLogProfile>()) {
    SRPScheduler::Instance().Initialize();
    SRPScheduler::Instance().SetHasEngineObject(true);  // in place of the engine object
    // The scheduler is updated from the loop, so its work goes on while RunUntil waits. The
    // callback is registered with this as its owner, by which the destructor removes it.
    PlayerLoop::On(Phase::PreUpdate).Add([] { SRPScheduler::Instance().Update(); }, this);
    WebGLProfiles::SetReportUrl(server.Url("/profile/report"), "G");
    profile.Start();
  }
  ~ErrorLogProfile() override { PlayerLoop::On(Phase::PreUpdate).RemoveOwner(this); }

  void Publish(std::string_view name, std::string_view text) const {
    ASSERT_TRUE(WriteTextFile((server.ReportFolder() / name).string(), text));
  }
  /// Reports, and gives the outcome once the merge has run.
  std::pair<bool, std::string> Report() {
    std::optional<std::pair<bool, std::string>> outcome;
    profile.Stop([&](bool success, const std::string& info) { outcome.emplace(success, info); });
    // The answer comes some frames after Stop, so the loop has to run here. If it never comes, the
    // fallback below makes the comparison fail with a readable text.
    EXPECT_TRUE(RunUntil([&] { return outcome.has_value(); }));
    return outcome.value_or(std::pair{false, "never answered"});
  }
  const std::string& Uploaded(std::string_view name) {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none = "(not uploaded)";
    const ReportHost::Upload* upload = host.Find(name);
    return upload ? upload->content : none;
  }

  // cdn stands before server because the server's initialiser reads its path, and members are
  // built in the order of declaration.
  TempFolder cdn;
  TestServer server{cdn.Path().string()};
  ReportHost host;
  WebGLErrorLogProfile& profile;
};

TEST_F(ErrorLogProfile, TakesErrorsWarningsAndExceptionsInTheirStoredForm) {
  profile.OnLogCallback("not taken", {}, LogType::Assert);
  profile.OnLogCallback("nor this", {}, LogType::Log);
  // Leading spaces go, and ASCII commas become full-width ones, since the log is stored as
  // comma-separated text.
  profile.OnLogCallback("  a, warning", "at x, y", LogType::Warning);
  // Refreshes the time, so that the stamp put before the next message is a current one. A message
  // that starts with its own stamp loses both the stamp and its trace.
  SRPTime::Update();
  profile.OnLogCallback(SRPTime::GetLogerTimeStr() + " dated", "dropped trace", LogType::Exception);
  // The text is split at "stack traceback:". The part before it loses its line break, giving
  // "badline ", while the part after it keeps its own as the trace.
  profile.OnLogCallback("[Lua报错] bad\nline stack traceback:\n\tin f", "", LogType::Error);
  const auto& records = profile.NewRecords();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].logMsg, "a， warning");
  EXPECT_EQ(records[0].stackTrace, "at x， y");
  EXPECT_EQ(records[1].logMsg, "dated");
  EXPECT_EQ(records[1].stackTrace, "");
  EXPECT_EQ(records[2].logMsg, "[Lua报错] badline ");
  EXPECT_EQ(records[2].stackTrace, "\n\tin f");

  // Three messages are already held, so the last three of this loop find no room. Equal messages
  // are not joined here; each takes a place.
  for (int message = 0; message < WebGLErrorLogProfile::kMaxMessages; ++message) {
    profile.OnLogCallback("many", {}, LogType::Error);
  }
  EXPECT_EQ(profile.NewRecords().size(), size_t(WebGLErrorLogProfile::kMaxMessages)) << "the 10001st is dropped";
}

TEST_F(ErrorLogProfile, ListensOnceHoweverOftenStartedAndStopsListeningWithTheProfile) {
  AllowLog("heard once");
  // The constructor has already started the profile. If this second Start listened again, the
  // error below would be recorded twice.
  profile.Start();
  Log::Error("heard once");
  EXPECT_EQ(profile.NewRecords().size(), 1u);
  profile.Stop(nullptr);
  Log::Error("heard once, not after the stop");
  // Called directly, so it does not depend on listening to the log.
  profile.ConsoleErrorLog("the page's console, still heard");
  EXPECT_EQ(profile.NewRecords().size(), 2u);
  EXPECT_EQ(profile.NewRecords()[1].stackTrace, "[Console.JS]");
  profile.Start();
  // The profile was listening again when it was dropped. The error below must not reach it, and
  // the profile reference must not be used any more.
  WebGLProfiles::OnGameStop();  // drops the profile
  Log::Error("heard once, by nobody");
}

TEST_F(ErrorLogProfile, MergesIntoTheSummaryOfAllDevicesByItsWrittenForm) {
  WebGLMemory::memoryCapacity = MemoryCapacity::Low;
  // Each line tries one case: a stored line break, a message marked to be ignored, the same
  // message unmarked, a line with too few columns, and a count that is no number.
  Publish("alldevice_errorlog_summary_IOS_G.csv",
          "time,message,stacktrace,reportTimes\n"
          "t1,line one【换行】line two,,3\n"
          "【ignore】t2,silenced,,9\n"
          "t3,silenced,,1\n"
          "short line\n"
          "t4,odd count,,x\n");
  Publish("alldevice_errorlog_ignore_IOS_G.csv", "ignoreMessage\nalready ignored\n\n");
  // The line break is written as 【换行】 before comparing, so this matches t1 and raises its count
  // from 3 to 4.
  profile.OnLogCallback("line one\nline two", {}, LogType::Error);
  profile.OnLogCallback("fresh", {}, LogType::Error);
  // The type does not matter for the merge: the error and the warning with this text become one
  // new line with a count of 2.
  profile.OnLogCallback("fresh", {}, LogType::Warning);
  profile.OnLogCallback("already ignored", {}, LogType::Error);
  profile.OnLogCallback("silenced", {}, LogType::Error);

  EXPECT_EQ(Report(), (std::pair<bool, std::string>{true, "ok"}));
  const std::string& summary = Uploaded(kSummary);
  EXPECT_THAT(summary, testing::StartsWith("time,message,stacktrace,reportTimes\nt1,line one【换行】line two,,4\n"))
      << "a message of several lines matches its stored line";
  // A count that cannot be read is taken as 0.
  EXPECT_THAT(summary, HasSubstr("\nt4,odd count,,0\n"));
  EXPECT_THAT(summary, testing::EndsWith(",fresh,,2\n"));
  // The marked line goes, and its message is ignored from the next merge on; a later line of it stays this once.
  EXPECT_THAT(summary, testing::Not(HasSubstr("【ignore】")));
  EXPECT_THAT(summary, HasSubstr("\nt3,silenced,,2\n"));
  EXPECT_THAT(summary, testing::Not(HasSubstr("already ignored")));
  EXPECT_EQ(Uploaded(kIgnore), "ignoreMessage\nalready ignored\nsilenced\n");
  EXPECT_TRUE(profile.NewRecords().empty());
  WebGLMemory::memoryCapacity = MemoryCapacity::Low;
}

TEST_F(ErrorLogProfile, KeepsTheCountsOfASummarySavedWithWindowsLineEndings) {
  WebGLMemory::memoryCapacity = MemoryCapacity::Low;
  // The count is the last column, so the carriage return follows its digits. Were it not removed,
  // 3 and 5 could be read as no number and be lost, like the x in the test above.
  Publish(kSummary, "time,message,stacktrace,reportTimes\r\nt1,seen,,3\r\nt2,other,,5\r\n");
  profile.OnLogCallback("seen", {}, LogType::Error);
  EXPECT_EQ(Report(), (std::pair<bool, std::string>{true, "ok"}));
  EXPECT_EQ(Uploaded(kSummary), "time,message,stacktrace,reportTimes\nt1,seen,,4\nt2,other,,5\n");
}

TEST_F(ErrorLogProfile, StartsTheSummaryWhenTheServiceHasNoneAndKeepsWhatCameDuringTheMerge) {
  WebGLMemory::memoryCapacity = MemoryCapacity::Low;
  profile.OnLogCallback("first", {}, LogType::Error);
  std::optional<bool> merged;
  // No files are published here. A summary that the service does not have counts as an empty one,
  // unlike the server error in the next test, which ends the merge.
  profile.Stop([&](bool success, const std::string&) { merged = success; });
  // Arrives after the report was written but before the merge ends, so it has to wait for the next
  // report.
  profile.ConsoleErrorLog("while the files travel");
  ASSERT_TRUE(RunUntil([&] { return merged.has_value(); }));
  EXPECT_TRUE(*merged);
  EXPECT_THAT(Uploaded(kSummary), testing::EndsWith(",first,,1\n"));
  ASSERT_EQ(profile.NewRecords().size(), 1u) << "only what the report wrote is merged and removed";
  EXPECT_EQ(profile.NewRecords()[0].logMsg, "while the files travel");
}

TEST_F(ErrorLogProfile, EndsAFailedMergeWithItsReasonAndKeepsTheMessages) {
  WebGLMemory::memoryCapacity = MemoryCapacity::Low;
  profile.OnLogCallback("kept", {}, LogType::Error);
  server.Fail("summary", TestServer::Fault::ServerError);
  const auto [success, info] = Report();
  EXPECT_FALSE(success);
  EXPECT_THAT(info, testing::StartsWith("下载汇总记录失败，"));
  EXPECT_EQ(profile.NewRecords().size(), 1u);

  // Now the first step fails, and its reason is passed on unchanged.
  host.succeed = false;
  EXPECT_EQ(Report(), (std::pair<bool, std::string>{false, "refused"})) << "the error log's own upload failed";
}

TEST_F(ErrorLogProfile, AddsItsCountsToTheSummaryEvenWithNothingToReport) {
  std::string summary;
  std::optional<bool> answered;
  // No frames are run: with no messages the answer comes within the call, as a success and without
  // an upload.
  profile.GenerateReport(summary, [&](bool success, const std::string&) { answered = success; });
  EXPECT_EQ(answered, true);
  EXPECT_TRUE(host.uploads.empty());
  EXPECT_EQ(summary, "\n【ErrorLog】\n日志数: 0,  Lua报错：0, \n");
}

TEST_F(ErrorLogProfile, AddsItsCountsOnlyOnceTheReportAnswersWhateverItSays) {
  profile.OnLogCallback("[Lua报错] broken", {}, LogType::Error);
  host.holdAnswers = true;
  std::string summary = "before";
  std::optional<std::string> answered;
  profile.GenerateReport(summary, [&](bool, const std::string& info) {
    answered = info;
    // Appends after the profile's own section, which shows that the section is written before the
    // callback is called.
    summary += " after";  // as the next section would
  });
  ASSERT_EQ(host.uploads.size(), 1u);
  EXPECT_EQ(summary, "before") << "nothing while the upload is out";
  // Even a refused upload adds the section. The one message counts in both figures, as a log and
  // as a Lua error.
  host.Answer(0, false);
  EXPECT_EQ(answered, "refused");
  EXPECT_EQ(summary, "before\n【ErrorLog】\n日志数: 1,  Lua报错：1, \n after");
}

}  // namespace
}  // namespace Quorvel
