#pragma once

#include "net/clients/base_net_client.h"

namespace Quorvel {

class WebSocket;
struct CloseEventArgs;
struct ErrorEventArgs;

/// The game-server client over web sockets.
///
/// A failure, also of the connect, raises DisconnectEvent twice: for the error and for the close that follows it. The
/// connect callback only ever hears of success. Messages received before the end are delivered before the first of
/// those events, unless processing is stopped.
class WebSocketNetClient final : public BaseNetClient {
 public:
  enum class PlatformType { Android = 0, Ios = 1 };

  /// A second connect drops the first connection, without events.
  void Connect(const std::string& host, int32_t port, bool isWss, ConnectDelegate onConnect) override;
  /// Takes a whole ws or wss address.
  void ConnectByAddress(const std::string& url, ConnectDelegate onConnect);
  /// Not needed: a web socket receives from the moment it opens.
  void StartReceive() override {}
  void SendMsg(Engine::ByteSpan body) override;
  /// DisconnectEvent follows in a later frame.
  void Disconnect() override;
  void Clear() override;
  void SetStopProcess(bool isStop) override;

  /// Tells a host that runs on both which side this is. On the native app no host page listens.
  void SetPlatformType(PlatformType platformType);

  /// Null before a connect and after Clear.
  std::shared_ptr<WebSocket> socket;

 private:
  /// A body longer than this, and than every one before it, is logged.
  static constexpr size_t kExpectedLongestBody = 512 * 1024;

  template <class... Args>
  auto WhileAlive(void (WebSocketNetClient::*handler)(Args...));

  void OnSocketOpen();
  void OnSocketError(const ErrorEventArgs& error);
  void OnSocketClose(const CloseEventArgs& close);
  /// False when one of them made its handler clear the client or connect it anew.
  bool DeliverLastMessages();

  void Update() override;
  void OnProcessStart() override;
  void OnBodyFetched(Engine::ByteSpan body) override;
  void OnProcessEnd() override;

  size_t longestBody_ = kExpectedLongestBody;
};

}  // namespace Quorvel
