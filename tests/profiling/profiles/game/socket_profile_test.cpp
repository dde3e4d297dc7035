/*
 * Drives the socket profile through its static hooks and compares the message table and the event
 * text it builds. The hooks take no object, so what they collect is shared and outlives a single
 * test. Start has to open the recording before a message counts, and OnGameStop has to wipe the
 * figures so that the next test begins with an empty table.
 */
#include <thread>

#include "profiling/profiles/game/socket_profile.h"
#include "tests/profiling/report_host.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

using Engine::EngineTest;
using testing::HasSubstr;

class SocketProfile : public EngineTest {
 protected:
  ~SocketProfile() override { socket.OnGameStop(); }

  ReportHost host;
  WebGLSocketProfile socket;
};

TEST_F(SocketProfile, CountsEachMessageIdAndTheConnectionsEvents) {
  WebGLSocketProfile::OnSendMsg(1, 10);  // not recording
  socket.Start();
  // The ten sizes add up to 2000 bytes, 1.95 kb, and the largest is 300 bytes, 0.29 kb. Size is
  // thus the largest message, since the mean of 200 bytes would print 0.20.
  for (const int bytes : {100, 300, 200, 200, 200, 200, 200, 200, 200, 200}) WebGLSocketProfile::OnSendMsg(1201, bytes);
  WebGLSocketProfile::OnReceiveMsg(1300, 50);
  // The id went the other way first, and its single row keeps that first type, R, while both
  // messages count: 50 + 70 bytes are 0.12 kb.
  WebGLSocketProfile::OnSendMsg(1300, 70);
  WebGLSocketProfile::OnReqConnect("ws://127.0.0.1:1");
  WebGLSocketProfile::OnReqConnect("ws://127.0.0.1:1");
  WebGLSocketProfile::OnSocketConnect("ws://127.0.0.1:1");
  WebGLSocketProfile::OnSocketError("ws://127.0.0.1:1", "reset, by peer");
  EXPECT_EQ(WebGLSocketProfile::MessageReport(),
            "MsgCode, Type, Count, Size(kb), TotalSize(kb)\n"
            "1201, Send, 10, 0.29, 1.95\n"
            "1300, R, 2, 0.07, 0.12\n"
            "65000, Send, 2, 0.00, 0.00\n"
            "65001, R, 1, 0.00, 0.00\n"
            "65004, R, 1, 0.00, 0.00\n");
  // Commas inside the error text come out full-width, so they cannot be taken for column
  // separators.
  EXPECT_THAT(WebGLSocketProfile::EventReport(),
              HasSubstr(", Socket错误: ws://127.0.0.1:1， reset， by peer, 65004, "));

  std::optional<bool> answered;
  socket.Stop([&](bool success, const std::string&) { answered = success; });
  EXPECT_EQ(answered, true);
  ASSERT_EQ(host.uploads.size(), 2u);
  EXPECT_EQ(host.uploads[0].fileName, "dev_socket.csv");
  EXPECT_EQ(host.uploads[1].fileName, "dev_socketMsg.csv");

  socket.Start();
  WebGLSocketProfile::OnSendMsg(1201, 1);
  EXPECT_THAT(WebGLSocketProfile::MessageReport(), HasSubstr("\n1201, Send, 11, ")) << "recordings add up";
  socket.OnGameStop();
  EXPECT_EQ(WebGLSocketProfile::MessageReport(), "MsgCode, Type, Count, Size(kb), TotalSize(kb)\n");
}

TEST_F(SocketProfile, TakesMessagesFromOtherThreads) {
  socket.Start();
  std::thread other([] {
    for (int message = 0; message < 10000; ++message) WebGLSocketProfile::OnReceiveMsg(7, 1);
  });
  // Both threads use the same id on purpose: a lost increment would leave the count below 20000.
  for (int message = 0; message < 10000; ++message) WebGLSocketProfile::OnReceiveMsg(7, 1);
  other.join();
  EXPECT_THAT(WebGLSocketProfile::MessageReport(), HasSubstr("\n7, R, 20000, 0.00, 19.53\n"));
}

}  // namespace
}  // namespace Quorvel
