/*
 * Drives an orbit camera rig around a focal point, a separate scene object that follows the
 * target. Creation makes the focal point and start places the rig around it. After that each frame
 * has two halves: the update turns and glides the inherited angle and distance, then the late
 * update moves the focal point and lets the inherited Follow place the rig. Both halves pass
 * through CanFollow, so a missing target, a frozen camera or a disabled main camera stops them
 * together.
 */
#include "classic/cameras/camera_follow.h"

#include "foundation/tables/game_layers.h"
#include "platform/assets/fields/fields.h"
#include "platform/graphics/scene/camera.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/physics/physics.h"
#include "platform/tween/tweens.h"
#include "render/core/cameras.h"

namespace Quorvel {
namespace {

// Joins both layers in one mask, so that the follow step treats water surfaces like walkable
// ground.
int GroundMask() { return Physics::LayerBit(GameLayers::Walkable()) | Physics::LayerBit(GameLayers::WaterSurface()); }

}  // namespace

// These members belong to OrbitFollow, so they are assigned in the body; a constructor's
// initialiser list cannot name members of a base class.
CameraFollow::CameraFollow() {
  allowRotation = allowXRotation = allowYRotation = allowZoom = true;
  originAngle = {45, 10};
  rotationSensitivity = {5, 5};
  minPitchAngle = 15;
  maxPitchAngle = 55;
  rotationSmoothing = 20;
  zoomSmoothing = 10;
  minDistance = 1;
  maxDistance = 13;
  autoRotationSpeedX = 50;
}

CameraFollow* CameraFollow::Bind(SceneObject& object) { return object.GetOrAddComponent<CameraFollow>(); }

// The strings are the field names and need not match the members, as "target" and target_ show, so
// a member can be renamed while its string stays. The focal point and stopCameraUpdate are left
// out and belong to the running component only.
void CameraFollow::Describe(Fields& f) {
  f.Field("target", target_);
  f.Field("fieldOfView", fieldOfView_);
  f.Field("audioListener", audioListener_);
  f.Field("TargetOffset", targetOffset);
  f.Field("AllowRotation", allowRotation);
  f.Field("AllowXRotation", allowXRotation);
  f.Field("AllowYRotation", allowYRotation);
  f.Field("AllowZoom", allowZoom);
  f.Field("OriginAngle", originAngle);
  f.Field("RotationSensitivity", rotationSensitivity);
  f.Field("MinPitchAngle", minPitchAngle);
  f.Field("MaxPitchAngle", maxPitchAngle);
  f.Field("RotationSmoothing", rotationSmoothing);
  f.Field("ZoomSmoothing", zoomSmoothing);
  f.Field("MinDistance", minDistance);
  f.Field("MaxDistance", maxDistance);
  f.Field("lateCorrectTime", lateCorrectTime);
  f.Field("AutoRotationAngle", autoRotationAngle);
  f.Field("autoRotationSpeedX", autoRotationSpeedX);
  f.Field("autoRotation", autoRotation);
  f.Field("autoSpeedRotation", autoSpeedRotation);
  f.Field("changeSpeedRoBegin", changeSpeedRoBegin);
  f.Field("changeSpeedRoEnd", changeSpeedRoEnd);
  f.Field("changeSpeedRoStep", changeSpeedRoStep);
  f.Field("changeSpeedRoNormal", changeSpeedRoNormal);
  f.Field("isLimitRotationY", isLimitRotationY);
  f.Field("limitRotationYMin", limitRotationYMin);
  f.Field("limitRotationYMax", limitRotationYMax);
  f.Field("freeCameraLocalPosition", freeCameraLocalPosition_);
  f.Field("NeedSwipeX", NeedSwipeX);
  f.Field("NeedSwipeRotX", NeedSwipeRotX);
  f.Field("SwipeSpeedX", SwipeSpeedX);
  f.Field("NeedSwipeY", NeedSwipeY);
  f.Field("NeedSwipeRotY", NeedSwipeRotY);
  f.Field("SwipeSpeedY", SwipeSpeedY);
  f.Field("NeedSwipeDis", NeedSwipeDis);
  f.Field("NeedSwipeDisValue", NeedSwipeDisValue);
  f.Field("SwipeSpeedDis", SwipeSpeedDis);
  f.Field("distance", distance);
}

void CameraFollow::OnStart() {
  // OnCreate has already made a focal point, but ClearFocalPoint may have dropped it since.
  if (focalPoint_) Place(GetTransform(), focalPoint_->Position());
}

void CameraFollow::OnDisable() {
  // Puts the child camera back at its resting place in the rig, three units behind the rig's
  // origin by default. Automatic rotation is switched off too, so it does not resume when the
  // component is enabled again.
  if (Camera* camera = FirstCamera()) camera->GetTransform().SetLocalPosition(freeCameraLocalPosition_);
  autoRotation = false;
}

void CameraFollow::OnDestroy() {
  // The focal point is an object of its own and would outlive the rig. This also destroys an
  // object that was handed to CreateFocalPoint, unless ClearFocalPoint let go of it first.
  if (Transform* focal = focalPoint_.Get()) Destroy(&focal->GetObject());
}

Camera* CameraFollow::FirstCamera() const { return GetObject().GetComponentInChildren<Camera>(); }

void CameraFollow::SetTarget(Transform* value) {
  // Setting the same target again must not make the focal point jump. Null gets past this test and
  // clears the target, and MoveToTarget then leaves the focal point where it is.
  if (value && value == target_.Get()) return;
  target_ = value;
  MoveToTarget();
}

void CameraFollow::SetFieldOfView(float value) {
  if (value == fieldOfView_) return;
  fieldOfView_ = value;
  if (Camera* camera = FirstCamera()) camera->fieldOfView = value;
}

Tween& CameraFollow::DOFieldOfView(float endValue, float duration) {
  return Tweens::Property(
      *this, &CameraFollow::FieldOfView,
      [](CameraFollow& self, float value) {
        // Writes the camera at every step, even when the value equals the stored one, where
        // SetFieldOfView would return early.
        self.fieldOfView_ = value;
        if (Camera* camera = self.FirstCamera()) camera->fieldOfView = value;
      },
      endValue, duration);
}

void CameraFollow::SyncImmediate() {
  if (!target_) return;
  MoveToTarget();
  // The automatic rotation is forgotten before the follow step, which still does nothing while
  // CanFollow refuses.
  ForgetAutoRotation();
  if (focalPoint_) UpdateCameraFollow();
}

void CameraFollow::CreateFocalPoint(SceneObject* object) {
  if (!object) {
    focalPoint_ = &New<SceneObject>("CamerafocalPoint")->GetTransform();
  } else {
    // The component owns its focal point, so a replaced one is destroyed. Passing the object
    // already in use must skip this, or the new focal point would be destroyed with the old.
    if (Transform* old = focalPoint_.Get(); old && &old->GetObject() != object) Destroy(&old->GetObject());
    focalPoint_ = &object->GetTransform();
  }
  MoveToTarget();
}

void CameraFollow::MoveToTarget() {
  Transform* focal = focalPoint_.Get();
  const Transform* target = target_.Get();
  if (!focal || !target) return;
  lastNewCameraPos = {-999999, -999999, -999999};
  // The offset turns with the target here, while UpdateCameraFollow adds it along the world axes.
  // For a purely upward offset and a target that only yaws, both give the same point.
  focal->SetPosition(target->Position() + target->Rotation() * targetOffset);
}

void CameraFollow::ClampRotationAndDistance() {
  ClampDistance();
  // Only the pitch has limits here: with the defaults, 70 becomes 55 and 10 becomes 15, while the
  // yaw in angle.y is left alone.
  angle.x = Math::Clamp(angle.x, minPitchAngle, maxPitchAngle);
}

bool CameraFollow::CanFollow() const { return !stopCameraUpdate && target_ && Cameras::IsMainCameraEnable(); }

void CameraFollow::OnUpdate() {
  if (!CanFollow()) return;
  // CanFollow has checked the target, so it can be dereferenced without another test.
  const Transform& target = *target_;
  AutoRotate(target.Position(), target.Forward(), GetTransform().Position(), Time::DeltaTime());
  Glide(Time::DeltaTime(), GlideStyle::StopShort);
}

void CameraFollow::UpdateCameraFollow() {
  if (!CanFollow() || !focalPoint_) return;
  Transform& focal = *focalPoint_;
  // The focal point moves before Follow reads its position; the other way round the rig would
  // trail the target by a frame.
  focal.SetPosition(target_->Position() + targetOffset);
  Follow(GetTransform(), focal.Position(), GroundMask(), Time::DeltaTime());
  // The listener sits at the target, not at the camera, so zooming does not change how far away
  // sounds are.
  if (Engine::AudioListener* listener = audioListener_.Get()) listener->GetTransform().SetPosition(target_->Position());
}

}  // namespace Quorvel
