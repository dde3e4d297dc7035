#pragma once

#include "platform/math/vector.h"
#include "platform/script/script_module.h"
#include "scene_components/actors/movement/pose_bindings.h"

namespace Quorvel {

/// The script members that both moveable objects have, for a shell over a GroundMover. The offset, turn and walk
/// take other argument forms in each, so each shell binds those itself.
template <class Shell>
void BindGroundMover(ScriptClass<Shell>& c) {
  using M = Shell;
  BindPoseSetters(c);
  c.Method("Reset", &M::Reset)
      .Method("SetRotateCallback", &M::SetRotateCallback)
      .Method("SetMoveCallback", &M::SetMoveCallback)
      .Method("SetEnterWaterCallBack", &M::SetEnterWaterCallBack)
      .Method("GetOffset", &M::GetOffset)
      .Method("GetOffsetY", &M::GetOffsetY)
      .Method("StopRotate", &M::StopRotate)
      .Method("StopMove", &M::StopMove)
      .Method("Height", &M::Height)
      .Method("SetIsKeepGroundH", &M::SetIsKeepGroundH)
      .Property("IsOnGround", &M::IsOnGround)
      .Property("CheckWater", &M::CheckWater, &M::SetCheckWater)
      .Property("WaterHeight", &M::WaterHeight, &M::SetWaterHeight)
      .Field("isWalkFree", &M::isWalkFree)
      .Field("enableQingGong", &M::enableQingGong)
      .Field("ignoreFixGroundHeight", &M::ignoreFixGroundHeight);
}

}  // namespace Quorvel
