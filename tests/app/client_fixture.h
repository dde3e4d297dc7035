#pragma once

#include "app/client.h"
#include "app/game_root.h"
#include "foundation/tables/system_infos.h"
#include "loading/download/load_utility.h"
#include "tests/support/content/test_game.h"
#include "tests/support/engine_test.h"

namespace Quorvel {

/// Runs the client inside the test's process, with no window, so that a test can look into it and stand in for hosts.
class ClientTest : public EngineTest {
 protected:
  ClientTest() {
    for (const std::string& line : TestGame::RoutineErrors()) AllowLog(line);
    // The clock of a test all but stands while it waits on the network, so failed transfers are tried again at once.
    WebGLLoadUtility::firstRetryWait = 0;
  }

  ~ClientTest() override {
    WebGLLoadUtility::firstRetryWait = WebGLLoadUtility::kFirstRetryWait;
    client.reset();
    HostChoice::platType = WebGLPlatType::Editor;
    SystemInfos::Reset();
  }

  /// Ends the client that runs, if one does, and runs the first frame of a new one.
  void Start() {
    client.reset();
    game.Pack();
    options.package = game.Package();
    options.data = game.Data();
    Result<std::unique_ptr<Client>> started = Client::Start(options);
    if (!started) throw std::runtime_error(started.Error());
    client = *std::move(started);
    RunFrames();
  }

  /// Gives the reason of the failure, or "started".
  std::string AwaitLoad() {
    EXPECT_TRUE(RunUntil([] { return !Root().Loader().GetLoadResult().isLoading; }));
    const WebGLLoader::LoadResult& result = Root().Loader().GetLoadResult();
    return result.isSucc ? "started" : result.failedReason;
  }

  void Boot() {
    Start();
    ASSERT_EQ(AwaitLoad(), "started");
    RunFrames();
  }

  static GameRoot& Root() { return *Ref(GameRoot::Instance()); }

  static testing::AssertionResult RunLua(std::string_view text) {
    const Result<> result = Root().LuaState()->RunText(text);
    return result ? testing::AssertionSuccess() : testing::AssertionFailure() << result.Error();
  }

  /// Runs frames until the scripts have set that global.
  [[nodiscard]] static bool AwaitGlobal(std::string_view name) {
    return RunUntil([name] { return static_cast<bool>(Root().LuaState()->GetValue(name)); });
  }

  TestGame game;
  TestServer& server = game.Server();
  ClientOptions options{.queryUrl = server.QueryUrl()};
  std::unique_ptr<Client> client;
};

}  // namespace Quorvel
