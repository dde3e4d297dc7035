/*
 * Sends the page's accumulated render figures to the hub's render info profile and checks the
 * records, the four graph files and the summary made from them. The first message sets the
 * baseline; a later one is divided by the frames since the message before it, and its scene and
 * interface draws are passed on to the scene and UI profiles. Records and events meet by whole
 * second when the graphs are written. Time and frame count must therefore be moved on before a
 * message is sent.
 */
#include "profiling/profiles/rendering/render_info_profile.h"
#include "profiling/profiles.h"
#include "profiling/profiles/game/scene_profile.h"
#include "profiling/profiles/game/ui_profile.h"
#include "tests/profiling/loopback_reports.h"

namespace Quorvel {
namespace {

using testing::HasSubstr;

/// A message of all kinds' figures: the buffers, then (draws, triangles, commands) of all, scene, role, effect, ui.
std::string Message(int64_t buffers, int64_t subBuffers, std::array<std::array<int, 3>, 5> figures) {
  // Two buffer figures and five kinds of three give seventeen fields, the number a message needs
  // to be accepted.
  std::string text = fmt::format("{}|{}", buffers, subBuffers);
  for (const auto& kind : figures) text += fmt::format("|{}|{}|{}", kind[0], kind[1], kind[2]);
  return text;
}

class RenderInfoProfile : public LoopbackReports {
 protected:
  // The profile is a reference into the hub, so the hub has to be opened before the member is
  // bound, which is why Open() runs in the initializer.
  RenderInfoProfile() : profile(Open()) {
    // These two take draws only while they are started, and the first test reads back what
    // RecordInfo hands them.
    WebGLProfiles::Get<WebGLSceneProfile>().Start();
    WebGLProfiles::Get<WebGLUIProfile>().Start();
    profile.SetProfileGLRenderInfoAction([this] { ++opened; }, [this] { ++stopped; });
    SetFrameTime(7.0);
    profile.Start();
    profile.RecordInfo("1|2|3");  // the baseline, whatever it holds
  }
  static WebGLGLRenderInfoProfile& Open() {
    WebGLProfiles::OpenProfile();
    return WebGLProfiles::Get<WebGLGLRenderInfoProfile>();
  }
  /// `frames` frames later, at `seconds`.
  void Later(int frames, double seconds) {
    // Runs one update fewer than asked, as SetFrameTime makes the last frame itself. With 60
    // frames the figures below divide by exactly 60.
    for (int i = 1; i < frames; ++i) SRPTime::Update();
    SetFrameTime(seconds);
  }

  WebGLGLRenderInfoProfile& profile;
  int opened = 0, stopped = 0;
};

TEST_F(RenderInfoProfile, MakesPerFrameRecordsAfterTheBaselineAndFeedsSceneAndInterface) {
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(profile.Records().empty()) << "the first message only sets the baseline";
  auto& scene = WebGLProfiles::Get<WebGLSceneProfile>();
  scene.OnLoadSceneBegin("meadow");
  scene.OnLoadSceneEnd("meadow");
  auto& ui = WebGLProfiles::Get<WebGLUIProfile>();
  ui.AddEventName("OpenView Bag");

  Later(60, 8.5);
  // Over 60 frames, 6000 draws become 100 a frame and the interface's 1200 become 20, the figure
  // Bag shows below. Bag is open from 7.0 to 8.5 and so counts 1 second.
  profile.RecordInfo(Message(
      2097152, 3 << 20, {{{6000, 120000, 9000}, {119, 60000, 60}, {0, 0, 0}, {600, 0, 1200}, {1200, 6000, 2400}}}));
  // No frame has passed since the last message, so there is nothing to divide by.
  profile.RecordInfo(Message(1, 1, {}));  // the same frame: ignored
  ASSERT_EQ(profile.Records().size(), 1u);
  const auto& record = profile.Records()[0];
  EXPECT_EQ(record.dcCount, 100);
  EXPECT_EQ(record.glBufferDataSize, 2097152) << "buffer bytes are the interval's, not a frame's";
  EXPECT_EQ(record.shaderDcAvgCounts[1], 1) << "119 over 60 frames";
  EXPECT_EQ(record.shaderDcAvgCounts[0], 0);
  EXPECT_EQ(record.time, 8);
  EXPECT_EQ(scene.GetSceneDC(), (std::pair{1, 1}));
  ui.AddEventName("CloseView Bag");
  EXPECT_THAT(ui.BuildReport(), HasSubstr("\nBag,1,1,20\n"));
}

TEST_F(RenderInfoProfile, RefusesAMessageWithTooFewOrBadFigures) {
  // In turn: too few fields, a letter after the last number, an empty first field, and a buffer
  // figure above the 32-bit maximum of 2147483647.
  for (const std::string& bad : {std::string("1|2|3"), Message(1, 1, {}) + "x", "|" + Message(1, 1, {}),
                                 Message(1, 1, {{{1, 2, 3}}}).replace(0, 1, "99999999999")}) {
    // New frames before each message make sure that it is refused for its content and not as a
    // repeat within one frame.
    Later(2, 9);
    profile.RecordInfo(bad);
    EXPECT_TRUE(profile.Records().empty()) << bad;
  }
  Later(2, 9);
  profile.RecordInfo(Message(1, 1, {}) + "|17|18");
  EXPECT_EQ(profile.Records().size(), 1u) << "figures past the seventeenth are not read";
}

TEST_F(RenderInfoProfile, UploadsFourGraphsInOrderWithTheSecondsEventsAndTheAveragesOnTheFirstRow) {
  // Both messages fall into second 20 (20.2 and 20.9), so the events added here appear on both
  // rows. The comma in the name becomes a blank, which leaves two blanks in a row.
  Later(10, 20.2);
  profile.AddEventName("OnLoadScene meadow, east");
  profile.AddEventName("OpenView Bag");
  profile.RecordInfo(
      Message(3 << 20, 1 << 20,
              {{{1000, 20000, 3000}, {500, 9000, 1000}, {100, 1000, 200}, {300, 8000, 700}, {100, 2000, 1100}}}));
  Later(10, 20.9);
  // Divided by 10 frames, the draws are 300 after 100 in the first record, on average 200. The
  // scene's triangles are 900 and 3000 a frame, on average 1950, and print as 1k because thousands
  // are cut off.
  profile.RecordInfo(
      Message(1 << 20, 0,
              {{{3000, 40000, 5000}, {900, 30000, 2000}, {100, 3000, 400}, {1900, 4000, 1500}, {100, 3000, 1100}}}));
  Later(10, 25.0);
  // Second 25 has no record, so this event is in none of the files.
  profile.AddEventName("an event with no record");

  std::string summary;
  ASSERT_TRUE(Answered([&](ProfileCallback done) { profile.GenerateReport(summary, std::move(done)); }));
  std::vector<std::string> names;
  for (const auto& upload : host.uploads) names.push_back(upload.fileName);
  EXPECT_EQ(names, (std::vector<std::string>{"dev_glrenderinfo_graph.csv", "dev_dc_graph.csv", "dev_triangle_graph.csv",
                                             "dev_glcmd_graph.csv"}));
  EXPECT_EQ(host.uploads[0].mimeType, "application/txt");
  // The averages stand in the Event column of the first row only. The sub-data average of 1M and
  // 0M is half a megabyte and prints as 0m.
  EXPECT_EQ(Kept("dev_glrenderinfo_graph.csv"),
            "glBufferDataSize(m),glBufferSubDataSize(m),dc,triangle(k),Event\n"
            "3,1,100,2,OnLoadScene meadow  east;OpenView Bag;Show{avgBD:2m avgSBD:0m avgDC:200 avgTri:3k glCmd:400}\n"
            "1,0,300,4,OnLoadScene meadow  east;OpenView Bag;\n");
  EXPECT_EQ(Kept("dev_dc_graph.csv"),
            "all,scene,role,effect,ui,Event\n"
            "100,50,10,30,10,OnLoadScene meadow  east;OpenView Bag;"
            "Show{avgDC all:200 scene:70 role:10 effect:110 ui:10}\n"
            "300,90,10,190,10,OnLoadScene meadow  east;OpenView Bag;\n");
  EXPECT_EQ(Kept("dev_triangle_graph.csv"),
            "all(k),scene(k),role(k),effect(k),ui(k),Event\n"
            "2,0,0,0,0,OnLoadScene meadow  east;OpenView Bag;"
            "Show{avgTriangle all:3k scene:1k role:0k effect:0k ui:0k}\n"
            "4,3,0,0,0,OnLoadScene meadow  east;OpenView Bag;\n");
  EXPECT_EQ(Kept("dev_glcmd_graph.csv"),
            "all,scene,role,effect,ui,Event\n"
            "300,100,20,70,110,OnLoadScene meadow  east;OpenView Bag;"
            "Show{avgGLCmd all:400 scene:150 role:30 effect:110 ui:110}\n"
            "500,200,40,150,110,OnLoadScene meadow  east;OpenView Bag;\n");
  EXPECT_EQ(summary,
            "\n【GLRenderInfo】\n"
            "平均每秒显存分配: 2M,  平均每秒显存数据更新: 0M\n"
            "平均DC:200, 场景:70, 角色:10, 特效:110, UI:10\n"
            "平均面数:3k, 场景:1k, 角色:0k, 特效:0k, UI:0k\n"
            "平均GLCmd:400, 场景:150, 角色:30, 特效:110, UI:110\n");
}

TEST_F(RenderInfoProfile, StopsThePageAndAnswersWithTheLastUploadOnlyAndWithoutRecordsSendsHeaders) {
  host.server.Fail("", TestServer::Fault::ServerError, 1);  // the first graph's upload fails
  EXPECT_TRUE(Answered([&](ProfileCallback done) { profile.Stop(std::move(done)); }));
  EXPECT_EQ(stopped, 1);
  // Only the baseline message was sent, so there are no records and the file ends after its
  // header.
  EXPECT_EQ(Kept("dev_glcmd_graph.csv"), "all,scene,role,effect,ui,Event\n");
  EXPECT_EQ(host.uploads.size(), 4u) << "a failed upload does not end the run";
  std::string summary;
  profile.GenerateReport(summary, nullptr);
  EXPECT_THAT(summary, HasSubstr("平均DC:0, 场景:0")) << "no records: the averages stay those of the last run";
  profile.SetProfileGLRenderInfoAction([this] { ++opened; }, nullptr);
  EXPECT_EQ(opened, 1) << "closed, the page is not asked to send";
}

}  // namespace
}  // namespace Quorvel
