#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "platform/io/bytes.h"

namespace Quorvel::Serve {

/// The sample's game, whatever carries its bytes: players log in, change scene, move and chat.
/// docs/sample-protocol.md lists the messages.
class GameWorld {
 public:
  using PlayerId = int32_t;
  /// Takes one whole frame for a player's connection. It must not call back into the world.
  using Sender = std::function<void(const Engine::Bytes& frame)>;

  explicit GameWorld(std::function<void(const std::string&)> log) : log_(std::move(log)) {}

  PlayerId Join(Sender send);
  /// Takes the next bytes of a player's stream, cut anywhere. False when they break the protocol.
  bool Receive(PlayerId id, Engine::ByteSpan bytes);
  void Leave(PlayerId id);

 private:
  static constexpr int32_t kNoScene = 0;

  struct Player {
    bool IsLoggedIn() const { return scene != kNoScene; }

    PlayerId id = 0;
    Sender send;
    Engine::Bytes unframed = {};
    std::string name = {};
    int32_t scene = kNoScene;
  };

  bool Handle(Player& player, Engine::ByteSpan body);
  bool OnLogin(Player& player, Engine::ByteReader& message);
  bool OnChangeScene(Player& player, Engine::ByteReader& message);
  bool OnMove(const Player& player, Engine::ByteReader& message);
  bool OnChat(const Player& player, Engine::ByteReader& message);

  void EnterScene(Player& player, int32_t scene);
  void LeaveScene(Player& player);
  void SendToScene(int32_t scene, const Engine::Bytes& frame);

  std::function<void(const std::string&)> log_;
  std::map<PlayerId, Player> players_;
  PlayerId lastId_ = 0;
};

}  // namespace Quorvel::Serve
