#pragma once

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"
#include "platform/script/script_module.h"

namespace Quorvel {

/// SetPosition and SetRotation, each from three numbers or from a vector or rotation, for the actor shells that place
/// themselves: the moveable and the fight-scene objects.
template <class Shell>
void BindPoseSetters(ScriptClass<Shell>& c) {
  c.Method(
       "SetPosition",
       [](Shell& self, float x, float y, float z) {
         self.SetPosition({x, y, z});
       },
       [](Shell& self, Vector3 position) { self.SetPosition(position); })
      .Method(
          "SetRotation",
          [](Shell& self, float x, float y, float z) {
            self.SetRotation(Vector3{x, y, z});
          },
          [](Shell& self, Quaternion rotation) { self.SetRotation(rotation); });
}

}  // namespace Quorvel
