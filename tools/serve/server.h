#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "tools/serve/http_message.h"

namespace Quorvel::Serve {

struct ServerOptions {
  std::string cdnFolder;
  /// Where uploaded report files go; empty keeps none.
  std::string reportFolder = {};
  /// For HTTP and web sockets; the game over TCP takes the port after it. With 0, both take any free port.
  uint16_t port = 0;
  /// Gets a line for each request, report and login, on the server's thread.
  std::function<void(const std::string&)> log = {};
  ReplyHook hook = {};
};

/// Everything a client needs around it during development, on loopback only: the query service, the content files,
/// a sink for reports and the sample's game server. It runs on a thread of its own for as long as it lives.
class Server {
 public:
  /// Throws std::runtime_error when a port cannot be had.
  explicit Server(ServerOptions options);
  ~Server();

  uint16_t Port() const;
  uint16_t GameTcpPort() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Quorvel::Serve
