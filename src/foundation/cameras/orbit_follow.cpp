/*
 * Keeps an orbiting rig's goal apart from its eased pose. Drags, glides and the automatic turn act
 * on the goal, `angle` and `distance`; EasedPosition then draws `oldRotation` and `oldDistance`
 * after it, and Follow lifts the resulting place above the ground and aims the rig. Place sets
 * both poses equal, so that following starts from rest instead of sweeping in. Distance changes go
 * through SetDistance, which tells the callback.
 */
#include "foundation/cameras/orbit_follow.h"

#include <cmath>
#include <utility>

#include "platform/objects/transform.h"
#include "platform/physics/physics.h"

namespace Quorvel {
namespace {

constexpr float kInputScale = 0.1f;
constexpr float kPinchScale = 0.03f;
constexpr float kNearLimit = 0.01f;
constexpr float kPitchAtMinimum = 0.1f;
constexpr float kGroundClearance = 1.5f;
constexpr float kRayHeight = 1000;
constexpr float kRayLength = 2000;
// Compared with a squared length, so places less than 0.00001 apart count as the same one.
constexpr float kSamePlace = 1e-10f;
/// A side change bigger than this in the facing value turns at once, without waiting for it to last.
constexpr float kPromptReversal = 5;

Vector3 Forward(Quaternion rotation) { return rotation * Vector3{0, 0, 1}; }

/// A step from `current` towards `goal` that stops short of it: false once it would reach or pass it.
bool StepShort(float current, float goal, float step, float& next) {
  next = current > goal ? current - step : current + step;
  return current > goal ? next > goal : next < goal;
}

}  // namespace

void OrbitFollow::SetDistance(float value) {
  distance = value;
  if (!onDistanceChange || inDistanceCallback_) return;
  // A callback that sets the distance again is heard once, not for ever. It may also drop itself.
  inDistanceCallback_ = true;
  const auto callback = onDistanceChange;
  callback();
  inDistanceCallback_ = false;
}

void OrbitFollow::Swipe(float x, float y) {
  if (!allowRotation) return;
  if (allowXRotation) {
    // At the lowest pitch a drag is spent on zoom until the distance is within 0.01 of its limit,
    // and only then on pitch. A y of 10 brings the rig 0.03 * 20 = 0.6 closer.
    const bool atLowest = angle.x - minPitchAngle <= kPitchAtMinimum;
    if (atLowest &&
        ((y > 0 && distance - minDistance > kNearLimit) || (y < 0 && maxDistance - distance > kNearLimit))) {
      Pinch(2 * y);
    } else {
      angle.x = Math::Clamp(angle.x - rotationSensitivity.x * y * kInputScale, minPitchAngle, maxPitchAngle);
    }
  }
  if (allowYRotation) angle.y += rotationSensitivity.y * x * kInputScale;
}

void OrbitFollow::Pinch(float delta) {
  if (!allowZoom) return;
  // The callback hears the raw distance first and the clamped one after it: from 5 with a minimum
  // of 4, a delta of 100 gives 2, then 4.
  SetDistance(distance - kPinchScale * delta);
  ClampDistance();
}

void OrbitFollow::SwipeRotX(float value) {
  if (value > 0 && NeedSwipeX) angle.x = value;
}

void OrbitFollow::SwipeRotY(float value) {
  if (value > 0 && NeedSwipeY) angle.y = value;
}

void OrbitFollow::SwipeDis(float value) {
  if (value <= 0 || !NeedSwipeDis) return;
  SetDistance(value);
  ClampDistance();
}

void OrbitFollow::ChangeAngle(Vector2 newAngle) {
  // The start angles change too, so a later Place keeps these. `oldRotation` does not, so the rig
  // eases over unless SyncRotation follows.
  originAngle = angle = newAngle;
  ForgetAutoRotation();
}

void OrbitFollow::SyncRotation() { oldRotation = Quaternion::Euler(angle.x, angle.y, 0); }

void OrbitFollow::SetLimitRotationY(bool on, float min, float max) {
  isLimitRotationY = on;
  limitRotationYMin = min;
  limitRotationYMax = max;
}

void OrbitFollow::SetChangeSpeedRotation(int begin, int end, float speed1, float speed2) {
  changeSpeedRoBegin = begin;
  changeSpeedRoEnd = end;
  changeSpeedRoStep = speed1;
  changeSpeedRoNormal = speed2;
}

void OrbitFollow::Place(Transform& rig, Vector3 focalPoint) {
  oldDistance = distance;
  angle = originAngle;
  const Quaternion rotation = Quaternion::Euler(originAngle.x, originAngle.y, 0);
  rig.SetPosition(focalPoint - Forward(rotation) * distance);
  rig.LookAt(focalPoint);
  oldRotation = rotation;
}

float OrbitFollow::AutoRotationSpeed(Vector3 toTarget, Vector3 targetForward) const {
  if (!autoSpeedRotation) return autoRotationSpeedX;
  const float lengths = Length(toTarget) * Length(targetForward);
  const float between =
      lengths < 1e-15f ? 0
                       : std::acos(Math::Clamp(Dot(toTarget, targetForward) / lengths, -1.f, 1.f)) * Math::kRadToDeg;
  if (between >= static_cast<float>(changeSpeedRoBegin) && between <= static_cast<float>(changeSpeedRoEnd)) {
    return changeSpeedRoStep;
  }
  const float end = static_cast<float>(changeSpeedRoEnd);
  // Past the band the speed grows in a line up to the normal one. With a band of 60 to 90 degrees
  // and speeds 20 and 50, 75 degrees gives 20, 135 gives 20 + 30 * 45 / 90 = 35, and 180 gives 50.
  const float speed =
      changeSpeedRoStep + (changeSpeedRoNormal - changeSpeedRoStep) * (between - end) / (end != 0 ? end : 1);
  return std::min(speed, changeSpeedRoNormal);
}

void OrbitFollow::AutoRotate(Vector3 targetPosition, Vector3 targetForward, Vector3 rigPosition, float deltaTime) {
  if (!autoRotation) {
    ForgetAutoRotation();
    isLimitAutoRotation = true;
    return;
  }
  if (!allowYRotation) return;
  const Vector3 toTarget = targetPosition - rigPosition;
  // Neither vector is normalised here, so `side` and `facing` grow with the distance to the
  // target: a `side` of 1 is about 6 degrees off the line at 10 units, for a level forward of
  // length 1.
  const float side = toTarget.x * targetForward.z - toTarget.z * targetForward.x;
  const float facing = Dot(toTarget, targetForward);
  if (std::abs(side) <= 1 && facing >= 0) {  // Walking away along the line of sight: the camera is behind already.
    isLimitAutoRotation = true;
    return;
  }
  const float direction = side < 0 ? 1.f : -1.f;
  const float change = std::abs(lastAngle - facing);
  // Once the camera has been behind the target, small changes of `facing` start no new turn.
  // `lastAngle` holds a `facing` value, not an angle in degrees.
  const bool heldBack = isLimitAutoRotation && autoRotationAngle != 0 && change < autoRotationAngle;
  if (lastNor == 0) {
    lastNor = direction;
    lastAngle = facing;
  } else if (lastNor == direction) {
    if (heldBack) return;
    lastAngle = facing;
  } else {
    if (heldBack) return;
    if (change < kPromptReversal) {
      // The time adds up over frames in which nothing turns; a turn that goes through sets it back
      // to 0, so brief swings to the other side do not flip the camera.
      lateCorrect += deltaTime;
      if (lateCorrect < lateCorrectTime) return;
    }
    lastNor = direction;
    lastAngle = facing;
  }
  isLimitAutoRotation = false;
  lateCorrect = 0;
  // Takes the path of a drag, so the rotation switches and the yaw sensitivity apply. With y at 0
  // the pitch is at most clamped.
  Swipe(direction * AutoRotationSpeed(toTarget, targetForward) * deltaTime, 0);
}

void OrbitFollow::Glide(float deltaTime, GlideStyle style) {
  const float angleStep = deltaTime * rotationSensitivity.x * kInputScale;
  float next = 0;
  if (NeedSwipeX) {
    if (style == GlideStyle::ReachGoal) {
      next = Math::MoveTowards(angle.x, NeedSwipeRotX, SwipeSpeedX * angleStep);
      if (next == NeedSwipeRotX) NeedSwipeX = false;
      // Written directly, because on the arriving step the flag is already down and SwipeRotX
      // would refuse the value. The yaw and the distance below do the same.
      if (next > 0) angle.x = next;
    } else if (StepShort(angle.x, NeedSwipeRotX, SwipeSpeedX * angleStep, next)) {
      SwipeRotX(next);
    } else {
      NeedSwipeX = false;
    }
  }
  if (NeedSwipeY) {
    if (style == GlideStyle::ReachGoal) {
      next = Math::MoveTowards(angle.y, NeedSwipeRotY, SwipeSpeedY * angleStep);
      if (next == NeedSwipeRotY) NeedSwipeY = false;
      if (next > 0) angle.y = next;
    } else {
      GlideYawShortWay(SwipeSpeedY * angleStep);
    }
  }
  if (NeedSwipeDis) {
    const float step = SwipeSpeedDis * deltaTime * kInputScale;
    if (style == GlideStyle::ReachGoal) {
      next = Math::MoveTowards(distance, NeedSwipeDisValue, step);
      if (next == NeedSwipeDisValue) NeedSwipeDis = false;
      if (next > 0) {
        SetDistance(next);
        ClampDistance();
      }
    } else if (StepShort(distance, NeedSwipeDisValue, step, next)) {
      SwipeDis(next);
    } else {
      NeedSwipeDis = false;
    }
  }
}

// From 350 to 10 by steps of 4 the yaw goes 354, 358, 2 and 6; the next step would reach 10, so
// the glide ends and the yaw stays at 6.
void OrbitFollow::GlideYawShortWay(float step) {
  const float goal = NeedSwipeRotY < 0 ? NeedSwipeRotY + 360 : NeedSwipeRotY;
  float yaw = Math::Repeat(angle.y, 360);
  bool done = false;
  if (std::abs(goal - yaw) >= 180) {  // Across 0: the short way wraps.
    if (yaw >= goal) {
      yaw += step;
      // A step that lands on 360 stays there: 0 is not a yaw that a glide may write, and it would stick.
      if (yaw > 360) yaw -= 360;
    } else {
      yaw -= step;
      // SwipeRotY drops values that are not above 0, so 0 becomes 360 here.
      if (yaw <= 0) yaw += 360;
    }
  } else if (yaw <= goal) {
    yaw += step;
    done = yaw >= goal;
  } else if (360 - yaw + goal >= yaw - goal) {
    yaw -= step;
    done = yaw <= goal;
  } else {
    yaw += step;
    done = std::abs(yaw - goal) <= 2;
  }
  if (done) {
    NeedSwipeY = false;
  } else {
    SwipeRotY(yaw);
  }
}

void OrbitFollow::LimitYaw() {
  if (!isLimitRotationY) return;
  float yaw = std::fmod(angle.y, 360.f);
  if (yaw < 0) yaw += 360;
  const float min = limitRotationYMin;
  const float max = limitRotationYMax;
  if (min > max) {  // A window across 0.
    // The nearer edge wins: with a window from 300 to 60, a yaw of 100 goes to 60 and one of 250
    // to 300.
    if (yaw > max && yaw < min) yaw = min - yaw < yaw - max ? min : max;
  } else if (yaw < min) {
    yaw = min;
  } else if (yaw > max && max > 0) {
    yaw = max;
  }
  angle.y = yaw;
}

Vector3 OrbitFollow::EasedPosition(Vector3 focalPoint, float deltaTime) {
  LimitYaw();
  // Comes after LimitYaw, so the ease heads for a yaw inside the window.
  oldRotation = Slerp(oldRotation, Quaternion::Euler(angle.x, angle.y, 0), deltaTime * rotationSmoothing * 0.5f);
  // At most the whole way: a slow frame would otherwise carry the distance past its goal, and on to divergence.
  oldDistance += (distance - oldDistance) * std::min(deltaTime * zoomSmoothing * 0.5f, 1.f);
  return focalPoint - Forward(oldRotation) * oldDistance;
}

void OrbitFollow::Follow(Transform& rig, Vector3 focalPoint, int groundMask, float deltaTime) {
  Vector3 position = EasedPosition(focalPoint, deltaTime);
  // The place is compared before any lift, so a rig resting on the ground casts no new ray. A
  // changed mask or moved ground is noticed only once the rig's place changes.
  if (SquaredLength(position - lastNewCameraPos) >= kSamePlace) {
    RaycastHit hit;
    isHit = Physics::Raycast(Ray{{position.x, kRayHeight, position.z}, {0, -1, 0}}, hit, kRayLength, groundMask);
    hitPoint = isHit ? hit.point : Vector3{};
    lastNewCameraPos = position;
  }
  // Only the local copy is raised. The eased distance and rotation know nothing of the ground, so
  // the rig comes down by itself where the ground falls away.
  if (isHit && position.y < hitPoint.y + kGroundClearance) position.y = hitPoint.y + kGroundClearance;
  rig.SetPosition(position);
  rig.LookAt(focalPoint);
}

}  // namespace Quorvel
