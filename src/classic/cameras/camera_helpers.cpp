/*
 * Runs a simpler orbit camera and keeps a table of culling distances by layer. CameraFollow2 holds
 * an OrbitFollow as a member and changes its angle and distance directly from swipes and pinches.
 * Its update eases the offset and moves the focal point, then its late update eases the rig
 * towards its orbit, turns it to the focal point and lifts the child camera off the ground. The
 * focal point exists only from OnStart on, so the methods that use it return quietly before then.
 */
#include "classic/cameras/camera_helpers.h"

#include "foundation/tables/game_layers.h"
#include "platform/assets/fields/fields.h"
#include "platform/graphics/scene/camera.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/physics/physics.h"
#include "platform/tween/tweens.h"

namespace Quorvel {
namespace {

// A rate per second: a frame of 0.02 seconds closes 0.1 of the remaining gap.
constexpr float kOffsetCatchUp = 5;
constexpr float kCameraClearance = 0.5f;
constexpr float kRayHeight = 1000;
// Twice the starting height, so a ray cast down from 1000 reaches -1000.
constexpr float kRayLength = 2000;

}  // namespace

CameraFollow2::CameraFollow2() {
  orbit.allowRotation = orbit.allowXRotation = orbit.allowYRotation = orbit.allowZoom = true;
  orbit.originAngle = {45, 10};
  orbit.rotationSensitivity = {5, 5};
  orbit.minPitchAngle = 15;
  orbit.maxPitchAngle = 55;
  orbit.rotationSmoothing = 20;
  orbit.distance = 9;
  orbit.minDistance = 1;
  orbit.maxDistance = 13;
  orbit.zoomSmoothing = 10;
}

CameraFollow2* CameraFollow2::Bind(SceneObject& object) { return object.GetOrAddComponent<CameraFollow2>(); }

void CameraFollow2::Describe(Fields& f) {
  f.Field("target", target_);
  f.Field("fieldOfView", fieldOfView_);
  f.Field("audioListener", audioListener_);
  f.Field("TargetOffset", orbit.targetOffset);
  f.Field("AllowRotation", orbit.allowRotation);
  f.Field("AllowXRotation", orbit.allowXRotation);
  f.Field("AllowYRotation", orbit.allowYRotation);
  f.Field("AllowZoom", orbit.allowZoom);
  f.Field("OriginAngle", orbit.originAngle);
  f.Field("RotationSensitivity", orbit.rotationSensitivity);
  f.Field("MinPitchAngle", orbit.minPitchAngle);
  f.Field("MaxPitchAngle", orbit.maxPitchAngle);
  f.Field("RotationSmoothing", orbit.rotationSmoothing);
  f.Field("Distance", orbit.distance);
  f.Field("MinDistance", orbit.minDistance);
  f.Field("MaxDistance", orbit.maxDistance);
  f.Field("ZoomSmoothing", orbit.zoomSmoothing);
}

Camera* CameraFollow2::FirstCamera() const { return GetObject().GetComponentInChildren<Camera>(); }

void CameraFollow2::OnStart() {
  focalPoint_ = &New<SceneObject>("CamerafocalPoint")->GetTransform();
  // The focal point must stand at the target before Place reads its position, or the rig would be
  // placed around the new object's initial position.
  MoveToTarget();
  orbit.Place(GetTransform(), focalPoint_->Position());
  orbit.oldDistance = 0;  // it eases out from the focus
  if (Camera* camera = FirstCamera()) {
    cameraTransform_ = &camera->GetTransform();
    // Taken once, before any ground lift, so that OnLateUpdate has an unchanged resting place to
    // return to.
    cameraLocalPosition_ = cameraTransform_->LocalPosition();
  }
}

void CameraFollow2::OnDestroy() {
  if (Transform* focal = focalPoint_.Get()) Destroy(&focal->GetObject());
}

void CameraFollow2::SetTarget(Transform* value) {
  target_ = value;
  // The focal point jumps to a new target at once, since only the offset is eased. Before OnStart
  // there is no focal point, and just the target is stored.
  MoveToTarget();
}

void CameraFollow2::MoveToTarget() {
  Transform* focal = focalPoint_.Get();
  const Transform* target = target_.Get();
  if (focal && target) focal->SetPosition(target->Position() + target->Rotation() * orbit.targetOffset);
}

void CameraFollow2::SetFieldOfView(float value) {
  if (value == fieldOfView_) return;
  fieldOfView_ = value;
  if (Camera* camera = FirstCamera()) camera->fieldOfView = value;
}

Tween& CameraFollow2::DOFieldOfView(float endValue, float duration) {
  return Tweens::Property(*this, &CameraFollow2::FieldOfView, &CameraFollow2::SetFieldOfView, endValue, duration)
      .SetTarget(this);
}

// A vertical drag changes the pitch and a horizontal one the yaw. With a sensitivity of 5, a drag
// of 10 upwards in y takes a pitch of 45 to 40, because 0.1 * 5 * 10 is 5. The pitch is clamped at
// once, while the yaw may grow past a full turn.
void CameraFollow2::Swipe(float x, float y) {
  if (!orbit.allowRotation) return;
  if (orbit.allowXRotation) {
    orbit.angle.x =
        Math::Clamp(orbit.angle.x - 0.1f * orbit.rotationSensitivity.x * y, orbit.minPitchAngle, orbit.maxPitchAngle);
  }
  if (orbit.allowYRotation) orbit.angle.y += 0.1f * orbit.rotationSensitivity.y * x;
}

// A positive delta brings the camera closer: 100 takes a distance of 9 to 6. A delta of -200 would
// give 15 and is held at the default maximum of 13.
void CameraFollow2::Pinch(float delta) {
  if (orbit.allowZoom)
    orbit.distance = Math::Clamp(orbit.distance - 0.03f * delta, orbit.minDistance, orbit.maxDistance);
}

void CameraFollow2::SyncImmediate() {
  // Moves only the focal point; the rig still eases after it in the late update.
  if (target_) MoveToTarget();
}

void CameraFollow2::ClampRotationAndDistance() {
  orbit.distance = Math::Clamp(orbit.distance, orbit.minDistance, orbit.maxDistance);
  orbit.angle.x = Math::Clamp(orbit.angle.x, orbit.minPitchAngle, orbit.maxPitchAngle);
}

float CameraFollow2::GetHeight(Vector3 position) {
  RaycastHit hit;
  // The ray starts high above, whatever the point's own height, so walkable ground above the point
  // is found as well.
  const Ray down{{position.x, kRayHeight, position.z}, {0, -1, 0}};
  return Physics::Raycast(down, hit, kRayLength, Physics::LayerBit(GameLayers::Walkable())) ? hit.point.y : position.y;
}

void CameraFollow2::OnUpdate() {
  Transform* focal = focalPoint_.Get();
  const Transform* target = target_.Get();
  if (!focal || !target) return;
  const Vector3 wanted = target->Rotation() * orbit.targetOffset;
  // The clamp keeps a long frame from overshooting: from 0.2 seconds upwards the factor is 1 and
  // the offset lands exactly on the wanted one.
  currentOffset_ += (wanted - currentOffset_) * Math::Clamp01(Time::DeltaTime() * kOffsetCatchUp);
  focal->SetPosition(target->Position() + currentOffset_);
}

void CameraFollow2::OnLateUpdate() {
  const Transform* focal = focalPoint_.Get();
  const Transform* target = target_.Get();
  if (!focal || !target) return;
  Transform& rig = GetTransform();
  rig.SetPosition(orbit.EasedPosition(focal->Position(), Time::DeltaTime()));
  rig.LookAt(focal->Position());
  if (Transform* camera = cameraTransform_.Get()) {
    // Undoes the lift of the frame before. Without this the camera would stay raised in the rig
    // after the ground had dropped away.
    camera->SetLocalPosition(cameraLocalPosition_);
    Vector3 at = camera->Position();
    RaycastHit hit;
    const Ray down{{at.x, kRayHeight, at.z}, {0, -1, 0}};
    if (Physics::Raycast(down, hit, kRayLength, Physics::LayerBit(GameLayers::Walkable())) &&
        at.y < hit.point.y + kCameraClearance) {
      // Over ground at height 2, a camera at 2.2 is raised to 2.5. Only the height changes, so the
      // camera keeps its direction and no longer points exactly at the focal point.
      at.y = hit.point.y + kCameraClearance;
      camera->SetPosition(at);
    }
  }
  if (Engine::AudioListener* listener = audioListener_.Get()) listener->GetTransform().SetPosition(target->Position());
}

void CameraCullingDistance::SetDistance(int layer, float distance) {
  if (layer < 0 || layer >= 32 || distance < 0) return;
  // This also cuts a longer list down to 32; entries added to a short one are 0.
  cullDistances.resize(32);  // a stored list may be short
  cullDistances[static_cast<size_t>(layer)] = distance;
}

float CameraCullingDistance::Distance(int layer) const {
  const auto index = static_cast<size_t>(layer);
  // A negative layer turns into a huge index, but the sign test comes first, so it gives 0 like a
  // layer past the end.
  return layer >= 0 && index < cullDistances.size() ? cullDistances[index] : 0;
}

void CameraCullingDistance::OnStart() { _camera = GetObject().GetComponent<Camera>(); }

void CameraCullingDistance::Describe(Fields& f) { f.Field("cullDistances", cullDistances); }

}  // namespace Quorvel
