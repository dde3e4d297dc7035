/*
 * Keeps the players of a small game server and passes their messages on. Receive gathers a
 * player's bytes, cuts them into frames and gives each body to Handle, which picks the handler by
 * message id. Handlers answer through the player's own send function or through SendToScene. A
 * handler returns false for a message that breaks the protocol, and Receive passes that on to its
 * caller.
 */
#include "tools/serve/game_world.h"

#include <fmt/format.h>

#include <utility>

namespace Quorvel::Serve {
namespace {

using Engine::ByteReader;
using Engine::Bytes;
using Engine::ByteSpan;
using Engine::ByteWriter;

enum MessageId : uint16_t {
  kLogin = 1000,
  kLoginResult = 1001,
  kEnterScene = 1100,
  kChangeScene = 1101,
  kMove = 1200,
  kPlayerMoved = 1201,
  kPlayerLeft = 1202,
  kChat = 1300,
  kChatLine = 1301,
};

constexpr int32_t kFirstScene = 1;
constexpr size_t kMaxNameSize = 64;
constexpr uint32_t kMaxBodySize = 4096;
// The size in the prefix leaves out the prefix itself.
constexpr size_t kPrefixSize = sizeof(uint32_t);

void Write(ByteWriter& frame, std::integral auto number) { frame.Write(number); }
void Write(ByteWriter& frame, float number) { frame.Write(number); }
void Write(ByteWriter& frame, std::string_view text) { frame.SizedText<uint16_t>(text); }

// Writes a zero as the size and patches it once the fields are in. An kEnterScene frame has 2
// bytes of id, 2 reserved and 4 of scene, so its prefix says 8 and the frame takes 12 bytes.
template <class... Fields>
Bytes Frame(MessageId id, const Fields&... fields) {
  ByteWriter frame;
  frame.UInt32(0).UInt16(id);
  (Write(frame, fields), ...);
  frame.Patch(0, static_cast<uint32_t>(frame.Size() - kPrefixSize));
  return frame.Take();
}

}  // namespace

GameWorld::PlayerId GameWorld::Join(Sender send) {
  ++lastId_;
  players_.emplace(lastId_, Player{.id = lastId_, .send = std::move(send)});
  return lastId_;
}

void GameWorld::Leave(PlayerId id) {
  // Must come before the erase, as it still needs the player's id and scene.
  LeaveScene(players_.at(id));
  players_.erase(id);
}

// Bytes may arrive in pieces of any size: an incomplete frame waits in unframed, and several
// frames in one piece are handled in turn. The id must be that of a joined player, or at() throws.
bool GameWorld::Receive(PlayerId id, ByteSpan bytes) {
  Player& player = players_.at(id);
  player.unframed.insert(player.unframed.end(), bytes.begin(), bytes.end());
  // A view into unframed, which must therefore not change until the loop is done; the handled
  // bytes are erased in one go afterwards.
  ByteSpan rest = player.unframed;
  while (rest.size() >= kPrefixSize) {
    const uint32_t size = ByteReader(rest).UInt32();
    // Tested before waiting for the body, so that an announced size of 4097 is refused at once and
    // not buffered.
    if (size > kMaxBodySize) return false;
    if (rest.size() < kPrefixSize + size) break;
    if (!Handle(player, rest.subspan(kPrefixSize, size))) return false;
    rest = rest.subspan(kPrefixSize + size);
  }
  player.unframed.erase(player.unframed.begin(), player.unframed.end() - std::ssize(rest));
  return true;
}

bool GameWorld::Handle(Player& player, ByteSpan body) {
  ByteReader message(body);
  const uint16_t id = message.UInt16();
  // Before the login nothing else is accepted; after it, a second kLogin falls to the default case
  // and is refused.
  if (!player.IsLoggedIn()) return id == kLogin && OnLogin(player, message);
  switch (id) {
    case kChangeScene: return OnChangeScene(player, message);
    case kMove: return OnMove(player, message);
    case kChat: return OnChat(player, message);
    default: return false;
  }
}

bool GameWorld::OnLogin(Player& player, ByteReader& message) {
  const std::string_view name = message.SizedText<uint16_t>();
  if (!message.Ok()) return false;
  if (name.empty() || name.size() > kMaxNameSize) {
    // An unfit name is answered with the id 0 and keeps the connection usable, so the player can
    // try again.
    player.send(Frame(kLoginResult, PlayerId{0}));
    return true;
  }
  player.name = name;
  log_(fmt::format("game: player {} logged in", player.id));
  player.send(Frame(kLoginResult, player.id));
  EnterScene(player, kFirstScene);
  return true;
}

bool GameWorld::OnChangeScene(Player& player, ByteReader& message) {
  const int32_t scene = message.Int32();
  if (!message.Ok() || scene < kFirstScene) return false;
  LeaveScene(player);
  EnterScene(player, scene);
  return true;
}

bool GameWorld::OnMove(const Player& player, ByteReader& message) {
  const float x = message.Float();
  const float z = message.Float();
  if (!message.Ok()) return false;
  // The sender gets this frame too. The position is only passed on, not kept.
  SendToScene(player.scene, Frame(kPlayerMoved, player.id, x, z));
  return true;
}

bool GameWorld::OnChat(const Player& player, ByteReader& message) {
  const std::string_view text = message.SizedText<uint16_t>();
  if (!message.Ok()) return false;
  SendToScene(player.scene, Frame(kChatLine, player.id, player.name, text));
  return true;
}

// Only the player is told. Others in the scene first hear of the newcomer through a move or a chat
// line.
void GameWorld::EnterScene(Player& player, int32_t scene) {
  constexpr uint16_t kReserved = 0;
  player.scene = scene;
  player.send(Frame(kEnterScene, kReserved, scene));
}

void GameWorld::LeaveScene(Player& player) {
  // The exchange clears the player's scene before anything is sent, so the frame goes to those who
  // stay and not to the one leaving.
  if (player.IsLoggedIn()) SendToScene(std::exchange(player.scene, kNoScene), Frame(kPlayerLeft, player.id));
}

void GameWorld::SendToScene(int32_t scene, const Bytes& frame) {
  for (const auto& [id, player] : players_) {
    if (player.scene == scene) player.send(frame);
  }
}

}  // namespace Quorvel::Serve
