/*
 * Splits a TCP connection between two threads: the public methods run on the main thread and only
 * post work, while a shared Connection does the socket work on the network thread and answers
 * through the mailbox. Its state goes from Connecting to Open, Closing and Closed, or straight to
 * Closed when connecting fails or is given up. Closing detaches the listener first; the Connection
 * then lives on through the handlers that hold it, until the peer is done or the close time-out
 * drops it.
 */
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
      : mailbox(std::make_shared<Mailbox<Listener>>(options, listener)), options_(options), received_(receiveSize) {}

  Task Connect(std::string host, int port) {
    if (state_ != State::Connecting) co_return;
    // Started before name resolution, so one timer covers both steps. When it fires, FailConnect
    // closes the socket, which also makes ConnectToAny give up.
    deadline_.expires_after(options_.connectTimeout);
    deadline_.async_wait([self = shared_from_this()](ErrorCode cancelled) {
      if (!cancelled) self->FailConnect(std::string(kConnectTimedOut));
    });
    try {
      // Thrown inside the try, so a bad port such as 65536 reaches the listener as a failed
      // connect like any other.
      if (port < 0 || port > std::numeric_limits<uint16_t>::max()) throw SystemError(asio::error::invalid_argument);
      tcp::resolver resolver(NetworkContext());
      auto addresses = co_await resolver.async_resolve(host, std::to_string(port), asio::use_awaitable);
      // The time-out or Close may have ended the attempt meanwhile, and neither stops the
      // resolver. Going on would use a socket already closed.
      if (state_ != State::Connecting) co_return;
      mailbox->Post([](Listener& listener) { listener.OnResolved(); });
      co_await ConnectToAny(socket_, std::move(addresses), options_.connectTimeout, received_.size());
      state_ = State::Open;
      deadline_.cancel();
      mailbox->Post([](Listener& listener) { listener.OnConnected(); });
    } catch (const SystemError& error) {
      const bool noAddress = error.code() == asio::error::host_not_found || error.code() == asio::error::no_data;
      FailConnect(noAddress ? std::string() : error.code().message());
    }
  }

  void Send(Bytes bytes) {
    isSending_ = true;
    // Asio does not copy the bytes, so they must stay here untouched until OnWritten. A second
    // Send before that would overwrite them.
    sending_ = std::move(bytes);
    asio::async_write(socket_, asio::buffer(sending_),
                      [self = shared_from_this()](ErrorCode error, size_t) { self->OnWritten(error); });
  }

  void Receive() {
    isReceiving_ = true;
    socket_.async_read_some(asio::buffer(received_),
                            [self = shared_from_this()](ErrorCode error, size_t size) { self->OnRead(error, size); });
  }

  void Close(Bytes last, std::shared_ptr<ClosingMark> mark) {
    if (state_ != State::Open) return Drop();
    state_ = State::Closing;
    closingMark_ = std::move(mark);
    lastBytes_ = std::move(last);
    deadline_.expires_after(options_.closeTimeout);
    // After Close only Drop cancels this wait, so the error needs no check: a second Drop changes
    // nothing.
    deadline_.async_wait([self = shared_from_this()](ErrorCode) { self->Drop(); });
    if (!isSending_) ContinueClosing();
    // Closing with bytes unread would reset the connection, and the peer could lose the last of ours.
    if (!isReceiving_) Receive();
  }

  const std::shared_ptr<Mailbox<Listener>> mailbox;

 private:
  enum class State { Connecting, Open, Closing, Closed };

  void FailConnect(std::string reason) {
    // After a time-out the closed socket makes Connect throw and come here again; the state is
    // then Closed, so the listener hears of one failure only.
    if (state_ != State::Connecting) return;
    Drop();
    mailbox->Post([reason = std::move(reason)](Listener& listener) { listener.OnConnectFailed(reason); });
  }

  void OnWritten(ErrorCode error) {
    isSending_ = false;
    if (state_ == State::Closing) return error ? Drop() : ContinueClosing();
    if (error) return mailbox->Post([error](Listener& listener) { listener.OnSendFailed(error.message()); });
    mailbox->Post([buffer = std::move(sending_)](Listener& listener) mutable { listener.OnSent(std::move(buffer)); });
  }

  void OnRead(ErrorCode error, size_t size) {
    isReceiving_ = false;
    // What arrives during a close is thrown away. Reading goes on until an error, and the peer's
    // end of stream counts as one.
    if (state_ == State::Closing) return error ? Drop() : Receive();
    if (error && error != asio::error::eof) {
      return mailbox->Post([error](Listener& listener) { listener.OnReceiveFailed(error.message()); });
    }
    // The listener gets a view of received_, not a copy, so the event holds the Connection to keep
    // that buffer alive.
    mailbox->Post([self = shared_from_this(), size](Listener& listener) {
      listener.OnReceived(ByteSpan(self->received_).first(size));
    });
  }

  void ContinueClosing() {
    // With last bytes this runs twice: the first call empties lastBytes_ and sends them, and
    // OnWritten calls again to reach the shutdown.
    if (!lastBytes_.empty()) return Send(std::exchange(lastBytes_, {}));
    ErrorCode ignored;
    socket_.shutdown(tcp::socket::shutdown_send, ignored);
  }

  void Drop() {
    state_ = State::Closed;
    ErrorCode ignored;
    socket_.close(ignored);
    deadline_.cancel();
    closingMark_.reset();
  }

  const SocketOptions options_;
  tcp::socket socket_{NetworkContext()};
  asio::steady_timer deadline_{NetworkContext()};
  State state_ = State::Connecting;
  bool isSending_ = false;
  bool isReceiving_ = false;
  Bytes received_;
  Bytes sending_;
  Bytes lastBytes_;
  std::shared_ptr<ClosingMark> closingMark_;
};

TcpSocket::TcpSocket(const std::string& host, int port, size_t receiveSize, const SocketOptions& options,
                     Listener& listener)
    : connection_(std::make_shared<Connection>(receiveSize, options, listener)) {
  Spawn(connection_->Connect(host, port), connection_);
}

TcpSocket::~TcpSocket() { Close(); }

void TcpSocket::Send(Bytes bytes) {
  if (!connection_) return;
  asio::post(NetworkContext(),
             [connection = connection_, bytes = std::move(bytes)]() mutable { connection->Send(std::move(bytes)); });
}

void TcpSocket::Receive() {
  if (connection_) asio::post(NetworkContext(), [connection = connection_] { connection->Receive(); });
}

void TcpSocket::Close(Bytes lastBytes) {
  if (!connection_) return;
  // Detached before anything is posted, so events already waiting for the main thread find no
  // listener.
  connection_->mailbox->Detach();
  // The mark is made here rather than on the network thread, so that a process exit right after
  // this call already counts it.
  asio::post(NetworkContext(),
             [connection = std::exchange(connection_, nullptr), lastBytes = std::move(lastBytes),
              mark = std::make_shared<ClosingMark>()]() mutable { connection->Close(std::move(lastBytes), mark); });
}

}  // namespace Engine
