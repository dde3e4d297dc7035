#include "platform/io/sockets/web_socket_channel.h"

#include <fmt/format.h>

#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <optional>
#include <utility>

#include "platform/io/sockets/network_thread.h"
#include "platform/io/url.h"

namespace Engine {

using namespace Sockets;

namespace {

namespace websocket = boost::beast::websocket;
using asio::use_awaitable;
using TlsStream = asio::ssl::stream<tcp::socket>;

constexpr size_t kReceiveChunkSize = 65536;
constexpr char kNormalClosure[] = "Normal Closure";

/// Messages back to back in one buffer. Two of these change places, so steady sending allocates nothing for them.
struct Outbox {
  Bytes bytes;
  std::vector<size_t> sizes;
};

std::string HostHeader(const Url& url) {
  const bool isIpv6 = url.host.find(':') != std::string::npos;
  return isIpv6 ? fmt::format("[{}]:{}", url.host, url.port) : fmt::format("{}:{}", url.host, url.port);
}

Task Secure(tcp::socket&, const std::string&) { co_return; }

Task Secure(TlsStream& stream, const std::string& host) {
  SSL* const tls = stream.native_handle();
  SSL_CTX_set_default_verify_paths(SSL_get_SSL_CTX(tls));
  stream.set_verify_mode(asio::ssl::verify_peer);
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
      : mailbox(std::make_shared<Mailbox<Listener>>(options, listener)), options(options) {}
  virtual ~Connection() = default;

  // Main thread.

  void Queue(ByteSpan message) {
    const std::lock_guard lock(mutex);
    queued.bytes.insert(queued.bytes.end(), message.begin(), message.end());
    queued.sizes.push_back(message.size());
    StartWriter();
  }

  void TakeReceived(Bytes& bytes) {
    bytes.clear();
    const std::lock_guard lock(mutex);
    bytes.swap(received);
  }

  // Network thread.

  Task Run(std::optional<Url> url) {
    if (hasEnded) co_return;
    if (!url) co_return Fail(Stage::Connect, "not a ws or wss address");
    SetDeadline(options.connectTimeout, [this] {
      if (!isOpen) Fail(Stage::Connect, std::string(kConnectTimedOut));
    });
    try {
      tcp::resolver resolver(NetworkContext());
      auto addresses = co_await resolver.async_resolve(url->host, std::to_string(url->port), use_awaitable);
      if (hasEnded) co_return;
      co_await ConnectToAny(Socket(), std::move(addresses), options.connectTimeout, 0);
      co_await Handshake(*url);
      if (hasEnded) co_return;
      isOpen = true;
      deadline.cancel();
      mailbox->Post([](Listener& listener) { listener.OnOpened(); });
      co_await ReadAll();
    } catch (const SystemError& error) {
      // A close under way ends the read, and must be left to finish.
      if (!isClosing) Fail(isOpen ? Stage::Receive : Stage::Connect, error.code().message());
    }
  }

  void Close(std::shared_ptr<ClosingMark> mark) {
    if (hasEnded) return;
    if (!isOpen) return FinishClosing();
    isClosing = true;
    closingMark = std::move(mark);
    SetDeadline(options.closeTimeout, [this] { FinishClosing(); });
    const std::lock_guard lock(mutex);
    StartWriter();
  }

  void Drop() {
    hasEnded = true;
    ErrorCode ignored;
    Socket().close(ignored);
    deadline.cancel();
    closingMark.reset();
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
    const std::lock_guard lock(mutex);
    received.insert(received.end(), bytes.begin(), bytes.end());
  }

  /// Reported at once: the peer may take its time to hang up afterwards.
  void OnCloseFrame(const websocket::close_reason& close) {
    if (isClosing) return;
    const uint16_t code = close ? close.code : uint16_t{websocket::close_code::no_status};
    Report([code, reason = std::string(close.reason.c_str())](Listener& listener) { listener.OnClosed(code, reason); });
    SetDeadline(options.closeTimeout, [this] { Drop(); });
  }

 private:
  /// Needs the lock.
  void StartWriter() {
    if (!std::exchange(isWriting, true)) Spawn(WriteQueued(), shared_from_this());
  }

  bool TakeQueued() {
    writing.bytes.clear();
    writing.sizes.clear();
    const std::lock_guard lock(mutex);
    std::swap(writing, queued);
    isWriting = !writing.sizes.empty();
    return isWriting;
  }

  Task WriteQueued() {
    try {
      while (TakeQueued()) {
        ByteSpan rest = writing.bytes;
        for (const size_t size : writing.sizes) {
          co_await Write(rest.first(size));
          rest = rest.subspan(size);
        }
      }
      if (!isClosing) co_return;
      co_await WriteClose();
    } catch (const SystemError& error) {
      if (!isClosing) co_return Fail(Stage::Send, error.code().message());
    }
    FinishClosing();
  }

  void FinishClosing() {
    Report([](Listener& listener) { listener.OnClosed(websocket::close_code::normal, kNormalClosure); });
    Drop();
  }

  void Fail(Stage stage, std::string reason) {
    Report([stage, reason = std::move(reason)](Listener& listener) { listener.OnFailed(stage, reason); });
    Drop();
  }

  /// Only the first ending is reported.
  void Report(std::function<void(Listener&)> ending) {
    if (!std::exchange(hasEnded, true)) mailbox->Post(std::move(ending));
  }

  void SetDeadline(std::chrono::milliseconds time, std::function<void()> action) {
    deadline.expires_after(time);
    deadline.async_wait([self = shared_from_this(), action = std::move(action)](ErrorCode cancelled) {
      if (!cancelled) action();
    });
  }

  const SocketOptions options;
  asio::steady_timer deadline{NetworkContext()};
  bool isOpen = false;
  bool isClosing = false;
  bool hasEnded = false;
  Outbox writing;
  std::shared_ptr<ClosingMark> closingMark;

  std::mutex mutex;  // Guards the rest.
  Outbox queued;
  bool isWriting = false;
  Bytes received;
};

template <class Stream>
class WebSocketChannel::ConnectionOver final : public Connection {
 public:
  template <class... StreamArguments>
  ConnectionOver(const SocketOptions& options, Listener& listener, StreamArguments&... arguments)
      : Connection(options, listener), stream(NetworkContext(), arguments...) {
    stream.binary(true);
    stream.auto_fragment(false);
    stream.read_message_max(0);  // Messages are passed on piece by piece, never held whole.
    stream.control_callback([this](websocket::frame_type type, boost::beast::string_view) {
      if (type == websocket::frame_type::close) OnCloseFrame(stream.reason());
    });
  }

 private:
  tcp::socket& Socket() override { return boost::beast::get_lowest_layer(stream); }

  Task Handshake(const Url& url) override {
    co_await Secure(stream.next_layer(), url.host);
    const std::string host = HostHeader(url);
    co_await stream.async_handshake(host, url.target, use_awaitable);
  }

  Task ReadAll() override {
    Bytes chunk(kReceiveChunkSize);
    for (;;) {
      const size_t size = co_await stream.async_read_some(asio::buffer(chunk), use_awaitable);
      if (stream.got_binary()) OnData(ByteSpan(chunk).first(size));
    }
  }

  Task Write(ByteSpan message) override {
    co_await stream.async_write(asio::buffer(message.data(), message.size()), use_awaitable);
  }

  Task WriteClose() override {
    const websocket::close_reason close(websocket::close_code::normal, kNormalClosure);
    co_await stream.async_close(close, use_awaitable);
  }

  websocket::stream<Stream, false> stream;
};

WebSocketChannel::WebSocketChannel(const std::string& address, const SocketOptions& options, Listener& listener) {
  std::optional<Url> url = Url::Parse(address);
  if (url && url->IsHttp()) url.reset();
  if (url && url->IsSecure()) {
    asio::ssl::context tls(asio::ssl::context::tls_client);  // The stream takes a reference of its own.
    connection = std::make_shared<ConnectionOver<TlsStream>>(options, listener, tls);
  } else {
    connection = std::make_shared<ConnectionOver<tcp::socket>>(options, listener);
  }
  Spawn(connection->Run(std::move(url)), connection);
}

WebSocketChannel::~WebSocketChannel() {
  connection->mailbox->Detach();
  if (!isClosing) asio::post(NetworkContext(), [connection = std::move(connection)] { connection->Drop(); });
}

void WebSocketChannel::Send(ByteSpan message) { connection->Queue(message); }

void WebSocketChannel::TakeReceived(Bytes& bytes) { connection->TakeReceived(bytes); }

void WebSocketChannel::Close() {
  if (std::exchange(isClosing, true)) return;
  asio::post(NetworkContext(),
             [connection = connection, mark = std::make_shared<ClosingMark>()] { connection->Close(mark); });
}

}  // namespace Engine
