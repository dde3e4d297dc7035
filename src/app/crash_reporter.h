#pragma once

#include <string_view>

namespace Quorvel {

/// When the process dies of a signal or an uncaught exception, writes to the log what it was: the build, the player,
/// the scene and the call stack.
class CrashReporter {
 public:
  static void Start(std::string_view appId, std::string_view channel, std::string_view version);
  static void SetUserId(std::string_view userId);
  static void SetSceneId(int sceneId);
};

}  // namespace Quorvel
