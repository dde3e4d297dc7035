#pragma once

#include "foundation/cameras/camera_shaker.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/callbacks/listeners.h"

namespace Quorvel {

/// Shakes its cameras (or its own, or the main one) through their views, as the entity camera shake does, and tells
/// listeners when shaking starts, at each shaken frame and when every shake has ended. The one made last serves the
/// static Shake and CancelShake.
class CameraShake final : public Behaviour {
  ENGINE_OBJECT(CameraShake, Behaviour);

 public:
  CameraShake();

  static CameraShake* Instance() { return instance_.Get(); }
  static void SetInstance(CameraShake* value) { instance_ = value; }
  static bool isShaking() { return Instance() && Instance()->IsShaking(); }
  static bool isCancelling() { return Instance() && Instance()->IsCancelling(); }

  static void Shake(const std::function<void()>& onEnd = nullptr);
  static void Shake(const ShakeSettings& settings, const std::function<void()>& onEnd = nullptr);
  static void CancelShake();
  static void CancelShake(float seconds);

  bool IsShaking() const { return shaker_.IsShaking(); }
  bool IsCancelling() const { return shaker_.IsCancelling(); }
  std::vector<Ref<Camera>>& Cameras() { return shaker_.cameras; }

  ShakeSettings settings;
  Listeners<> cameraShakeStarted;
  Listeners<> allCameraShakesCompleted;
  Listeners<Camera*, Vector3, Quaternion> cameraShake;

  void Describe(Fields& f) override;

 private:
  void OnCreate() override { instance_ = this; }
  void OnEnable() override;
  void OnDestroy() override;

  static inline Ref<CameraShake> instance_;

  CameraShaker shaker_;
};

}  // namespace Quorvel
