/*
 * Puts a component around CameraShaker, which does the shaking, and passes the shaker's events on
 * to listeners. The static calls go to the current instance and do nothing when there is none, in
 * which case onEnd is not called either.
 */
#include "classic/cameras/camera_shake.h"

#include "platform/assets/fields/fields.h"
#include "platform/graphics/scene/camera.h"
#include "platform/objects/log.h"

namespace Quorvel {

CameraShake::CameraShake() {
  // The callbacks hold a plain this, which stays valid because the shaker is a member and lives no
  // longer than the component.
  shaker_.events.started = [this] { cameraShakeStarted.Invoke(); };
  shaker_.events.allCompleted = [this] { allCameraShakesCompleted.Invoke(); };
  shaker_.events.shake = [this](Camera* camera, Vector3 offset, Quaternion rotation) {
    cameraShake.Invoke(camera, offset, rotation);
  };
}

void CameraShake::Describe(Fields& f) {
  f.Field("cameras", shaker_.cameras);
  f.Field("numberOfShakes", settings.numberOfShakes);
  f.Field("shakeAmount", settings.shakeAmount);
  f.Field("rotationAmount", settings.rotationAmount);
  f.Field("distance", settings.distance);
  f.Field("speed", settings.speed);
  f.Field("decay", settings.decay);
  f.Field("guiShakeModifier", settings.guiShakeModifier);
  f.Field("multiplyByTimeScale", settings.multiplyByTimeScale);
}

void CameraShake::Shake(const std::function<void()>& onEnd) {
  if (CameraShake* shake = Instance()) shake->shaker_.Shake(shake->settings, onEnd);
}

void CameraShake::Shake(const ShakeSettings& given, const std::function<void()>& onEnd) {
  if (CameraShake* shake = Instance()) shake->shaker_.Shake(given, onEnd);
}

void CameraShake::CancelShake() {
  if (CameraShake* shake = Instance()) shake->shaker_.CancelShake();
}

void CameraShake::CancelShake(float seconds) {
  if (CameraShake* shake = Instance()) shake->shaker_.CancelShake(seconds);
}

// A list that already has an entry is kept as it is. The camera found is stored in the list, so
// enabling the component again does not look for another.
void CameraShake::OnEnable() {
  auto& cameras = shaker_.cameras;
  if (cameras.empty()) {
    if (Camera* own = GetObject().GetComponent<Camera>()) cameras.emplace_back(own);
  }
  if (cameras.empty()) {
    if (Camera* main = Camera::Main()) cameras.emplace_back(main);
  }
  if (cameras.empty()) Log::Error("Camera Shake: No cameras assigned in the inspector!");
}

void CameraShake::OnDestroy() {
  shaker_.StopAndReset();
  // A newer component may have become the instance, and it must keep its place.
  if (instance_.Get() == this) instance_ = nullptr;
}

}  // namespace Quorvel
