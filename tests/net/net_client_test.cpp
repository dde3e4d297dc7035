/*
 * Drives the script-facing network client against a separate peer process and checks what scripts
 * see: bodies, callbacks and log lines. Tests connect through the Lua function open, tell the peer
 * what to do by sending it messages through order, then run frames until got and events reach the
 * expected state. Expectations often differ by transport, since a web socket failure shows as two
 * disconnect events. The transport switch, stored settings and scene hook outlive a single client,
 * and the fixture's destructor resets them.
 */
#include "net/net_settings.h"
#include "net/web_socket/web_socket.h"
#include "platform/io/http/web_request.h"
#include "tests/net/net_test.h"
#include "tests/support/test_server.h"

namespace Quorvel {
namespace {

/// Runs once over TCP and once over web sockets.
class BothTransports : public NetTest, public testing::WithParamInterface<bool> {
 protected:
  BothTransports() {
    WebGLSocketNetClient::SetUseApplicationWebSocket(IsWeb());
    // On a busy machine the peer may need more than the usual two seconds to read what is queued and answer a close.
    StoredSettings::SetInt(NetSettings::kCloseTimeoutKey, 120'000);
  }

  static bool IsWeb() { return GetParam(); }
  int PeerPort() const { return IsWeb() ? peer.webPort : peer.tcpPort; }

  void Connect() {
    Open(PeerPort());
    ExpectEvents("up ");
  }

  /// A failure raises the event twice on web sockets.
  static std::string Failed(int bodiesBefore) {
    const std::string down = fmt::format("down({}) ", bodiesBefore);
    return IsWeb() ? down + down : down;
  }

  /// Stops processing, and has the peer send `stream`, which must hold `count` bodies.
  void Queue(std::string_view stream, size_t count) {
    // Stopping comes before the order, so nothing is delivered while the stream arrives, and
    // resuming meets a backlog of exactly `count` bodies.
    ASSERT_TRUE(RunLua(fmt::format("got = {{}}; client:SetStopProcess(true); order(SEND, {})", stream)));
    const auto client = script.GetFunction("Client").Call<std::shared_ptr<BaseNetClient>>();
    ASSERT_TRUE(RunUntil([&] { return client->ReadMessageCount() == count; }));
    ASSERT_EQ(Evaluate("#got"), "0");
  }

  // Runs no frame between resuming and counting, so the result is what SetStopProcess(false)
  // delivered inside the call itself.
  std::string CountAfterResuming() {
    EXPECT_TRUE(RunLua("client:SetStopProcess(false)"));
    return Evaluate("#got");
  }

  Peer peer;
};

INSTANTIATE_TEST_SUITE_P(, BothTransports, testing::Bool(), [](auto info) { return info.param ? "Web" : "Tcp"; });

TEST_P(BothTransports, BodiesArriveWholeAndInOrderHoweverTheStreamIsCut) {
  Connect();
  if (IsWeb()) {
    // The last body is two id bytes plus 299999 pairs of a zero byte and an x: 2 + 599998 = 600000
    // bytes, or 585 whole kilobytes.
    ExpectLog("receiveBuffer length too long, 600000 600000");
    ExpectLog("msgId=70, size=585kb");
  }
  // Sixty bodies go through three times, in pieces, as one stream and echoed one by one, which
  // makes the 180 awaited below. The length (i - 1) % 7 * i is zero for i = 1, 8, 15 and so on, so
  // bodies of an id alone are covered too.
  ASSERT_TRUE(RunLua(R"(
    sent = {}
    for i = 1, 60 do sent[i] = body(10 + i, string.rep(string.char(i - 1), (i - 1) % 7 * i)) end
    sent[60] = body(70, string.rep('\0x', 299999))
    local stream = ''
    for _, bytes in ipairs(sent) do stream = stream .. frame(bytes) end
    order(SEND_IN_PIECES, stream)
    order(SEND, stream)
    for _, bytes in ipairs(sent) do client:SendMsg(bytes) end)"));
  ASSERT_TRUE(WaitFor("#got == 180"));
  EXPECT_TRUE(RunLua("for i, bytes in ipairs(got) do assert(bytes == sent[(i - 1) % 60 + 1], i) end"));
}

TEST_P(BothTransports, TheBudgetFollowsTheBacklog) {
  Connect();
  // Pairs of backlog and bodies delivered on resuming. The figures fit a fifth of the backlog,
  // rounded down and held between 10 and 200: 49 gives 9, raised to 10; 999 gives 199; 5000 gives
  // 1000, cut to 200.
  for (const auto& [queued, delivered] : {std::pair{7, 7}, {49, 10}, {55, 11}, {999, 199}, {5000, 200}}) {
    Queue(fmt::format("frames{{9}}:rep({})", queued), queued);
    EXPECT_EQ(CountAfterResuming(), std::to_string(delivered)) << queued;
    ASSERT_TRUE(RunLua("Quorvel.WebGL.BaseNetClient.SetUseProcessBudgetLimit(false)"));
    RunFrames();
    EXPECT_EQ(Evaluate("#got"), std::to_string(queued));
    BaseNetClient::SetUseProcessBudgetLimit(true);
  }
}

TEST_P(BothTransports, ACapEndsTheFrame) {
  Connect();
  ASSERT_TRUE(
      RunLua("client:SetReadMsgMaxCount(20, 3); client:SetReadMsgMaxCount(20, 9); "
             "client:SetReadMsgMaxCount(21, 1)"));
  // The second call for id 20 does not raise its cap from 3 to 9, so the fourth 20 stays behind on
  // resuming. The later totals trace as 20, 21, 21 and then 21, 9.
  Queue("frames{20, 20, 20, 20, 21, 21, 21, 9}", 8);
  EXPECT_EQ(CountAfterResuming(), "3");
  RunFrames();
  EXPECT_EQ(Evaluate("#got"), "6");
  RunFrames();
  EXPECT_EQ(Evaluate("#got"), "8");
}

TEST_P(BothTransports, ASceneChangeWaitsForItsScene) {
  std::function<void(bool)> resume;
  bool downloaded = false;
  BaseNetClient::tryStopMsgForLoadScene = [&](int32_t, int32_t sceneId, std::function<void(bool)> setStop) {
    if (sceneId != 7 || downloaded) return false;
    (resume = setStop)(true);
    return true;
  };
  Connect();
  Queue("frame(struct.pack('<HHi4', 1100, 0, 6)) .. frame(struct.pack('<HHi4', 1100, 0, 7)) .. frames{9}", 3);
  EXPECT_EQ(CountAfterResuming(), "1");
  RunFrames(5);
  EXPECT_EQ(Evaluate("#got"), "1");

  // The flag must change before resuming, so that the hook lets scene 7 pass if it is asked again.
  // Both waiting bodies then arrive within the resume call, without a frame.
  downloaded = true;
  resume(false);
  EXPECT_EQ(Evaluate("#got == 3 and got[3] == body(9)"), "true");

  ASSERT_TRUE(RunLua("client:Clear(); client = nil; collectgarbage()"));
  resume(false);
}

TEST_P(BothTransports, HandlersMayStopResumeFailAndClear) {
  Connect();
  ASSERT_TRUE(RunLua(R"(
    function onMessage(bytes)
      local id, count = struct.unpack('<H', bytes), #got
      if id == 10 then client:SetStopProcess(true) end
      if id == 11 then client:SetStopProcess(false); assert(#got == count, 'delivered inside a handler') end
      if id == 12 then error('handler failed') end
      if id == 13 then client:Clear(); client:Clear(); client = nil; collectgarbage() end
    end)"));
  // Bodies 9 and 10 arrive, and 10 stops processing, giving 2. Then come 11, 9, 12, 9 and 13,
  // giving 7: the error in 12 does not cost the bodies behind it, and the final 9 is dropped
  // because 13 clears the client.
  Queue("frames{9, 10, 11, 9, 12, 9, 13, 9}", 8);
  EXPECT_EQ(CountAfterResuming(), "2");
  ExpectLog("handler failed");
  CountAfterResuming();
  RunFrames(3);
  EXPECT_EQ(Evaluate("#got"), "7");
}

TEST_P(BothTransports, TheServersLastMessagesAreDelivered) {
  Connect();
  ASSERT_TRUE(RunLua("order(SEND_AND_CLOSE, frames{9}:rep(500))"));
  // Both transports must deliver all 500 bodies. Web sockets are held to more: their disconnect
  // event may come only after the last body, hence down(500).
  EXPECT_TRUE(WaitFor("#got == 500 and events ~= 'up '"));
  if (IsWeb()) {
    ExpectEvents("up down(500) ");
    ExpectLog("StatusCode: Away, Reason: bye");
  }
}

TEST_P(BothTransports, AResetOrABrokenFrameEndsTheConnectionWithAReason) {
  // With the limit at 100, a length of 101 is the smallest that breaks it. Four bytes of 255 must
  // be read as unsigned, since -1 would pass under the limit. The 7-byte scene change is one short
  // of its id, filler and scene number.
  StoredSettings::SetInt(NetSettings::kMaxBodySizeKey, 100);
  const std::pair<const char*, const char*> cases[] = {
      {"SEND_AND_RESET, ''", "Connection reset by peer"},
      {"SEND, frame('x') .. frames{9}", "a body of 1 bytes is too short"},
      {"SEND, frame(body(1100, 'short'))", "a body of 7 bytes is too short"},
      {"SEND, struct.pack('<I4', 101)", "a body of 101 bytes is over the limit of 100"},
      {"SEND, '\\255\\255\\255\\255'", "a body of 4294967295 bytes is over the limit"},
  };
  for (const auto& [order, reason] : cases) {
    Connect();
    ExpectLog((IsWeb() ? "ReceiveTask: " : "Socket receive: ") + std::string(reason));
    ASSERT_TRUE(RunLua(fmt::format("order({})", order)));
    ExpectEvents("up " + Failed(0));
  }
}

TEST_P(BothTransports, AConnectThatFailsSaysWhy) {
  ExpectLog(IsWeb() ? "ConnectTask: Connection refused" : "[NetClient]Connect failed: Connection refused");
  // Over TCP a failed connect is reported by the connect callback. Over web sockets that callback
  // stays silent, and the disconnect event comes twice instead.
  Open(1);
  ExpectEvents(IsWeb() ? Failed(0) : "failed ");

  ExpectLog(IsWeb() ? "ConnectTask: not a ws or wss address" : "[NetClient]Connect failed: Invalid argument");
  Open(70000);
  ExpectEvents(IsWeb() ? Failed(0) : "failed ");

  StoredSettings::SetInt(NetSettings::kConnectTimeoutKey, 200);
  ExpectLog("timed out");
  Open(peer.deafPort, "127.0.0.1");
  ExpectEvents(IsWeb() ? Failed(0) : "failed ");
}

TEST_P(BothTransports, DisconnectSendsWhatIsQueuedEvenIfTheClientIsDropped) {
  Connect();
  // The first order makes the peer send 3 MB back while the client is closing. Dropping the last
  // script reference must not cancel the sending: the peer still counts all 35 messages.
  ASSERT_TRUE(RunLua(R"(
    for i = 1, 35 do order(SEND, i == 1 and frame(body(9, string.rep('x', 3000000))) or '') end
    client:Disconnect(); client:Clear(); client = nil; collectgarbage())"));
  EXPECT_EQ(peer.Ending(), IsWeb() ? "35 1000\n" : "35 \n");
  ExpectEvents(IsWeb() ? "up " : "up down(0) ");
}

TEST_P(BothTransports, DisconnectWithNothingQueuedClosesInOrder) {
  Connect();
  ASSERT_TRUE(RunLua("client:Disconnect()"));
  ExpectEvents("up down(0) ");
  EXPECT_EQ(peer.Ending(), IsWeb() ? "0 1000\n" : "0 \n");
}

TEST_P(BothTransports, DisconnectDoesNotWaitForAPeerThatStoppedReading) {
  StoredSettings::SetInt(NetSettings::kCloseTimeoutKey, 100);
  Connect();
  ASSERT_TRUE(RunLua(R"(
    order(STOP_READING)
    for i = 1, 40 do order(9, string.rep('x', 1000000)) end
    client:Disconnect())"));
  ExpectEvents("up down(0) ");
}

TEST_P(BothTransports, ARestartWithTrafficInFlightEndsTheConnection) {
  AllowLog("超过100K");
  {
    ScriptState old;
    ScriptModule oldGlobals = old.Globals();
    old.Open(ScriptState::Library::Struct);
    BindNet(oldGlobals);
    ASSERT_TRUE(old.RunText(kPrelude));
    ASSERT_TRUE(old.RunText(fmt::format("open('127.0.0.1', {})", PeerPort())));
    const auto holds = [&](const char* what) { return old.GetFunction("Evaluate").Call<std::string>(what) == "true"; };
    ASSERT_TRUE(RunUntil([&] { return holds("events == 'up '"); }));
    ASSERT_TRUE(
        old.RunText("function onMessage(bytes) client:SendMsg(bytes) end "
                    "for i = 1, 300 do order(9, string.rep('x', 1000)) end"));
    ASSERT_TRUE(RunUntil([&] { return holds("#got > 100"); }));
    // The scheduler goes down while the old script state still exists and bodies are still being
    // echoed. It has to be initialised again before the new connection is opened.
    SRPScheduler::Instance().Dispose();
  }
  SRPScheduler::Instance().Initialize();
  peer.Ending();
  Connect();
}

TEST_P(BothTransports, TheSampleServerLogsInMovesAndChats) {
  TestServer server(peer.folder.Path());
  Open(IsWeb() ? server.Port() : server.GameTcpPort());
  ExpectEvents("up ");
  // Five requests bring six bodies, as the accepted login is answered with both a 1001 and a scene
  // change. The last three entries of `expected` form one body, the 1301.
  ASSERT_TRUE(RunLua(R"(
    local function text(s) return struct.pack('<H', #s) .. s end
    for _, bytes in ipairs{body(1000, text''), body(1000, text'Linh'), struct.pack('<Hff', 1200, 1.5, -2),
                           struct.pack('<Hi4', 1101, 2), body(1300, text'chào')} do client:SendMsg(bytes) end
    expected = table.concat{struct.pack('<Hi4', 1001, 0), struct.pack('<Hi4', 1001, 1), struct.pack('<HHi4', 1100, 0, 1),
                            struct.pack('<Hi4ff', 1201, 1, 1.5, -2), struct.pack('<HHi4', 1100, 0, 2),
                            struct.pack('<Hi4', 1301, 1), text'Linh', text'chào'})"));
  ASSERT_TRUE(WaitFor("#got == 6"));
  EXPECT_EQ(Evaluate("table.concat(got) == expected"), "true");

  AllowLog("ReceiveTask");
  ASSERT_TRUE(RunLua("order(999)"));
  ExpectEvents("up " + Failed(6));
}

TEST_F(NetTest, TcpRefusesToSendUnconnectedOrConnectTwice) {
  WebGLSocketNetClient::SetUseApplicationWebSocket(false);
  Peer peer;
  Open(peer.tcpPort, "localhost", true);
  ExpectEvents("up ");
  ASSERT_TRUE(RunLua(R"(
    client:Connect('localhost', 1, false, function(ok) events = events .. tostring(ok) .. ' ' end)
    client:Disconnect(); client:Disconnect(); order(9))"));
  ExpectEvents("up false down(0) down(0) ");
}

TEST_F(NetTest, AWebSocketGivesUpOnASilentPeer) {
  Peer peer;
  Open(peer.silentPort);
  RunFrames(3);
  // The peer has accepted but not answered the handshake. Giving up through Disconnect raises one
  // event, while running into the timeout counts as a failure and raises two.
  ASSERT_TRUE(RunLua("client:Disconnect()"));
  ExpectEvents("down(0) ");

  StoredSettings::SetInt(NetSettings::kConnectTimeoutKey, 200);
  ExpectLog("ConnectTask: the connection timed out");
  Open(peer.silentPort, "127.0.0.1");
  ExpectEvents("down(0) down(0) ");
}

TEST_F(NetTest, AWebSocketCountsItsTrafficAndMayConnectAnew) {
  Peer peer;
  Open(peer.silentPort);
  ASSERT_TRUE(RunLua(fmt::format(R"(
    Quorvel.WebGL.BaseNetClient.totalTransportSize = 0
    client:ConnectByAddress('ws://127.0.0.1:{}/game?a=1', function() order(9, 'abc') end))",
                                 peer.webPort)));
  ASSERT_TRUE(WaitFor("#got == 1"));
  // The body is five bytes, two of id and three of text, counted once going out and once coming
  // back, without its length prefix.
  EXPECT_EQ(BaseNetClient::totalTransportSize, 10);
  EXPECT_EQ(Evaluate("events == '' and client.socket ~= nil"), "true");

  ExpectLog("SendMsg BigBug!!!");
  EXPECT_TRUE(RunLua("client:Clear(); assert(client.socket == nil); order(9)"));
}

/// What one transport reports, in order.
struct SocketEvents {
  explicit SocketEvents(WebSocket& socket) {
    socket.OnOpen.Add([this] { lines.push_back("open"); });
    socket.OnError.Add([this](const ErrorEventArgs& error) {
      lines.push_back(fmt::format("error {}{}", error.Message, error.Exception ? " with an exception" : ""));
    });
    socket.OnClose.Add([this](const CloseEventArgs& close) {
      lines.push_back(fmt::format("close {} {} {} {}", close.Code, ToString(close.StatusCode()), close.Reason,
                                  close.WasClean ? "clean" : "unclean"));
    });
  }
  std::vector<std::string> lines;
};

TEST_F(NetTest, ADisposedWebSocketStillReportsHowItEnded) {
  Peer peer;
  {
    SCOPED_TRACE("disposed while connecting: the connect it gives up fails");
    const auto socket =
        std::make_shared<WebSocket>(fmt::format("ws://127.0.0.1:{}", peer.deafPort), std::weak_ptr<ReceiveBuffer>());
    SocketEvents events(*socket);
    socket->ConnectAsync();
    RunFrames(3);
    socket->Dispose();
    EXPECT_TRUE(events.lines.empty()) << "nothing is raised inside the call";
    ASSERT_TRUE(RunUntil([&] { return events.lines.size() >= 2; }));
    RunFrames(3);
    EXPECT_THAT(events.lines,
                testing::ElementsAre("error ConnectTask: the connection was disposed while connecting",
                                     "close 1006 Abnormal the connection was disposed while connecting unclean"));
  }
  {
    SCOPED_TRACE("disposed after a close was asked for: the close finishes, and keeps the socket until then");
    auto socket =
        std::make_shared<WebSocket>(fmt::format("ws://127.0.0.1:{}", peer.webPort), std::weak_ptr<ReceiveBuffer>());
    SocketEvents events(*socket);
    socket->ConnectAsync();
    ASSERT_TRUE(RunUntil([&] { return !events.lines.empty(); }));
    socket->CloseAsync();
    socket->Dispose();
    // Gives up the test's only strong reference, so the pending close alone keeps the socket
    // alive, and `held` must expire once that has finished.
    const std::weak_ptr<WebSocket> held = std::exchange(socket, nullptr);
    ASSERT_TRUE(RunUntil([&] { return events.lines.size() >= 2; }));
    RunFrames(3);
    EXPECT_THAT(events.lines, testing::ElementsAre("open", "close 1000 Normal Normal Closure unclean"));
    EXPECT_TRUE(held.expired());
  }
  EXPECT_EQ((CloseEventArgs{4000, ""}.StatusCode()), CloseStatusCode::Unknown);
}

TEST_F(NetTest, AWebSocketRefusesAFrameLengthWithItsTopBitSet) {
  Peer peer;
  Open(peer.webPort);
  ExpectEvents("up ");
  // The length claims 2^63 + 16 bytes; what follows it must not reach the scripts as a message.
  ExpectLog("ReceiveTask: a frame length has its top bit set");
  // In Lua's decimal escapes, 130 opens a final binary frame, 127 announces an eight-byte length,
  // and the next eight bytes are that length, highest first. The peer sees the refusal as close
  // code 1009.
  ASSERT_TRUE(RunLua(R"(order(SEND_RAW, '\130\127\128\0\0\0\0\0\0\16' .. frame(body(9))))"));
  ExpectEvents("up down(0) down(0) ");
  EXPECT_EQ(peer.Ending(), "1 1009\n");
}

TEST_F(NetTest, TlsNeedsATrustedCertificateForTheHostAsked) {
  Peer peer(true);
  const auto check = [&](const char* host, bool accepted) {
    SCOPED_TRACE(host);
    Open(peer.webPort, host, true);
    ExpectEvents(accepted ? "up " : "down(0) down(0) ");
    const WebRequest request = WebRequest::Get(fmt::format("https://{}:{}/page", host, peer.webPort), 30);
    ASSERT_TRUE(RunUntil([&] { return request.IsDone(); }));
    EXPECT_EQ(request.Text(), accepted ? "page" : "") << request.Error();
  };
  ExpectLog("ConnectTask: certificate verify failed");
  check("localhost", false);

  setenv("SSL_CERT_FILE", (peer.folder / "certificate").c_str(), 1);
  check("127.0.0.1", false);
  check("localhost", true);

  // Nor may a redirect lead out from under the certificate.
  TestServer plain(peer.folder.Path());
  const std::string secure = fmt::format("https://localhost:{}", peer.webPort);
  for (const std::string& target : {secure + "/page", plain.QueryUrl()}) {
    const WebRequest request = WebRequest::Get(secure + "/to/" + target, 30);
    ASSERT_TRUE(RunUntil([&] { return request.IsDone(); }));
    EXPECT_EQ(request.Succeeded(), target.starts_with(secure)) << target;
  }
  // A failed request alone would not show that the plain server was left uncontacted.
  EXPECT_EQ(plain.RequestCount(), 0);
  unsetenv("SSL_CERT_FILE");
  // Uses the connection left open by the last check, which was verified on connecting and so works
  // on without the variable.
  ASSERT_TRUE(RunLua("order(9, 'sealed')"));
  EXPECT_TRUE(WaitFor("got[1] == body(9, 'sealed')"));
}

}  // namespace
}  // namespace Quorvel
