#pragma once

#include "platform/objects/behaviour.h"
#include "scene_components/actors/fight_scene_motion.h"

namespace Quorvel {

/// A plain scene object of a fight scene that the scripts place, move and turn on a floor at a fixed height, without
/// casting for the ground. Moves advance in the physics step, turns in the frame's.
class FightSceneObj final : public Behaviour {
  ENGINE_OBJECT(FightSceneObj, Behaviour);

 public:
  using Callback = FightSceneMotion::Callback;

  /// Still, no offset and no callbacks; none is called.
  void Reset() { motion_.Reset(); }
  void SetRotateCallback(Callback callback) { motion_.rotateCallback = std::move(callback); }
  void SetMoveCallback(Callback callback) { motion_.moveCallback = std::move(callback); }
  void SetFixY(float y) { motion_.fixY = y; }
  void SetSpeed(float speed) { motion_.moveSpeed = speed; }
  void SetOffset(Vector3 offset);
  Vector3 GetOffset() const { return motion_.offset; }
  float GetOffsetY() const { return motion_.offset.y; }
  Vector3 FixToGround(Vector3 point) const { return motion_.FixToGround(point); }
  void SetPosition(Vector3 position);
  void SetRotation(Vector3 eulerDegrees) { SetRotation(Quaternion::Euler(eulerDegrees)); }
  void SetRotation(Quaternion rotation);
  void SetRotationOffset(Vector3 degrees);
  void SetRotationX(float x);
  void RotateTo(Vector3 target, float speed, bool isImmediately);
  void StopRotate();
  void MoveTo(Vector3 target, float speed);
  void StopMove();
  bool GetIsRotating() const { return motion_.rotating; }
  bool IsMoving() const { return motion_.moving; }
  const FightSceneMotion& Motion() const { return motion_; }

 protected:
  void OnFixedUpdate() override;

 private:
  FightSceneMotion motion_;
};

/// Keeps its object level, facing a yaw taken from another transform's rotation each frame.
class LockRotation final : public Behaviour {
  ENGINE_OBJECT(LockRotation, Behaviour);

 public:
  void SetParentTransform(Transform* transform) { parentTransform = transform; }
  void SetOffY(float y) { offY = y; }

  Ref<Transform> parentTransform;
  float offY = 0;

 protected:
  void OnUpdate() override;
};

}  // namespace Quorvel
