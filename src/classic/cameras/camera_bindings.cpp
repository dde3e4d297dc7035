#include "classic/cameras/camera_bindings.h"

#include "classic/cameras/camera_follow.h"
#include "classic/cameras/camera_shake.h"
#include "classic/cameras/ui_camera_snapshot.h"
#include "foundation/cameras/orbit_follow_bindings.h"
#include "platform/graphics/resources/shader.h"
#include "platform/objects/scene_object.h"
#include "platform/tween/tween.h"
#include "scene_components/cameras/attach_transform.h"
#include "scene_components/cameras/camera_fade.h"
#include "widgets/graphics/raw_image.h"

namespace Quorvel {
namespace {

using F = CameraFollow;
using S = CameraShake;
using Callback = std::function<void()>;

void BindCameraFollow(ScriptModule& globals) {
  auto follow = globals.Class<F>("CameraFollow");
  BindOrbitFollow(follow);
  follow.Field("ZoomSmoothing", &OrbitFollow::zoomSmoothing)
      .Field("AutoRotationAngle", &OrbitFollow::autoRotationAngle)
      .Field("StopCameraUpdate", &F::stopCameraUpdate)
      .Property("Target", &F::Target, &F::SetTarget)
      .Property("FieldOfView", &F::FieldOfView, &F::SetFieldOfView)
      .Property("AudioListener", &F::AudioListener, &F::SetAudioListener)
      .Method("DOFieldOfView", &F::DOFieldOfView)
      .Method("SyncImmediate", &F::SyncImmediate)
      .Method(
          "CreateFocalPoint", [](F& self) { self.CreateFocalPoint(nullptr); },
          [](F& self, SceneObject* object) { self.CreateFocalPoint(object); })
      .Method("ClearFocalPoint", &F::ClearFocalPoint)
      .Method("MoveToTarget", &F::MoveToTarget)
      .Method("ClampRotationAndDistance", &F::ClampRotationAndDistance)
      .Function("Bind", [](SceneObject* object) { return object ? F::Bind(*object) : nullptr; });
}

ShakeSettings Settings(int shakes, Vector3 amount, Vector3 turn, float distance, float speed, float decay, float gui,
                       bool byTimeScale) {
  return {shakes, amount, turn, distance, speed, decay, gui, byTimeScale};
}

void BindCameraShake(ScriptModule& globals) {
  // Shake(), Shake(callback), Shake(numberOfShakes, shakeAmount, rotationAmount, distance, speed, decay,
  // guiShakeModifier, multiplyByTimeScale[, callback]); the callback runs once for each camera that shook.
  globals.Class<S>("CameraShake")
      .StaticProperty(
          "instance", [] { return S::Instance(); }, [](S* value) { S::SetInstance(value); })
      .StaticProperty("isShaking", [] { return S::isShaking(); })
      .StaticProperty("isCancelling", [] { return S::isCancelling(); })
      .Function(
          "Shake", [] { S::Shake(); }, [](Callback onEnd) { S::Shake(onEnd); },
          [](int n, Vector3 amount, Vector3 turn, float distance, float speed, float decay, float gui, bool scaled) {
            S::Shake(Settings(n, amount, turn, distance, speed, decay, gui, scaled));
          },
          [](int n, Vector3 amount, Vector3 turn, float distance, float speed, float decay, float gui, bool scaled,
             Callback onEnd) { S::Shake(Settings(n, amount, turn, distance, speed, decay, gui, scaled), onEnd); })
      .Function(
          "CancelShake", [] { S::CancelShake(); }, [](float seconds) { S::CancelShake(seconds); })
      .Method("IsShaking", &S::IsShaking)
      .Method("IsCancelling", &S::IsCancelling)
      .Property(
          "numberOfShakes", [](S& self) { return self.settings.numberOfShakes; },
          [](S& self, int value) { self.settings.numberOfShakes = value; })
      .Property(
          "distance", [](S& self) { return self.settings.distance; },
          [](S& self, float value) { self.settings.distance = value; })
      .Property(
          "speed", [](S& self) { return self.settings.speed; },
          [](S& self, float value) { self.settings.speed = value; })
      .Property(
          "decay", [](S& self) { return self.settings.decay; },
          [](S& self, float value) { self.settings.decay = value; });
}

}  // namespace

void BindClassicCameras(ScriptModule& globals) {
  BindCameraFollow(globals);
  BindCameraShake(globals);
  globals.Class<CameraFadeInAndOut>("CameraFadeInAndOut")
      .StaticProperty(
          "Instance", [] { return CameraFadeInAndOut::Instance(); },
          [](CameraFadeInAndOut* value) { CameraFadeInAndOut::SetInstance(value); })
      .Method("TriggerFade", &CameraFadeInAndOut::TriggerFade)
      .Method("SetCameraDepth", &CameraFadeInAndOut::SetCameraDepth)
      .Field("shader", &CameraFadeInAndOut::shader)
      .Field("time", &CameraFadeInAndOut::time);
  using U = UICameraSnapshotF4;
  globals.Class<U>("UICameraSnapshotF4")
      .Method("SetCloseMainCameraFunc", &U::SetCloseMainCameraFunc)
      .Method("SetIsUseOverrideIntermediate", &U::SetIsUseOverrideIntermediate)
      .Method("SnapShot", &U::SnapShot)
      .Method("DelSnapShotImg", &U::DelSnapShotImg)
      .Method("SetSceneVolumeEnable", &U::SetSceneVolumeEnable);
  globals.Class<AttachTransform>("AttachTransform")
      .Property("target", &AttachTransform::Target, &AttachTransform::SetTarget);
}

}  // namespace Quorvel
