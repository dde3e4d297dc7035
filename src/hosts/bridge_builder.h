#pragma once

namespace Quorvel {

/// Fills `WebGLBridge` with the services of the present host.
class WebGLBridgeBuilder {
 public:
  /// After the host and the device are known.
  static void Initialize();
  static void OnGameStop();
};

}  // namespace Quorvel
