#pragma once

namespace Quorvel {

/// Carries the engine's hooks to the hub while it is open. With the hub closed no listener is installed, so a hook
/// costs the engine one pointer test and builds none of its arguments.
class HubListener {
 public:
  static void Install();
  static void Uninstall();
};

}  // namespace Quorvel
