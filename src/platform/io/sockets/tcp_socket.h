#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/io/bytes.h"
#include "platform/io/sockets/socket_options.h"

namespace Engine {

/// One TCP connection, driven from the main thread. No call blocks: the work is done on the network thread.
class TcpSocket {
 public:
  /// Called on the main thread, and never after Close or the socket's destruction.
  class Listener {
   public:
    virtual void OnResolved() = 0;
    virtual void OnConnected() = 0;
    /// `reason` is empty when the name has no address.
    virtual void OnConnectFailed(const std::string& reason) = 0;
    /// Hands back the buffer given to Send, for reuse.
    virtual void OnSent(Bytes buffer) = 0;
    virtual void OnSendFailed(const std::string& reason) = 0;
    /// `bytes` is empty when the peer has closed, and stays valid until the next Receive.
    virtual void OnReceived(ByteSpan bytes) = 0;
    virtual void OnReceiveFailed(const std::string& reason) = 0;

   protected:
    ~Listener() = default;
  };

  /// Starts to connect, trying each address of `host` in turn. A receive takes at most `receiveSize` bytes.
  TcpSocket(const std::string& host, int port, size_t receiveSize, const SocketOptions& options, Listener& listener);
  TcpSocket(const TcpSocket&) = delete;
  TcpSocket& operator=(const TcpSocket&) = delete;
  ~TcpSocket();

  /// Once connected; one send and one receive may be under way at a time.
  void Send(Bytes bytes);
  void Receive();

  /// Finishes the send under way, sends `lastBytes` and closes, within the close time-out. That goes on even if the
  /// socket is destroyed.
  void Close(Bytes lastBytes = {});

 private:
  class Connection;
  std::shared_ptr<Connection> connection_;
};

}  // namespace Engine
