#pragma once

#include <functional>

#include "classic/actors/actor_qing_gong.h"
#include "platform/math/quaternion.h"
#include "scene_components/actors/movement/ground_mover.h"

namespace Quorvel {

using Engine::Quaternion;

/// Walks and turns a plain scene object over the ground for the scripts, onto the water's surface where the water is
/// deeper than `WaterHeight`, at a height in flight, and hands it to light-body flight for jumps and falls. The mover
/// is GroundMover's, as the entity one's is; this shell lends it the object's transform and adds the flight: its
/// ground in light-body mode, its landing of walks there, and the height of flight.
class MoveableObject final : public Behaviour, public GroundMover {
  ENGINE_OBJECT(MoveableObject, Behaviour);

 public:
  using CodeCallback = GroundMover::Callback;
  using StateCallback = std::function<void(QingGongState)>;

  /// The largest step up or down that a walk in light-body mode takes.
  static constexpr float heightDifference = 1.0f;

  void Reset();
  void SetRotateCallback(CodeCallback callback) { rotateCallback = std::move(callback); }
  /// Told 1 on arrival, 0 when stopped or off the ground, 2 when a light-body walk meets too high a step.
  void SetMoveCallback(CodeCallback callback) { moveCallback = std::move(callback); }
  void SetEnterWaterCallBack(WaterCallback callback) { GroundMover::SetEnterWaterCallBack(std::move(callback)); }
  void SetStateChangeCallBack(StateCallback callback) { stateCallBack_ = std::move(callback); }

  void SetOffset(Vector3 offset);
  Vector3 GetOffset() const { return offset; }
  float GetOffsetY() const { return offset.y; }
  void SetFlyOffset(Vector3 offset);
  void SetPosition(Vector3 position);
  void SetRotation(Vector3 eulerDegrees) { SetRotation(Quaternion::Euler(eulerDegrees)); }
  void SetRotation(Quaternion rotation);
  void SetRotationOffset(Vector3 degrees);
  void SetRotationX(float x);

  void RotateTo(Vector3 target, float speed) { StartTurn(GetTransform(), target, speed); }
  void StopRotate() { EndTurn(); }
  void MoveTo(Vector3 target, float speed) { StartWalk(target, speed); }
  void StopMove() { EndWalk(); }
  bool GetIsRotating() const { return rotating; }
  bool IsMoving() const { return moving; }

  /// The highest collider on `layer` straight below or above the point (the zero point: this object), or -infinity;
  /// also -infinity for a layer number outside 0 to 31.
  float Height(int layer, Vector3 position) const;
  Vector3 FixToGround(Vector3 position);
  void SetIsKeepGroundH(bool keep) { isKeepGroundH = keep; }

  void Jump(ActorQingGongObject& qinggongObject);
  void SimpleJump(ActorQingGongObject& qinggongObject, Vector3 target, bool autoJump);
  void JumpFormAir(float height, Vector3 target, ActorQingGongObject& qinggongObject, float progress);
  // These three wait for light-body mode, like the jumps.
  void SetQingGongTarget(Vector3 target) {
    if (enableQingGong) moveTarget = target;
  }
  void AdjustMoveMent(float fx, float fy);
  void ForceLanding();
  void StopQinggong();
  void SetGravityMultiplier(float multiplier) {
    if (enableQingGong) QingGong().m_GravityMultiplier = multiplier;
  }
  void SetDrag(float drag) {
    if (enableQingGong) QingGong().SetDrag(drag);
  }
  static void SetGridFindWay(GridFindWay* grid) { ActorQingGong::gridFindWay = grid; }
  static void SetLogicMap(int originX, int originY, int width, int height) {
    ActorQingGong::SetLogicMap(originX, originY, width, height);
  }
  bool IsTunnelArea(Vector3 point) const { return enableQingGong && ActorQingGong::IsTunnelArea(point); }

  bool IsOnGround() const { return isOnGround; }
  void SetIsOnGround(bool onGround);
  float JumpHorizonSpeed() const { return jumpHorizonSpeed_; }
  void SetJumpHorizonSpeed(float speed);
  bool IsFly() const { return isFly_; }
  void SetIsFly(bool fly);
  bool CheckWater() const { return checkWater; }
  void SetCheckWater(bool check);
  float WaterHeight() const { return waterHeight; }
  void SetWaterHeight(float height);
  bool IsInWater() const { return isInWater; }
  float FlyHeight() const { return flyHeight_; }
  void SetFlyHeight(float height) { flyHeight_ = height; }
  float MinFlyHeight() const { return min_fly_height_; }
  void SetMinFlyHeight(float height) { min_fly_height_ = height; }
  float MaxFlyHeight() const { return max_fly_height_; }
  void SetMaxFlyHeight(float height) { max_fly_height_ = height; }
  /// Added, disabled, on first use.
  ActorQingGong& QingGong();

  bool enableQingGong = false;
  bool checkBuilding = false;

 private:
  void OnUpdate() override;
  void OnFixedUpdate() override;
  void OnLateUpdate() override;

  float HeightByMask(int layerMask, Vector3 position) const {
    return GroundMover::HeightByMask(&GetTransform(), layerMask, position);
  }
  /// The layers that count as ground outside light-body mode.
  int GroundMask() const;
  float GetNearestHeight(Vector3 position) const;
  /// Where a walk lands: on the ground of its layers, or by the light-body rule of steps and falls.
  Vector3 LandWalk(Vector3 from, Vector3 point, bool& arrived);
  void Place(Vector3 position);
  void OnFlightState(QingGongState state);
  void EnableFlight();

  bool isFly_ = false;
  Vector3 fly_offset_;
  float flyHeight_ = 0;
  float min_fly_height_ = 2;
  float max_fly_height_ = 120;
  float jumpHorizonSpeed_ = 5;
  bool isSimpleJump_ = false;
  Ref<ActorQingGong> qingGong_;
  StateCallback stateCallBack_;
};

}  // namespace Quorvel
