#include "scene_components/actors/actor_bindings.h"

#include "platform/script/script_module.h"
#include "scene_components/actors/dress_bindings.h"
#include "scene_components/actors/fight_scene_motion_bindings.h"
#include "scene_components/actors/rgui_actor_anim_controller.h"
#include "scene_components/actors/rgui_actor_render.h"
#include "scene_components/actors/rgui_fight_scene_obj.h"

namespace Quorvel {
namespace {

void BindFightSceneObj(ScriptModule& globals) {
  using F = RGUIFightSceneObj;
  auto c = globals.Class<F>("RGUIFightSceneObj");
  BindFightSceneMotion(c);
  c.Method("Release", &F::Release).Method("OnUpdate", &F::OnUpdate).Method("SetOffset", &F::SetOffset);
}

}  // namespace

void BindSceneActors(ScriptModule& globals) {
  BindFightSceneObj(globals);
  BindActorAnimController(globals);
  BindRGUIActorRender(globals);
  BindActorDress(globals);
}

}  // namespace Quorvel
