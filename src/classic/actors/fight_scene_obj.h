#pragma once

#include "platform/objects/behaviour.h"
#include "scene_components/actors/movement/fight_scene_motion.h"

namespace Quorvel {

/// A plain scene object of a fight scene that the scripts place, move and turn on a floor at a fixed height, without
/// casting for the ground. Moves advance in the physics step, turns in the frame's.
class FightSceneObj final : public Behaviour, public FightSceneMotionFace {
  ENGINE_OBJECT(FightSceneObj, Behaviour);

 public:
  void SetSpeed(float speed) { motion_.moveSpeed = speed; }
  void SetOffset(Vector3 offset);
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

 protected:
  void OnFixedUpdate() override;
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
