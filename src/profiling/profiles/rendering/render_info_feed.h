#pragma once

namespace Quorvel {

/// In a native app, where no page counts the graphics calls, the graphics device's own counters stand in for it:
/// once a second, while started, they become a statistics message of the render info profile. The device knows no
/// shader kinds and no commands, so only the totals of uploads, draws and triangles are filled in.
class RenderInfoFeed {
 public:
  static void Start();
  static void Stop();
  /// Sends a message once a second of real time.
  static void Update();
  static bool IsRunning();
};

}  // namespace Quorvel
