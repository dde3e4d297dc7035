#pragma once

#include <vector>

#include "foundation/cameras/orbit_follow.h"
#include "platform/media/audio_listener.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/transform.h"

namespace Engine {
class Camera;
class Tween;
}  // namespace Engine

namespace Quorvel {

/// A plain orbit camera for rigs that no script drives: no automatic rotation and no glides. The focal point drifts
/// towards the target's turned offset, the rig eases out from the focus at its first frames, and its camera keeps half
/// a unit above the ground.
class CameraFollow2 final : public Behaviour {
  ENGINE_OBJECT(CameraFollow2, Behaviour);

 public:
  CameraFollow2();

  static CameraFollow2* Bind(SceneObject& object);

  Transform* Target() const { return target_.Get(); }
  void SetTarget(Transform* value);
  float FieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float value);
  Tween& DOFieldOfView(float endValue, float duration);
  Engine::AudioListener* AudioListener() const { return audioListener_.Get(); }
  void SetAudioListener(Engine::AudioListener* value) { audioListener_ = value; }

  void MoveToTarget();
  void Swipe(float x, float y);
  void Pinch(float delta);
  void SyncImmediate();
  void SyncRotation() { orbit.SyncRotation(); }
  void ClampRotationAndDistance();
  /// The height of the walkable ground under a point, or the point's own height over none.
  static float GetHeight(Vector3 position);

  void Describe(Fields& f) override;

  /// Its `distance` is the wanted distance.
  OrbitFollow orbit;

 private:
  void OnStart() override;
  void OnDestroy() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  Camera* FirstCamera() const;

  Ref<Transform> target_;
  Ref<Engine::AudioListener> audioListener_;
  Ref<Transform> focalPoint_;
  Ref<Transform> cameraTransform_;
  Vector3 cameraLocalPosition_;
  Vector3 currentOffset_;
  float fieldOfView_ = 45;
};

/// Holds a culling distance for each of the 32 layers. Nothing reads them yet: the camera culls by its far plane.
class CameraCullingDistance final : public Behaviour {
  ENGINE_OBJECT(CameraCullingDistance, Behaviour);

 public:
  /// Ignored for a layer outside 0 to 31 or a negative distance.
  void SetDistance(int layer, float distance);
  void UpdateDistances() {}
  float Distance(int layer) const;

  void Describe(Fields& f) override;

  std::vector<float> cullDistances = std::vector<float>(32, 0.f);
  /// The camera on its own object, taken when it starts.
  Ref<Camera> _camera;

 protected:
  void OnStart() override;
};

}  // namespace Quorvel
