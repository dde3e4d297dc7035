#pragma once

#include "platform/math/vector.h"

namespace Engine {
struct AnimationCurve;
class Transform;
}  // namespace Engine

namespace Velmora {

using namespace Engine;

/// How a projectile leaves its straight path: sideways and upwards, each a curve over the flight's progress times a
/// multiplier. A multiplier of about 0 leaves that axis alone, whatever its curve.
struct ProjectileSwerve {
  const AnimationCurve* moveXCurve = nullptr;
  float moveXMultiplier = 0;
  const AnimationCurve* moveYCurve = nullptr;
  float moveYMultiplier = 0;
};

/// One frame of a flight along the straight path from `start` to `aim`, of which `normal` is the point reached so far.
/// Every projectile, entity or classic, single or one of several, flies by it.
struct ProjectileLeg {
  /// Measures the rest of the way: its length, its direction (zero once about there) and the share flown.
  ProjectileLeg(Vector3 start, Vector3 normal, Vector3 aim);

  /// Moves `normal` by `speed` over `deltaTime` toward the aim, unless that would reach it: then it stays, and false
  /// says the projectile has arrived.
  bool Advance(Vector3& normal, float speed, float deltaTime) const;
  /// Puts the object at the path point plus the swerve at this leg's progress, looking at the aim.
  void Place(Transform& transform, Vector3 normal, const ProjectileSwerve& swerve) const;

  Vector3 aim;
  float remaining = 0;
  Vector3 direction;
  /// 0 at the start, 1 at the aim; 1 where start and aim meet.
  float progress = 1;
};

}  // namespace Velmora
