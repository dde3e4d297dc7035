// The profile panel of the sample, in the real client, uploading to the development server.

#include <cstdlib>
#include <tuple>

#include "foundation/text/text_edit.h"
#include "platform/io/files.h"
#include "tests/end_to_end/sample_game.h"
#include "tests/support/child_process.h"

namespace Quorvel {
namespace {

using testing::HasSubstr;

std::string ReportFile(TestGame& game, std::string_view name) {
  return ReadTextFile(game.Server().ReportFolder() / name).ValueOr("");
}

std::vector<std::string> Listing(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

/// How many of the rows of an entry's button, 108 by 32 at half size with its top left at (x, y), hold some of its
/// label, which is lighter than any button: a line of it takes about ten.
int LabelRows(const Screenshot& picture, int x, int y) {
  int rows = 0;
  for (int row = y; row < y + 32; ++row) {
    bool lit = false;
    for (int column = x; column < x + 108 && !lit; ++column) {
      const Color32 pixel = picture.At(column, row);
      lit = pixel.r > 140 && pixel.g > 130;
    }
    rows += lit ? 1 : 0;
  }
  return rows;
}

class ProfilePanel : public testing::TestWithParam<bool> {
 protected:
  ProfilePanel() {
    UseSample(game);
    options.arguments = {"--set",        "openprofile_v2=1",
                         "--report-url", game.Server().Url("/profile/report"),
                         "--set",        GetParam() ? "open_rgui=1" : "open_rgui=0"};
    options.expectErrors = {"当前开启了Profile模式", kScriptError};
    // A clean run logs nothing that the error log keeps, so the game logs a line of its own for it.
    const std::string start = "function Game.Start()\n";
    std::string course = *ReadTextFile(game.Sources() / "scripts/game/game.lua");
    course.insert(course.find(start) + start.size(), fmt::format("  print_error(\"{}\")\n", kScriptError));
    game.Write("scripts/game/game.lua", course);
  }

  static constexpr const char* kScriptError = "The error log hears this";

  TestGame game;
  RunOptions options{.allowErrors = kConnectionLines};
};

// The panel's buttons, at half the sample's size: the summary at (68, 163), the trace at (182, 201).
TEST_P(ProfilePanel, UploadsTheFrameRateTheTraceAndTheSummary) {
  options.input = R"(
1   picture folded.png
+0  wait The login window is open
+10 click 257 36
+10 picture unfolded.png
+1  click 182 201
+60 click 182 201
+30 click 68 163
+30 picture reported.png
+1  click 257 36
+5  picture tapped.png
+1  key Escape
)";
  const std::unique_ptr<ChildProcess> client = game.Start(options);
  const ClientRun run = game.Finish(*client, options);

  // The panel is folded until its toggle is clicked, and a second click folds it again.
  const Color32 panel{10, 15, 31, 255};
  EXPECT_LT(run.Picture("folded.png").Count(panel, 6), 10000);
  EXPECT_GT(run.Picture("unfolded.png").Count(panel, 6), 20000);
  EXPECT_LT(run.Picture("tapped.png").Count(panel, 6), 10000);
  EXPECT_THAT(run.Picture("unfolded.png").At(134, 163), IsColor(69, 96, 168)) << "the error log's entry";
  // The longest labels keep to one line of their buttons, in both runtimes.
  for (const auto& [entry, x, y] : {std::tuple{"结束GLRenderInfo", 242, 186}, {"结束ParticleSystem", 242, 300}}) {
    const int rows = LabelRows(run.Picture("unfolded.png"), x, y);
    EXPECT_GT(rows, 4) << entry;
    EXPECT_LT(rows, 14) << entry << ", on one line";
  }

  const std::string graph = ReportFile(game, "sample_fps_graph.csv");
  const std::vector<std::string> lines = Split(graph, '\n');
  ASSERT_GE(lines.size(), 2u) << graph;
  EXPECT_EQ(lines[0], "AvgFPS, FrameTime(ms), LuaTime(ms), Event");
  EXPECT_THAT(lines[1], testing::MatchesRegex("50\\.0,20(\\.[0-9]+)?,[0-9]+,Show\\{AvgFps:[0-9.]+ 1%Low:[-0-9.]+\\}"));
  for (size_t line = 2; line + 1 < lines.size(); ++line) {
    EXPECT_THAT(lines[line], testing::MatchesRegex("50\\.0,20(\\.[0-9]+)?,[0-9]+,")) << "one record a second";
  }

  const std::string summary = ReportFile(game, "sample_reports.txt");
  EXPECT_THAT(summary, testing::StartsWith("游戏在线时长:"));
  EXPECT_THAT(summary, HasSubstr("\n功耗:0格电，"));
  EXPECT_THAT(summary, HasSubstr("\n\n【CPU性能】\n平均帧率: 50.0f,  1%Low："));
  EXPECT_THAT(summary, HasSubstr("\nLua平均耗时: "));
  EXPECT_THAT(summary, testing::ContainsRegex("\n【ErrorLog】\n日志数: [1-9][0-9]*,  Lua报错：0, \n"));
  EXPECT_THAT(ReportFile(game, "sample_errorlog.txt"), HasSubstr(kScriptError));
  EXPECT_THAT(ReportFile(game, "alldevice_errorlog_summary_Android_sample.csv"),
              testing::StartsWith("time,message,stacktrace,reportTimes\n"))
      << "the first summary of all devices, among: " << testing::PrintToString(Listing(game.Server().ReportFolder()));

  const auto trace = game.Server().ReportFolder() / "sample_cpuprofile.json";
  ASSERT_TRUE(std::filesystem::exists(trace));
  const std::string check = fmt::format(
      "python3 -c \"import json,sys; e=json.load(open(sys.argv[1]))['traceEvents'];"
      " assert all(x['ph']=='X' and x['dur']>1000 for x in e)\" '{}'",
      trace.string());
  EXPECT_EQ(std::system(check.c_str()), 0) << ReportFile(game, "sample_cpuprofile.json");
}

INSTANTIATE_TEST_SUITE_P(EntityRuntime, ProfilePanel, testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

}  // namespace
}  // namespace Quorvel
