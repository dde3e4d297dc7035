#pragma once

#include <functional>
#include <optional>

#include "platform/assets/asset.h"
#include "platform/math/curve.h"
#include "platform/math/vector.h"
#include "platform/objects/behaviour.h"

namespace Engine {
class Rigidbody;
}

namespace Quorvel {

using Engine::AnimationCurve;
using Engine::Behaviour;
using Engine::Rigidbody;
using Engine::Vector3;

class GridFindWay;
struct GridPoint;

/// Where a light-body flight stands, as its driver hears it.
enum class QingGongState { None = 0, Up = 1, Down = 2, ReadyToGround = 3, OnGround = 4, Stop = 5 };

/// The speed curves of one kind of light-body jump: vertical and forward speed over seconds.
class ActorQingGongObject final : public Engine::Asset {
  ENGINE_OBJECT(ActorQingGongObject, Asset);

 public:
  /// The last key time of the longer enabled curve; 0 with neither. Worked out once and kept.
  float Time();

  const AnimationCurve& VerticalCurve() const { return verticalCurve; }
  const AnimationCurve& HorizonCurve() const { return horizonCurve; }
  bool EnableVerticalCurve() const { return enableVerticalCurve; }
  bool EnableHorizonCurve() const { return enableHorizonCurve; }

  void Describe(Fields& f) override;

  AnimationCurve verticalCurve;
  AnimationCurve horizonCurve;
  bool enableVerticalCurve = false;
  bool enableHorizonCurve = false;
  float time = 0;  ///< 0 until first asked.
};

/// Flies its object by a rigid body along a jump's curves, then glides down under its own gravity, steered, kept
/// inside the map's border, and lands on whatever lies below. Each change of state goes to one callback. The classic
/// mover adds it, disabled, and enables it for each jump; disabling it removes the body.
class ActorQingGong final : public Behaviour {
  ENGINE_OBJECT(ActorQingGong, Behaviour);

 public:
  using StateCallback = std::function<void(QingGongState)>;

  /// The current map's grid and where its cells lie in the world; without a grid every test below answers false.
  static GridFindWay* gridFindWay;
  static int origin_x, origin_y, width, height;
  static void SetLogicMap(int originX, int originY, int cellWidth, int cellHeight);
  static bool IsValidArea(Vector3 point);
  static bool IsBorder(Vector3 point);
  static bool IsTunnelArea(Vector3 point);

  /// Starts a jump on the asset's curves, `progress` (0 to 1) of the way through them.
  void AddJumpForce(ActorQingGongObject& qinggongObject, float progress);
  /// Steering on the horizontal plane, longer than 1 cut to 1.
  void AdjustMoveMent(float fx, float fy);
  /// Drops the curves and falls straight down, at least 10 units a second.
  void ForceLanding();
  /// Ends the flight where it last took off from a valid cell, and reports Stop.
  void StopQinggong();
  void StopForwardMove();
  void SetStateChangeCallBack(StateCallback callback) { stateCallBack = std::move(callback); }

  float Drag() const { return drag_; }
  void SetDrag(float drag);
  /// Made on first use.
  Rigidbody& M_Rigidbody();

  QingGongState CurState() const { return curState_; }
  Vector3 InputDir() const { return inputDir_; }
  bool IsGrounded() const { return m_IsGrounded_; }

  float forwardSpeed = 0;
  float m_GravityMultiplier = 1;
  float turnSpeed = 1000;
  bool autoJump = false;
  StateCallback stateCallBack;

 private:
  void OnEnable() override;
  void OnDisable() override;
  void OnFixedUpdate() override;

  void FlightStep();
  void CheckGround();
  void Grounded();
  void Tell(QingGongState state);
  float CurveValue(std::optional<AnimationCurve>& curve, bool& dropAfter) const;
  void MoveTo(Vector3 position);

  Rigidbody* body_ = nullptr;
  float drag_ = 0;
  bool m_IsGrounded_ = true;
  float m_GroundCheckDistance_ = 0.3f;
  QingGongState curState_ = QingGongState::None;
  Vector3 inputDir_;
  std::optional<AnimationCurve> verticalCurve_;
  std::optional<AnimationCurve> horizonCurve_;
  float stuckTimer_ = 0;
  float timer_ = 0;
  bool isForceLand_ = false;
  Vector3 lastValidPos_;
  float downTimer_ = 0;
  float lastFallingSpeed_ = 0;
  bool readyToGround_ = false;
  bool hasValidPos_ = false;  ///< Whether lastValidPos_ came from a take-off in a valid cell.
};

}  // namespace Quorvel
