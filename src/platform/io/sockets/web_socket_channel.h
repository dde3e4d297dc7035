#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/io/bytes.h"
#include "platform/io/sockets/socket_options.h"

namespace Engine {

/// One ws or wss connection that carries a binary stream, driven from the main thread. No call blocks.
/// Certificates and host names are verified as for WebRequest. Pings are answered and text messages dropped.
class WebSocketChannel {
 public:
  enum class Stage { Connect, Send, Receive };

  /// Called on the main thread, and never after the channel's destruction.
  /// Every connection ends in exactly one call of OnClosed or OnFailed.
  class Listener {
   public:
    virtual void OnOpened() = 0;
    virtual void OnClosed(uint16_t code, const std::string& reason) = 0;
    virtual void OnFailed(Stage stage, const std::string& reason) = 0;

   protected:
    ~Listener() = default;
  };

  /// Starts to connect, trying each address of the host in turn.
  WebSocketChannel(const std::string& address, const SocketOptions& options, Listener& listener);
  WebSocketChannel(const WebSocketChannel&) = delete;
  WebSocketChannel& operator=(const WebSocketChannel&) = delete;
  /// Drops the connection at once, unless Close was called: a close runs to its end.
  ~WebSocketChannel();

  /// Queues a copy of `message` as one binary message. Only between OnOpened and Close.
  void Send(ByteSpan message);
  /// Replaces `bytes` by the binary data received since the last call, and keeps their storage for what comes next.
  void TakeReceived(Bytes& bytes);
  /// Sends what is queued and makes the closing handshake, or gives up a connect. OnClosed then reports code 1000
  /// and "Normal Closure", whatever the peer does.
  void Close();

 private:
  class Connection;
  template <class Stream>
  class ConnectionOver;

  std::shared_ptr<Connection> connection_;
  bool isClosing_ = false;
};

}  // namespace Engine
