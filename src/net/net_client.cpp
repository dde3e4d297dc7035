/*
 * Takes a TCP connection from name lookup to close, answering both the calls of its user and the
 * callbacks of the socket. `state` decides what a call may do, `receiving` and `writing` keep a
 * second receive or send from starting while one is under way. Outgoing bodies gather in
 * writeQueue and leave in groups; incoming bytes go to receiveBuffer, which splits them into
 * bodies. Close tells the profiler, shuts the socket if there is one to shut, and raises the
 * disconnect event.
 */
#include "net/net_client.h"

#include "foundation/profile_hooks.h"
#include "net/framing.h"
#include "net/net_settings.h"

namespace Quorvel {
namespace {

using Engine::Log;

constexpr size_t kReadLength = 1 << 20;

void ReportSentFrames(ProfileListener& profile, Engine::ByteSpan frames) {
  for (Engine::ByteReader reader(frames); !reader.AtEnd();) {
    // The inner UInt32 runs first, so Take starts right behind the prefix and the reader ends up
    // at the next frame.
    const Engine::ByteSpan body = reader.Take(reader.UInt32());
    profile.OnSendMsg(MessageId(body), static_cast<int>(kFramePrefixSize + body.size()));
  }
}

}  // namespace

void NetClient::Connect(const std::string& host, int32_t port, bool isWss, ConnectDelegate onConnect) {
  Log::Error("[Socket] Connect: {} {}, {}", host, port, isWss ? "True" : "False");
  // A client connects once: after the name has been resolved, the existing socket stays and the
  // new callback gets a failure.
  if (HasSocket()) {
    connectDelegate = std::move(onConnect);
    return ExecuteConnectEvent(false);
  }
  BeginConnect(FormatAddress(host, port, isWss), std::move(onConnect));
  state = State::Resolving;
  // A socket left from an unfinished lookup is destroyed by emplace, so at most one exists.
  socket.emplace(host, port, kReadLength, NetSettings::ForSocket(), static_cast<Listener&>(*this));
}

void NetClient::OnResolved() {
  state = State::Connecting;
  if (auto* profile = ProfileHooks::listener) profile->OnReqConnect(address);
}

void NetClient::OnConnected() {
  state = State::Connected;
  if (auto* profile = ProfileHooks::listener) profile->OnSocketConnect(address);
  ExecuteConnectEvent(true);
}

void NetClient::OnConnectFailed(const std::string& reason) {
  Log::Error("[NetClient]Connect failed: {}", reason.empty() ? "can not resolve DNS." : reason);
  // Depends on the state before the assignment. Resolving becomes Created, which allows a new
  // attempt, whereas Connecting becomes Closed, which HasSocket still counts as having a socket.
  state = HasSocket() ? State::Closed : State::Created;
  ExecuteConnectEvent(false);
}

// Called too early or too late, this ends in a disconnect event instead of waiting for the
// connection.
void NetClient::StartReceive() {
  if (state != State::Connected) {
    const std::string error = "[NetClient]Socket receive: the socket is not connected";
    Log::Error("{}", error);
    return CloseAfterError(error, error);
  }
  if (!std::exchange(receiving, true)) socket->Receive();
}

void NetClient::OnReceived(Engine::ByteSpan bytes) {
  // The receive is over, and StartReceive at the end can start the next one just because this flag
  // is down.
  receiving = false;
  // An empty read carries no data to frame and is treated as the end of the connection.
  if (bytes.empty()) return CloseAfterError("Socket receive: length小于0");
  if (!receiveBuffer) return;  // Cleared: nobody is left to read.
  // A framing error stops the loop: no further receive is requested and the connection is closed
  // with the buffer's message.
  if (const auto framed = receiveBuffer->WriteBuffer(bytes); !framed) return OnReceiveFailed(framed.Error());
  StartReceive();
}

void NetClient::OnReceiveFailed(const std::string& reason) {
  const std::string error = "Socket receive: " + reason;
  Log::Error("{}", error);
  CloseAfterError(error);
}

void NetClient::SendMsg(Engine::ByteSpan body) {
  if (state != State::Connected) return Close("Socket Is Not Connect");
  writeQueue.Push(body);
  // While a group is being sent, new bodies just queue up. If two are pushed during a send, OnSent
  // finds both waiting.
  if (!writing) Flush();
}

void NetClient::Flush() {
  // Stays true as long as the socket has a group, and falls back to false when OnSent finds the
  // queue empty, which lets the next SendMsg start sending itself.
  writing = !writeQueue.Empty();
  if (!writing) return;
  Engine::Bytes frames = writeQueue.PopGroup();
  if (auto* profile = ProfileHooks::listener) ReportSentFrames(*profile, frames);
  socket->Send(std::move(frames));
}

void NetClient::OnSent(Engine::Bytes buffer) {
  // The used buffer goes back to the queue before Flush takes the next group from it.
  writeQueue.Recycle(std::move(buffer));
  Flush();
}

void NetClient::OnSendFailed(const std::string& reason) {
  Log::Error("[NetClient]SendCallback, Socket send: {}", reason);
  CloseAfterError("[NetClient]send error: " + reason);
}

void NetClient::Disconnect() {
  // The unsent frames are taken out of the queue and passed to the socket's Close. In any other
  // state no event is raised.
  if (state == State::Connected) Close("DisConnect", writeQueue.PopAll());
}

void NetClient::CloseAfterError(std::string_view error, std::string_view closeReason) {
  if (auto* profile = ProfileHooks::listener) profile->OnSocketError(address, error);
  Close(closeReason);
}

void NetClient::Close(std::string_view reason, Engine::Bytes lastFrames) {
  if (auto* profile = ProfileHooks::listener) profile->OnReqCloseSocket(address, reason);
  // Before the name is resolved, `state` stays as it is and the event alone follows.
  if (HasSocket()) {
    // Comes before the event, so that a handler already sees the client as closed.
    state = State::Closed;
    socket->Close(std::move(lastFrames));
  }
  ExecuteDisconnectEvent();
}

}  // namespace Quorvel
