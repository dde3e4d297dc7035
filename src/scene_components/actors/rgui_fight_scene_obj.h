#pragma once

#include "entity/components/rgui_com.h"
#include "scene_components/actors/fight_scene_motion.h"

namespace Quorvel {

/// An entity of the battle scene that the scripts place, move and turn on a floor at a fixed height. Moves advance one
/// fixed time step each frame. It has no record: the scripts set everything.
class RGUIFightSceneObj final : public RGUICom {
  ENGINE_OBJECT(RGUIFightSceneObj, RGUICom);

 public:
  using Callback = FightSceneMotion::Callback;

  /// Still, no offset and no callbacks; none is called.
  void Reset() { motion_.Reset(); }
  void Release() override { Reset(); }
  void NoneReadInPool() override { Reset(); }
  void ReadInPool(int /*index*/) override { Reset(); }
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnUpdate() override;

  void SetRotateCallback(Callback callback) { motion_.rotateCallback = std::move(callback); }
  void SetMoveCallback(Callback callback) { motion_.moveCallback = std::move(callback); }
  void SetFixY(float y) { motion_.fixY = y; }
  void SetOffset(Vector3 offset);
  Vector3 GetOffset() const { return motion_.offset; }
  float GetOffsetY() const { return motion_.offset.y; }
  Vector3 FixToGround(Vector3 point) const { return motion_.FixToGround(point); }
  /// On the floor, plus the offset; the height given is not used.
  void SetPosition(Vector3 position);
  void SetRotation(Vector3 eulerDegrees) { SetRotation(Quaternion::Euler(eulerDegrees)); }
  void SetRotation(Quaternion rotation);
  /// Turns to face the point, level, at `speed` of the way each second, or at once.
  void RotateTo(Vector3 target, float speed, bool isImmediately);
  void StopRotate();
  void MoveTo(Vector3 target, float speed);
  void StopMove();

  bool IsMoving() const { return motion_.moving; }
  bool IsRotating() const { return motion_.rotating; }
  const FightSceneMotion& Motion() const { return motion_; }

 private:
  Transform* Own() const;

  FightSceneMotion motion_;
};

}  // namespace Quorvel
