/*
 * Checks three recorders of content loading: one for downloads, one for asset loads and one for
 * created objects. The tests call a recorder with times and frame numbers given by hand and
 * compare the whole table that BuildReport returns, so a changed column or rounding shows as a
 * text difference. Recording begins with Start. GenerateReport adds a section to a summary string
 * that the recorders share and uploads the table, which ReportHost catches.
 */
#include "profiling/profiles/content/loading_profiles.h"
#include "foundation/tables/game_flags.h"
#include "render/modules/srp_effect.h"
#include "tests/profiling/report_host.h"
#include "tests/support/content/entity_test.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

using Engine::EngineTest;
using testing::HasSubstr;

class LoadingProfiles : public EngineTest {
 protected:
  ReportHost host;
  WebGLDownloadProfile downloads;
  WebGLLoadProfile loads;
  WebGLGoProfile objects;
};

TEST(DownloadNames, ListDownloadsWithoutTheContentAddressAndPacksWithoutTheirVersion) {
  struct Case {
    std::string_view name, listed;
  };
  for (const auto& [name, listed] :
       {Case{"http://cdn/a/maps/meadow_1.ab", "maps/meadow_1.ab"}, Case{"http://backup/maps/frost.ab", "maps/frost.ab"},
        Case{"http://elsewhere/x.ab", "http://elsewhere/x.ab"}, Case{"maps/meadow", "maps/meadow"}}) {
    EXPECT_EQ(ShortDownloadName(name, "http://cdn/a", "http://backup"), listed) << name;
  }
  EXPECT_EQ(ShortDownloadName("http://cdn/a/x", "", ""), "http://cdn/a/x") << "no address before the query answers";
  // What is cut is an underscore with sixteen digits. _123 is too short and stays, but
  // 9999999999999999 stays too, so the number of digits alone does not decide it.
  for (const auto& [pack, listed] :
       {Case{"lzmas/ui_0000000000000000", "lzmas/ui"}, Case{"lzmas/ui_0000000002147483", "lzmas/ui"},
        Case{"lzmas/ui_9999999999999999", "lzmas/ui_9999999999999999"}, Case{"lzmas/ui_123", "lzmas/ui_123"},
        Case{"lzmas/ui", "lzmas/ui"}}) {
    EXPECT_EQ(PackNameWithoutVersion(pack), listed) << pack;
  }
}

TEST_F(LoadingProfiles, KeepOneRowADownloadFromItsFirstStartAndOneAPack) {
  GameFlags::roleLevel = 12;
  downloads.Start();
  downloads.OnDownloadComplete("cached", 10, 1);  // served from a cache, never started: no row
  downloads.OnDownloadStart("maps/meadow", 3, LoadPriority::High, 1.5f);
  downloads.OnDownloadStart("maps/meadow", 0, LoadPriority::Low, 2);  // a retry
  // 4096 bytes are listed as 4.0 kb, and the cost is 2.25 - 1.5 = 0.750 s. The second completion
  // changes neither but brings Count to 2, while video.mp4 starts without completing and shows 0.
  downloads.OnDownloadComplete("maps/meadow", 4096, 2.25f);
  downloads.OnDownloadComplete("maps/meadow", 1, 9);
  // A file address gets no row, so the pack below takes index 1.
  downloads.OnDownloadStart("file:///data/x.ab", 0, LoadPriority::Normal, 3);
  downloads.OnUnCompressLzma("lzmas/ui_0000000000000000", 2048, 4);
  downloads.OnUnCompressLzma("lzmas/ui_0000000000000000", 1, 5);
  downloads.OnDownloadStart("video.mp4", 0, LoadPriority::Normal, 6);
  // Reset before the table is built: the rows still say Lv.12, so the level is taken while
  // recording, not while reporting.
  GameFlags::roleLevel = GameFlags::kNoRole;
  EXPECT_EQ(downloads.BuildReport(),
            "Index, Name, Time(s), CostTime(s), WaitFrameInQueue, Size(kb), Priority, RoleLevel, Count\n"
            "0, maps/meadow, 1.500, 0.750, 3, 4.0, High, Lv.12, 2\n"
            "1, lzmas/ui, 4.000, -, -, 2.0, -, Lv.12, -\n"
            "2, video.mp4, 6.000, 0.000, 0, 0.0, Normal, Lv.12, 0\n");
}

TEST_F(LoadingProfiles, ListLoadsAndEventsInTheOrderTheyCame) {
  loads.Start();
  loads.OnLoadStart("icons", "gem", LoadPriority::Low, true, 1);
  // The load is still pending, so this priority replaces Low in its row.
  loads.ChangeLoadPriority("icons", "gem", LoadPriority::UISprite);
  loads.AddEventAt("OnLoadScene meadow", 1.5f);
  // The same event text again adds no row, and the first time, 1.500, stays.
  loads.AddEventAt("OnLoadScene meadow", 1.6f);
  // A repeated start leaves the row as it was: time 1.000, async True, priority UISprite.
  loads.OnLoadStart("icons", "gem", LoadPriority::High, false, 2);
  loads.OnLoadComplete("icons", "gem", 4, 2);
  loads.ChangeLoadPriority("icons", "gem", LoadPriority::Sync);  // loaded already: kept
  // A completion without a start has no row to fill and creates none.
  loads.OnLoadComplete("icons", "unknown", 1, 1);
  EXPECT_EQ(loads.BuildReport(),
            "Index, Name, AssetBundle, Time(s), WaitDownloadFrame, WaitLoadFrame, Async, Priority, RoleLevel, Count\n"
            "0, gem, icons, 1.000, 4, 2, True, UISprite, Lv.-1, 1\n"
            "1, 【Event】OnLoadScene meadow, -, 1.500, -, -, -, -, Lv.-1, -\n");
}

TEST_F(LoadingProfiles, CountObjectsByTemplateAndReportThreeTables) {
  objects.Start();
  // Five creations in frames 10 to 14 become one row with InstantCount 5 and the last frame, 14. A
  // null object is accepted and gives a ParticleCount of 0.
  for (int frame = 10; frame < 15; ++frame)
    objects.OnCreateGameObject("actors", "hero", nullptr, LoadPriority::High, frame);
  // The first object of a template counts the renderers its effect culls; later ones change nothing.
  SceneObject& spark = *New<SceneObject>("spark");
  // Three empty entries are enough, because ParticleCount is the length of this list.
  spark.AddComponent<SRPEffect>()->cullingRendererList.resize(3);
  objects.OnCreateGameObject("effects", "spark", &spark, LoadPriority::Low, 20);
  objects.OnCreateGameObject("effects", "spark", New<SceneObject>("plain"), LoadPriority::Low, 20);
  objects.OnCreateGameObject("actors", "slime", New<SceneObject>("slime"), LoadPriority::Normal, 21);
  EXPECT_EQ(objects.BuildReport(),
            "Name, AssetBundle, InstantCount, Priority, ParticleCount, frame\n"
            "hero, actors, 5, High, 0, 14\n"
            "slime, actors, 1, Normal, 0, 21\n"
            "spark, effects, 2, Low, 3, 20\n");

  std::string summary;
  // downloads and loads were never started here, yet each still adds its section and uploads a
  // table. Sections and uploads follow the order of this list, which makes dev_go.csv the third.
  for (WebGLBaseProfile* profile : std::initializer_list<WebGLBaseProfile*>{&downloads, &loads, &objects}) {
    profile->GenerateReport(summary, nullptr);
  }
  EXPECT_EQ(summary, "\n【Download】\n待完善\n\n【Load】\n待完善\n\n【Res-SceneObject】\n待完善\n");
  ASSERT_EQ(host.uploads.size(), 3u);
  EXPECT_EQ(host.uploads[2].fileName, "dev_go.csv");
  objects.Stop(nullptr);
  objects.Start();
  // The rows outlive Stop and Start: hero goes from 5 to 6 and its frame to 30, while its priority
  // stays High although Low is passed.
  objects.OnCreateGameObject("actors", "hero", nullptr, LoadPriority::Low, 30);
  EXPECT_THAT(objects.BuildReport(), HasSubstr("\nhero, actors, 6, High, 0, 30\n")) << "a new recording goes on";
}

}  // namespace
}  // namespace Quorvel

namespace Quorvel {
namespace {

using GoProfileOfEntities = EntityTest;

TEST_F(GoProfileOfEntities, CountTheRenderersThatTheEntitysEffectCulls) {
  // The list links two renderers, the entity's own and that of its child Spark, hence the
  // ParticleCount of 2.
  RGUINode& effect = Build(R"({"name": "Fx", "components": {"Transform": {}, "MeshRenderer": {},
      "SRPEffect": {"cullingRendererList": [{"rendererLinkId": "."}, {"rendererLinkId": "Spark"}]}},
    "children": [{"name": "Spark", "components": {"Transform": {}, "MeshRenderer": {}}}]})");
  RunFrames();
  WebGLGoProfile objects;
  objects.Start();
  objects.OnCreateGameObject("effects", "fx", effect.GetGameObject(), LoadPriority::Normal, 3);
  EXPECT_EQ(objects.BuildReport(),
            "Name, AssetBundle, InstantCount, Priority, ParticleCount, frame\n"
            "fx, effects, 1, Normal, 2, 3\n");
}

}  // namespace
}  // namespace Quorvel
