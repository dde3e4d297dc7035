#pragma once

#include <functional>

#include "platform/physics/physics.h"

namespace Engine {
class Camera;
}

namespace Quorvel {

/// The way of a tap into the scene, shared by the entity and the classic click managers: the ray through the tapped
/// point, the nearest collider on the clickable layer that the caller takes, or else the nearest walkable ground.
class ClickCast {
 public:
  /// After bringing colliders up to date with their transforms.
  static Ray TapRay(const Camera& camera, Vector2 screenPosition);
  /// The nearest of the first 20 hits on the layer whose collider `takes`; null when none does. The collider lives
  /// until the next cast.
  static Collider* NearestClickable(const Ray& ray, int clickableLayer, const std::function<bool(Collider&)>& takes);
  /// The nearest of the first 20 hits on the layer; a later one must be strictly nearer.
  static bool NearestGround(const Ray& ray, int walkableLayer, RaycastHit& hit);
};

}  // namespace Quorvel
