#pragma once

#include <cstddef>
#include <string_view>

#include "platform/io/sockets/socket_options.h"

namespace Quorvel {

/// The limits of a connection to the game server. They are stored int settings, read at each connect.
class NetSettings {
 public:
  /// In bytes; 16 MiB unless set. A longer frame ends the connection.
  static constexpr std::string_view kMaxBodySizeKey = "net_max_body_size";
  /// In milliseconds; 15 seconds unless set.
  static constexpr std::string_view kConnectTimeoutKey = "net_connect_timeout_ms";
  /// In milliseconds; 2 seconds unless set.
  static constexpr std::string_view kCloseTimeoutKey = "net_close_timeout_ms";

  static size_t MaxBodySize();
  /// The time-outs, with the scheduler as the way to the main thread.
  static Engine::SocketOptions ForSocket();
};

}  // namespace Quorvel
