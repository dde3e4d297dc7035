#include "classic/cameras/cut_scene_bindings.h"

#include "platform/assets/fields/stored_types.h"
#include "platform/script/script_function.h"
#include "platform/script/script_module.h"
#include "scene_components/cameras/cut_scenes/cg_controller.h"
#include "scene_components/cameras/followers/follower_bindings.h"
#include "widgets/controls/button.h"

namespace Quorvel {

void RegisterCutSceneTypes() {
  StoredTypes::Add<CGController, CGCameraFog, CGNext>();
  RegisterFollowerTypes();
}

void BindCutScenes(ScriptModule& globals) {
  using C = CGController;
  globals.Class<C>("CGController")
      .Method("Play", &C::Play)
      .Method("Stop", &C::Stop)
      .Method("Skip", &C::Skip)
      .Method("SetTimeLineSpeed", &C::SetTimeLineSpeed)
      .Method("SetPlayEndCallback", &C::SetPlayEndCallback)
      .Method("AddFrameOperaCallBack", &C::AddFrameOperaCallBack)
      .Method("SetOperaBtnCallback", &C::SetOperaBtnCallback)
      .Method("AddActor", &C::AddActor)
      .Method("SetTrackMute", &C::SetTrackMute)
      .Method("GetPlayableDirector", &C::GetPlayableDirector)
      .Method("SetHdModel", &C::SetHdModel)
      // controller.frameOperaList gives a copy of the timed operations; assigning a list replaces them. One whose
      // length differs from the list the controller started with runs no operations.
      .Field("frameOperaList", &C::frameOperaList)
      .Field("frameOperaAction", &C::frameOperaAction)
      .Property("SkinBtn", [](const C& self) { return self.skinBtn.Get(); });
  // CGController.FrameOpera(): an operation at `frame` seconds of the timeline. `operaType` is its kind as a number:
  // 0 a speed, 1 a call of frameOperaAction, 2 a button, 3 showing or hiding `obj`, 4 a change of its size.
  using O = C::FrameOpera;
  ScriptModule nested = globals.Module("CGController");
  nested.Class<O>("FrameOpera")
      .Constructor([] { return O{}; })
      .Field("frame", &O::frame)
      .Property(
          "operaType", [](const O& opera) { return static_cast<int>(opera.operaType); },
          [](O& opera, int type) { opera.operaType = static_cast<C::FrameOperaType>(type); })
      .Field("callBack", &O::callBack)
      .Field("value", &O::value)
      .Field("param1", &O::param1)
      .Field("param2", &O::param2)
      .Field("param3", &O::param3)
      .Field("param4", &O::param4)
      .Field("btnEffTime", &O::btnEffTime)
      .Field("obj", &O::obj);
  globals.Class<CGCameraFog>("CGCameraFog");
}

}  // namespace Quorvel
