/*
 * Runs a WebSocket connection on the network thread and exchanges data with the main thread
 * through two buffers under one mutex: messages waiting to be sent, and received bytes waiting to
 * be taken. Run resolves, connects, makes the handshakes and then reads until an error, while a
 * separate writer coroutine starts when messages are queued and ends when none are left. Endings
 * meant for the listener pass through Report, which lets only the first one out. The base class
 * holds this logic; a template derived from it supplies the stream operations, plain or over TLS.
 */
#include "platform/io/sockets/web_socket_channel.h"

#include <fmt/format.h>

#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <limits>
#include <optional>
#include <utility>

#include "platform/io/http/url.h"
#include "platform/io/sockets/network_thread.h"

namespace Engine {

using namespace Sockets;

namespace {

namespace websocket = boost::beast::websocket;
using asio::use_awaitable;
using TlsStream = asio::ssl::stream<tcp::socket>;

constexpr size_t kReceiveChunkSize = 65536;
constexpr char kNormalClosure[] = "Normal Closure";
constexpr char kLengthTopBitSet[] = "a frame length has its top bit set";
/// A frame length must leave its top bit clear. The stream refuses a message over its limit with a close, so this limit
/// refuses exactly the lengths that set it, and no message can reach it honestly.
constexpr size_t kLargestMessage = std::numeric_limits<uint64_t>::max() >> 1;

/// Messages back to back in one buffer. Two of these change places, so steady sending allocates nothing for them.
struct Outbox {
  // Messages of 3 and 5 bytes give 8 bytes here and the sizes 3 and 5. An empty message adds only
  // a size of 0.
  Bytes bytes;
  std::vector<size_t> sizes;
};

std::string HostHeader(const Url& url) {
  // Only a numeric IPv6 host contains a colon, and it needs brackets to set it apart from the
  // port: "::1" with port 8080 gives "[::1]:8080".
  const bool isIpv6 = url.host.find(':') != std::string::npos;
  return isIpv6 ? fmt::format("[{}]:{}", url.host, url.port) : fmt::format("{}:{}", url.host, url.port);
}

// A plain socket has no handshake of its own. This overload lets Handshake call Secure for either
// kind of stream.
Task Secure(tcp::socket&, const std::string&) { co_return; }

Task Secure(TlsStream& stream, const std::string& host) {
  SSL* const tls = stream.native_handle();
  SSL_CTX_set_default_verify_paths(SSL_get_SSL_CTX(tls));
  stream.set_verify_mode(asio::ssl::verify_peer);
  // Checking the peer's certificate chain does not tell whom the certificate was issued to; this
  // adds the comparison with the host name.
  if (!SSL_set1_host(tls, host.c_str())) throw SystemError(asio::error::invalid_argument);
  // Only a name may be announced, not a numeric address.
  ErrorCode notNumeric;
  asio::ip::make_address(host, notNumeric);
  if (notNumeric) SSL_set_tlsext_host_name(tls, host.c_str());
  co_await stream.async_handshake(TlsStream::client, use_awaitable);
}

}  // namespace

/// The part of a connection that does not depend on whether it is encrypted.
class WebSocketChannel::Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(const SocketOptions& options, Listener& listener)
      : mailbox(std::make_shared<Mailbox<Listener>>(options, listener)), options_(options) {}
  virtual ~Connection() = default;

  // Main thread.

  void Queue(ByteSpan message) {
    {
      const std::lock_guard lock(mutex_);
      queued_.bytes.insert(queued_.bytes.end(), message.begin(), message.end());
      queued_.sizes.push_back(message.size());
    }
    // Must stay outside the block above, since StartWriter locks the same mutex.
    StartWriter();
  }

  void TakeReceived(Bytes& bytes) {
    bytes.clear();
    const std::lock_guard lock(mutex_);
    // The caller's emptied buffer becomes the next receive buffer, so the two storages take turns
    // and the lock is held only for a swap.
    bytes.swap(received_);
  }

  // Network thread.

  Task Run(std::optional<Url> url) {
    if (hasEnded_) co_return;
    // A bad address is reported from here, not from the constructor, so the listener hears of it
    // through the mailbox like any other failure.
    if (!url) co_return Fail(Stage::Connect, "not a ws or wss address");
    SetDeadline(options_.connectTimeout, [this] {
      // Cancelling cannot call back a timer handler that is already queued as expired. The check
      // keeps such a late one from failing a connection that has just opened.
      if (!isOpen_) Fail(Stage::Connect, std::string(kConnectTimedOut));
    });
    try {
      tcp::resolver resolver(NetworkContext());
      auto addresses = co_await resolver.async_resolve(url->host, std::to_string(url->port), use_awaitable);
      if (hasEnded_) co_return;
      co_await ConnectToAny(Socket(), std::move(addresses), options_.connectTimeout, 0);
      co_await Handshake(*url);
      // The connection may have ended while the handshake was finishing; OnOpened must not follow
      // the ending.
      if (hasEnded_) co_return;
      isOpen_ = true;
      deadline_.cancel();
      mailbox->Post([](Listener& listener) { listener.OnOpened(); });
      co_await ReadAll();
    } catch (const SystemError& error) {
      // A close under way ends the read, and must be left to finish.
      if (isClosing_) co_return;
      if (error.code() == websocket::error::message_too_big) co_return Fail(Stage::Receive, kLengthTopBitSet);
      // This is also reached after an ending was reported, for instance when the peer hangs up
      // after its close frame. Report then stays silent and only the Drop in Fail takes effect.
      Fail(isOpen_ ? Stage::Receive : Stage::Connect, error.code().message());
    }
  }

  void Close(std::shared_ptr<ClosingMark> mark) {
    if (hasEnded_) return;
    // Gives up a connect: closing the socket ends whatever Run is waiting for there.
    if (!isOpen_) return FinishClosing();
    isClosing_ = true;
    closingMark_ = std::move(mark);
    SetDeadline(options_.closeTimeout, [this] { FinishClosing(); });
    // If a writer is already running, this does nothing, and that writer finds isClosing_ set once
    // its queue is empty. Otherwise a new writer sends what is queued, if anything, and then the
    // close frame.
    StartWriter();
  }

  void Drop() {
    // Set without a report, so that errors caused by closing the socket stay silent.
    hasEnded_ = true;
    ErrorCode ignored;
    Socket().close(ignored);
    deadline_.cancel();
    closingMark_.reset();
  }

  const std::shared_ptr<Mailbox<Listener>> mailbox;

 protected:
  virtual tcp::socket& Socket() = 0;
  virtual Task Handshake(const Url& url) = 0;
  /// Ends only by throwing.
  virtual Task ReadAll() = 0;
  virtual Task Write(ByteSpan message) = 0;
  virtual Task WriteClose() = 0;

  void OnData(ByteSpan bytes) {
    const std::lock_guard lock(mutex_);
    received_.insert(received_.end(), bytes.begin(), bytes.end());
  }

  /// Reported at once: the peer may take its time to hang up afterwards.
  void OnCloseFrame(const websocket::close_reason& close) {
    // When we close first, the ending is reported by FinishClosing with its fixed code, not with
    // the peer's.
    if (isClosing_) return;
    // A close frame may carry no code at all; the listener then gets 1005, the code the protocol
    // sets aside for that.
    const uint16_t code = close ? close.code : uint16_t{websocket::close_code::no_status};
    Report([code, reason = std::string(close.reason.c_str())](Listener& listener) { listener.OnClosed(code, reason); });
    SetDeadline(options_.closeTimeout, [this] { Drop(); });
  }

 private:
  void StartWriter() {
    std::unique_lock lock(mutex_);
    // The stream allows one write at a time, so there must never be two writers.
    if (std::exchange(isWriting_, true)) return;
    lock.unlock();  // On the network thread the writer starts inside this call, and takes the lock itself.
    Spawn(WriteQueued(), shared_from_this());
  }

  bool TakeQueued() {
    writing_.bytes.clear();
    writing_.sizes.clear();
    const std::lock_guard lock(mutex_);
    // The queue is taken and isWriting_ updated under one lock. A message queued before that is in
    // this batch, and one queued after the flag is cleared starts a new writer, so none is left
    // behind.
    std::swap(writing_, queued_);
    // Judged by the sizes, not the bytes, because a batch of empty messages has no bytes but must
    // still be sent.
    isWriting_ = !writing_.sizes.empty();
    return isWriting_;
  }

  Task WriteQueued() {
    try {
      while (TakeQueued()) {
        ByteSpan rest = writing_.bytes;
        for (const size_t size : writing_.sizes) {
          co_await Write(rest.first(size));
          rest = rest.subspan(size);
        }
      }
      if (!isClosing_) co_return;
      co_await WriteClose();
    } catch (const SystemError& error) {
      // During a close a failed write is not a failure for the listener; the close just finishes
      // early.
      if (!isClosing_) co_return Fail(Stage::Send, error.code().message());
    }
    FinishClosing();
  }

  void FinishClosing() {
    Report([](Listener& listener) { listener.OnClosed(websocket::close_code::normal, kNormalClosure); });
    Drop();
  }

  void Fail(Stage stage, std::string reason) {
    // Must come before Drop, which sets hasEnded_ and would silence the report. FinishClosing
    // keeps the same order.
    Report([stage, reason = std::move(reason)](Listener& listener) { listener.OnFailed(stage, reason); });
    Drop();
  }

  /// Only the first ending is reported.
  void Report(std::function<void(Listener&)> ending) {
    if (!std::exchange(hasEnded_, true)) mailbox->Post(std::move(ending));
  }

  void SetDeadline(std::chrono::milliseconds time, std::function<void()> action) {
    // There is one timer for all deadlines: setting a new expiry cancels the wait before it. The
    // handler holds the connection, which is what keeps the `this` in the actions valid.
    deadline_.expires_after(time);
    deadline_.async_wait([self = shared_from_this(), action = std::move(action)](ErrorCode cancelled) {
      if (!cancelled) action();
    });
  }

  const SocketOptions options_;
  asio::steady_timer deadline_{NetworkContext()};
  // These three flags are used on the network thread only and so need no lock.
  bool isOpen_ = false;
  bool isClosing_ = false;
  bool hasEnded_ = false;
  Outbox writing_;
  std::shared_ptr<ClosingMark> closingMark_;

  std::mutex mutex_;  // Guards the rest.
  Outbox queued_;
  bool isWriting_ = false;
  Bytes received_;
};

template <class Stream>
class WebSocketChannel::ConnectionOver final : public Connection {
 public:
  template <class... StreamArguments>
  ConnectionOver(const SocketOptions& options, Listener& listener, StreamArguments&... arguments)
      : Connection(options, listener), stream_(NetworkContext(), arguments...) {
    stream_.binary(true);
    stream_.auto_fragment(false);
    // Messages are passed on piece by piece, never held whole, so the limit only guards the length field.
    stream_.read_message_max(kLargestMessage);
    // Called by the stream from within a read, so a close frame is noticed only while ReadAll is
    // reading.
    stream_.control_callback([this](websocket::frame_type type, boost::beast::string_view) {
      if (type == websocket::frame_type::close) OnCloseFrame(stream_.reason());
    });
  }

 private:
  tcp::socket& Socket() override { return boost::beast::get_lowest_layer(stream_); }

  Task Handshake(const Url& url) override {
    // The TLS handshake has to be complete before the WebSocket upgrade request is sent through
    // it.
    co_await Secure(stream_.next_layer(), url.host);
    const std::string host = HostHeader(url);
    co_await stream_.async_handshake(host, url.target, use_awaitable);
  }

  Task ReadAll() override {
    Bytes chunk(kReceiveChunkSize);
    for (;;) {
      // Returns a piece of a message, at most one chunk: a message of 100000 bytes takes two reads
      // or more. The pieces are joined in received_ without message boundaries.
      const size_t size = co_await stream_.async_read_some(asio::buffer(chunk), use_awaitable);
      if (stream_.got_binary()) OnData(ByteSpan(chunk).first(size));
    }
  }

  Task Write(ByteSpan message) override {
    co_await stream_.async_write(asio::buffer(message.data(), message.size()), use_awaitable);
  }

  Task WriteClose() override {
    const websocket::close_reason close(websocket::close_code::normal, kNormalClosure);
    // Completes only when the peer has answered with its own close frame, or on an error. The
    // close deadline bounds that wait.
    co_await stream_.async_close(close, use_awaitable);
  }

  websocket::stream<Stream, false> stream_;
};

WebSocketChannel::WebSocketChannel(const std::string& address, const SocketOptions& options, Listener& listener) {
  std::optional<Url> url = Url::Parse(address);
  // An http address parses too, but is treated like one that does not, and Run reports it.
  if (url && url->IsHttp()) url.reset();
  if (url && url->IsSecure()) {
    asio::ssl::context tls(asio::ssl::context::tls_client);  // The stream takes a reference of its own.
    connection_ = std::make_shared<ConnectionOver<TlsStream>>(options, listener, tls);
  } else {
    // Also made for an unusable address, to have a connection that can carry the failure to the
    // listener.
    connection_ = std::make_shared<ConnectionOver<tcp::socket>>(options, listener);
  }
  Spawn(connection_->Run(std::move(url)), connection_);
}

WebSocketChannel::~WebSocketChannel() {
  connection_->mailbox->Detach();
  // After Close, the posted work holds its own reference and goes on without the channel.
  if (!isClosing_) asio::post(NetworkContext(), [connection = std::move(connection_)] { connection->Drop(); });
}

void WebSocketChannel::Send(ByteSpan message) { connection_->Queue(message); }

void WebSocketChannel::TakeReceived(Bytes& bytes) { connection_->TakeReceived(bytes); }

void WebSocketChannel::Close() {
  if (std::exchange(isClosing_, true)) return;
  asio::post(NetworkContext(),
             [connection = connection_, mark = std::make_shared<ClosingMark>()] { connection->Close(mark); });
}

}  // namespace Engine
