#include "classic/classic_bindings.h"

#include "classic/actors/actor_bindings.h"
#include "classic/actors/actor_qing_gong.h"
#include "classic/actors/moveable_object.h"
#include "classic/cameras/camera_bindings.h"
#include "classic/fight/fight_bindings.h"
#include "classic/scene/scene_optimize_bindings.h"
#include "classic/ui/ui_bindings.h"
#include "platform/script/script_module.h"
#include "scenes/path/grid_find_way.h"

namespace Quorvel {

void RegisterClassicTypes() {
  RegisterClassicActorTypes();
  RegisterClassicFightTypes();
  RegisterClassicCameraTypes();
  RegisterClassicSceneTypes();
  RegisterClassicUITypes();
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
