#pragma once

#include <chrono>
#include <functional>

namespace Engine {

struct SocketOptions {
  /// Queues a task for the main thread. It is called on the network thread, and never once the socket is destroyed.
  std::function<void(std::function<void()>)> postToMainThread;
  /// For name resolution, connecting and the handshakes together. An open connection has no time-out.
  std::chrono::milliseconds connectTimeout{};
  /// How long a close waits for the peer to take the last bytes before the connection is dropped.
  std::chrono::milliseconds closeTimeout{};
};

}  // namespace Engine
