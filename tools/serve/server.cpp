#include "tools/serve/server.h"

#include <fmt/format.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <locale>
#include <sstream>
#include <thread>

#include "platform/io/http/url.h"
#include "tools/serve/game_world.h"
#include "tools/serve/web_service.h"

// Each connection is one coroutine. A failed read or write throws, which ends that coroutine and closes its socket.
namespace Quorvel::Serve {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;
using asio::use_awaitable;
using asio::ip::tcp;
using Task = asio::awaitable<void>;
using HttpRequest = http::request<http::string_body>;
using WebSocket = websocket::stream<tcp::socket, false>;

constexpr uint64_t kMaxRequestBodySize = 64 << 20;
constexpr size_t kReadChunkSize = 4096;

Request ToRequest(const HttpRequest& message) {
  Request request;
  const std::string target = message.target();
  const size_t mark = target.find('?');
  request.method = message.method_string();
  request.path = Engine::PercentDecode(target.substr(0, mark));
  if (mark != std::string::npos) request.query = target.substr(mark + 1);
  for (const auto& header : message) {
    std::string name = header.name_string();
    for (char& c : name) c = std::tolower(c, std::locale::classic());
    request.headers[name] = header.value();
  }
  request.body = message.body();
  return request;
}

std::string Head(const Reply& reply) {
  http::response_header<> head;
  head.result(static_cast<unsigned>(reply.status));
  head.set(http::field::content_type, reply.contentType);
  head.set(http::field::content_length, std::to_string(reply.body.size()));
  if (!reply.location.empty()) head.set(http::field::location, reply.location);
  return (std::ostringstream() << head).str();
}

Task WaitForHangUp(tcp::socket& socket) {
  std::array<char, kReadChunkSize> ignored;
  for (;;) co_await socket.async_read_some(asio::buffer(ignored), use_awaitable);
}

Task Deliver(tcp::socket& socket, const Reply& reply) {
  using enum Reply::Delivery;
  if (reply.delivery == Refuse) {
    socket.set_option(tcp::socket::linger(true, 0));
    socket.close();
    co_return;
  }
  if (reply.delivery != Stall) {
    const std::string head = Head(reply);
    const size_t size = reply.delivery == Whole ? reply.body.size() : reply.body.size() / 2;
    const std::array buffers{asio::buffer(head), asio::buffer(reply.body, size)};
    co_await asio::async_write(socket, buffers, use_awaitable);
  }
  if (reply.delivery == Stall || reply.delivery == StallHalf) co_await WaitForHangUp(socket);
}

auto WriteFrame(tcp::socket& socket, const Engine::Bytes& frame) {
  return asio::async_write(socket, asio::buffer(frame), use_awaitable);
}

auto WriteFrame(WebSocket& socket, const Engine::Bytes& frame) {
  return socket.async_write(asio::buffer(frame), use_awaitable);
}

/// A player's connection, with the frames that wait to be written to it.
template <class Stream>
struct GameConnection {
  explicit GameConnection(Stream stream) : stream(std::move(stream)) {}

  static void Send(const std::shared_ptr<GameConnection>& self, const Engine::Bytes& frame) {
    self->outbox.push_back(frame);
    if (self->outbox.size() == 1) asio::co_spawn(self->stream.get_executor(), WriteOutbox(self), asio::detached);
  }

  static Task WriteOutbox(std::shared_ptr<GameConnection> self) {
    for (; !self->outbox.empty(); self->outbox.pop_front()) co_await WriteFrame(self->stream, self->outbox.front());
  }

  Stream stream;
  std::deque<Engine::Bytes> outbox;
};

template <class Stream>
Task Play(GameWorld& world, Stream stream) {
  const auto connection = std::make_shared<GameConnection<Stream>>(std::move(stream));
  const GameWorld::PlayerId player =
      world.Join([connection](const Engine::Bytes& frame) { GameConnection<Stream>::Send(connection, frame); });
  try {
    std::array<uint8_t, kReadChunkSize> chunk;
    for (bool wellFormed = true; wellFormed;) {
      const size_t size = co_await connection->stream.async_read_some(asio::buffer(chunk), use_awaitable);
      wellFormed = world.Receive(player, {chunk.data(), size});
    }
  } catch (const boost::system::system_error&) {
    // However the connection ended, the player leaves.
  }
  world.Leave(player);
}

}  // namespace

class Server::Impl {
 public:
  explicit Impl(ServerOptions options)
      : log_(options.log ? options.log : [](const std::string&) {}),
        hook_(std::move(options.hook)),
        webAcceptor_(Listen(options.port)),
        gameAcceptor_(Listen(options.port == 0 ? 0 : static_cast<uint16_t>(options.port + 1))),
        service_{options.cdnFolder, options.reportFolder, webAcceptor_.local_endpoint().port(),
                 gameAcceptor_.local_endpoint().port(), log_},
        world_(log_) {
    asio::co_spawn(context_, Accept(webAcceptor_, &Impl::ServeWeb), asio::detached);
    asio::co_spawn(context_, Accept(gameAcceptor_, &Impl::ServeGame), asio::detached);
    thread_ = std::thread([this] { context_.run(); });
  }

  ~Impl() {
    context_.stop();
    thread_.join();
  }

  const WebService& Service() const { return service_; }

 private:
  tcp::acceptor Listen(uint16_t port) {
    try {
      return tcp::acceptor(context_, {asio::ip::address_v4::loopback(), port});
    } catch (const boost::system::system_error& error) {
      throw std::runtime_error(fmt::format("cannot listen on port {}: {}", port, error.code().message()));
    }
  }

  Task Accept(tcp::acceptor& acceptor, Task (Impl::*serve)(tcp::socket)) {
    for (;;) {
      tcp::socket socket = co_await acceptor.async_accept(use_awaitable);
      boost::system::error_code ignored;
      socket.set_option(tcp::no_delay(true), ignored);
      asio::co_spawn(context_, (this->*serve)(std::move(socket)), asio::detached);
    }
  }

  Task ServeGame(tcp::socket socket) { return Play(world_, std::move(socket)); }

  Task ServeGameOverWebSocket(tcp::socket socket, HttpRequest upgrade) {
    WebSocket stream(std::move(socket));
    stream.binary(true);
    co_await stream.async_accept(upgrade, use_awaitable);
    co_await Play(world_, std::move(stream));
  }

  Task ServeWeb(tcp::socket socket) {
    boost::beast::flat_buffer buffer;
    for (bool keepAlive = true; keepAlive;) {
      http::request_parser<http::string_body> parser;
      parser.body_limit(kMaxRequestBodySize);
      co_await http::async_read(socket, buffer, parser, use_awaitable);
      if (websocket::is_upgrade(parser.get())) {
        co_await ServeGameOverWebSocket(std::move(socket), parser.release());
        break;
      }
      const Reply reply = Answer(parser.get());
      co_await Deliver(socket, reply);
      keepAlive = parser.keep_alive() && reply.delivery == Reply::Delivery::Whole;
    }
  }

  Reply Answer(const HttpRequest& message) const {
    const Request request = ToRequest(message);
    Reply reply = service_.Handle(request);
    if (hook_) hook_(request, reply);
    // The target as it was sent: decoded, it could hold line ends.
    log_(fmt::format("{} {} {}", reply.status, request.method, std::string_view(message.target())));
    return reply;
  }

  const std::function<void(const std::string&)> log_;
  const ReplyHook hook_;
  asio::io_context context_;
  tcp::acceptor webAcceptor_;
  tcp::acceptor gameAcceptor_;
  const WebService service_;
  GameWorld world_;
  std::thread thread_;
};

Server::Server(ServerOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

Server::~Server() = default;

uint16_t Server::Port() const { return impl_->Service().port; }

uint16_t Server::GameTcpPort() const { return impl_->Service().gameTcpPort; }

}  // namespace Quorvel::Serve
