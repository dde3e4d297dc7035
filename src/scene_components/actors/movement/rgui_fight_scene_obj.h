#pragma once

#include "entity/components/rgui_com.h"
#include "scene_components/actors/movement/fight_scene_motion.h"

namespace Quorvel {

/// An entity of the battle scene that the scripts place, move and turn on a floor at a fixed height. Moves advance one
/// fixed time step each frame. It has no record: the scripts set everything.
class RGUIFightSceneObj final : public RGUICom, public FightSceneMotionFace {
  ENGINE_OBJECT(RGUIFightSceneObj, RGUICom);

 public:
  void Release() override { Reset(); }
  void NoneReadInPool() override { Reset(); }
  void ReadInPool(int /*index*/) override { Reset(); }
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnUpdate() override;

  void SetOffset(Vector3 offset);
  /// On the floor, plus the offset; the height given is not used.
  void SetPosition(Vector3 position);
  void SetRotation(Vector3 eulerDegrees) { SetRotation(Quaternion::Euler(eulerDegrees)); }
  void SetRotation(Quaternion rotation);
  /// Turns to face the point, level, at `speed` of the way each second, or at once.
  void RotateTo(Vector3 target, float speed, bool isImmediately);
  void StopRotate();
  void MoveTo(Vector3 target, float speed);
  void StopMove();

  bool IsRotating() const { return motion_.rotating; }

 private:
  Transform* Own() const;
};

}  // namespace Quorvel
