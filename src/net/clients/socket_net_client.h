#pragma once

#include <memory>

#include "net/clients/base_net_client.h"

namespace Quorvel {

/// Where the scripts get a game-server client.
class WebGLSocketNetClient {
 public:
  /// On by default; off means TCP. It affects only the clients made afterwards.
  static void SetUseApplicationWebSocket(bool value) { useApplicationWebSocket = value; }
  static bool IsUseWebSocket() { return useApplicationWebSocket; }

  static std::shared_ptr<BaseNetClient> CreateNetClient();

 private:
  static inline bool useApplicationWebSocket = true;
};

}  // namespace Quorvel
