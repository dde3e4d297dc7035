/*
 * Gathers the script bindings of the actor features behind one call, so that the code setting up
 * the script globals needs only this function.
 */
#include "scene_components/actors/actor_bindings.h"

#include "platform/script/script_module.h"
#include "scene_components/actors/animation/rgui_actor_anim_controller.h"
#include "scene_components/actors/dress/dress_bindings.h"
#include "scene_components/actors/movement/movement_bindings.h"
#include "scene_components/actors/render/rgui_actor_render.h"

namespace Quorvel {

void BindSceneActors(ScriptModule& globals) {
  BindMovement(globals);
  BindActorAnimController(globals);
  BindRGUIActorRender(globals);
  BindActorDress(globals);
}

}  // namespace Quorvel
