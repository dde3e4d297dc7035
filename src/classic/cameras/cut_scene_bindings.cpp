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
  // CGController.FrameOpera(): an operation at `frame` seconds of the timeline, of a CGController.FrameOperaType.
  using O = C::FrameOpera;
  ScriptModule nested = globals.Module("CGController");
  nested.Enum<C::FrameOperaType>("FrameOperaType", {"Time", "CallBack", "ButtonTime", "ActiveChange", "ControlSize"});
  nested.Class<O>("FrameOpera")
      .Constructor([] { return O{}; })
      .Field("frame", &O::frame)
      .Field("operaType", &O::operaType)
      .Field("callBack", &O::callBack)
      .Field("value", &O::value)
      .Field("param1", &O::param1)
      .Field("param2", &O::param2)
      .Field("param3", &O::param3)
      .Field("param4", &O::param4)
      .Field("btnEffTime", &O::btnEffTime)
      .Field("obj", &O::obj);
  globals.Class<CGCameraFog>("CGCameraFog");
  globals.Class<CGNext>("CGNext").Field("current", &CGNext::current).Field("next", &CGNext::next);
}

}  // namespace Quorvel
