#pragma once

#include <functional>

#include "foundation/cameras/orbit_follow.h"
#include "platform/objects/scene_object.h"
#include "platform/script/script_module.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_bindings.h"

namespace Quorvel {

/// The script members that both follow cameras have, for a shell class that is an OrbitFollow: the orbit's own, and
/// the target, field of view and focal point that each shell keeps in its own way. Swipe and ChangeAngle take different
/// arguments in each shell, which binds them itself.
template <class Shell>
void BindOrbitFollow(ScriptClass<Shell>& c) {
  using O = OrbitFollow;
  c.Field("TargetOffset", &O::targetOffset)
      .Field("MaxDistance", &O::maxDistance)
      .Field("OriginAngle", &O::originAngle)
      .Field("AllowRotation", &O::allowRotation)
      .Field("AllowXRotation", &O::allowXRotation)
      .Field("AllowYRotation", &O::allowYRotation)
      .Field("AutoRotationSpeedX", &O::autoRotationSpeedX)
      .Field("LateCorrectTime", &O::lateCorrectTime)
      .Field("AutoRotation", &O::autoRotation)
      .Field("AutoSpeedRotation", &O::autoSpeedRotation)
      .Field("NeedSwipeX", &O::NeedSwipeX)
      .Field("NeedSwipeRotX", &O::NeedSwipeRotX)
      .Field("SwipeSpeedX", &O::SwipeSpeedX)
      .Field("NeedSwipeY", &O::NeedSwipeY)
      .Field("NeedSwipeRotY", &O::NeedSwipeRotY)
      .Field("SwipeSpeedY", &O::SwipeSpeedY)
      .Field("NeedSwipeDis", &O::NeedSwipeDis)
      .Field("NeedSwipeDisValue", &O::NeedSwipeDisValue)
      .Field("SwipeSpeedDis", &O::SwipeSpeedDis)
      .Property(
          "Distance", [](Shell& self) { return self.distance; },
          [](Shell& self, float value) { self.SetDistance(value); })
      // A script that drops the callback while it runs is safe: the call holds its own copy.
      .Method("SetDistanceChangeCallback",
              [](Shell& self, std::function<void()> callback) { self.onDistanceChange = std::move(callback); })
      .Method("SetAutoRotationAngle", [](Shell& self, float value) { self.autoRotationAngle = value; })
      .Method("SetIsFlyState", [](Shell&, bool) {})
      .Method("Pinch", [](Shell& self, float delta) { self.Pinch(delta); })
      .Method("SwipeRotX", [](Shell& self, float value) { self.SwipeRotX(value); })
      .Method("SwipeRotY", [](Shell& self, float value) { self.SwipeRotY(value); })
      .Method("SwipeDis", [](Shell& self, float value) { self.SwipeDis(value); })
      .Method("SyncRotation", [](Shell& self) { self.SyncRotation(); })
      .Method("SetLimitRotationY",
              [](Shell& self, bool on, float min, float max) { self.SetLimitRotationY(on, min, max); })
      .Method("SetChangeSpeedRotation", [](Shell& self, int begin, int end, float speed1,
                                           float speed2) { self.SetChangeSpeedRotation(begin, end, speed1, speed2); })
      .Method("ClearAutoSpeedRotaion", [](Shell& self) { self.autoSpeedRotation = false; })
      .Property("Target", &Shell::Target, &Shell::SetTarget)
      .Property("FieldOfView", &Shell::FieldOfView, &Shell::SetFieldOfView)
      .Method("DOFieldOfView",
              [](Shell& self, float endValue, float duration) -> Tween& {
                return BindScriptTween(self.DOFieldOfView(endValue, duration), self);
              })
      .Method("SyncImmediate", &Shell::SyncImmediate)
      .Method(
          "CreateFocalPoint", [](Shell& self) { self.CreateFocalPoint(nullptr); },
          [](Shell& self, SceneObject* object) { self.CreateFocalPoint(object); })
      .Method("ClearFocalPoint", &Shell::ClearFocalPoint)
      .Method("MoveToTarget", &Shell::MoveToTarget);
}

}  // namespace Quorvel
