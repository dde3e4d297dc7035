#pragma once

#include <functional>

#include "entity/components/rgui_com.h"

namespace Quorvel {

/// Walks and turns a scene entity over the ground for the scripts, snapped down onto the walkable layer, or onto the
/// water's surface where the water is deeper than `WaterHeight`. It has no record: the scripts set everything.
class RGUIMoveableObject final : public RGUICom {
  ENGINE_OBJECT(RGUIMoveableObject, RGUICom);

 public:
  using ArriveCallback = std::function<void(int)>;
  using WaterCallback = std::function<void(bool)>;

  /// Back to a still, dry entity with no callbacks; none is called.
  void Reset();
  void Release() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnUpdate() override;

  /// Told 1 on arrival and 0 when stopped.
  void SetRotateCallback(ArriveCallback callback) { rotateCallback_ = std::move(callback); }
  void SetMoveCallback(ArriveCallback callback) { moveCallback_ = std::move(callback); }
  /// Told the new state each time the entity goes into or out of the water, and the present one at once.
  void SetEnterWaterCallBack(WaterCallback callback);

  void SetOffset(Vector3 offset);
  Vector3 GetOffset() const { return offset_; }
  float GetOffsetY() const { return offset_.y; }
  /// On the ground below the point, plus the offset. The zero point stands for the entity's own position.
  void SetPosition(Vector3 position);
  void SetRotation(Vector3 eulerDegrees) { SetRotation(Quaternion::Euler(eulerDegrees)); }
  void SetRotation(Quaternion rotation);

  /// Turns to face the target, level, at `speed` of the way each second. Nothing for a target straight above, below
  /// or at the entity.
  void RotateTo(Vector3 target, float speed);
  void StopRotate();
  /// Walks toward the target at `speed` units a second. A zero speed never arrives.
  void MoveTo(Vector3 target, float speed);
  void StopMove();

  /// The highest collider on `layer` below or above the point, or negative infinity.
  float Height(int layer, Vector3 position) const;
  /// The point moved onto the ground or the water below it; with neither, it keeps its height, or takes the
  /// entity's with `SetIsKeepGroundH`. Tests the water when that is on, and reports a change.
  Vector3 FixToGround(Vector3 position);
  void SetIsKeepGroundH(bool keep) { isKeepGroundH_ = keep; }

  bool IsOnGround() const { return isOnGround_; }
  bool IsMoving() const { return moving_; }
  bool IsRotating() const { return rotating_; }
  bool IsInWater() const { return isInWater_; }
  bool CheckWater() const { return checkWater_; }
  void SetCheckWater(bool check);
  float WaterHeight() const { return waterHeight_; }
  void SetWaterHeight(float height);

  bool ignoreFixGroundHeight = false;  ///< No snapping: walks move in three dimensions.
  bool isWalkFree = false;             ///< Walks are neither snapped nor offset.
  bool enableQingGong = false;         ///< Kept for the scripts.

 private:
  float HeightByMask(int layerMask, Vector3 position) const;
  Vector3 DoPosition(Vector3 position, bool& arrived) const;
  Quaternion DoRotation(Quaternion rotation, bool& arrived) const;
  void Resnap();
  /// Calls a copy, since the callback may replace itself; false when the call ended this component's life.
  bool Tell(const ArriveCallback& callback, int value);

  // What a frame's step reads comes first, together, so that a crowd of walkers costs few cache lines each.
  bool rotating_ = false;
  bool moving_ = false;
  bool isOnGround_ = true;
  bool isKeepGroundH_ = false;
  bool checkWater_ = false;
  bool isInWater_ = false;
  float waterHeight_ = 0;
  Vector3 moveTarget_;
  float moveSpeed_ = 0;
  Vector3 offset_;
  float rotateSpeed_ = 0;
  Quaternion rotateTarget_;
  ArriveCallback rotateCallback_;
  ArriveCallback moveCallback_;
  WaterCallback enterWaterCallBack_;
};

}  // namespace Quorvel
