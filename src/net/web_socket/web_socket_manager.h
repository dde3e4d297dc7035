#pragma once

#include <vector>

#include "platform/objects/behaviour.h"

namespace Quorvel {

class WebSocket;

/// Updates every open web socket once a frame. It lives on an object of its own, which scene loads spare.
class WebSocketManager final : public Behaviour {
  ENGINE_OBJECT(WebSocketManager, Behaviour);

 public:
  /// Made at first use.
  static WebSocketManager& Instance();

  /// A socket removes itself before it is destroyed.
  void Add(WebSocket& socket);
  /// Static, so that a socket which outlives the manager does not bring it back.
  static void Remove(WebSocket& socket);

 private:
  void OnCreate() override;
  void OnUpdate() override;

  std::vector<WebSocket*> sockets_;
};

}  // namespace Quorvel
