#pragma once

namespace Quorvel {

/// How far the login has come.
enum class LoginStepAction {
  None = 0,
  LoginStep_OpenLoginView = 1,
  LoginStep_StartGame = 2,
  LoginStep_CloseLoginView = 3,
  LoginStep_EnterGameScene = 4,
};

/// Where the player is in the game. The scripts report it through WebGLGameEngineEvent; the lower layers read it here.
class GameFlags {
 public:
  /// The role's values until one is known.
  static constexpr int kNoRole = -1;

  static inline int roleLevel = kNoRole;
  static inline int roleProf = kNoRole;
  static inline int roleSex = kNoRole;
  static inline bool isInFullScreenView = false;
  static inline LoginStepAction loginStepAction = LoginStepAction::None;

  static void OnGameStop() {
    roleLevel = roleProf = roleSex = kNoRole;
    isInFullScreenView = false;
    loginStepAction = LoginStepAction::None;
  }
};

}  // namespace Quorvel
