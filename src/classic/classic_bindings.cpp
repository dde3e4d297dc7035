#include "classic/classic_bindings.h"

#include "classic/actors/actor_anim_controller.h"
#include "classic/actors/actor_fadeout.h"
#include "classic/actors/actor_render.h"
#include "classic/actors/actor_triggers.h"
#include "classic/actors/dress_bindings.h"
#include "classic/actors/moveable_object.h"
#include "classic/cameras/attach_transform.h"
#include "classic/cameras/camera_bindings.h"
#include "classic/cameras/camera_fade.h"
#include "classic/cameras/camera_follow.h"
#include "classic/cameras/camera_helpers.h"
#include "classic/cameras/camera_shake.h"
#include "classic/cameras/click_manager.h"
#include "classic/cameras/cut_scene_bindings.h"
#include "classic/cameras/ui_camera_snapshot.h"
#include "classic/ui/ui3d_shadow.h"
#include "platform/assets/fields/stored_types.h"
#include "platform/graphics/resources/shader.h"
#include "platform/graphics/scene/camera.h"
#include "platform/script/script_function.h"
#include "platform/script/script_module.h"
#include "scene_components/actors/actor_anim_bindings.h"
#include "scene_components/actors/rgui_actor_anim_controller.h"
#include "scene_components/actors/rgui_actor_render.h"
#include "scene_components/actors/rgui_async_create_policy.h"
#include "scenes/path/grid_find_way.h"

namespace Quorvel {

void RegisterClassicTypes() {
  RegisterCutSceneTypes();
  StoredTypes::Add<UI3DShadow>();
  RegisterClassicDressTypes();
  StoredTypes::Add<ActorAnimController, ActorAnimStateMachineBehaviour, ActorTriggers, ActorController>();
  StoredTypes::Add<ActorRender, ActorFadeout, ActorTimelineEvent, AsyncCreatePolicy>();
  ActorRenderItem::toClassic = &ActorRender::ToClassic;
  StoredTypes::Add<ClickManager, ClickableObject, Clickable, MoveableObject, ActorQingGong, ActorQingGongObject,
                   CameraFollow, CameraShake, AttachTransform, CameraFollow2, CameraCullingDistance,
                   CameraFadeInAndOut>();
  RGUIActorAnimControllerItem::toClassic = &ActorAnimController::ToClassic;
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

void BindClassicActorAnimController(ScriptModule& globals) {
  using C = ActorAnimController;
  globals.Class<C>("ActorAnimController")
      .Method("PreActiveClip",
              [](C& self, std::string_view names, bool isForceRenderingOff, const ScriptFunction& callback) {
                self.PreActiveClip(names, isForceRenderingOff, ActorAnimCallback(callback));
              })
      .Method("GetAnimationClipLength", &C::GetAnimationClipLength);
}

}  // namespace

void BindClassicGameplay(ScriptModule& globals) {
  BindMoveableObject(globals);
  BindCutScenes(globals);
  BindClassicDress(globals);
  BindClassicActorAnimController(globals);
  BindActorRender(globals);
  BindClassicCameras(globals);
  globals.Class<ClickManager>("ClickManager")
      .Singleton()
      // Gives the function back, so that the same one can be passed to UnlistenClickGround.
      .Method("ListenClickGround",
              [](ClickManager& self, const ScriptFunction& listener) {
                if (listener) self.ClickGround().Add(listener, listener.Identity());
                return listener;
              })
      .Method("UnlistenClickGround",
              [](ClickManager& self, const ScriptFunction& listener) {
                if (listener) self.ClickGround().RemoveOwner(listener.Identity());
              })
      .Delegates({"ClickGroundDelegate"});
  globals.Class<ClickableObject>("ClickableObject")
      .Method("SetClickListener", &ClickableObject::SetClickListener)
      .Method("SetClickable", &ClickableObject::SetClickable);
}

}  // namespace Quorvel
