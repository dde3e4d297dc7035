#include "scene_components/cameras/camera_bindings.h"

#include "foundation/cameras/orbit_follow_bindings.h"
#include "platform/tween/tween.h"
#include "scene_components/cameras/rgui_attach_transform.h"
#include "scene_components/cameras/rgui_camera_follow.h"
#include "scene_components/cameras/rgui_camera_shake.h"

namespace Quorvel {
namespace {

using F = RGUICameraFollow;
using S = RGUICameraShake;
using Callback = std::function<void()>;

void BindCameraFollow(ScriptModule& globals) {
  auto follow = globals.Class<F>("RGUICameraFollow");
  BindOrbitFollow(follow);
  follow.Property("Target", &F::Target, &F::SetTarget)
      .Property("FieldOfView", &F::FieldOfView, &F::SetFieldOfView)
      .Method("DOFieldOfView", &F::DOFieldOfView)
      .Method("SyncFieldOfView", &F::SyncFieldOfView)
      .Method("SyncImmediate", &F::SyncImmediate)
      .Method(
          "CreateFocalPoint", [](F& self) { self.CreateFocalPoint(nullptr); },
          [](F& self, SceneObject* object) { self.CreateFocalPoint(object); })
      .Method("ClearFocalPoint", &F::ClearFocalPoint)
      .Method("MoveToTarget", &F::MoveToTarget);
}

ShakeSettings Settings(int shakes, Vector3 amount, Vector3 turn, float distance, float speed, float decay, float gui,
                       bool byTimeScale) {
  return {shakes, amount, turn, distance, speed, decay, gui, byTimeScale};
}

}  // namespace

void BindSceneCameras(ScriptModule& globals) {
  BindCameraFollow(globals);

  // Shake(), Shake(callback), Shake(numberOfShakes, shakeAmount, rotationAmount, distance, speed, decay,
  // guiShakeModifier, multiplyByTimeScale[, callback]); the callback runs once for each camera that shook.
  globals.Class<S>("RGUICameraShake")
      .Singleton()
      .Function(
          "Shake", [] { S::Shake(); }, [](Callback onEnd) { S::Shake(onEnd); },
          [](int n, Vector3 amount, Vector3 turn, float distance, float speed, float decay, float gui, bool scaled) {
            S::Shake(Settings(n, amount, turn, distance, speed, decay, gui, scaled));
          },
          [](int n, Vector3 amount, Vector3 turn, float distance, float speed, float decay, float gui, bool scaled,
             Callback onEnd) { S::Shake(Settings(n, amount, turn, distance, speed, decay, gui, scaled), onEnd); })
      .Function(
          "CancelShake", [] { S::CancelShake(); }, [](float seconds) { S::CancelShake(seconds); });

  globals.Class<RGUIAttachTransform>("RGUIAttachTransform")
      .Property("Target", &RGUIAttachTransform::Target, &RGUIAttachTransform::SetTarget)
      .Property("Offset", &RGUIAttachTransform::Offset, &RGUIAttachTransform::SetOffset)
      .Property("Rotation", &RGUIAttachTransform::Rotation, &RGUIAttachTransform::SetRotation)
      .Method("target", &RGUIAttachTransform::SetTarget);
  globals.Class<RGUIUIAttachName>("RGUIUIAttachName")
      .Method("target", &RGUIUIAttachName::SetTarget)
      .Method("parent", &RGUIUIAttachName::SetParent);
}

}  // namespace Quorvel
