#pragma once

#include "entity/components/rgui_com.h"
#include "foundation/cameras/orbit_follow.h"

namespace Engine {
class Camera;
class Tween;
}  // namespace Engine

namespace Quorvel {

struct CameraFollowItem {
  static constexpr std::string_view kPoolName = "RGUICameraFollowComDataPool";

  bool isAllowRotation = false;
  bool isAllowXRotation = false;
  bool isAllowYRotation = false;
  bool isAutoSmoothing = false;
  bool isAllowZoom = false;
  float fieldOfView = 0;
  float smoothOffsetSpeed = 0;
  float minPitchAngle = 0;
  float maxPitchAngle = 0;
  float minYawAngle = 0;
  float maxYawAngle = 0;
  float rotationSmoothing = 0;
  float minDistance = 0;
  float maxDistance = 0;
  float zoomSmoothing = 0;
  float autoRotationAngle = 0;
  float autoRotationCD = 0;
  float autoRotationSpeedX = 0;
  float autoRotationSpeedY = 0;
  float bestRotationX = 0;
  Vector2 originAngle;
  Vector2 rotationSensitivity;
  Vector3 targetOffset;

  void Describe(RecordFields& f);
};

/// The scene's orbit camera on the node of its rig: it keeps a focal point on a target that the scripts give, circles
/// it at the goal angles and distance, eases towards them, turns behind a walking target, keeps above the ground and
/// looks at the focal point. The scripts hand it drags (Swipe) and pinches (Pinch).
class RGUICameraFollow final : public RGUICom, public OrbitFollow {
  ENGINE_OBJECT(RGUICameraFollow, RGUICom);

 public:
  RGUICameraFollow() { Release(); }

  Transform* Target() const { return target_.Get(); }
  /// The same live target changes nothing; another one, or none, moves the focal point to it.
  void SetTarget(Transform* value);
  float FieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float value);
  void SyncFieldOfView();
  Tween& DOFieldOfView(float endValue, float duration);
  void SyncImmediate();
  /// With no object a new one; with an object, that one in place of the one before, which is destroyed.
  void CreateFocalPoint(SceneObject* object);
  void ClearFocalPoint() { focalPoint_ = nullptr; }
  void MoveToTarget();
  Transform* FocalPoint() const { return focalPoint_.Get(); }
  Camera* GetCamera() const;

  void Release() override;
  void ReadInPool(int index) override;
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnDestroyInNodeTree() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void GetInspectorInfo(InspectorRows& rows) const override;

 private:
  bool CanFollow() const;
  void UpdateCameraFollow();

  CameraFollowItem item_;
  float fieldOfView_ = 0;
  Ref<Transform> target_;
  Ref<Transform> focalPoint_;
  Ref<Transform> cachedTransform_;
  Ref<Camera> camera_;
  Vector3 freeCameraLocalPosition_{0, 0, -3};
};

}  // namespace Quorvel
