#include "classic/cameras/cut_scene_bindings.h"

#include "platform/assets/fields/stored_types.h"
#include "platform/script/script_function.h"
#include "platform/script/script_module.h"
#include "scene_components/cameras/cg_controller.h"
#include "scene_components/cameras/follower_bindings.h"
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
      .Property(
          "frameOperaAction", [](const C&) { return false; },
          [](C& self, std::function<void(double, int)> action) { self.frameOperaAction = std::move(action); })
      .Property("frameOperaCount", [](const C& self) { return static_cast<int>(self.frameOperaList.size()); })
      .Property("SkinBtn", [](const C& self) { return self.skinBtn.Get(); });
  globals.Class<CGCameraFog>("CGCameraFog");
  globals.Class<CGNext>("CGNext").Field("current", &CGNext::current).Field("next", &CGNext::next);
}

}  // namespace Quorvel
