#include "classic/cameras/camera_bindings.h"

#include "classic/cameras/camera_follow.h"
#include "classic/cameras/camera_shake.h"
#include "classic/cameras/click_manager.h"
#include "classic/cameras/cut_scene_bindings.h"
#include "classic/cameras/ui_camera_snapshot.h"
#include "foundation/cameras/camera_shaker_bindings.h"
#include "foundation/cameras/orbit_follow_bindings.h"
#include "platform/objects/scene_object.h"
#include "scene_components/cameras/camera_bindings.h"
#include "widgets/graphics/raw_image.h"

namespace Quorvel {
namespace {

using F = CameraFollow;
using S = CameraShake;

void BindCameraFollow(ScriptModule& globals) {
  auto follow = globals.Class<F>("CameraFollow");
  BindOrbitFollow(follow);
  follow.Field("ZoomSmoothing", &OrbitFollow::zoomSmoothing)
      .Field("AutoRotationAngle", &OrbitFollow::autoRotationAngle)
      .Field("StopCameraUpdate", &F::stopCameraUpdate)
      .Property("AudioListener", &F::AudioListener, &F::SetAudioListener)
      .Method("ClampRotationAndDistance", &F::ClampRotationAndDistance)
      .Function("Bind", [](SceneObject* object) { return object ? F::Bind(*object) : nullptr; });
}

void BindCameraShake(ScriptModule& globals) {
  auto shake = globals.Class<S>("CameraShake");
  BindCameraShaker(shake);
  shake
      .StaticProperty(
          "instance", [] { return S::Instance(); }, [](S* value) { S::SetInstance(value); })
      .StaticProperty("isShaking", [] { return S::isShaking(); })
      .StaticProperty("isCancelling", [] { return S::isCancelling(); })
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
  using U = UICameraSnapshotF4;
  globals.Class<U>("UICameraSnapshotF4")
      .Method("SetCloseMainCameraFunc", &U::SetCloseMainCameraFunc)
      .Method("SetIsUseOverrideIntermediate", &U::SetIsUseOverrideIntermediate)
      .Method("SnapShot", &U::SnapShot)
      .Method("DelSnapShotImg", &U::DelSnapShotImg)
      .Method("SetSceneVolumeEnable", &U::SetSceneVolumeEnable);
  auto clicks = globals.Class<ClickManager>("ClickManager");
  BindClickGround(clicks);
  globals.Class<ClickableObject>("ClickableObject")
      .Method("SetClickListener", &ClickableObject::SetClickListener)
      .Method("SetClickable", &ClickableObject::SetClickable);
  BindCutScenes(globals);
}

}  // namespace Quorvel
