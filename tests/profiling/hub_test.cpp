#include "foundation/profile_hooks.h"
#include "foundation/time/srp_time.h"
#include "loading/residency/memory.h"
#include "platform/objects/loop/time.h"
#include "platform/script/script_module.h"
#include "platform/script/script_state.h"
#include "profiling/profiles.h"
#include "profiling/profiles/frame/cpu_profile.h"
#include "profiling/profiles/frame/fps_profile.h"
#include "profiling/profiling_bindings.h"
#include "tests/profiling/report_host.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

using Engine::EngineTest;

class ProfileHub : public EngineTest {
 protected:
  ReportHost host;
};

TEST_F(ProfileHub, StaysOutOfTheHooksUntilOpenedAndAfterAStop) {
  EXPECT_EQ(ProfileHooks::listener, nullptr);
  auto& lazy = WebGLProfiles::Get<WebGLCpuProfile>();
  EXPECT_EQ(&WebGLProfiles::Get<WebGLCpuProfile>(), &lazy) << "created once, then kept";
  lazy.Start();
  WebGLProfiles::OnGameUpdateBegin();
  WebGLProfiles::OnGameUpdateEnd();
  EXPECT_EQ(lazy.RecordCount(), 0u) << "a closed hub forwards nothing";

  WebGLProfiles::OpenProfile();
  ASSERT_NE(ProfileHooks::listener, nullptr);
  auto& opened = WebGLProfiles::Get<WebGLCpuProfile>();
  EXPECT_NE(&opened, &lazy) << "opening makes every profile anew";
  opened.Start();
  ProfileHooks::listener->OnGameUpdateBegin();
  ProfileHooks::listener->OnLuaUpdateBegin();
  ProfileHooks::listener->OnLuaUpdateEnd();
  ProfileHooks::listener->OnGameUpdateEnd();
  EXPECT_EQ(opened.RecordCount(), 2u);

  const auto weak = WebGLProfiles::WeakProfile(WebGLProfileType::WebGLCpuProfile);
  WebGLProfiles::OnGameStop();
  EXPECT_EQ(ProfileHooks::listener, nullptr);
  EXPECT_TRUE(weak.expired()) << "the hub owns its profiles and drops them at a stop";
  EXPECT_FALSE(WebGLProfiles::IsOpenProfile());
}

TEST_F(ProfileHub, GivesEveryProfileTheGamesEventsInOneForm) {
  WebGLProfiles::OpenProfile();
  auto& fps = WebGLProfiles::Get<WebGLFpsProfile>();
  fps.Start();
  fps.Step(10.2f, 0.02f);
  fps.Step(11.0f, 0.02f);
  // A record prints the events of the second that it is named after.
  Engine::Time::AdvanceClock(11.5 - Engine::Time::PreciseRealTime());
  SRPTime::Update();
  ProfileHooks::listener->OnRoleLevelUp(35);
  ProfileHooks::listener->OnLoadSceneBegin("map_01");
  ProfileHooks::listener->OnOtherEvent("boss, phase 2");
  EXPECT_THAT(fps.BuildReport(), testing::HasSubstr(",OnRoleLevelUp 35;OnLoadScene map_01;boss  phase 2;Show{"));
}

TEST_F(ProfileHub, ReachesTheScriptsCollectorAndNamesThePlatformByMemoryClass) {
  std::vector<std::string> options;
  WebGLProfiles::SetLuaCollectgarbageAction([&](std::string_view option) {
    options.emplace_back(option);
    return 512.0;
  });
  EXPECT_EQ(WebGLProfiles::GetLuaMem(), 512.0);
  WebGLProfiles::SetLuaGCState(false);
  WebGLProfiles::SetLuaGCState(true);
  EXPECT_THAT(options, testing::ElementsAre("count", "stop", "restart"));

  const MemoryCapacity kept = WebGLMemory::memoryCapacity;
  for (const auto& [capacity, name] :
       {std::pair{MemoryCapacity::Low, "IOS"}, {MemoryCapacity::Normal, "Android"}, {MemoryCapacity::Big, "Android"}}) {
    WebGLMemory::memoryCapacity = capacity;
    EXPECT_EQ(WebGLProfiles::GetPlatformName(), name);
  }
  WebGLMemory::memoryCapacity = kept;
}

TEST_F(ProfileHub, FetchesSummaryFilesWithTheGameIdBeforeEachDot) {
  WebGLProfiles::SetReportUrl("http://127.0.0.1:9/profile/report", "G");
  EXPECT_EQ(WebGLProfiles::DownloadAddress("errorlog_all_Android.csv"),
            "http://127.0.0.1:9/json/errorlog_all_Android_G.csv");
  EXPECT_EQ(WebGLProfiles::DownloadAddress("a.b.txt"), "http://127.0.0.1:9/json/a_G.b_G.txt");
}

TEST_F(ProfileHub, AnswersTheScriptsWhetherItIsOpen) {
  Engine::ScriptState scripts;
  Engine::ScriptModule globals = scripts.Globals();
  BindProfiles(globals);
  ASSERT_TRUE(
      scripts.RunText("local hub = Quorvel.WebGL.WebGLProfiles "
                      "function State() return tostring(hub.IsOpenProfile()) .. tostring(hub.IsPowerProfiling()) end"));
  EXPECT_EQ(scripts.GetFunction("State").Call<std::string>(), "falsefalse");
  WebGLProfiles::OpenProfile();
  EXPECT_EQ(scripts.GetFunction("State").Call<std::string>(), "truefalse") << "this build has no power test";
  EXPECT_TRUE(scripts.RunText("WebGLProfileServer.StartCollectFps() WebGLProfileServer.StopCpuProfile()"));
}

}  // namespace
}  // namespace Quorvel
