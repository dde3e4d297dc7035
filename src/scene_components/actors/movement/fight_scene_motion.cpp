/*
 * Moves an object along a level line by elapsed time and turns it step by step. MoveTo fixes the
 * start, target and duration; Step then reads them, writes the pose and tells the callbacks of
 * arrivals.
 */
#include "scene_components/actors/movement/fight_scene_motion.h"

#include <algorithm>

#include "platform/objects/transform.h"
#include "scene_components/actors/movement/ground_queries.h"

namespace Quorvel {

void FightSceneMotion::Reset() {
  moving = rotating = false;
  offset = {};
  rotateCallback = moveCallback = nullptr;
  curveTime = curveAllTime = curveHeight = 0;
  curveStartPos = {};
}

void FightSceneMotion::MoveTo(Vector3 from, Vector3 target, float speed) {
  moveTarget = {target.x, 0, target.z};
  curveStartPos = {from.x, 0, from.z};
  moveSpeed = speed;
  curveTime = 0;
  // The distance counts the target's height although the move is level; scripts time their moves by it.
  const float distance = Length(target - curveStartPos);
  curveAllTime = distance == 0 ? 0 : distance / speed;  // 0/0 would write a not-a-number position
  moving = true;
}

bool FightSceneMotion::TurnTarget(Vector3 from, Vector3 target, Quaternion& look) const {
  return FlatLookRotation(target - from, look);
}

Vector3 FightSceneMotion::MoveStep(Vector3 c, float seconds, bool& arrived) {
  if (curveAllTime == 0) {
    arrived = true;
    return FixToGround(moveTarget);  // without the offset, as the scripts expect of an instant move
  }
  curveTime += seconds;
  const float t = std::clamp(curveTime / curveAllTime, 0.f, 1.f);
  const float nx = curveStartPos.x + (moveTarget.x - curveStartPos.x) * t;
  const float nz = curveStartPos.z + (moveTarget.z - curveStartPos.z) * t;
  const float sx = nx - c.x, sz = nz - c.z, rx = moveTarget.x - c.x, rz = moveTarget.z - c.z;
  const float step = sx * sx + sz * sz;
  // Squared lengths suffice for the comparison. Without an offset, going from x 0 to 10 in 5
  // seconds, a mover at 4 when the time reaches 2.5 is sent to 5: 1 against 36, so it goes on.
  arrived = step >= rx * rx + rz * rz || step == 0;
  return arrived ? Placed(moveTarget) : Placed({nx, 0, nz});
}

void FightSceneMotion::Step(Engine::Transform& transform, float moveSeconds, float turnFraction,
                            const std::function<bool()>& alive) {
  const bool walking = moving, turning = rotating;
  bool moved = false, turned = false;
  if (walking) {
    transform.SetPosition(MoveStep(transform.Position(), moveSeconds, moved));
  }
  if (turning) {
    transform.SetRotation(TurnStep(transform.Rotation(), rotateTarget, turnFraction, turned));
  }
  if (moved) {
    // Cleared before the callback, so that a move started inside it stays under way.
    moving = false;
    Tell(moveCallback, 1);
    if (!alive()) return;
  }
  // No member is touched after this last callback, so it needs no check of the owner.
  if (turned) {
    rotating = false;
    Tell(rotateCallback, 1);
  }
}

}  // namespace Quorvel
