#pragma once

#include "tests/support/content/test_game.h"

namespace Quorvel {

/// What a sound connection to the game server logs at error level.
inline const std::vector<std::string> kConnectionLines = {
    "使用了Websocket",
    "[WebSocketNetClient] Connect: ",
    "[WebSocketNetClient] OnSocketOpen: Succ",
    "[WebSocketNetClient] Disconnect, ",
    "[WebSocketNetClient] Clear: ",
    "[Socket] Connect: ",
};

/// Replaces the game's sources with those of the sample.
inline void UseSample(TestGame& game) {
  std::filesystem::remove_all(game.Sources());
  std::filesystem::copy(SourceFolder() / "sample", game.Sources(), std::filesystem::copy_options::recursive);
}

}  // namespace Quorvel
