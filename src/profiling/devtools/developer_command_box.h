#pragma once

namespace Quorvel {

/// The developer's command box over the game, in profile mode: F11 shows and hides it. It edits the command of
/// DeveloperGm, browses its history with the arrows, runs it with Return, and offers the hot reload and the quick
/// restart. Drawn with the immediate-mode GUI. Main thread only.
class DeveloperCommandBox {
 public:
  static void Toggle();
  static bool IsShown();
  /// The box's pass of the GUI.
  static void OnGUI();
};

}  // namespace Quorvel
