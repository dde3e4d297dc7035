/*
 * Ties scene component classes to their ComType in ComKinds. Six are added here directly; effects,
 * cut scenes, dress, animation controllers, avatars and cameras go through register functions of
 * their own. A class that is added to neither has no entry from this call.
 */
#include "scene_components/scene_component_kinds.h"

#include "entity/data/com_kinds.h"
#include "scene_components/actors/animation/rgui_actor_anim_controller.h"
#include "scene_components/actors/avatars/rgui_avatar_attach.h"
#include "scene_components/actors/dress/dress_bindings.h"
#include "scene_components/actors/movement/rgui_fight_scene_obj.h"
#include "scene_components/actors/movement/rgui_moveable_object.h"
#include "scene_components/actors/render/rgui_actor_render.h"
#include "scene_components/actors/render/rgui_async_create_policy.h"
#include "scene_components/cameras/camera_kinds.h"
#include "scene_components/cameras/cut_scenes/cut_scene_kinds.h"
#include "scene_components/cameras/taps/rgui_click_manager.h"
#include "scene_components/effects/effect_kinds.h"
#include "scene_components/models/rgui_ui3d_model.h"

namespace Quorvel {

void RegisterSceneComponentKinds() {
  // These two are added without a record type.
  ComKinds::Add<RGUIMoveableObject>(ComType::MoveableObject);
  ComKinds::Add<RGUIFightSceneObj>(ComType::FightSceneObj);
  // The second type is the record that goes with the component.
  ComKinds::Add<RGUIActorRender, ActorRenderItem>(ComType::ActorRender);
  ComKinds::Add<RGUIAsyncCreatePolicy, AsyncCreatePolicyItem>(ComType::AsyncCreatePolicy);
  // The click manager and the 3D model name ClassicFormOnly of their own class where others name a
  // record.
  ComKinds::Add<RGUIClickManager, ClassicFormOnly<RGUIClickManager>>(ComType::ClickManager);
  ComKinds::Add<RGUIUI3DModel, ClassicFormOnly<RGUIUI3DModel>>(ComType::UI3DModel);
  RegisterSceneEffectKinds();
  RegisterCutSceneKinds();
  RegisterActorDressKinds();
  RegisterActorAnimControllerKinds();
  RegisterAvatarKinds();
  RegisterSceneCameraKinds();
}

}  // namespace Quorvel
