#include "platform/io/sockets/tcp_socket.h"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <limits>
#include <utility>

#include "platform/io/sockets/network_thread.h"

namespace Engine {

using namespace Sockets;

/// The network thread's side of the socket.
class TcpSocket::Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(size_t receiveSize, const SocketOptions& options, Listener& listener)
      : mailbox(std::make_shared<Mailbox<Listener>>(options, listener)), options(options), received(receiveSize) {}

  Task Connect(std::string host, int port) {
    if (state != State::Connecting) co_return;
    deadline.expires_after(options.connectTimeout);
    deadline.async_wait([self = shared_from_this()](ErrorCode cancelled) {
      if (!cancelled) self->FailConnect(std::string(kConnectTimedOut));
    });
    try {
      if (port < 0 || port > std::numeric_limits<uint16_t>::max()) throw SystemError(asio::error::invalid_argument);
      tcp::resolver resolver(NetworkContext());
      auto addresses = co_await resolver.async_resolve(host, std::to_string(port), asio::use_awaitable);
      if (state != State::Connecting) co_return;
      mailbox->Post([](Listener& listener) { listener.OnResolved(); });
      co_await ConnectToAny(socket, std::move(addresses), options.connectTimeout, received.size());
      state = State::Open;
      deadline.cancel();
      mailbox->Post([](Listener& listener) { listener.OnConnected(); });
    } catch (const SystemError& error) {
      const bool noAddress = error.code() == asio::error::host_not_found || error.code() == asio::error::no_data;
      FailConnect(noAddress ? std::string() : error.code().message());
    }
  }

  void Send(Bytes bytes) {
    isSending = true;
    sending = std::move(bytes);
    asio::async_write(socket, asio::buffer(sending),
                      [self = shared_from_this()](ErrorCode error, size_t) { self->OnWritten(error); });
  }

  void Receive() {
    isReceiving = true;
    socket.async_read_some(asio::buffer(received),
                           [self = shared_from_this()](ErrorCode error, size_t size) { self->OnRead(error, size); });
  }

  void Close(Bytes last, std::shared_ptr<ClosingMark> mark) {
    if (state != State::Open) return Drop();
    state = State::Closing;
    closingMark = std::move(mark);
    lastBytes = std::move(last);
    deadline.expires_after(options.closeTimeout);
    deadline.async_wait([self = shared_from_this()](ErrorCode) { self->Drop(); });
    if (!isSending) ContinueClosing();
    // Closing with bytes unread would reset the connection, and the peer could lose the last of ours.
    if (!isReceiving) Receive();
  }

  const std::shared_ptr<Mailbox<Listener>> mailbox;

 private:
  enum class State { Connecting, Open, Closing, Closed };

  void FailConnect(std::string reason) {
    if (state != State::Connecting) return;
    Drop();
    mailbox->Post([reason = std::move(reason)](Listener& listener) { listener.OnConnectFailed(reason); });
  }

  void OnWritten(ErrorCode error) {
    isSending = false;
    if (state == State::Closing) return error ? Drop() : ContinueClosing();
    if (error) return mailbox->Post([error](Listener& listener) { listener.OnSendFailed(error.message()); });
    mailbox->Post([buffer = std::move(sending)](Listener& listener) mutable { listener.OnSent(std::move(buffer)); });
  }

  void OnRead(ErrorCode error, size_t size) {
    isReceiving = false;
    if (state == State::Closing) return error ? Drop() : Receive();
    if (error && error != asio::error::eof) {
      return mailbox->Post([error](Listener& listener) { listener.OnReceiveFailed(error.message()); });
    }
    mailbox->Post([self = shared_from_this(), size](Listener& listener) {
      listener.OnReceived(ByteSpan(self->received).first(size));
    });
  }

  void ContinueClosing() {
    if (!lastBytes.empty()) return Send(std::exchange(lastBytes, {}));
    ErrorCode ignored;
    socket.shutdown(tcp::socket::shutdown_send, ignored);
  }

  void Drop() {
    state = State::Closed;
    ErrorCode ignored;
    socket.close(ignored);
    deadline.cancel();
    closingMark.reset();
  }

  const SocketOptions options;
  tcp::socket socket{NetworkContext()};
  asio::steady_timer deadline{NetworkContext()};
  State state = State::Connecting;
  bool isSending = false;
  bool isReceiving = false;
  Bytes received;
  Bytes sending;
  Bytes lastBytes;
  std::shared_ptr<ClosingMark> closingMark;
};

TcpSocket::TcpSocket(const std::string& host, int port, size_t receiveSize, const SocketOptions& options,
                     Listener& listener)
    : connection(std::make_shared<Connection>(receiveSize, options, listener)) {
  Spawn(connection->Connect(host, port), connection);
}

TcpSocket::~TcpSocket() { Close(); }

void TcpSocket::Send(Bytes bytes) {
  if (!connection) return;
  asio::post(NetworkContext(),
             [connection = connection, bytes = std::move(bytes)]() mutable { connection->Send(std::move(bytes)); });
}

void TcpSocket::Receive() {
  if (connection) asio::post(NetworkContext(), [connection = connection] { connection->Receive(); });
}

void TcpSocket::Close(Bytes lastBytes) {
  if (!connection) return;
  connection->mailbox->Detach();
  asio::post(NetworkContext(),
             [connection = std::exchange(connection, nullptr), lastBytes = std::move(lastBytes),
              mark = std::make_shared<ClosingMark>()]() mutable { connection->Close(std::move(lastBytes), mark); });
}

}  // namespace Engine
