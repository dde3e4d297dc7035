/*
 * Drives one TCP connection as a state machine: Connect creates the socket with the client as its
 * listener, and the socket's callbacks then move state_ on. Receiving is a loop in which
 * StartReceive asks for bytes and OnReceived frames them and asks again. Sending is a second loop
 * in which SendMsg queues a body and OnSent flushes whatever has gathered since. Failures after
 * the connect pass through CloseAfterError to Close, which raises the disconnect event.
 */
#include "net/clients/net_client.h"

#include "foundation/profile_hooks.h"
#include "net/net_settings.h"
#include "net/wire/framing.h"

namespace Quorvel {
namespace {

using Engine::Log;

constexpr size_t kReadLength = 1 << 20;

// Walks the group frame by frame: UInt32 reads the length and moves past the prefix before Take
// cuts out the body. The size reported includes the prefix.
void ReportSentFrames(ProfileListener& profile, Engine::ByteSpan frames) {
  for (Engine::ByteReader reader(frames); !reader.AtEnd();) {
    const Engine::ByteSpan body = reader.Take(reader.UInt32());
    profile.OnSendMsg(MessageId(body), static_cast<int>(kFramePrefixSize + body.size()));
  }
}

}  // namespace

void NetClient::Connect(const std::string& host, int32_t port, bool isWss, ConnectDelegate onConnect) {
  Log::Error("[Socket] Connect: {} {}, {}", host, port, isWss ? "True" : "False");
  // True from Connecting on, and still true once Closed. The new callback then replaces the stored
  // one and hears of failure, while the socket stays untouched.
  if (HasSocket()) {
    connectDelegate_ = std::move(onConnect);
    return ExecuteConnectEvent(false);
  }
  BeginConnect(FormatAddress(host, port, isWss), std::move(onConnect));
  state_ = State::Resolving;
  // emplace destroys a socket that is still resolving before it builds the new one. state_ is set
  // beforehand, so that nothing the new socket reports can be overwritten by it.
  socket_.emplace(host, port, kReadLength, NetSettings::ForSocket(), static_cast<Listener&>(*this));
}

void NetClient::OnResolved() {
  state_ = State::Connecting;
  if (auto* profile = ProfileHooks::listener) profile->OnReqConnect(address_);
}

void NetClient::OnConnected() {
  state_ = State::Connected;
  if (auto* profile = ProfileHooks::listener) profile->OnSocketConnect(address_);
  ExecuteConnectEvent(true);
}

void NetClient::OnConnectFailed(const std::string& reason) {
  Log::Error("[NetClient]Connect failed: {}", reason.empty() ? "can not resolve DNS." : reason);
  // HasSocket still sees the old state here. A failure while resolving goes back to Created, so
  // another Connect may try again; a failure while connecting ends in Closed for good.
  state_ = HasSocket() ? State::Closed : State::Created;
  ExecuteConnectEvent(false);
}

void NetClient::StartReceive() {
  if (state_ != State::Connected) {
    const std::string error = "[NetClient]Socket receive: the socket is not connected";
    Log::Error("{}", error);
    return CloseAfterError(error, error);
  }
  // Asks for bytes just when no receive is pending, so a repeated call does nothing.
  if (!std::exchange(receiving_, true)) socket_->Receive();
}

void NetClient::OnReceived(Engine::ByteSpan bytes) {
  // Must be cleared before StartReceive below, which would otherwise take the finished receive for
  // a pending one and never ask again.
  receiving_ = false;
  if (bytes.empty()) return CloseAfterError("Socket receive: length小于0");
  if (!receiveBuffer_) return;  // Cleared: nobody is left to read.
  if (const auto framed = receiveBuffer_->WriteBuffer(bytes); !framed) return OnReceiveFailed(framed.Error());
  StartReceive();
}

void NetClient::OnReceiveFailed(const std::string& reason) {
  const std::string error = "Socket receive: " + reason;
  Log::Error("{}", error);
  CloseAfterError(error);
}

// Without a connection the body is dropped and the caller gets the disconnect event. With a group
// under way the body waits in the queue until OnSent flushes it.
void NetClient::SendMsg(Engine::ByteSpan body) {
  if (state_ != State::Connected) return Close("Socket Is Not Connect");
  writeQueue_.Push(body);
  if (!writing_) Flush();
}

void NetClient::Flush() {
  writing_ = !writeQueue_.Empty();
  if (!writing_) return;
  Engine::Bytes frames = writeQueue_.PopGroup();
  // Reported before the send, because the move leaves `frames` without its content.
  if (auto* profile = ProfileHooks::listener) ReportSentFrames(*profile, frames);
  socket_->Send(std::move(frames));
}

void NetClient::OnSent(Engine::Bytes buffer) {
  writeQueue_.Recycle(std::move(buffer));
  Flush();
}

void NetClient::OnSendFailed(const std::string& reason) {
  Log::Error("[NetClient]SendCallback, Socket send: {}", reason);
  CloseAfterError("[NetClient]send error: " + reason);
}

// Does nothing unless connected, so a second call raises no second event. Frames still queued go
// along as the last ones to send.
void NetClient::Disconnect() {
  if (state_ == State::Connected) Close("DisConnect", writeQueue_.PopAll());
}

void NetClient::CloseAfterError(std::string_view error, std::string_view closeReason) {
  if (auto* profile = ProfileHooks::listener) profile->OnSocketError(address_, error);
  Close(closeReason);
}

void NetClient::Close(std::string_view reason, Engine::Bytes lastFrames) {
  if (auto* profile = ProfileHooks::listener) profile->OnReqCloseSocket(address_, reason);
  if (HasSocket()) {
    // Set before the event is raised, so that a handler calling Disconnect finds the client closed
    // and returns at once.
    state_ = State::Closed;
    socket_->Close(std::move(lastFrames));
  }
  ExecuteDisconnectEvent();
}

}  // namespace Quorvel
