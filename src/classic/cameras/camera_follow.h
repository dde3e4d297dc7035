#pragma once

#include "foundation/cameras/orbit_follow.h"
#include "platform/media/audio_listener.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/transform.h"

namespace Engine {
class Camera;
class Tween;
}  // namespace Engine

namespace Quorvel {

/// The scene's orbit camera on a plain rig object whose child holds the camera, as the entity follow camera does,
/// with the classic rules: scripted glides stop short of their goals, the yaw glides the short way round, and the
/// whole camera can be frozen.
class CameraFollow final : public Behaviour, public OrbitFollow {
  ENGINE_OBJECT(CameraFollow, Behaviour);

 public:
  CameraFollow();

  /// The object's follow camera, added when it has none.
  static CameraFollow* Bind(SceneObject& object);

  Transform* Target() const { return target_.Get(); }
  void SetTarget(Transform* value);
  float FieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float value);
  Tween& DOFieldOfView(float endValue, float duration);
  Engine::AudioListener* AudioListener() const { return audioListener_.Get(); }
  void SetAudioListener(Engine::AudioListener* value) { audioListener_ = value; }
  bool stopCameraUpdate = false;

  void SyncImmediate();
  void CreateFocalPoint(SceneObject* object);
  void ClearFocalPoint() { focalPoint_ = nullptr; }
  void MoveToTarget();
  void ClampRotationAndDistance();
  void UpdateCameraFollow();
  Transform* FocalPoint() const { return focalPoint_.Get(); }

  void Describe(Fields& f) override;

 private:
  void OnCreate() override { CreateFocalPoint(nullptr); }
  void OnStart() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnUpdate() override;
  void OnLateUpdate() override { UpdateCameraFollow(); }

  Camera* FirstCamera() const;
  bool CanFollow() const;

  Ref<Transform> target_;
  Ref<Engine::AudioListener> audioListener_;
  Ref<Transform> focalPoint_;
  float fieldOfView_ = 45;
  Vector3 freeCameraLocalPosition_{0, 0, -3};
};

}  // namespace Quorvel
