/*
 * Works out one step of a projectile's flight towards its aim. A leg is a snapshot: distance,
 * direction and progress hold for the point given to the constructor, so a moved point or target
 * needs a new leg.
 */
#include "velmora/effects/projectile_flight.h"

#include "platform/math/curve.h"
#include "platform/math/scalar.h"
#include "platform/objects/transform.h"

namespace Velmora {
namespace {

constexpr Vector3 kUp{0, 1, 0};

float Along(const AnimationCurve* curve, float multiplier, float progress) {
  return multiplier * (curve ? curve->Evaluate(progress) : 1.f);
}

}  // namespace

ProjectileLeg::ProjectileLeg(Vector3 start, Vector3 normal, Vector3 target) : aim(target) {
  const Vector3 toAim = aim - normal;
  remaining = Length(toAim);
  direction = remaining > kShortestLength ? toAim / remaining : Vector3{};
  // A flight whose start is its aim has nothing left to fly: it counts as done rather than dividing by zero.
  const float total = Distance(start, aim);
  // With the start 10 from the aim and 4 remaining, progress is 0.6; it falls below 0 when the
  // point is farther from the aim than the start was.
  progress = total > 0 ? 1 - remaining / total : 1;
}

bool ProjectileLeg::Advance(Vector3& normal, float speed, float deltaTime) const {
  const Vector3 step = direction * (speed * deltaTime);
  // Arrival is a step that would reach or pass the aim, such as 0.4 with 0.3 remaining; the point
  // is then left unmoved.
  if (remaining * remaining <= SquaredLength(step)) return false;
  normal += step;
  return true;
}

void ProjectileLeg::Place(Transform& transform, Vector3 normal, const ProjectileSwerve& swerve) const {
  // The swerve goes into this copy alone, so it does not build up in the straight path from step
  // to step.
  Vector3 position = normal;
  if (!Math::Approximately(swerve.moveXMultiplier, 0)) {
    position += Cross(direction, kUp) * Along(swerve.moveXCurve, swerve.moveXMultiplier, progress);
  }
  if (!Math::Approximately(swerve.moveYMultiplier, 0)) {
    position += kUp * Along(swerve.moveYCurve, swerve.moveYMultiplier, progress);
  }
  transform.SetPosition(position);
  transform.LookAt(aim);
}

}  // namespace Velmora
