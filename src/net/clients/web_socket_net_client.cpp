/*
 * Carries the game-server protocol over the web socket held in `socket`, turning that socket's
 * open, error and close events into the events of the base class. Connect forms an address and
 * leaves the rest to ConnectByAddress, which replaces a former socket and hooks up the new one.
 * Received bytes reach receiveBuffer_ from the socket, and the base class hands out the bodies.
 * Message handlers may clear or reconnect the client, so the code that ends a connection checks
 * afterwards that it still has the same socket.
 */
#include "net/clients/web_socket_net_client.h"

#include "foundation/frame_hooks.h"
#include "foundation/log/login_log.h"
#include "foundation/profile_hooks.h"
#include "hosts/seams/host_page.h"
#include "net/web_socket/web_socket.h"
#include "net/wire/framing.h"

namespace Quorvel {
namespace {

using Engine::Log;

constexpr size_t kKilobyte = 1024;
// 102,400 bytes; a body of exactly this size is not logged.
constexpr size_t kOversizedBody = 100 * kKilobyte;

std::string_view TrueOrFalse(bool value) { return value ? "True" : "False"; }

// Formats the text just when the login log is open. The arguments are evaluated at the call in
// either case, so they should stay cheap.
template <class... Args>
void LoginLog(fmt::format_string<Args...> format, Args&&... args) {
  if (WebGLLoginLog::isOpenLog) WebGLLoginLog::LogSocketMsg(fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace

/// A script may keep the socket and drop the client.
template <class... Args>
auto WebSocketNetClient::WhileAlive(void (WebSocketNetClient::*handler)(Args...)) {
  // The weak pointer avoids a cycle of client, socket and handler. The lock keeps the client alive
  // until the handler returns, even if a script drops its last reference meanwhile. A client that
  // no shared_ptr owns would get no events at all.
  return [this, handler, weak = weak_from_this()](Args... args) {
    if (const auto pinned = weak.lock()) (this->*handler)(args...);
  };
}

void WebSocketNetClient::Connect(const std::string& host, int32_t port, bool isWss, ConnectDelegate onConnect) {
  ConnectByAddress(FormatAddress(host, port, isWss), std::move(onConnect));
}

void WebSocketNetClient::ConnectByAddress(const std::string& url, ConnectDelegate onConnect) {
  if (socket) {
    // This may be the handler of its error, and nothing the old socket reports may end the new connection.
    socket->OnOpen.Clear();
    socket->OnError.Clear();
    socket->OnClose.Clear();
    // For a socket that is still connecting this posts an error and a close event; when they run,
    // they find the handlers gone.
    socket->Dispose();
  }
  BeginConnect(url, std::move(onConnect));
  Log::Error("[WebSocketNetClient] Connect: {}", address_);
  LoginLog("[WebSocketNetClient] Connect {}", address_);
  if (auto* profile = ProfileHooks::listener) profile->OnReqConnect(address_);

  socket = std::make_shared<WebSocket>(address_, receiveBuffer_);
  // The handlers are in place before ConnectAsync, so no report of the socket can be missed.
  socket->OnOpen.Add(WhileAlive(&WebSocketNetClient::OnSocketOpen));
  socket->OnClose.Add(WhileAlive(&WebSocketNetClient::OnSocketClose));
  socket->OnError.Add(WhileAlive(&WebSocketNetClient::OnSocketError));
  socket->ConnectAsync();
}

void WebSocketNetClient::OnSocketOpen() {
  if (auto* profile = ProfileHooks::listener) profile->OnSocketConnect(address_);
  LoginLog("[WebSocketNetClient] OnSocketOpen {}", address_);
  Log::Error("[WebSocketNetClient] OnSocketOpen: Succ {}", address_);
  ExecuteConnectEvent(true);
}

void WebSocketNetClient::OnSocketError(const ErrorEventArgs& error) {
  Log::Error("[WebSocketNetClient] OnSocketError: Error {}", error.Message);
  if (auto* profile = ProfileHooks::listener) profile->OnSocketError(address_, error.Message);
  // The receive buffer is kept here, as the close event that follows still uses it. If a handler
  // has cleared or reconnected the client, the event is left out.
  if (DeliverLastMessages()) ExecuteDisconnectEvent();
}

void WebSocketNetClient::OnSocketClose(const CloseEventArgs& close) {
  const std::string_view status = ToString(close.StatusCode());
  if (auto* profile = ProfileHooks::listener) profile->OnSocketClose(address_, status, close.Reason);
  Log::Error("[WebSocketNetClient] OnSocketClose: {},  StatusCode: {}, Reason: {}", address_, status, close.Reason);
  // After a reconnect inside a handler, receiveBuffer_ may belong to the new connection, and going
  // on would drop it.
  if (!DeliverLastMessages()) return;
  receiveBuffer_.reset();
  ExecuteDisconnectEvent();
}

bool WebSocketNetClient::DeliverLastMessages() {
  // Holding the old socket keeps its address from being reused, so the comparison below can't
  // mistake a new socket for it. After Clear, `socket` is null and the result is false.
  const std::shared_ptr<WebSocket> ended = socket;
  DeliverRemaining();
  return socket == ended;
}

void WebSocketNetClient::SendMsg(Engine::ByteSpan body) {
  if (!socket) return Log::Error("[WebSocketNetClient] SendMsg BigBug!!!");
  LoginLog("[WebSocketNetClient] SendMsg, id= {}", MessageId(body));
  if (auto* profile = ProfileHooks::listener) profile->OnSendMsg(MessageId(body), static_cast<int>(body.size()));
  // Counts bodies in both directions, without frame prefixes; OnBodyFetched adds the received
  // ones.
  totalTransportSize += std::ssize(body);
  socket->SendAsync(body);
}

// Keeps the socket and its handlers, since DisconnectEvent comes from OnSocketClose once the close
// is reported.
void WebSocketNetClient::Disconnect() {
  LoginLog("[WebSocketNetClient] Disconnect {}", address_);
  if (auto* profile = ProfileHooks::listener) profile->OnReqCloseSocket(address_, "Disconnect");
  Log::Error("[WebSocketNetClient] Disconnect, {} {}", address_, TrueOrFalse(socket != nullptr));
  if (socket) socket->CloseAsync();
}

void WebSocketNetClient::Clear() {
  Log::Error("[WebSocketNetClient] Clear: {}, {}", address_, TrueOrFalse(socket != nullptr));
  // `socket` is already null when Dispose runs. After Disconnect, the disposed socket keeps itself
  // alive until its close is finished.
  if (socket) std::exchange(socket, nullptr)->Dispose();
  connectDelegate_ = nullptr;
  BaseNetClient::Clear();
}

void WebSocketNetClient::SetStopProcess(bool isStop) {
  if (WebGLLoginLog::isOpenLog) {
    WebGLLoginLog::LogStep(
        fmt::format("[WebSocketNetClient] SetStopProcess: {}, {}", TrueOrFalse(isStop), ReadMessageCount()));
  }
  BaseNetClient::SetStopProcess(isStop);
}

void WebSocketNetClient::SetPlatformType(PlatformType platformType) {
  HostPage::Call("SetPlatformType", {static_cast<int32_t>(platformType)});
}

void WebSocketNetClient::Update() {
  FrameHooks::NetClientProcessReadBufferBegin();
  BaseNetClient::Update();
  FrameHooks::NetClientProcessReadBufferEnd();
}

void WebSocketNetClient::OnProcessStart() {
  LoginLog("[WebSocketNetClient] ProcessReadBuffer Start, count={}", ReadMessageCount());
}

// Logs record lengths and oversized bodies separately. After a first body of 600 KiB, one of 550
// KiB sets no record but is still logged as oversized.
void WebSocketNetClient::OnBodyFetched(Engine::ByteSpan body) {
  totalTransportSize += std::ssize(body);
  if (body.size() > longestBody_) {
    longestBody_ = body.size();
    Log::Error("[WebSocketNetClient] ProcessReadBuffer, receiveBuffer length too long, {0} {0}", longestBody_);
  }
  if (body.size() > kOversizedBody) {
    // The size is rounded down to whole kilobytes: 150,000 bytes are logged as 146kb.
    Log::Error("[WebSocketNetClient] ProcessReadBuffer, 单条协议数据超过100K, 需要处理！ msgId={}, size={}kb",
               MessageId(body), body.size() / kKilobyte);
  }
}

void WebSocketNetClient::OnProcessEnd() { LoginLog("[WebSocketNetClient] ProcessReadBuffer End!"); }

}  // namespace Quorvel
