#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/sockets/web_socket_channel.h"
#include "platform/objects/callbacks/listeners.h"

namespace Quorvel {

class ReceiveBuffer;

/// The close codes of RFC 6455.
enum class CloseStatusCode : uint16_t {
  Normal = 1000,
  Away = 1001,
  ProtocolError = 1002,
  UnsupportedData = 1003,
  Undefined = 1004,
  NoStatus = 1005,
  Abnormal = 1006,
  InvalidData = 1007,
  PolicyViolation = 1008,
  TooBig = 1009,
  MandatoryExtension = 1010,
  ServerError = 1011,
  TlsHandshakeFailure = 1015,
  Unknown = 65534,
};

/// "Unknown" for a code that has no name.
std::string_view ToString(CloseStatusCode code);

struct CloseEventArgs {
  uint16_t Code = 0;
  std::string Reason;
  /// Nothing sets it.
  bool WasClean = false;

  /// `Code` when it has a name, else Unknown.
  CloseStatusCode StatusCode() const;
};

struct ErrorEventArgs {
  /// Failures here come as messages, never as exceptions, so this stays empty.
  std::exception_ptr Exception;
  std::string Message;
};

/// Carries frames over one web-socket connection: each one sent is a binary message, and all that arrives goes into the
/// client's receive buffer, once a frame. Main thread only. It must be owned by a shared_ptr.
///
/// Each event is raised at most once, and an error is always followed by a close. By the time of either, everything
/// received is in the buffer.
class WebSocket final : public std::enable_shared_from_this<WebSocket>, private Engine::WebSocketChannel::Listener {
 public:
  WebSocket(std::string address, std::weak_ptr<ReceiveBuffer> receiveBuffer);
  ~WebSocket() { Release(); }

  const std::string& Address() const { return address_; }

  void ConnectAsync();
  /// Drops the body unless the connection is open and no close was asked for.
  void SendAsync(Engine::ByteSpan body);
  /// Closes after the frames sent so far. Before the connection is open, gives it up.
  void CloseAsync();
  /// Ends the connection. A connect that this gives up is reported as its failure; a close already asked for is left
  /// to finish and be reported, and keeps the socket alive until then.
  void Dispose();

  /// Moves what has arrived into the receive buffer.
  void Update();

  Engine::Listeners<> OnOpen;
  Engine::Listeners<const CloseEventArgs&> OnClose;
  Engine::Listeners<const ErrorEventArgs&> OnError;

 private:
  using Stage = Engine::WebSocketChannel::Stage;

  void OnOpened() override;
  void OnClosed(uint16_t code, const std::string& reason) override;
  void OnFailed(Stage stage, const std::string& reason) override;

  /// False, with the reason in `framingError`, once the stream has broken the frame format.
  bool TakeReceived();
  void End(std::optional<ErrorEventArgs> error, const CloseEventArgs& close);
  /// Drops the channel and leaves the manager's list, once.
  void Release();
  void Raise(const std::optional<ErrorEventArgs>& error, const CloseEventArgs& close);

  const std::string address_;
  const std::weak_ptr<ReceiveBuffer> receiveBuffer_;
  std::optional<Engine::WebSocketChannel> channel_;
  bool isConnecting_ = false;
  bool isOpen_ = false;
  bool isSendClosed_ = false;
  /// Held while a close that Dispose left to finish is under way.
  std::shared_ptr<WebSocket> closingSelf_;
  std::string framingError_;
  Engine::Bytes sendBuffer_;
  Engine::Bytes received_;
};

}  // namespace Quorvel
