#pragma once

#include "platform/math/vector.h"
#include "platform/script/script_module.h"
#include "scene_components/actors/movement/pose_bindings.h"

namespace Quorvel {

/// The script members that both fight scene objects have, for a shell over a FightSceneMotion. The offset setter
/// differs between the two (three numbers or a vector), so each shell binds its own.
template <class Shell>
void BindFightSceneMotion(ScriptClass<Shell>& c) {
  using F = Shell;
  BindPoseSetters(c);
  c.Method("Reset", &F::Reset)
      .Method("SetRotateCallback", &F::SetRotateCallback)
      .Method("SetMoveCallback", &F::SetMoveCallback)
      .Method("SetFixY", &F::SetFixY)
      .Method("GetOffsetY", &F::GetOffsetY)
      .Method("GetOffset", &F::GetOffset)
      .Method(
          "RotateTo",
          [](F& self, float x, float y, float z, float speed, bool isImmediately) {
            self.RotateTo({x, y, z}, speed, isImmediately);
          },
          [](F& self, Vector3 target, float speed, bool isImmediately) { self.RotateTo(target, speed, isImmediately); })
      .Method("StopRotate", &F::StopRotate)
      .Method(
          "MoveTo",
          [](F& self, float x, float y, float z, float speed) {
            self.MoveTo({x, y, z}, speed);
          },
          [](F& self, Vector3 target, float speed) { self.MoveTo(target, speed); })
      .Method("StopMove", &F::StopMove);
}

}  // namespace Quorvel
