#pragma once

#include <functional>

#include "entity/components/rgui_com.h"
#include "scene_components/actors/movement/ground_mover.h"

namespace Quorvel {

/// Walks and turns a scene entity over the ground for the scripts, snapped down onto the walkable layer, or onto the
/// water's surface where the water is deeper than `WaterHeight`. It has no record: the scripts set everything. The
/// mover is GroundMover's, as the classic one's is; this shell lends it the entity's transform.
class RGUIMoveableObject final : public RGUICom, public GroundMover {
  ENGINE_OBJECT(RGUIMoveableObject, RGUICom);

 public:
  using ArriveCallback = GroundMover::Callback;

  /// Back to a still, dry entity with no callbacks; none is called.
  void Reset();
  void Release() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnUpdate() override;

  /// Told 1 on arrival and 0 when stopped.
  void SetRotateCallback(ArriveCallback callback) { rotateCallback = std::move(callback); }
  void SetMoveCallback(ArriveCallback callback) { moveCallback = std::move(callback); }
  /// Told the new state each time the entity goes into or out of the water, and the present one at once.
  void SetEnterWaterCallBack(WaterCallback callback) { GroundMover::SetEnterWaterCallBack(std::move(callback)); }

  void SetOffset(Vector3 offset);
  Vector3 GetOffset() const { return offset; }
  float GetOffsetY() const { return offset.y; }
  /// On the ground below the point, plus the offset. The zero point stands for the entity's own position.
  void SetPosition(Vector3 position);
  void SetRotation(Vector3 eulerDegrees) { SetRotation(Quaternion::Euler(eulerDegrees)); }
  void SetRotation(Quaternion rotation);

  /// Turns to face the target, level, at `speed` of the way each second. Nothing for a target straight above, below
  /// or at the entity.
  void RotateTo(Vector3 target, float speed);
  void StopRotate() { EndTurn(); }
  /// Walks toward the target at `speed` units a second. A zero speed never arrives.
  void MoveTo(Vector3 target, float speed) { StartWalk(target, speed); }
  void StopMove() { EndWalk(); }

  /// The highest collider on `layer` below or above the point, or negative infinity.
  float Height(int layer, Vector3 position) const;
  /// The point moved onto the ground or the water below it; with neither, it keeps its height, or takes the
  /// entity's with `SetIsKeepGroundH`. Tests the water when that is on, and reports a change.
  Vector3 FixToGround(Vector3 position);
  void SetIsKeepGroundH(bool keep) { isKeepGroundH = keep; }

  bool IsOnGround() const { return isOnGround; }
  bool IsMoving() const { return moving; }
  bool IsRotating() const { return rotating; }
  bool IsInWater() const { return isInWater; }
  bool CheckWater() const { return checkWater; }
  void SetCheckWater(bool check);
  float WaterHeight() const { return waterHeight; }
  void SetWaterHeight(float height);

  bool enableQingGong = false;  ///< Kept for the scripts.

 private:
  /// Null while the entity has no object.
  Transform* OwnTransform() const;
  void Resnap();
};

}  // namespace Quorvel
