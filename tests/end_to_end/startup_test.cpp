/*
 * Starts the client against a local test server and checks what it requests, keeps, logs and
 * returns when content is new, unchanged, damaged or refused. Each test has its own TestGame,
 * whose data folder outlives a single run, so a later run starts warm unless the test removes the
 * folder. Tests first arrange answers and faults on the server, then launch the client, and last
 * compare request counts, log lines and kept files. The counts add up over the runs of a test
 * until ClearRequests.
 */
#include <fmt/format.h>

#include "foundation/packs/pack_file.h"
#include "foundation/tables/host_choice.h"
#include "foundation/text/text_edit.h"
#include "platform/io/files.h"
#include "tests/support/child_process.h"
#include "tests/support/content/test_game.h"

namespace Quorvel {
namespace {

using Fault = TestServer::Fault;

// A download is requested this many times before the start gives up. A fault that lasts for fewer
// requests is ridden out, and one that lasts for exactly this many is gone when the game restarts.
constexpr int kTries = 8;
const std::string kStartupFailed = "【游戏启动失败】";
const std::string kWrongChecksum = "does not match its checksum";
// The picture has to come before the click, because the button restarts the game and the box goes
// away.
const std::string kPressBoxButton = "0 wait " + kStartupFailed + "\n+2 picture box.png\n+1 click 180 380\n";

// The asserts turn a download that reports failure into a script error.
constexpr std::string_view kFetchAllScripts = R"(
  assert(Test.Await(function(done) GameRoot.Instance:DownloadLuaBundles(nil, done) end))
  assert(Test.Await(function(done) GameRoot.Instance:DownloadGameLuaBundles(nil, done) end))
)";

class StartupTest : public testing::Test {
 protected:
  /// Has the query service answer with these further parameters, and the version that is packed now.
  void AnswerQuery(std::string_view parameters, std::optional<std::string> version = {}) {
    // Packing comes before version.txt is read, so that the version names the packs that are now
    // on the server.
    game.Pack();
    if (!version) version = *ReadTextFile(game.Cdn() / "version.txt");
    // The parameters go in as raw JSON members, so they must not be empty or end in a comma.
    server.Answer(
        "/query",
        fmt::format(R"({{"param_list":{{"report_url":"{}",{}}},"version_info":{{"assets_info":{{"version":"{}"}}}}}})",
                    server.ReportUrl(), parameters, *version));
  }

  static std::string Addresses(std::string_view primary, std::string_view backup = {}) {
    return fmt::format(R"("update_url":"{}","update_url2":"{}")", primary, backup);
  }

  /// Every file that the client keeps of the content must be the server's, byte for byte.
  void ExpectOnlySoundFiles() {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(game.Data())) {
      const std::filesystem::path original = game.Cdn() / entry.path().lexically_relative(game.Data());
      // A file without a counterpart on the server has nothing to be compared with.
      if (!FileExists(original)) continue;
      // EXPECT_TRUE keeps the bytes out of a failure's message, which gives the path instead.
      EXPECT_TRUE(*ReadFile(entry.path()) == *ReadFile(original)) << entry.path();
    }
  }

  TestGame game;
  // This binds to the server inside game, so game has to be declared first.
  TestServer& server = game.Server();
};

TEST_F(StartupTest, ColdStartThenWarmStartThenNewContent) {
  const std::string script =
      std::string(kFetchAllScripts) + "Test.Mark(require 'greeting', GameRoot.GetAssetVersion())";
  game.Write("scripts/game/greeting.lua", "return 'hello'");
  EXPECT_TRUE(game.Run(script).Logged("hello"));
  EXPECT_EQ(server.RequestCount("/cdn/"), 7) << "configuration, resources and five script packs";
  EXPECT_THAT(server.Requests("/query").at(0).query, testing::StartsWith("os=android&plat=dev&pkg=&data=&device="));

  // Without this, the seven requests of the cold start would still be in the count below.
  server.ClearRequests();
  EXPECT_TRUE(game.Run(script).Logged("hello"));
  EXPECT_EQ(server.RequestCount("/cdn/"), 0);

  game.Write("scripts/game/greeting.lua", "return 'changed'");
  EXPECT_TRUE(game.Run(script).Logged("changed"));
  EXPECT_EQ(server.RequestCount("lua_game_brotli"), 1);
  EXPECT_EQ(server.RequestCount("lua_misc_brotli"), 0) << "it has not changed";
}

TEST_F(StartupTest, AScriptRestartsTheGameEvenIfItsStopFunctionFails) {
  // GameStop asks for another restart and then raises an error, and neither may disturb the
  // restart that is under way. GameUpdate raises an error of its own if it is called after
  // GameStop in the same script state.
  game.Write("scripts/login/startup.lua", R"(
    require "test"
    function GameUpdate() assert(not stopped) end
    function GameStop()
      stopped = true
      Test.Mark("stop")
      GameRoot.Instance:Restart()
      AlipayDevice.CompareVersion("not", "numbers")
    end
    Test.Run(require "main"))");
  // Each start must find leftOver and the role level unset, although the start before it set both.
  // Starts 1 and 2 restart because they are below 3, which makes three starts with a query each,
  // and two stops.
  const std::string script = std::string(kFetchAllScripts) + R"(
    assert(leftOver == nil and WebGLGameEngineEvent.roleLevel == -1)
    leftOver = ScriptCall.CreateRectTransformGo("made by this start")
    WebGLGameEngineEvent.OnRoleInfoAck(30)
    if Test.StartCount() < 3 then Test.Restart() end)";
  for (const char* entityRuntime : {"open_rgui=0", "open_rgui=1"}) {
    server.ClearRequests();
    const ClientRun run =
        game.Run(script, {.arguments = {"--set", entityRuntime}, .expectErrors = {"is not a number"}});
    EXPECT_EQ(run.CountLog("[test]    stop"), 2) << entityRuntime;
    EXPECT_EQ(server.RequestCount("/query"), 3);
  }
}

TEST_F(StartupTest, TheExitStatusIsTheScriptsOrOneForAFailedStart) {
  game.Run("Engine.Application.Quit(42)", {.exitStatus = 42});
  // The frame limit ends a script that would otherwise go on waiting.
  game.Run("Test.WaitFrames(1e9)", {.arguments = {"--frames", "20"}});
  // A replay ends the run at its last line, and a wait that hears nothing fails it.
  const ClientRun ended = game.Run("Test.WaitFrames(1e9)", {.input = "3 picture end.png", .replayEndsTheRun = true});
  EXPECT_GT(ended.Picture("end.png").width, 0);
  game.Run("Test.WaitFrames(1e9)", {.input = "0 picture start.png\n+1 wait no such line\n",
                                    .arguments = {"--wait-limit", "1"},
                                    .expectErrors = {"The replay gives up at line 2: waited ",
                                                     "s on the clock for a log line with \"no such line\""},
                                    .exitStatus = 1});
  // This replaces the start-up script for later runs too, so it comes last.
  game.Write("scripts/login/startup.lua", "error('broken start')");
  game.Run("", {.expectErrors = {"broken start"}, .exitStatus = 1});
}

TEST_F(StartupTest, BootsAsEveryHost) {
  for (const std::string_view host : kPlatTypeNames) {
    SCOPED_TRACE(host);
    const ClientRun run = game.Run("Test.Mark('host', WebGLChannelAgent.GetPlatType())",
                                   {.arguments = {"--host", std::string(host)},
                                    .allowErrors = {"mobileWeb取不到版本号", "平台还没有值"},
                                    .width = 36,
                                    .height = 64});
    // The script logs the host as a number, which must be the enum value that the host's name
    // parses to.
    EXPECT_TRUE(run.Logged(fmt::format("host    {}", static_cast<int>(*ParsePlatType(host)))));
  }
}

TEST_F(StartupTest, RidesOutPassingFaults) {
  // Each path fails once in each of four ways. The last underscore in lua_game_ keeps lua_gamecfg
  // from matching.
  for (const char* path : {"/query", "initcfg", "initres", "lua_login", "lua_game_"}) {
    for (const Fault fault : {Fault::Refuse, Fault::NotFound, Fault::ServerError, Fault::CutShort}) {
      server.Fail(path, fault, 1);
    }
  }
  // With this fifth failure, initres needs 4 + 1 + 1 = 6 requests, and the stall brings /query to
  // the same number. Both stay within the limit of 8.
  server.Fail("initres", Fault::Truncated, 1);
  server.Fail("/query", Fault::Stall, 1);
  game.Run(kFetchAllScripts, {.allowErrors = {"下载异常"}, .width = 36, .height = 64});
  EXPECT_EQ(server.RequestCount("/query"), 6);
  EXPECT_EQ(server.RequestCount("initres"), 6);
  ExpectOnlySoundFiles();
}

TEST_F(StartupTest, ALastingFaultShowsTheMessageBoxWhoseButtonRestarts) {
  // A fault that lasts for kTries uses up the first start, and the restart from the box finds the
  // server well again. One truncated query is enough: if a reply that cannot be parsed were asked
  // for again, the second would succeed and no box would appear.
  const struct {
    const char* path;
    Fault fault;
    int times;
    const char* reason;
  } cases[] = {
      {"/query", Fault::ServerError, kTries, "Kết nối server thất bại"},
      {"/query", Fault::Truncated, 1, "Phân giải Query thất bại"},
      {"initcfg", Fault::NotFound, kTries, "LoadInitCfg Fail"},
      {"initcfg", Fault::Altered, kTries, "LoadInitCfg Fail"},
      {"initres", Fault::Altered, kTries, "LoadInitResLzmaBundle Fail"},
      {"lua_login", Fault::Altered, kTries, "LoadLoginLuaLzma Fail"},
  };
  for (const auto& [path, fault, times, reason] : cases) {
    SCOPED_TRACE(reason);
    // Packs kept from the case before would spare the client the very request that is meant to
    // fail.
    std::filesystem::remove_all(game.Data());
    server.Fail(path, fault, times);
    const ClientRun run = game.Run("Test.Mark('running')",
                                   {.input = kPressBoxButton,
                                    .expectErrors = {reason, kStartupFailed},
                                    .allowErrors = {"url为空", "下载异常", "RequestQueryUrl Fail", kWrongChecksum}});
    EXPECT_TRUE(run.Logged("running"));
    EXPECT_THAT(run.Picture("box.png").At(130, 380), IsColor(0, 160, 0)) << "the box's button";
    ExpectOnlySoundFiles();
  }
}

TEST_F(StartupTest, AnAlteredPackThatStillDecodesIsNeitherUsedNorKept) {
  const std::string script = std::string(kFetchAllScripts) + "Test.Mark('genuine', require 'greeting')";
  game.Write("scripts/game/greeting.lua", "return 'genuine'");
  game.SetScript(script);
  game.Pack();
  const struct {
    std::string_view pack, text, forged;
  } cases[] = {{"initcfg", "lua_misc", "lua_MISC"},
               {"initres", "shaders", "SHADERS"},
               {"lua_login", "genuine", "ALTERED"},
               {"lua_game_", "genuine", "ALTERED"}};

  // Each is found in the data folder, and then comes from the server once more before the real one does.
  for (const auto& [pack, text, forged] : cases) {
    for (const auto& entry : std::filesystem::directory_iterator(game.Cdn() / "lzmas")) {
      const std::string name = entry.path().filename();
      if (!name.starts_with(pack)) continue;
      const Result<OpenedPack> opened = OpenPack(*ReadFile(entry.path()));
      // Packing the changed payload anew gives a file that still decodes, so it takes the checksum
      // to tell it from the real one. The payload is read from the opened buffer, which is why the
      // release has to wait until after this.
      const Bytes file = WritePack(AsBytes(ReplaceAll(AsText(opened->Payload()), text, forged)));
      WebGLSharedBuffers::Release(opened->buffer, DestroyType::Immediate);
      // The forged pack takes the real one's name, as if an earlier run had kept it.
      ASSERT_TRUE(WriteFile(game.Data() / "lzmas" / name, file));
      // Each pack's handler has its own isFirst, so its first reply carries the forged body and
      // later ones keep the real one.
      server.OnRequest(name, [body = std::string(AsText(file)), isFirst = true](auto&, Serve::Reply& reply) mutable {
        if (std::exchange(isFirst, false)) reply.body = body;
      });
    }
  }
  const ClientRun run = game.Finish(*game.Start(), {.allowErrors = {kWrongChecksum, "下载异常"}});
  // Had a forged script pack been used, one of these words would read ALTERED.
  EXPECT_TRUE(run.Logged("genuine    genuine"));
  // Four packs, each refused once from the data folder and once from the server, make 8.
  EXPECT_EQ(run.CountLog(kWrongChecksum), 2 * std::ssize(cases));
  ExpectOnlySoundFiles();
}

TEST_F(StartupTest, AFailingPrimaryGivesWayToTheBackup) {
  // It serves the same folder as the game's own server but counts its requests separately.
  TestServer backup(game.Cdn());
  game.SetScript(kFetchAllScripts);
  game.Write("scripts/gamecfg/long.lua", "return 'enough for the garbled half to spare the header'");

  // Nothing can come from the primary, so the configuration, the resources and the five script
  // packs all have to come from the backup.
  AnswerQuery(Addresses(TestServer::DeadUrl(), backup.ContentUrl()));
  game.Run(kFetchAllScripts, {.expectErrors = {"切换Url"}, .allowErrors = {"下载异常"}});
  EXPECT_EQ(backup.RequestCount("/lzmas/"), 7);

  // A pack that arrives whole but altered counts the same.
  std::filesystem::remove_all(game.Data());
  backup.ClearRequests();
  server.Behave();
  AnswerQuery(Addresses(server.ContentUrl(), backup.ContentUrl()));
  // Without a number of times the fault lasts, so only the backup can deliver a sound lua_gamecfg.
  server.Fail("lua_gamecfg", Fault::Altered);
  game.Run(kFetchAllScripts, {.allowErrors = {"切换Url", "下载异常", kWrongChecksum}});
  EXPECT_EQ(backup.RequestCount("lua_gamecfg"), 1);
  ExpectOnlySoundFiles();
}

TEST_F(StartupTest, ABackupThatEqualsThePrimaryIsNotTriedForEver) {
  AnswerQuery(Addresses(server.ContentUrl(), server.ContentUrl()));
  server.Fail("initcfg", Fault::NotFound);
  game.Finish(*game.Start(),
              {.expectErrors = {kStartupFailed}, .allowErrors = {"LoadInitCfg", "下载异常"}, .exitStatus = 1});
  // Switching to the equal address would begin another round of tries and take the count past 8.
  EXPECT_EQ(server.RequestCount("initcfg"), kTries);
}

TEST_F(StartupTest, AClientKilledInTheMiddleOfADownloadStartsCleanly) {
  game.SetScript(kFetchAllScripts);
  for (const char* pack : {"initcfg", "initres", "lua_login", "lua_xinshou", "lua_game_"}) {
    // The fault strikes once, so the next client can get past this pack with whatever the killed
    // one left in the data folder.
    server.Fail(pack, Fault::StallHalf, 1);
    // The loop below polls until the request has arrived, so that the kill falls within the
    // download, and fails the test if the client ends by itself first.
    const std::unique_ptr<ChildProcess> client = game.Start();
    while (server.RequestCount(pack) == 0) ASSERT_FALSE(client->Wait(0)) << client->Output();
    client->Kill();
  }
  game.Run(kFetchAllScripts);
  ExpectOnlySoundFiles();
}

TEST_F(StartupTest, AVersionThatClimbsOutOfTheDataFolderIsNotStored) {
  game.Pack();
  std::filesystem::path config;
  for (const auto& entry : std::filesystem::directory_iterator(game.Cdn() / "lzmas")) {
    if (entry.path().filename().string().starts_with("initcfg")) config = entry.path();
  }
  // In this version "x/.." cancels out, and the other two steps climb from the lzmas folder
  // through the data folder to its parent.
  AnswerQuery(Addresses(server.ContentUrl()), "x/../../../escaped_a");
  // The real configuration is served for the odd path, so the start gets past that step and fails
  // at the resources.
  server.Answer("escaped", *ReadTextFile(config));
  game.Finish(*game.Start(), {.expectErrors = {"LoadInitResLzmaBundle Fail", kStartupFailed},
                              .allowErrors = {kWrongChecksum, "下载异常"},
                              .exitStatus = 1});
  EXPECT_FALSE(FileExists(game.Data().parent_path() / "escaped"));
}

TEST_F(StartupTest, ScriptsComeOnlyOverHttpsOrFromThisMachine) {
  for (const std::string& address : {std::string("http://content.invalid/cdn"), "file://" + game.Cdn().string()}) {
    server.Behave();
    AnswerQuery(Addresses(address));
    // The expected text leaves the quotation mark open, because a path may follow the address.
    game.Finish(*game.Start(), {.expectErrors = {"Refused \"" + address, kStartupFailed}, .exitStatus = 1});
  }
  // The query service's own address is held to the same rule.
  game.Finish(*game.Start({.arguments = {"--query-url", "http://query.invalid/"}}),
              {.expectErrors = {"Refused", "RequestQueryUrl Fail", kStartupFailed},
               .allowErrors = {"ReportMgr"},
               .exitStatus = 1});
}

TEST_F(StartupTest, ABadArgumentGetsOneLineAndStatusTwo) {
  const std::vector<std::string> mistakes[] = {
      {"--size", "wide"}, {"--size", "0x5"},          {"--host", "Toaster"},    {"--set", "key"},
      {"--frames", "-1"}, {"--input", "missing.txt"}, {"--package", "missing"}, {"--unknown"},
      {"--size", "3x"},   {"--fixed-step", "nan"},    {"--wait-limit", "0"}};
  for (const std::vector<std::string>& arguments : mistakes) {
    const ClientRun run = game.Finish(*game.Start({.arguments = arguments}), {.exitStatus = 2});
    // The pattern has to match the whole log, so a second line fails the test as surely as a
    // missing one.
    EXPECT_THAT(run.log, testing::MatchesRegex("quorvel: [^\n]{1,240}\n")) << arguments[0];
    EXPECT_THAT(run.log, testing::HasSubstr(arguments[0]));
  }
}

}  // namespace
}  // namespace Quorvel
