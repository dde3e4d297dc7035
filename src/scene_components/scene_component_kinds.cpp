#include "scene_components/scene_component_kinds.h"

#include "entity/data/com_kinds.h"
#include "scene_components/actors/rgui_moveable_object.h"
#include "scene_components/cameras/camera_kinds.h"
#include "scene_components/cameras/rgui_click_manager.h"
#include "scene_components/effects/effect_kinds.h"

namespace Quorvel {

void RegisterSceneComponentKinds() {
  ComKinds::Add<RGUIMoveableObject>(ComType::MoveableObject);
  ComKinds::Add<RGUIClickManager>(ComType::ClickManager);
  RegisterSceneEffectKinds();
  RegisterSceneCameraKinds();
}

}  // namespace Quorvel
