/*
 * Places, moves and turns a scene object by letting the inherited `motion_` work out positions and
 * writing the results to the transform. MoveTo and a gradual RotateTo only set up a motion, which
 * OnFixedUpdate then advances. The turn callback is told 1 for an immediate turn and 0 for a stop.
 */
#include "classic/actors/fight_scene_obj.h"

#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"

namespace Quorvel {

void FightSceneObj::SetOffset(Vector3 offset) {
  motion_.offset = offset;
  Transform& t = GetTransform();
  t.SetPosition(motion_.FixToGround(t.Position()));
}

void FightSceneObj::SetPosition(Vector3 position) { GetTransform().SetPosition(motion_.Placed(position)); }
void FightSceneObj::SetRotation(Quaternion rotation) { GetTransform().SetRotation(rotation); }

void FightSceneObj::SetRotationOffset(Vector3 degrees) {
  SetRotation(Quaternion::Euler(GetTransform().EulerAngles() + degrees));
}

void FightSceneObj::SetRotationX(float x) { SetRotation(Quaternion::Euler({x, GetTransform().EulerAngles().y, 0})); }

void FightSceneObj::RotateTo(Vector3 target, float speed, bool isImmediately) {
  Quaternion look;
  // With no turn target, a turn under way goes on and no callback comes.
  if (!motion_.TurnTarget(GetTransform().Position(), target, look)) return;
  if (!isImmediately) {
    motion_.rotateTarget = look;
    motion_.rotateSpeed = speed;
    motion_.rotating = true;
    return;
  }
  GetTransform().SetRotation(look);
  // Cleared before the callback, which may start a new turn.
  motion_.rotating = false;
  FightSceneMotion::Tell(motion_.rotateCallback, 1);
}

void FightSceneObj::StopRotate() {
  motion_.rotating = false;
  FightSceneMotion::Tell(motion_.rotateCallback, 0);
}

void FightSceneObj::MoveTo(Vector3 target, float speed) { motion_.MoveTo(GetTransform().Position(), target, speed); }

void FightSceneObj::StopMove() {
  motion_.moving = false;
  FightSceneMotion::Tell(motion_.moveCallback, 0);
}

void FightSceneObj::OnFixedUpdate() {
  if (!motion_.moving && !motion_.rotating) return;
  // A callback inside Step may destroy this object, so the check tests `self` before touching any
  // member.
  const Ref<FightSceneObj> self = this;
  motion_.Step(GetTransform(), Engine::Time::kFixedDeltaTime, Engine::Time::UnscaledDeltaTime() * motion_.rotateSpeed,
               [&] { return self && IsActiveAndEnabled(); });
}

// A parent yawed by 90 degrees has y near 0.707, so an `offY` of 30 gives a yaw of about 29.3.
void LockRotation::OnUpdate() {
  const Transform* parent = parentTransform.Get();
  if (!parent) return;
  // The quaternion's y component (between -1 and 1) taken as degrees, as the scripts' offsets were tuned to.
  GetTransform().SetRotation(Quaternion::Euler({0, offY - parent->Rotation().y, 0}));
}

}  // namespace Quorvel
