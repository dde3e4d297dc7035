/*
 * Runs one web socket connection over a channel and turns the channel's reports into OnOpen,
 * OnError and OnClose. While open, the socket is registered with WebSocketManager, and Update
 * moves received bytes into the ReceiveBuffer. A close or a failure goes through End, which takes
 * the last bytes, lets go of the channel and then raises the events. Owners must hold the socket
 * in a shared_ptr, as it pins itself while closing and ending.
 */
#include "net/web_socket/web_socket.h"

#include "foundation/time/srp_scheduler.h"
#include "net/net_settings.h"
#include "net/web_socket/web_socket_manager.h"
#include "net/wire/framing.h"

namespace Quorvel {

std::string_view ToString(CloseStatusCode code) {
  using enum CloseStatusCode;
  switch (code) {
    case Normal: return "Normal";
    case Away: return "Away";
    case ProtocolError: return "ProtocolError";
    case UnsupportedData: return "UnsupportedData";
    case Undefined: return "Undefined";
    case NoStatus: return "NoStatus";
    case Abnormal: return "Abnormal";
    case InvalidData: return "InvalidData";
    case PolicyViolation: return "PolicyViolation";
    case TooBig: return "TooBig";
    case MandatoryExtension: return "MandatoryExtension";
    case ServerError: return "ServerError";
    case TlsHandshakeFailure: return "TlsHandshakeFailure";
    // StatusCode recognizes unlisted codes by this text, so a new enumerator needs its own case
    // above.
    default: return "Unknown";
  }
}

namespace {

constexpr std::string_view kGivenUp = "the connection was disposed while connecting";

}  // namespace

CloseStatusCode CloseEventArgs::StatusCode() const {
  const auto status = static_cast<CloseStatusCode>(Code);
  return ToString(status) == "Unknown" ? CloseStatusCode::Unknown : status;
}

// The buffer is held weakly: once its owner lets go of it, received bytes are dropped.
WebSocket::WebSocket(std::string address, std::weak_ptr<ReceiveBuffer> receiveBuffer)
    : address_(std::move(address)), receiveBuffer_(std::move(receiveBuffer)) {}

void WebSocket::ConnectAsync() {
  isConnecting_ = true;
  channel_.emplace(address_, NetSettings::ForSocket(), static_cast<Listener&>(*this));
}

void WebSocket::SendAsync(Engine::ByteSpan body) {
  // Before the opening and after CloseAsync a body is dropped without an error.
  if (!isOpen_ || isSendClosed_) return;
  sendBuffer_.clear();
  AppendFrame(sendBuffer_, body);
  channel_->Send(sendBuffer_);
}

// The channel stays in place, so the close can still be reported through OnClosed.
void WebSocket::CloseAsync() {
  isSendClosed_ = true;
  if (channel_) channel_->Close();
}

void WebSocket::Dispose() {
  // A close is under way, and the caller may drop the last reference now. The socket therefore
  // owns itself until End resets closingSelf_.
  if (isSendClosed_ && channel_) {
    closingSelf_ = weak_from_this().lock();
    return;
  }
  // Read before the release, since just a socket given up while connecting reports an error;
  // disposing of an open one raises no events.
  const bool wasConnecting = std::exchange(isConnecting_, false);
  Release();
  if (!wasConnecting) return;
  // Events are posted as the channel's are, so that none runs inside the call that disposed.
  SRPScheduler::Instance().PostTask([self = weak_from_this().lock()] {
    if (self) self->Raise(ErrorEventArgs{{}, fmt::format("ConnectTask: {}", kGivenUp)}, {1006, std::string(kGivenUp)});
  });
}

void WebSocket::Release() {
  // Mirrors the Add in OnOpened: a socket that never opened isn't in the manager, and a second
  // call removes nothing.
  if (std::exchange(isOpen_, false)) WebSocketManager::Remove(*this);
  channel_.reset();
}

void WebSocket::Update() {
  // After a framing error nothing more is taken, so the failure is posted from here once.
  if (!framingError_.empty() || TakeReceived()) return;
  // Posted like any other failure, so that no handler runs while the manager walks its list.
  SRPScheduler::Instance().PostTask([weak = weak_from_this()] {
    // By the time the task runs, the socket may be gone or already released, in which case its end
    // has been dealt with.
    if (const auto self = weak.lock(); self && self->channel_) self->OnFailed(Stage::Receive, self->framingError_);
  });
}

bool WebSocket::TakeReceived() {
  channel_->TakeReceived(received_);
  // With no new bytes, or with the buffer gone, the earlier framing result stands.
  if (const auto buffer = received_.empty() ? nullptr : receiveBuffer_.lock()) {
    framingError_ = buffer->WriteBuffer(received_).Error();
  }
  return framingError_.empty();
}

void WebSocket::OnOpened() {
  isConnecting_ = false;
  isOpen_ = true;
  // Registered before the handlers run, so that a handler disposing of the socket also gets it
  // removed from the manager.
  WebSocketManager::Instance().Add(*this);
  std::exchange(OnOpen, {}).Invoke();
}

void WebSocket::OnClosed(uint16_t code, const std::string& reason) {
  // Bytes that arrived ahead of the close are framed first. If that fails, the close is reported
  // as a receive error instead.
  if (!TakeReceived()) return OnFailed(Stage::Receive, framingError_);
  End(std::nullopt, {code, reason});
}

void WebSocket::OnFailed(Stage stage, const std::string& reason) {
  // With the reason "x", a failed send gives the error "SendTask: x" and the close reason
  // "SendTask Error: x"; a failed connect leaves the close reason as plain "x".
  const auto fail = [&](const char* errorPrefix, const char* closePrefix) {
    End(ErrorEventArgs{{}, errorPrefix + reason}, {1006, closePrefix + reason});
  };
  switch (stage) {
    case Stage::Connect: return fail("ConnectTask: ", "");
    case Stage::Send: return fail("SendTask: ", "SendTask Error: ");
    case Stage::Receive: return fail("ReceiveTask: ", "ReceiveTask: ");
  }
}

void WebSocket::End(std::optional<ErrorEventArgs> error, const CloseEventArgs& close) {
  // Resetting closingSelf_ below may drop the last other reference, and the object must outlive
  // Raise.
  const auto pinned = shared_from_this();
  // Has to precede Release, which destroys the channel along with any bytes not yet taken.
  TakeReceived();
  isConnecting_ = false;
  Release();
  closingSelf_.reset();
  Raise(error, close);
}

// The error comes before the close, and each handler list is emptied before it runs, so it fires
// at most once. An error handler that clears OnClose, as a reconnecting client does, prevents the
// second event.
void WebSocket::Raise(const std::optional<ErrorEventArgs>& error, const CloseEventArgs& close) {
  if (error) std::exchange(OnError, {}).InvokeGuarded(*error);
  std::exchange(OnClose, {}).InvokeGuarded(close);
}

}  // namespace Quorvel
