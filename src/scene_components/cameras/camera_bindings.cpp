#include "scene_components/cameras/camera_bindings.h"

#include "foundation/cameras/camera_shaker_bindings.h"
#include "foundation/cameras/orbit_follow_bindings.h"
#include "platform/graphics/resources/shader.h"
#include "scene_components/cameras/cut_scenes/camera_fade.h"
#include "scene_components/cameras/cut_scenes/cut_scene_bindings.h"
#include "scene_components/cameras/followers/attach_transform.h"
#include "scene_components/cameras/followers/rgui_attach_transform.h"
#include "scene_components/cameras/rgui_camera_follow.h"
#include "scene_components/cameras/rgui_camera_shake.h"
#include "scene_components/cameras/taps/rgui_click_manager.h"

namespace Quorvel {
namespace {

void BindCameraFollow(ScriptModule& globals) {
  using F = RGUICameraFollow;
  auto follow = globals.Class<F>("RGUICameraFollow");
  BindOrbitFollow(follow);
  follow.Method("SyncFieldOfView", &F::SyncFieldOfView);
}

void BindCameraShake(ScriptModule& globals) {
  auto shake = globals.Class<RGUICameraShake>("RGUICameraShake");
  shake.Singleton();
  BindCameraShaker(shake);
}

void BindAttachTransforms(ScriptModule& globals) {
  globals.Class<RGUIAttachTransform>("RGUIAttachTransform")
      .Property("Target", &RGUIAttachTransform::Target, &RGUIAttachTransform::SetTarget)
      .Property("Offset", &RGUIAttachTransform::Offset, &RGUIAttachTransform::SetOffset)
      .Property("Rotation", &RGUIAttachTransform::Rotation, &RGUIAttachTransform::SetRotation)
      .Method("target", &RGUIAttachTransform::SetTarget);
  globals.Class<RGUIUIAttachName>("RGUIUIAttachName")
      .Method("target", &RGUIUIAttachName::SetTarget)
      .Method("parent", &RGUIUIAttachName::SetParent);
  // The plain-object form, which only the classic runtime adds.
  globals.Class<AttachTransform>("AttachTransform")
      .Property("target", &AttachTransform::Target, &AttachTransform::SetTarget);
}

void BindCameraFade(ScriptModule& globals) {
  using C = CameraFadeInAndOut;
  globals.Class<C>("CameraFadeInAndOut")
      .StaticProperty(
          "Instance", [] { return C::Instance(); }, [](C* value) { C::SetInstance(value); })
      .Method("TriggerFade", &C::TriggerFade)
      .Method("SetCameraDepth", &C::SetCameraDepth)
      .Field("shader", &C::shader)
      .Field("time", &C::time);
}

}  // namespace

void BindSceneCameras(ScriptModule& globals) {
  auto clicks = globals.Class<RGUIClickManager>("RGUIClickManager");
  BindClickGround(clicks);
  BindCutSceneComponents(globals);
  BindCameraFollow(globals);
  BindCameraShake(globals);
  BindAttachTransforms(globals);
  BindCameraFade(globals);
}

}  // namespace Quorvel
