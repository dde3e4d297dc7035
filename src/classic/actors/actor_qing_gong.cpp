/*
 * Flies an actor through leaps by driving a rigidbody from a vertical and a horizontal speed
 * curve. AddJumpForce loads the curves, and each fixed update checks for landing and then applies
 * gravity, steering, borders and curves. State changes go to a callback that may destroy or
 * disable the component, so the steps after it check for that. A shared grid tells valid cells and
 * borders, and the last take-off from a valid cell is where a failed flight returns.
 */
#include "classic/actors/actor_qing_gong.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/tables/game_layers.h"
#include "platform/animation/animator.h"
#include "platform/assets/fields/math_fields.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "scenes/path/grid_find_way.h"

namespace Quorvel {
namespace {

using Engine::Physics;
using Engine::Time;

// Every layer but the one that rays leave out by default.
constexpr int kDefaultRayLayers = ~Physics::LayerBit(2);
constexpr float kGroundSearch = 1000;

// The last key counts as the end, so the keys must be in order of time.
float LastKeyTime(const AnimationCurve& curve) { return curve.keys.empty() ? 0 : curve.keys.back().time; }

// The cell of a world point; a value beyond an integer becomes the smallest one.
GridPoint WorldToLogic(Vector3 point) {
  const auto cell = [](float at, int origin, int size) {
    // With origin 10 and size 2, a position of 17 gives 3.5 and so cell 3. A size of 0, as before
    // SetLogicMap, gives no finite number and falls to the smallest integer.
    const float c = (at - static_cast<float>(origin)) / static_cast<float>(size);
    const bool fits = std::isfinite(c) && c >= -2147483648.f && c < 2147483648.f;
    return fits ? static_cast<int32_t>(c) : std::numeric_limits<int32_t>::min();
  };
  return {cell(point.x, ActorQingGong::origin_x, ActorQingGong::width),
          cell(point.z, ActorQingGong::origin_y, ActorQingGong::height)};
}

Vector3 Level(Vector3 v) { return {v.x, 0, v.z}; }

}  // namespace

float ActorQingGongObject::Time() {
  // Zero means not worked out yet. Curves ending at 0.8 and 1.2 give 1.2, which is kept, so later
  // changes to the curves don't alter it.
  if (time != 0) return time;
  float last = 0;
  if (enableVerticalCurve) last = std::max(last, LastKeyTime(verticalCurve));
  if (enableHorizonCurve) last = std::max(last, LastKeyTime(horizonCurve));
  return time = last;
}

void ActorQingGongObject::Describe(Fields& f) {
  f.Field("verticalCurve", verticalCurve);
  f.Field("horizonCurve", horizonCurve);
  f.Field("enableVerticalCurve", enableVerticalCurve);
  f.Field("enableHorizonCurve", enableHorizonCurve);
  f.Field("time", time);
}

GridFindWay* ActorQingGong::gridFindWay = nullptr;
int ActorQingGong::origin_x = 0;
int ActorQingGong::origin_y = 0;
int ActorQingGong::width = 0;
int ActorQingGong::height = 0;

// The map is shared by all fliers. Width and height are the size of one cell, not of the map, and
// the y values run along world z.
void ActorQingGong::SetLogicMap(int originX, int originY, int cellWidth, int cellHeight) {
  origin_x = originX;
  origin_y = originY;
  width = cellWidth;
  height = cellHeight;
}

// Without a grid no point is valid and none is a border.
bool ActorQingGong::IsValidArea(Vector3 point) { return gridFindWay && !gridFindWay->IsBlock(WorldToLogic(point)); }
bool ActorQingGong::IsBorder(Vector3 point) { return gridFindWay && gridFindWay->IsBorder(WorldToLogic(point)); }
bool ActorQingGong::IsTunnelArea(Vector3 point) {
  return gridFindWay && gridFindWay->IsTunnelArea(WorldToLogic(point));
}

Rigidbody& ActorQingGong::M_Rigidbody() {
  // Made on first use and again after OnDisable has dropped it. Gravity is off because FlightStep
  // applies it by hand.
  if (!body_) {
    body_ = GetObject().GetOrAddComponent<Rigidbody>();
    body_->SetIsKinematic(false);  // a body kept only for triggers must fly too
    body_->freezeRotation = true;
    body_->useGravity = false;
    body_->interpolation = Rigidbody::Interpolation::Interpolate;
    body_->drag = drag_;
    // Surfaces of this physics give no friction and no bounce, which is what a flying body needs.
  }
  return *body_;
}

void ActorQingGong::SetDrag(float drag) {
  if (drag == drag_) return;
  drag_ = drag;
  if (body_) body_->drag = drag;
}

void ActorQingGong::OnEnable() {
  curState_ = QingGongState::None;
  stuckTimer_ = downTimer_ = lastFallingSpeed_ = 0;
  isForceLand_ = autoJump = readyToGround_ = false;
  inputDir_ = {};
  // A flier may leave the view mid-leap, and must still land in its pose.
  if (auto* animator = GetObject().GetComponent<Animator>()) animator->cullingMode = AnimatorCullingMode::AlwaysAnimate;
  // Until a take-off from a valid cell is seen, the way back is where the flight began.
  if (!hasValidPos_) lastValidPos_ = GetObject().GetTransform().Position();
}

void ActorQingGong::OnDisable() {
  if (body_) Engine::Destroy(body_);
  body_ = nullptr;
}

void ActorQingGong::AddJumpForce(ActorQingGongObject& qinggongObject, float progress) {
  verticalCurve_.reset();
  if (qinggongObject.enableVerticalCurve) verticalCurve_ = qinggongObject.verticalCurve;
  horizonCurve_.reset();
  if (qinggongObject.enableHorizonCurve) {
    inputDir_ = {};
    horizonCurve_ = qinggongObject.horizonCurve;
  }
  stuckTimer_ = lastFallingSpeed_ = 0;
  readyToGround_ = false;
  // Setting the start back skips part of the leap: with a length of 2 and a progress of 0.25, the
  // curves begin at 0.5.
  timer_ = Time::FixedTime() - qinggongObject.Time() * progress;
  curState_ = QingGongState::None;
  const Vector3 at = GetObject().GetTransform().Position();
  if (IsValidArea(at)) {
    lastValidPos_ = at;
    hasValidPos_ = true;
  }
}

void ActorQingGong::AdjustMoveMent(float fx, float fy) {
  if (isForceLand_) return;
  Vector3 dir{fx, 0, fy};
  const float length = Length(dir);
  // Longer input is cut to length 1, so (3, 4) becomes (0.6, 0.8); shorter input keeps its
  // strength.
  if (length > 1) dir = length > 1e-5f ? dir / length : Vector3{};
  inputDir_ = dir;
}

void ActorQingGong::ForceLanding() {
  if (isForceLand_) return;
  isForceLand_ = true;
  verticalCurve_.reset();
  horizonCurve_.reset();
  Rigidbody& body = M_Rigidbody();
  // Falls at 10 or faster: a speed of -3 becomes -10, while -15 stays.
  body.SetVelocity({0, std::min(body.Velocity().y, -10.f), 0});
}

void ActorQingGong::StopQinggong() {
  verticalCurve_.reset();
  horizonCurve_.reset();
  m_IsGrounded_ = true;
  curState_ = QingGongState::None;
  if (body_) body_->SetVelocity({});
  MoveTo(lastValidPos_);
  Tell(QingGongState::Stop);
}

void ActorQingGong::StopForwardMove() {
  horizonCurve_.reset();
  forwardSpeed = 0;
  if (body_) body_->SetVelocity({0, body_->Velocity().y, 0});
}

void ActorQingGong::MoveTo(Vector3 position) {
  GetObject().GetTransform().SetPosition(position);
  // Physics has to learn of the move at once, or ray casts in the same step could still use the
  // old place.
  Physics::SyncTransforms();
}

void ActorQingGong::Tell(QingGongState state) {
  if (!stateCallBack) return;
  // The callback may replace or clear stateCallBack while it runs; the copy keeps the running
  // function alive.
  const auto copy = stateCallBack;
  copy(state);
}

float ActorQingGong::CurveValue(std::optional<AnimationCurve>& curve, bool& dropAfter) const {
  const float end = LastKeyTime(*curve);
  float t = Time::FixedTime() - timer_;
  dropAfter = t >= end;
  // A curve ending at 0.8 and read at 0.81 gives its value at 0.8 and is then dropped, so its end
  // value is still applied.
  if (dropAfter) t = end;
  return curve->Evaluate(t);
}

void ActorQingGong::Grounded() {
  m_IsGrounded_ = true;
  if (!stateCallBack) return;
  const Ref<ActorQingGong> self = this;
  // A listener hears ReadyToGround before OnGround, even when the landing came without a ground
  // check first.
  if (!readyToGround_) {
    readyToGround_ = true;
    Tell(QingGongState::ReadyToGround);
    if (!self) return;
  }
  Tell(QingGongState::OnGround);
}

void ActorQingGong::CheckGround() {
  const float length = readyToGround_ ? m_GroundCheckDistance_ : 3;
  const int mask = ~(Physics::LayerBit(GameLayers::Role()) | Physics::LayerBit(GameLayers::MainRole()) |
                     Physics::LayerBit(GameLayers::Clickable()));
  Engine::RaycastHit hit;
  const Vector3 at = GetObject().GetTransform().Position();
  // A miss or a climb clears the grounded flag, but a hit doesn't set it: that is left to
  // Grounded.
  if (curState_ == QingGongState::Up ||
      !Physics::Raycast({at + Vector3{0, 0.1f, 0}, Vector3::Down()}, hit, length, mask)) {
    m_IsGrounded_ = false;
    return;
  }
  // While a vertical curve runs, nearby ground isn't announced.
  if (!readyToGround_ && !verticalCurve_) {
    readyToGround_ = true;
    Tell(QingGongState::ReadyToGround);
  }
}

void ActorQingGong::OnFixedUpdate() {
  Rigidbody& body = M_Rigidbody();
  const Ref<ActorQingGong> self = this;
  const float step = Time::kFixedDeltaTime;
  const bool moving = horizonCurve_ || verticalCurve_ || std::abs(body.Velocity().y) >= 0.5f;
  if (!moving) {
    // Still time adds up over the flight and is cleared by the next leap, so a flier that hangs
    // somewhere lands after one second in all.
    stuckTimer_ += step;
    if (stuckTimer_ >= 1) return Grounded();
  }
  if (curState_ == QingGongState::Down) {
    const float vertical = body.Velocity().y;
    // A fall that slows has met something: -6 after -8 counts as landing.
    if (vertical > lastFallingSpeed_) return Grounded();
    lastFallingSpeed_ = vertical;
    Engine::RaycastHit hit;
    const Vector3 at = GetObject().GetTransform().Position();
    // Time without ground below adds up, and past three seconds the flier is put back at its last
    // valid position.
    if (!Physics::Raycast({at + Vector3{0, -2, 0}, Vector3::Down()}, hit, kGroundSearch, kDefaultRayLayers)) {
      downTimer_ += step;
    }
    if (downTimer_ > 3) {
      MoveTo(lastValidPos_);
      body.SetVelocity({});
      return Grounded();
    }
  }
  CheckGround();
  // The callback in CheckGround may have destroyed or disabled the component, and FlightStep would
  // give a disabled one a new body.
  if (!self || !IsActiveAndEnabled()) return;
  FlightStep();
}

void ActorQingGong::FlightStep() {
  if (m_IsGrounded_ && !horizonCurve_ && !verticalCurve_) return;
  Rigidbody& body = M_Rigidbody();
  Engine::Transform& t = GetObject().GetTransform();
  const float step = Time::kFixedDeltaTime;

  if (!verticalCurve_) {
    body.AddForce(Physics::Gravity() * m_GravityMultiplier * (isForceLand_ ? 4.f : 1.f));
  }

  if (!isForceLand_ && SquaredLength(inputDir_) > 0.01f) {
    const Vector3 local = t.InverseTransformDirection(inputDir_);
    const float turn = Time::DeltaTime() * turnSpeed * std::atan2(local.x, local.z);
    t.Rotate({0, turn, 0}, Engine::Space::World);
  }

  if (!isForceLand_) {
    // The lambda lets a border end the horizontal part alone; the vertical curve and the state
    // change below still run.
    [&] {
      const Vector3 forward = Level(t.Forward());
      if (curState_ == QingGongState::Down) {
        body.SetVelocity(forward * forwardSpeed + Vector3{0, body.Velocity().y, 0});
      }
      const Vector3 v = body.Velocity();
      const Vector3 delta = v * step;
      const float reach = SquaredLength(delta);
      const float speed = Length(v);
      const Vector3 along = speed > 1e-5f ? v / speed : Vector3{};
      for (float d = 0; d <= reach; d += 0.5f) {
        if (!IsBorder(t.Position() + along * d)) continue;
        // An automatic jump may cross borders. It ends further down, when the flier is over a
        // valid cell and the next step would leave it.
        if (autoJump) break;
        body.SetVelocity({0, v.y, 0});
        return;
      }
      if (curState_ != QingGongState::Down && horizonCurve_) {
        bool drop = false;
        const float value = CurveValue(horizonCurve_, drop);
        body.SetVelocity(forward * value + Vector3{0, body.Velocity().y, 0});
        if (drop) horizonCurve_.reset();
      }
      if (autoJump && IsValidArea(t.Position()) && !IsValidArea(t.Position() + delta)) {
        StopForwardMove();
        autoJump = false;
      }
    }();
  }

  // Runs after the horizontal part, which keeps the old vertical speed, and replaces only that
  // speed.
  if (verticalCurve_) {
    bool drop = false;
    const float value = CurveValue(verticalCurve_, drop);
    const Vector3 v = body.Velocity();
    body.SetVelocity({v.x, value, v.z});
    if (drop) verticalCurve_.reset();
  }

  const float vertical = body.Velocity().y;
  QingGongState state = curState_;
  if (vertical > 0) state = QingGongState::Up;
  if (vertical < 0) state = QingGongState::Down;
  // A vertical speed of exactly zero keeps the previous state, so the top of a leap isn't
  // reported.
  if (state == curState_) return;
  curState_ = state;
  if (state == QingGongState::Down) downTimer_ = 0;
  // Told last, since the callback may destroy the component and nothing here may be touched
  // afterwards.
  Tell(state);
}

}  // namespace Quorvel
