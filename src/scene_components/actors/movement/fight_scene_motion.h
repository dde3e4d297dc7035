#pragma once

#include <functional>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace Engine {
class Transform;
}

namespace Quorvel {

using Engine::Quaternion;
using Engine::Vector3;

/// The moves and turns of an object of a fight scene on a flat floor at height `fixY`: a move is a straight line of
/// fixed duration, advanced one fixed step each time it is stepped; a turn approaches its target by the walkers' own
/// turn step. Both runtimes' fight-scene objects are this over their own transform and clock.
class FightSceneMotion {
 public:
  /// Told 1 when a move or turn reaches its target, 0 when it is stopped.
  using Callback = std::function<void(int)>;

  /// Still, no offset, no callbacks. The floor height, targets and speeds stay.
  void Reset();

  /// The point moved to the floor, with the offset.
  Vector3 Placed(Vector3 point) const { return {point.x + offset.x, fixY + offset.y, point.z + offset.z}; }
  Vector3 FixToGround(Vector3 point) const { return {point.x, fixY, point.z}; }

  /// A move from `from` to `target`, lasting the distance (the target's height counted) over `speed`. A move to where
  /// the object stands lasts no time whatever the speed; over a distance, a zero speed
  /// never advances, and its first step, standing still, arrives.
  void MoveTo(Vector3 from, Vector3 target, float speed);
  /// A turn from a place toward a point, level. Nothing for a point straight above, below or at the place.
  bool TurnTarget(Vector3 from, Vector3 target, Quaternion& look) const;

  /// One step: the pose is written, then the arrivals are told, the move's first. `alive` says whether the owner
  /// outlived a callback; nothing of this is touched once it says no.
  void Step(Engine::Transform& transform, float moveSeconds, float turnFraction, const std::function<bool()>& alive);

  /// Tells a copy: the callback may replace itself or end the owner.
  static void Tell(const Callback& callback, int code) {
    if (const auto copy = callback) copy(code);
  }

  bool rotating = false;
  Quaternion rotateTarget;
  float rotateSpeed = 0;
  Callback rotateCallback;
  bool moving = false;
  Vector3 moveTarget;
  float moveSpeed = 0;
  Callback moveCallback;
  Vector3 offset;
  float fixY = 0;
  float curveTime = 0;
  float curveAllTime = 0;
  float curveHeight = 0;
  Vector3 curveStartPos;

 private:
  Vector3 MoveStep(Vector3 current, float seconds, bool& arrived);
};

/// What the scripts call on either fight-scene object that needs nothing of its shell: the motion's own settings.
class FightSceneMotionFace {
 public:
  using Callback = FightSceneMotion::Callback;

  /// Still, no offset and no callbacks; none is called.
  void Reset() { motion_.Reset(); }
  void SetRotateCallback(Callback callback) { motion_.rotateCallback = std::move(callback); }
  void SetMoveCallback(Callback callback) { motion_.moveCallback = std::move(callback); }
  void SetFixY(float y) { motion_.fixY = y; }
  Vector3 GetOffset() const { return motion_.offset; }
  float GetOffsetY() const { return motion_.offset.y; }
  Vector3 FixToGround(Vector3 point) const { return motion_.FixToGround(point); }
  bool IsMoving() const { return motion_.moving; }
  const FightSceneMotion& Motion() const { return motion_; }

 protected:
  FightSceneMotion motion_;
};

}  // namespace Quorvel
