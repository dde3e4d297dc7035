/*
 * Makes the entity cut-scene controller and the camera fade available to scripts.
 * BindCutSceneComponents is the entry point and binds the fade through a local helper, both into
 * the module it is given.
 */
#include "scene_components/cameras/cut_scenes/cut_scene_bindings.h"

#include "platform/graphics/resources/shader.h"
#include "platform/script/script_function.h"
#include "platform/script/script_module.h"
#include "scene_components/attachments/rgui_timeline_asset_attach.h"
#include "scene_components/cameras/cut_scenes/camera_fade.h"
#include "scene_components/cameras/cut_scenes/rgui_cg_controller.h"

namespace Quorvel {
namespace {

void BindCameraFade(ScriptModule& globals) {
  using C = CameraFadeInAndOut;
  // Instance can be set as well as read: a script that assigns it chooses which fade CGController
  // triggers near the end of a play. While it is null, no such fade starts, and the next one
  // created takes the place.
  globals.Class<C>("CameraFadeInAndOut")
      .StaticProperty(
          "Instance", [] { return C::Instance(); }, [](C* value) { C::SetInstance(value); })
      .Method("TriggerFade", &C::TriggerFade)
      .Method("SetCameraDepth", &C::SetCameraDepth)
      .Field("shader", &C::shader)
      .Field("time", &C::time);
}

}  // namespace

void BindCutSceneComponents(ScriptModule& globals) {
  using C = RGUICGController;
  globals.Class<C>("RGUICGController")
      .Method("Play", &C::Play)
      .Method("Stop", &C::Stop)
      .Method("Skip", &C::Skip)
      .Method("SetPlayEndCallback", &C::SetPlayEndCallback)
      .Method("SetOperaBtnCallback", &C::SetOperaBtnCallback)
      .Method("AddActor", &C::AddActor)
      .Method("SetTrackMute", &C::SetTrackMute)
      .Method("GetPlayableDirector", &C::GetPlayableDirector);
  BindCameraFade(globals);
}

}  // namespace Quorvel
