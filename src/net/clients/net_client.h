#pragma once

#include <optional>

#include "net/clients/base_net_client.h"
#include "net/wire/write_queue.h"
#include "platform/io/sockets/tcp_socket.h"

namespace Quorvel {

/// The game-server client over plain TCP, whatever `isWss` says. One receive and one group of frames are under way at
/// a time. Bodies received before a disconnect are still delivered after it, until Clear.
class NetClient final : public BaseNetClient, private Engine::TcpSocket::Listener {
 public:
  /// Once a connect has got past resolving the name, any later one fails at once.
  void Connect(const std::string& host, int32_t port, bool isWss, ConnectDelegate onConnect) override;
  void StartReceive() override;
  /// Raises DisconnectEvent when not connected.
  void SendMsg(Engine::ByteSpan body) override;
  /// Raises DisconnectEvent inside the call; the queued frames go out in the background.
  void Disconnect() override;

 private:
  enum class State { Created, Resolving, Connecting, Connected, Closed };

  void OnResolved() override;
  void OnConnected() override;
  void OnConnectFailed(const std::string& reason) override;
  void OnSent(Engine::Bytes buffer) override;
  void OnSendFailed(const std::string& reason) override;
  void OnReceived(Engine::ByteSpan bytes) override;
  void OnReceiveFailed(const std::string& reason) override;

  bool HasSocket() const { return state_ > State::Resolving; }
  void Flush();
  void CloseAfterError(std::string_view error, std::string_view closeReason = {});
  void Close(std::string_view reason, Engine::Bytes lastFrames = {});

  State state_ = State::Created;
  std::optional<Engine::TcpSocket> socket_;
  WriteQueue writeQueue_;
  bool writing_ = false;
  bool receiving_ = false;
};

}  // namespace Quorvel
