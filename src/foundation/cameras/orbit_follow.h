#pragma once

#include <functional>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace Engine {
class Transform;
}

namespace Quorvel {

using namespace Engine;

/// The orbit camera that both follow cameras share: a rig that circles a focal point on a target at a pitch, a yaw and
/// a distance, eases towards them, turns itself behind a walking target, keeps above the ground and glides where the
/// scripts send it. The shells own the transforms and decide when each step runs; the frame time is handed in.
///
/// Angles are degrees: `angle.x` is the pitch, `angle.y` the yaw.
class OrbitFollow {
 public:
  /// How a scripted glide ends: on its goal, or at the last step short of it, the yaw taking the short way round.
  enum class GlideStyle { ReachGoal, StopShort };

  // Settings.
  bool allowRotation = false;
  bool allowXRotation = false;
  bool allowYRotation = false;
  bool allowZoom = false;
  float minPitchAngle = 0;
  float maxPitchAngle = 0;
  float rotationSmoothing = 0;
  float minDistance = 0;
  float maxDistance = 0;
  float zoomSmoothing = 0;
  float autoRotationAngle = 0;
  float autoRotationSpeedX = 0;
  float lateCorrectTime = 1.5f;
  Vector2 originAngle;
  Vector2 rotationSensitivity;
  Vector3 targetOffset;

  // Where it stands.
  Vector2 angle;
  Quaternion oldRotation;
  float distance = 12;
  float oldDistance = 0;

  // Automatic rotation.
  bool autoRotation = false;
  bool isLimitAutoRotation = false;
  bool autoSpeedRotation = false;
  int changeSpeedRoBegin = 0;
  int changeSpeedRoEnd = 0;
  float changeSpeedRoStep = 0;
  float changeSpeedRoNormal = 0;
  float lastNor = 0;
  float lastAngle = 0;
  float lateCorrect = 0;

  // Yaw window.
  bool isLimitRotationY = false;
  float limitRotationYMin = 0;
  float limitRotationYMax = 0;

  // Ground under the rig, cast again only when the rig's place changes.
  static constexpr Vector3 kNoPosition{-99999, -99999, -99999};
  Vector3 hitPoint;
  bool isHit = false;
  Vector3 lastNewCameraPos = kNoPosition;

  // Scripted glides.
  bool NeedSwipeX = false;
  float NeedSwipeRotX = 0;
  float SwipeSpeedX = 10;
  bool NeedSwipeY = false;
  float NeedSwipeRotY = 0;
  float SwipeSpeedY = 10;
  bool NeedSwipeDis = false;
  float NeedSwipeDisValue = 0;
  float SwipeSpeedDis = 10;

  /// Heard at every assignment of the distance. An assignment that it makes itself is kept without calling it again.
  std::function<void()> onDistanceChange;

  /// Back to the constructed values, the glides included.
  void ResetOrbit() { *this = {}; }

  void SetDistance(float value);
  void ClampDistance() { SetDistance(Math::Clamp(distance, minDistance, maxDistance)); }
  /// A drag: x turns the yaw, y the pitch; at the lowest pitch a vertical drag zooms first.
  void Swipe(float x, float y);
  void Pinch(float delta);
  void SwipeRotX(float value);
  void SwipeRotY(float value);
  void SwipeDis(float value);
  void ChangeAngle(Vector2 newAngle);
  /// Ends the easing of the rotation at once.
  void SyncRotation();
  void ForgetAutoRotation() { lastNor = lastAngle = lateCorrect = 0; }
  void SetLimitRotationY(bool on, float min, float max);
  void SetChangeSpeedRotation(int begin, int end, float speed1, float speed2);

  /// The first placement: the rig at the start angles and the distance, looking at the focal point, with no easing.
  void Place(Transform& rig, Vector3 focalPoint);
  /// Turns the yaw behind a target that walks across the line of sight.
  void AutoRotate(Vector3 targetPosition, Vector3 targetForward, Vector3 rigPosition, float deltaTime);
  void Glide(float deltaTime, GlideStyle style);
  /// Eases towards the goals, keeps above the ground of `groundMask` and turns the rig to the focal point. The focal
  /// point has been moved to the target already.
  void Follow(Transform& rig, Vector3 focalPoint, int groundMask, float deltaTime);
  /// The rig's next place, without the ground: for the ease alone.
  Vector3 EasedPosition(Vector3 focalPoint, float deltaTime);

 private:
  float AutoRotationSpeed(Vector3 toTarget, Vector3 targetForward) const;
  void LimitYaw();
  void GlideYawShortWay(float step);

  bool inDistanceCallback_ = false;
};

}  // namespace Quorvel
