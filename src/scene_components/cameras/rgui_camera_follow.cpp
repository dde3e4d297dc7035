/*
 * Runs an orbit camera from a pooled record. ReadInPool copies the record into live settings, the
 * awake step finds the camera and makes a focal point, and enabling registers the rig for both
 * frame callbacks. In each frame OnUpdate handles the automatic rotation and the glide, and
 * OnLateUpdate then moves the focal point to the target and places the rig by it. Both do nothing
 * without a target or an enabled main camera. The focal point belongs to the rig, which destroys
 * it in its own destroy step.
 */
#include "scene_components/cameras/rgui_camera_follow.h"

#include "entity/components/inspector_rows.h"
#include "entity/nodes/rgui_runners.h"
#include "entity/runtime/rgui_game_objects.h"
#include "foundation/tables/bridge.h"
#include "platform/graphics/scene/camera.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/physics/physics.h"
#include "platform/tween/tweens.h"
#include "render/core/cameras.h"

namespace Quorvel {
namespace {

constexpr int kAfterFollowers = 1;

// Water counts as ground too. The mask is built anew for each call, so it follows the current
// layer table.
int GroundMask() {
  return Physics::LayerBit(WebGLBridge::GameLayers.Walkable) | Physics::LayerBit(WebGLBridge::GameLayers.WaterSurface);
}

}  // namespace

void CameraFollowItem::Describe(RecordFields& f) {
  f.Field("isAllowRotation", isAllowRotation);
  f.Field("isAllowXRotation", isAllowXRotation);
  f.Field("isAllowYRotation", isAllowYRotation);
  f.Field("isAutoSmoothing", isAutoSmoothing);
  f.Field("isAllowZoom", isAllowZoom);
  f.Field("fieldOfView", fieldOfView);
  f.Field("smoothOffsetSpeed", smoothOffsetSpeed);
  f.Field("minPitchAngle", minPitchAngle);
  f.Field("maxPitchAngle", maxPitchAngle);
  f.Field("minYawAngle", minYawAngle);
  f.Field("maxYawAngle", maxYawAngle);
  f.Field("rotationSmoothing", rotationSmoothing);
  f.Field("minDistance", minDistance);
  f.Field("maxDistance", maxDistance);
  f.Field("zoomSmoothing", zoomSmoothing);
  f.Field("autoRotationAngle", autoRotationAngle);
  f.Field("autoRotationCD", autoRotationCD);
  f.Field("autoRotationSpeedX", autoRotationSpeedX);
  f.Field("autoRotationSpeedY", autoRotationSpeedY);
  f.Field("bestRotationX", bestRotationX);
  f.VectorId("originAngle", originAngle);
  f.VectorId("rotationSensitivity", rotationSensitivity);
  f.VectorId("targetOffset", targetOffset);
}

// The constructor calls this as well, so new and reused rigs start alike. It only drops the
// reference to the focal point, so OnDestroyInNodeTree has to run first; afterwards nothing here
// could find that object to destroy it.
void RGUICameraFollow::Release() {
  // Everything, the scripted glides too: a reused rig must not carry on the last one's glide.
  ResetOrbit();
  item_ = {};
  fieldOfView_ = 0;
  target_ = focalPoint_ = cachedTransform_ = nullptr;
  camera_ = nullptr;
  freeCameraLocalPosition_ = {0, 0, -3};
}

// The live settings are copies, so scripts can change them while item_ keeps the record's values.
// Fields that are not copied, such as the yaw limits, are read from item_ by GetInspectorInfo.
// Setting fieldOfView_ here does not reach the camera; SyncFieldOfView does that.
void RGUICameraFollow::ReadInPool(int index) {
  item_ = Record<CameraFollowItem>(index);
  allowRotation = item_.isAllowRotation;
  allowXRotation = item_.isAllowXRotation;
  allowYRotation = item_.isAllowYRotation;
  allowZoom = item_.isAllowZoom;
  fieldOfView_ = item_.fieldOfView;
  minPitchAngle = item_.minPitchAngle;
  maxPitchAngle = item_.maxPitchAngle;
  rotationSmoothing = item_.rotationSmoothing;
  minDistance = item_.minDistance;
  maxDistance = item_.maxDistance;
  zoomSmoothing = item_.zoomSmoothing;
  autoRotationAngle = item_.autoRotationAngle;
  autoRotationSpeedX = item_.autoRotationSpeedX;
  originAngle = item_.originAngle;
  rotationSensitivity = item_.rotationSensitivity;
  targetOffset = item_.targetOffset;
}

void RGUICameraFollow::OnAwakeInNodeTree() {
  SceneObject& object = *GetGameObject();
  camera_ = object.GetComponentInChildren<Camera>();
  // Has to come before Place, which needs the focal point's position. If a target was set before
  // waking, the new point already stands on it.
  CreateFocalPoint(nullptr);
  cachedTransform_ = &object.GetTransform();
  if (focalPoint_) Place(*cachedTransform_, focalPoint_->Position());
}

void RGUICameraFollow::OnEnableInNodeTree() {
  RGUIRunners::AddUpdate(this);
  RGUIRunners::AddLateUpdate(this, kAfterFollowers);
}

// Puts the camera back at its free place, 3 units behind the rig's origin along local z, and ends
// the automatic rotation so that enabling the rig again does not resume it. Both registrations
// made on enabling are undone here.
void RGUICameraFollow::OnDisableInNodeTree() {
  if (camera_) camera_->GetTransform().SetLocalPosition(freeCameraLocalPosition_);
  autoRotation = false;
  RGUIRunners::RemoveUpdate(this);
  RGUIRunners::RemoveLateUpdate(this);
}

// This also destroys an object that was handed to CreateFocalPoint, since the rig took it over.
// After ClearFocalPoint there is nothing to destroy.
void RGUICameraFollow::OnDestroyInNodeTree() {
  if (Transform* focal = focalPoint_.Get()) RGUIGameObjects::Destroy(&focal->GetObject());
  focalPoint_ = nullptr;
}

// Null always passes the check and clears the target. MoveToTarget then returns early, so the
// focal point stays where it was.
void RGUICameraFollow::SetTarget(Transform* value) {
  if (value && value == target_.Get()) return;
  target_ = value;
  MoveToTarget();
}

// An equal value returns before the camera is touched. To push the stored value again, call
// SyncFieldOfView.
void RGUICameraFollow::SetFieldOfView(float value) {
  if (value == fieldOfView_) return;
  fieldOfView_ = value;
  SyncFieldOfView();
}

void RGUICameraFollow::SyncFieldOfView() {
  if (camera_) camera_->fieldOfView = fieldOfView_;
}

// Each step of the tween writes the field and the camera together, so FieldOfView() gives the
// current value during the tween.
Tween& RGUICameraFollow::DOFieldOfView(float endValue, float duration) {
  return Tweens::Property(
      *this, &RGUICameraFollow::FieldOfView,
      [](RGUICameraFollow& self, float value) {
        self.fieldOfView_ = value;
        self.SyncFieldOfView();
      },
      endValue, duration);
}

// Unlike the classic camera's, this one forgets its automatic rotation with no target too.
void RGUICameraFollow::SyncImmediate() {
  if (target_) MoveToTarget();
  ForgetAutoRotation();
  if (target_ && focalPoint_) UpdateCameraFollow();
}

void RGUICameraFollow::CreateFocalPoint(SceneObject* object) {
  if (!object) {
    // A plain object, not a node: the rig destroys it from its own destroy step, and a node must not be disabled while
    // a batch of trees is being destroyed, as happens to the rig at every change of map.
    focalPoint_ = &New<SceneObject>("CamerafocalPoint")->GetTransform();
  } else {
    // Handing in the current focal object again must not destroy it, because it is about to be
    // adopted.
    if (Transform* old = focalPoint_.Get(); old && &old->GetObject() != object) {
      RGUIGameObjects::Destroy(&old->GetObject());
    }
    focalPoint_ = &object->GetTransform();
  }
  MoveToTarget();
}

void RGUICameraFollow::MoveToTarget() {
  Transform* focal = focalPoint_.Get();
  const Transform* target = target_.Get();
  if (!focal || !target) return;
  // A far-off value replaces the remembered camera position, so the one from before the jump is
  // not kept.
  lastNewCameraPos = {-999999, -999999, -999999};
  // The offset turns with the target: for a target at (10, 0, 5) turned half round about y, an
  // offset of (0, 1, 2) becomes (0, 1, -2), and the point lands at (10, 1, 3).
  focal->SetPosition(target->Position() + target->Rotation() * targetOffset);
}

Camera* RGUICameraFollow::GetCamera() const { return camera_.Get(); }

bool RGUICameraFollow::CanFollow() const { return target_ && Cameras::IsMainCameraEnable(); }

// The rig is placed only in the late update, so that it follows where the target stands after the
// updates of the frame.
void RGUICameraFollow::OnUpdate() {
  if (!CanFollow()) return;
  const Transform& target = *target_;
  AutoRotate(target.Position(), target.Forward(), GetGameObject()->GetTransform().Position(), Time::DeltaTime());
  Glide(Time::DeltaTime(), GlideStyle::ReachGoal);
}

void RGUICameraFollow::OnLateUpdate() { UpdateCameraFollow(); }

void RGUICameraFollow::UpdateCameraFollow() {
  if (!CanFollow() || !focalPoint_) return;
  Transform& focal = *focalPoint_;
  // The offset is added along the world axes here, so a target that turns on the spot does not
  // shift the focal point.
  focal.SetPosition(target_->Position() + targetOffset);
  if (Transform* rig = cachedTransform_.Get()) {
    Follow(*rig, focal.Position(), GroundMask(), Time::DeltaTime());
  } else {
    // With no transform to place, this call runs only for its effect on the orbit's own state.
    EasedPosition(focal.Position(), Time::DeltaTime());
  }
}

// Settings that ReadInPool copies are shown at their live values, so changes by scripts appear;
// the others come from the record.
void RGUICameraFollow::GetInspectorInfo(InspectorRows& rows) const {
  rows.Toggle("isAllowRotation", allowRotation);
  rows.Toggle("isAllowXRotation", allowXRotation);
  rows.Toggle("isAllowYRotation", allowYRotation);
  rows.Toggle("isAutoSmoothing", item_.isAutoSmoothing);
  rows.Toggle("isAllowZoom", allowZoom);
  rows.Float("fieldOfView", fieldOfView_);
  rows.Float("smoothOffsetSpeed", item_.smoothOffsetSpeed);
  rows.Float("minPitchAngle", minPitchAngle);
  rows.Float("maxPitchAngle", maxPitchAngle);
  rows.Float("minYawAngle", item_.minYawAngle);
  rows.Float("maxYawAngle", item_.maxYawAngle);
  rows.Float("rotationSmoothing", rotationSmoothing);
  rows.Float("minDistance", minDistance);
  rows.Float("maxDistance", maxDistance);
  rows.Float("zoomSmoothing", zoomSmoothing);
  rows.Float("autoRotationAngle", autoRotationAngle);
  rows.Float("autoRotationCD", item_.autoRotationCD);
  rows.Float("autoRotationSpeedX", autoRotationSpeedX);
  rows.Float("autoRotationSpeedY", item_.autoRotationSpeedY);
  rows.Float("bestRotationX", item_.bestRotationX);
  rows.Vector2("originAngle", originAngle);
  rows.Vector2("rotationSensitivity", rotationSensitivity);
  rows.Vector3("targetOffset", targetOffset);
  rows.Object("focal_point", focalPoint_.Get());
}

}  // namespace Quorvel
