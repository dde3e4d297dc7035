#include "profiling/profiles/tools/lua_profile.h"

#include "foundation/text/text_edit.h"
#include "platform/io/files.h"
#include "tests/profiling/profiles/tools/sub_view_fixture.h"

namespace Quorvel {
namespace {

using testing::ElementsAre;

/// The scripts' side: what each call was, and what they collected.
class LuaProfile : public SubViewFixture {
 protected:
  LuaProfile() {
    WebGLProfiles::SetReportUrl(server.Url("/profile/report"), "G");
    profile.SetView(buttonTemplate.Get(), console.Get(), entry.Get());
    profile.SetLuaAction([this](int type) { calls.push_back(fmt::format("start {}", type)); },
                         [this] {
                           calls.push_back("stop");
                           return collected;
                         },
                         [this] {
                           calls.push_back("info");
                           return collected;
                         },
                         [this] {
                           calls.push_back("check");
                           return chunkFull;
                         });
  }

  void Publish(std::string_view name, std::string_view text) const {
    ASSERT_TRUE(Engine::WriteTextFile((server.ReportFolder() / name).string(), text));
  }
  // The time has to be set first, as the hub's update reads it to decide whether the next second
  // has come.
  void Frame(double seconds) {
    SetFrameTime(seconds);
    WebGLProfiles::Update();
  }
  /// Runs the frames until the file is kept, and gives it.
  std::string Await(std::string_view fileName) {
    EXPECT_TRUE(RunUntil([&] { return std::filesystem::exists(server.ReportFolder() / fileName); })) << fileName;
    return Kept(fileName);
  }

  WebGLLuaProfile& profile = WebGLProfiles::Get<WebGLLuaProfile>();
  std::vector<std::string> calls;
  std::string collected;
  bool chunkFull = false;
};

TEST_F(LuaProfile, StartsOneModeAtATimeAndUploadsEachModeAndEachChunkUnderItsName) {
  // Two switches are on but one mode can run, so a single start is expected, of type 2, memory.
  profile.SetIsAutoLuaProfile(/*cpu=*/true, /*summary=*/false, /*mem=*/true);
  profile.Start();
  EXPECT_THAT(Row(), ElementsAre("Entry", "开始Cpu", "结束Mem", "开始监测", "NextEntry"))
      << "of the start-up switches, memory comes first";
  EXPECT_THAT(calls, ElementsAre("start 2"));

  // The lines have no line feed at the end; the upload puts the memory header before them and a
  // line feed after them.
  collected = "t,f,1,2,3,4,5\nt,g,6,7,8,9,10";
  profile.OnClickCpuProfileBtn();
  EXPECT_THAT(calls, ElementsAre("start 2", "stop", "start 0"));
  EXPECT_THAT(Row(), ElementsAre("Entry", "结束Cpu", "开始Mem", "开始监测", "NextEntry"));
  EXPECT_EQ(Await("dev_luamem.csv"),
            "tag, name, costMem(kb), totalCostmem(kb), selfCostMem(kb), selfTotalCostmem(kb), totalCount\n"
            "t,f,1,2,3,4,5\nt,g,6,7,8,9,10\n");

  // Once a second the scripts are asked whether the chunk is full; each full one is a file of its own.
  calls.clear();
  chunkFull = true;
  // The checks come at 1.5, 2.6 and 3.7, so chunks 0, 1 and 2 hold those times. The text set at
  // 1.9 is replaced before a stop collects it.
  for (const double second : {1.5, 1.9, 2.6, 3.7}) {
    collected = fmt::format("{{\"at\": {}}}", second);
    Frame(second);
  }
  EXPECT_THAT(calls, ElementsAre("check", "stop", "start 0", "check", "stop", "start 0", "check", "stop", "start 0"))
      << "1.9 is within the second after 1.5";
  EXPECT_EQ(Await("dev_luacpu0.json"), "{\"at\": 1.5}");
  EXPECT_EQ(Await("dev_luacpu2.json"), "{\"at\": 3.7}");

  // Closed, the view asks nothing, though the mode runs on.
  calls.clear();
  profile.Stop(nullptr);
  EXPECT_THAT(Row(), ElementsAre("Entry", "NextEntry"));
  Frame(10);
  EXPECT_TRUE(calls.empty());
  // The CPU mode is still running, so the start-up switches do not begin memory again. That is why
  // the next click ends CPU and leaves no mode at all.
  profile.Start();
  profile.OnClickCpuProfileBtn();
  EXPECT_EQ(profile.CurrentState(), WebGLLuaProfile::State::None);
  EXPECT_EQ(profile.View().Label(WebGLLuaProfile::CpuBtn), "开始Cpu");
  // Chunk numbers go on over closing and reopening the view, so the last piece is number 3. It
  // repeats 3.7 because `collected` has not changed since.
  EXPECT_EQ(Await("dev_luacpu3.json"), "{\"at\": 3.7}");
  // The server keeps the file before the client hears its answer.
  EXPECT_TRUE(RunUntil([&] { return Console() == "上传成功"; })) << Console();
}

TEST_F(LuaProfile, MergesHotFunctionsIntoTheSummaryOfAllDevicesAndLearnsWhatToIgnore) {
  // Four cases for the merge: a full row, a row without its last column, a line too short to be a
  // row, and a function that the ignore list names.
  Publish("alldevice_lua_summary_IOS_G.csv",
          "tag, name, ...\n"
          "x,f,10,20,30,40,5,3\n"
          "y,old,1,1,1,1,1\n"
          "short,line\n"
          "z,skipped,1,1,1,1,1,1\n");
  Publish("alldevice_lua_ignore_IOS_G.csv", "ignoreFunction\nskipped\n  \n");
  profile.Start();
  profile.OnClickSummaryProfileBtn();
  EXPECT_EQ(profile.View().Label(WebGLLuaProfile::SummaryBtn), "结束监测");
  // The mark before the tag means that the function is to be ignored: it stays in this device's
  // own file but is kept out of the shared table, and its name joins the ignore list.
  collected = "x,f,7,25,1,50,9\n【ignore】y,noisy,5,5,5,5,5\nw,new,1,2,3,4,5\n";
  profile.OnClickSummaryProfileBtn();

  EXPECT_EQ(Await("dev_luasummary.csv"),
            "tag, name, costTime(ms), totalCostTime(ms), costMem(kb), totalCostMem(kb), totalCount\n"
            "x,f,7,25,1,50,9\n【ignore】y,noisy,5,5,5,5,5\nw,new,1,2,3,4,5\n\n");
  // Waits for failure too, so that a failed upload ends the wait at once and shows in the next
  // check.
  ASSERT_TRUE(RunUntil([&] { return Console() == "上传成功" || Console().starts_with("上传失败"); }));
  EXPECT_EQ(Console(), "上传成功");
  // For x,f the figures 10,20,30,40,5 and 7,25,1,50,9 give 10,25,30,50,9, and its reports go from
  // 3 to 4. The old row has no report count, which reads as 0 and stays so, as this device did not
  // report it.
  EXPECT_EQ(Kept("alldevice_lua_summary_IOS_G.csv"),
            "tag, name, costTime(ms), totalCostTime(ms), costMem, totalCostMem(ms), totalCount, reportTimes\n"
            "x,f,10,25,30,50,9,4\n"
            "y,old,1,1,1,1,1,0\n"
            "w,new,1,2,3,4,5,1\n")
      << "the larger of each figure, one more report; ignored names and marked tags left out";
  // The ignore list is uploaded apart from the shared table, so the console's success text does
  // not prove that it has arrived. The blank line is dropped when the list is written anew.
  EXPECT_TRUE(RunUntil([&] { return Kept("alldevice_lua_ignore_IOS_G.csv") != "ignoreFunction\nskipped\n  \n"; }));
  EXPECT_EQ(Kept("alldevice_lua_ignore_IOS_G.csv"), "ignoreFunction\nskipped\nnoisy\n");
}

TEST_F(LuaProfile, AddsItsSectionToTheSummaryOnlyWhileAModeRuns) {
  std::string summary;
  std::optional<bool> answer;
  profile.GenerateReport(summary, [&](bool success, const std::string& info) { answer = success && info.empty(); });
  EXPECT_EQ(answer, true) << "at once";
  EXPECT_EQ(summary, "");

  profile.Start();
  profile.OnClickCpuProfileBtn();
  collected = "{}";
  EXPECT_TRUE(Answered([&](ProfileCallback done) { profile.GenerateReport(summary, std::move(done)); }));
  EXPECT_EQ(summary, "\n【LuaSummaryProfile】\n");
  EXPECT_EQ(profile.CurrentState(), WebGLLuaProfile::State::CPUProfiling) << "the mode goes on";

  // Switches straight from CPU to the summary mode, the one that adds a count of functions to its
  // section.
  profile.OnClickSummaryProfileBtn();
  summary.clear();
  collected = "a,b,1,2,3,4,5\n";
  profile.GenerateReport(summary, nullptr);
  EXPECT_EQ(summary, "\n【LuaSummaryProfile】\n热点函数个数：2, \n") << "the closing line feed leaves an empty line";

  // Entering the game scene restarts the summary's collection without an upload.
  calls.clear();
  // Stop and start 1 with no state change in between: the summary begins afresh and what was
  // collected before the scene is dropped.
  profile.OnEnterGameScene();
  EXPECT_THAT(calls, ElementsAre("stop", "start 1"));
}

}  // namespace
}  // namespace Quorvel
