#include "classic/classic_bindings.h"

#include "classic/actors/actor_anim_controller.h"
#include "classic/actors/actor_bindings.h"
#include "classic/actors/actor_fadeout.h"
#include "classic/actors/actor_render.h"
#include "classic/actors/actor_triggers.h"
#include "classic/actors/character_ghost.h"
#include "classic/actors/dress_bindings.h"
#include "classic/actors/fight_scene_obj.h"
#include "classic/actors/moveable_object.h"
#include "classic/cameras/camera_bindings.h"
#include "classic/cameras/camera_follow.h"
#include "classic/cameras/camera_helpers.h"
#include "classic/cameras/camera_shake.h"
#include "classic/cameras/click_manager.h"
#include "classic/cameras/cut_scene_bindings.h"
#include "classic/cameras/ui_camera_snapshot.h"
#include "classic/fight/fight_bindings.h"
#include "classic/fight/small_game_fight_scene.h"
#include "classic/scene/scene_optimize_bindings.h"
#include "classic/ui/ui3d_model.h"
#include "classic/ui/ui3d_shadow.h"
#include "classic/ui/ui_bindings.h"
#include "entity/data/classic_node.h"
#include "entity/data/com_kinds.h"
#include "platform/assets/fields/stored_types.h"
#include "platform/graphics/resources/shader.h"
#include "platform/graphics/scene/camera.h"
#include "platform/script/script_function.h"
#include "platform/script/script_module.h"
#include "scene_components/actors/rgui_actor_anim_controller.h"
#include "scene_components/actors/rgui_actor_render.h"
#include "scene_components/actors/rgui_async_create_policy.h"
#include "scene_components/cameras/attach_transform.h"
#include "scene_components/cameras/camera_fade.h"
#include "scene_components/cameras/rgui_click_manager.h"
#include "scene_components/models/rgui_ui3d_model.h"
#include "scenes/path/grid_find_way.h"
#include "ui/controls/pointer/rgui_clickable.h"
#include "ui/graphics/rgui_camera_snapshot.h"

namespace Quorvel {

void RegisterClassicTypes() {
  RegisterCutSceneTypes();
  RegisterClassicSceneTypes();
  StoredTypes::Add<UI3DModel, UI3DShadow>();
  ClassicFormOnly<RGUIUI3DModel>::toClassic = [](ClassicNode& node) { node.Add<UI3DModel>(); };
  StoredTypes::Add<FightSceneObj, LockRotation, SmallGameFightSceneMgr, SmallGameFightSceneObj>();
  RegisterClassicDressTypes();
  StoredTypes::Add<ActorAnimController, ActorAnimStateMachineBehaviour, ActorTriggers, ActorController>();
  StoredTypes::Add<ActorRender, ActorFadeout, ActorTimelineEvent, AnimEffectDebuger, AsyncCreatePolicy,
                   CharacterGhost>();
  ActorRenderItem::toClassic = &ActorRender::ToClassic;
  StoredTypes::Add<ClickManager, ClickableObject, Clickable, MoveableObject, ActorQingGong, ActorQingGongObject,
                   CameraFollow, CameraShake, AttachTransform, UICameraSnapshotF4, CameraFollow2, CameraCullingDistance,
                   CameraFadeInAndOut>();
  RGUIActorAnimControllerItem::toClassic = &ActorAnimController::ToClassic;
  ClassicFormOnly<RGUIClickManager>::toClassic = [](ClassicNode& node) { node.Add<ClickManager>(); };
  ClassicFormOnly<RGUIClickableObject>::toClassic = [](ClassicNode& node) { node.Add<ClickableObject>(); };
  // The entity record has no switch for drawing straight into the snapshot: the classic one keeps its default.
  UICameraSnapshotF4Item::toClassic = [](const UICameraSnapshotF4Item& item, ClassicNode& node) {
    node.Add<UICameraSnapshotF4>().SetSettings(item);
  };
  ClickableItem::toClassic = [](const ClickableItem& item, ClassicNode& node) {
    const Ref<Clickable> part = &node.Add<Clickable>();
    node.WithLinked<ClickableObject>(item.owner, [part](ClickableObject& owner) { part->SetOwner(&owner); });
  };
}

namespace {

using M = MoveableObject;

void BindMoveableObject(ScriptModule& globals) {
  globals.Enum<QingGongState>("QingGongState", {"None", "Up", "Down", "ReadyToGround", "OnGround", "Stop"});
  globals.Class<ActorQingGongObject>("ActorQingGongObject").Property("Time", &ActorQingGongObject::Time);
  globals.Class<M>("MoveableObject")
      .Method("Reset", &M::Reset)
      .Method("SetRotateCallback", &M::SetRotateCallback)
      .Method("SetMoveCallback", &M::SetMoveCallback)
      .Method("SetOffset",
              [](M& self, float x, float y, float z) {
                self.SetOffset({x, y, z});
              })
      .Method("GetOffsetY", &M::GetOffsetY)
      .Method("GetOffset", &M::GetOffset)
      .Method(
          "SetPosition",
          [](M& self, float x, float y, float z) {
            self.SetPosition({x, y, z});
          },
          [](M& self, Vector3 position) { self.SetPosition(position); })
      .Method(
          "SetRotation",
          [](M& self, float x, float y, float z) {
            self.SetRotation(Vector3{x, y, z});
          },
          [](M& self, Quaternion rotation) { self.SetRotation(rotation); })
      .Method("RotateTo", &M::RotateTo)
      .Method("StopRotate", &M::StopRotate)
      .Method("MoveTo", &M::MoveTo)
      .Method("StopMove", &M::StopMove)
      .Method("Height", &M::Height)
      .Method("SetEnterWaterCallBack", &M::SetEnterWaterCallBack)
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
      .Method("SetIsKeepGroundH", &M::SetIsKeepGroundH)
      .Field("isWalkFree", &M::isWalkFree)
      .Field("enableQingGong", &M::enableQingGong)
      .Field("checkBuilding", &M::checkBuilding)
      .Field("ignoreFixGroundHeight", &M::ignoreFixGroundHeight)
      .Property("IsOnGround", &M::IsOnGround)
      .Property("JumpHorizonSpeed", &M::JumpHorizonSpeed, &M::SetJumpHorizonSpeed)
      .Property("IsFly", &M::IsFly, &M::SetIsFly)
      .Property("CheckWater", &M::CheckWater, &M::SetCheckWater)
      .Property("WaterHeight", &M::WaterHeight, &M::SetWaterHeight);
}

}  // namespace

void BindClassicGameplay(ScriptModule& globals) {
  BindMoveableObject(globals);
  BindClassicActors(globals);
  BindClassicFight(globals);
  BindClassicCameras(globals);
  BindClassicScenes(globals);
  BindClassicUI(globals);
}

}  // namespace Quorvel
