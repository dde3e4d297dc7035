#include "scene_components/actors/movement/ground_queries.h"

#include <cmath>
#include <limits>

#include "platform/physics/physics.h"

namespace Quorvel {

float GroundHeightByMask(int layerMask, Vector3 point) {
  // The highest hit of a ray straight down is its nearest, so the cast may stop at the first surface it meets.
  Engine::RaycastHit hit;
  const Engine::Ray down{point + Vector3::Up() * 10000, Vector3::Down()};
  return Engine::Physics::Raycast(down, hit, Engine::Math::kInfinity, layerMask)
             ? hit.point.y
             : -std::numeric_limits<float>::infinity();
}

Vector3 WalkStep(Vector3 from, Vector3 target, float speed, float seconds, bool withHeight, bool& arrived) {
  Vector3 difference = target - from;
  if (!withHeight) difference.y = 0;
  const float d = SquaredLength(difference);
  const float length = std::sqrt(d);
  const Vector3 direction = length > 1e-5f ? difference / length : Vector3{};
  const Vector3 step = direction * (seconds * speed);
  // Within the length that gives no direction, a walk is there: otherwise its step is zero and it never arrives.
  arrived = length <= 1e-5f || d <= SquaredLength(step);
  return arrived ? target : from + step;
}

Quaternion TurnStep(Quaternion from, Quaternion target, float fraction, bool& arrived) {
  const Quaternion turned = Slerp(from, target, fraction);
  const float dot = std::min(std::abs(Dot(turned, target)), 1.f);
  const float degrees = dot > 0.999999f ? 0 : 2 * std::acos(dot) * 57.29578f;
  arrived = degrees < 0.01f;
  return arrived ? target : turned;
}

bool FlatLookRotation(Vector3 direction, Quaternion& rotation) {
  direction.y = 0;
  const float squared = SquaredLength(direction);
  if (!(squared > std::numeric_limits<float>::denorm_min()) || squared < Engine::kNearSquaredDistance) return false;
  rotation = Quaternion::LookRotation(direction);
  return true;
}

}  // namespace Quorvel
