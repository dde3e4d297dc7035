/*
 * Makes the classic actors known to the rest of the program in two separate ways. Registration
 * lists their components as stored types for templates and hooks up the conversion of entity
 * records. Binding publishes classes, methods and properties to scripts, taking the members shared
 * with other actor kinds from common binders and adding the classic ones after them. The quoted
 * names are what scripts call, odd spellings included, so a C++ rename must leave them as they
 * are.
 */
#include "classic/actors/actor_bindings.h"

#include "classic/actors/actor_anim_controller.h"
#include "classic/actors/actor_fadeout.h"
#include "classic/actors/actor_qing_gong.h"
#include "classic/actors/actor_render.h"
#include "classic/actors/actor_triggers.h"
#include "classic/actors/character_ghost.h"
#include "classic/actors/dress_bindings.h"
#include "classic/actors/fight_scene_obj.h"
#include "classic/actors/moveable_object.h"
#include "platform/animation/skinned_mesh_renderer.h"
#include "platform/assets/fields/stored_types.h"
#include "platform/objects/transform.h"
#include "platform/script/script_module.h"
#include "scene_components/actors/animation/actor_anim_bindings.h"
#include "scene_components/actors/animation/rgui_actor_anim_controller.h"
#include "scene_components/actors/movement/fight_scene_motion_bindings.h"
#include "scene_components/actors/movement/ground_mover_bindings.h"
#include "scene_components/actors/render/rgui_actor_render.h"
#include "scene_components/actors/render/rgui_async_create_policy.h"
#include "scenes/path/grid_find_way.h"

namespace Quorvel {

void RegisterClassicActorTypes() {
  StoredTypes::Add<FightSceneObj, LockRotation>();
  RegisterClassicDressTypes();
  StoredTypes::Add<ActorAnimController, ActorAnimStateMachineBehaviour, ActorTriggers, ActorController>();
  StoredTypes::Add<ActorRender, ActorFadeout, ActorTimelineEvent, AnimEffectDebuger, AsyncCreatePolicy,
                   CharacterGhost>();
  StoredTypes::Add<MoveableObject, ActorQingGong, ActorQingGongObject>();
  // The entity records reach the classic code through these static pointers, so they must be set
  // before the first record is converted.
  ActorRenderItem::toClassic = &ActorRender::ToClassic;
  RGUIActorAnimControllerItem::toClassic = &ActorAnimController::ToClassic;
}

namespace {

void BindMoveableObject(ScriptModule& globals) {
  using M = MoveableObject;
  // The names carry no values of their own, so their order has to follow QingGongState: a state
  // inserted in the middle of the enum needs its name at the same place here.
  globals.Enum<QingGongState>("QingGongState", {"None", "Up", "Down", "ReadyToGround", "OnGround", "Stop"});
  // Time has a getter and no setter, so scripts can read it but not assign it. Reading it may work
  // out and store the length.
  globals.Class<ActorQingGongObject>("ActorQingGongObject").Property("Time", &ActorQingGongObject::Time);
  auto c = globals.Class<M>("MoveableObject");
  BindGroundMover(c);
  // Scripts pass three plain numbers, which the lambda packs into one vector: 1, 0, 2 becomes {1,
  // 0, 2}.
  c.Method("SetOffset",
           [](M& self, float x, float y, float z) {
             self.SetOffset({x, y, z});
           })
      .Method("RotateTo", &M::RotateTo)
      .Method("MoveTo", &M::MoveTo)
      .Method("SetStateChangeCallBack", &M::SetStateChangeCallBack)
      .Method("Jump", &M::Jump)
      .Method("SimpleJump", &M::SimpleJump)
      .Method("ForceLanding", &M::ForceLanding)
      .Method("StopQinggong", &M::StopQinggong)
      .Method("AdjustMoveMent", &M::AdjustMoveMent)
      .Method("SetQingGongTarget", &M::SetQingGongTarget)
      .Method("SetGravityMultiplier", &M::SetGravityMultiplier)
      .Function("SetGridFindWay", &M::SetGridFindWay)
      .Function("SetLogicMap", &M::SetLogicMap)
      .Method("SetDrag", &M::SetDrag)
      .Method("JumpFormAir", &M::JumpFormAir)
      .Field("checkBuilding", &M::checkBuilding)
      .Property("JumpHorizonSpeed", &M::JumpHorizonSpeed, &M::SetJumpHorizonSpeed)
      .Property("IsFly", &M::IsFly, &M::SetIsFly);
}

void BindFightSceneObj(ScriptModule& globals) {
  using F = FightSceneObj;
  auto c = globals.Class<F>("FightSceneObj");
  // The shared motion members go onto the same class object, so scripts find them beside
  // SetOffset.
  BindFightSceneMotion(c);
  c.Method("SetOffset", [](F& self, float x, float y, float z) { self.SetOffset({x, y, z}); });
}

void BindAnimController(ScriptModule& globals) {
  auto c = globals.Class<ActorAnimController>("ActorAnimController");
  // The controller adds no members of its own; a method bound in the shared binder appears here
  // too.
  BindActorAnimControl(c);
}

void BindCharacterGhost(ScriptModule& globals) {
  globals.Class<CharacterGhost>("CharacterGhost")
      .Function("Bind", &CharacterGhost::Bind)
      .Method("ShowGhost", &CharacterGhost::ShowGhost)
      .Method("SetSpeedFactor", &CharacterGhost::SetSpeedFactor)
      .Method("GetGhostBakeRenderer", &CharacterGhost::GetGhostBakeRenderer)
      .Property("Root", &CharacterGhost::Root, &CharacterGhost::SetRoot);
}

}  // namespace

// A new classic class needs its binder called here, and an entry in RegisterClassicActorTypes as
// well if templates store it.
void BindClassicActors(ScriptModule& globals) {
  BindMoveableObject(globals);
  BindFightSceneObj(globals);
  BindClassicDress(globals);
  BindAnimController(globals);
  BindActorRender(globals);
  BindCharacterGhost(globals);
}

}  // namespace Quorvel
