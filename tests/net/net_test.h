#pragma once

#include <cstdio>
#include <sstream>

#include "foundation/time/srp_scheduler.h"
#include "net/clients/base_net_client.h"
#include "net/clients/socket_net_client.h"
#include "net/net_bindings.h"
#include "platform/io/files.h"
#include "platform/io/stored_settings.h"
#include "platform/objects/loop/player_loop.h"
#include "tests/support/script_test.h"
#include "tests/support/test_paths.h"

namespace Quorvel {

/// peer.py, running for as long as this lives.
class Peer {
 public:
  explicit Peer(bool tls = false) {
    // Debian's own interpreter is the one that has its python3-websockets.
    const std::string command =
        fmt::format("exec /usr/bin/python3 '{}' '{}' {}", (SourceFolder() / "tests/net/peer.py").string(),
                    folder.Path().string(), tls ? "tls" : "");
    process = popen(command.c_str(), "we");
    EXPECT_TRUE(EngineTest::RunUntil([&] { return FileExists(folder / "ports"); }));
    std::istringstream(ReadTextFile(folder / "ports").ValueOr("")) >> tcpPort >> webPort >> silentPort >> deafPort;
  }
  ~Peer() { pclose(process); }

  /// Waits for a connection to end, and gives the peer's line about it.
  std::string Ending() const {
    std::string line;
    EXPECT_TRUE(
        EngineTest::RunUntil([&] { return (line = ReadTextFile(folder / "ended").ValueOr("")).ends_with('\n'); }));
    return line;
  }

  TempFolder folder;
  int tcpPort = 0;
  int webPort = 0;
  int silentPort = 0;  ///< Accepts, and never reads or answers.
  int deafPort = 0;    ///< Neither accepts nor refuses.

 private:
  FILE* process;
};

/// Scripts with the network bound, and a scheduler that runs each frame.
class NetTest : public ScriptTest {
 protected:
  /// `got` collects the bodies, `events` the other callbacks, and `onMessage` hears each body too.
  static constexpr std::string_view kPrelude = R"(
    SEND, SEND_IN_PIECES, SEND_AND_CLOSE, SEND_AND_RESET, STOP_READING, SEND_RAW = 1, 2, 3, 4, 5, 6
    function body(id, rest) return struct.pack('<H', id) .. (rest or '') end
    function frame(bytes) return struct.pack('<I4', #bytes) .. bytes end
    function frames(ids)
      local stream = {}
      for i, id in ipairs(ids) do stream[i] = frame(body(id)) end
      return table.concat(stream)
    end
    function order(id, bytes) client:SendMsg(body(id, bytes)) end

    function open(host, port, secure)
      got, events = {}, ''
      client = WebGLSocketNetClient.CreateNetClient()
      WebGLSocketNetClient.ListenMessage(client, function(bytes, length)
        assert(#bytes == length)
        got[#got + 1] = bytes
        if onMessage then onMessage(bytes) end
      end)
      WebGLSocketNetClient.ListenDisconnect(client, function() events = events .. 'down(' .. #got .. ') ' end)
      client:Connect(host, port, secure or false, function(ok)
        events = events .. (ok and 'up ' or 'failed ')
        if ok then client:StartReceive() end
      end)
    end
    function Evaluate(expression) return tostring(loadstring('return ' .. expression)()) end
    function Client() return client end)";

  NetTest() {
    SRPScheduler::Instance().Initialize();
    SRPScheduler::Instance().SetHasEngineObject(true);  // in place of the engine object
    PlayerLoop::On(Phase::PreUpdate).Add([] { SRPScheduler::Instance().Update(); }, this);
    script.Open(ScriptState::Library::Struct);
    BindNet(globals);
    EXPECT_TRUE(RunLua(kPrelude));
    // The clients write their ordinary course at error level.
    for (const char* line : {"Connect: ", "OnSocketOpen", "OnSocketClose", "Clear: ", "Disconnect, ", "不是报错"}) {
      AllowLog(line);
    }
  }

  ~NetTest() override {
    PlayerLoop::On(Phase::PreUpdate).RemoveOwner(this);
    SRPScheduler::Instance().Dispose();
    SRPScheduler::Instance().SetHasEngineObject(false);
    StoredSettings::Reload();
    BaseNetClient::tryStopMsgForLoadScene = nullptr;
    BaseNetClient::SetUseProcessBudgetLimit(true);
    WebGLSocketNetClient::SetUseApplicationWebSocket(true);
  }

  std::string Evaluate(std::string_view expression) {
    return script.GetFunction("Evaluate").Call<std::string>(expression);
  }

  testing::AssertionResult WaitFor(std::string_view condition) {
    if (RunUntil([&] { return Evaluate(condition) == "true"; }, kFrameSeconds, 30)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "never " << condition << "; events: " << Evaluate("events");
  }

  /// Waits for the events to become `expected`, and checks that no more follow.
  void ExpectEvents(std::string_view expected) {
    EXPECT_TRUE(WaitFor(fmt::format("#events >= {}", expected.size())));
    RunFrames(3);
    EXPECT_EQ(Evaluate("events"), expected);
  }

  void Open(int port, std::string_view host = "localhost", bool secure = false) {
    EXPECT_TRUE(RunLua(fmt::format("open('{}', {}, {})", host, port, secure)));
  }
};

}  // namespace Quorvel
