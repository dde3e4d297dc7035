#pragma once

#include <string_view>

#include "foundation/tables/game_flags.h"

namespace Quorvel {

/// How the scripts tell the engine where the player is in the game. Each call updates the flags that the lower layers
/// read, and passes the news on to the services that act on it.
class WebGLGameEngineEvent : public GameFlags {
 public:
  /// Takes the name of a LoginStepAction. Any other text is only logged.
  static void OnExcute(std::string_view action);

  static void OnSetNowRole(int level, int prof, int sex);
  static void OnReqRoleLogin(int level, int prof, int sex);
  static void OnRoleInfoAck(int level) { roleLevel = level; }
  static void OnRoleLevelUp(int level);

  /// Behind a loading screen nobody sees a long frame, so the per-frame budgets are off meanwhile.
  static void OnOpenLoadingSceneView();
  static void OnCloseLoadingSceneView();
  static void SetIsInFullScreenView(bool value);

  static void OnOtherEvent(std::string_view eventName);
  static void LogStep(std::string_view step);
};

}  // namespace Quorvel
