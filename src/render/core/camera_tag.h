#pragma once

#include <cstdint>

namespace Quorvel {

/// The role of a camera, which decides what is drawn for it. The scene and preview roles belong to an editor; no
/// camera of the client has them.
enum class CameraTag : int32_t { Untagged, SceneCamera, PreviewCamera, MainCamera, UICamera, UISceneCamera, Max };

/// A set of roles.
enum class CameraTagFlag : int32_t {
  Untagged = 1,
  SceneCamera = 2,
  PreviewCamera = 4,
  MainCamera = 8,
  UICamera = 16,
  UISceneCamera = 32,
};

constexpr CameraTagFlag operator|(CameraTagFlag a, CameraTagFlag b) {
  return static_cast<CameraTagFlag>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool Contains(CameraTagFlag flags, CameraTag tag) {
  return (static_cast<int32_t>(flags) >> static_cast<int32_t>(tag) & 1) != 0;
}

/// Bits for the values that have been worked out for the current camera.
namespace CameraCalcedFlag {
inline constexpr int32_t None = 0, FrustumPlanes = 2, FrustumCorners = 4, FrustumBounds = 8, GPUVpMatrix = 16,
                         CPUVpMatrix = 32;
}

}  // namespace Quorvel
