/*
 * Carries an object over the ground and, in light-body mode, hands it to an ActorQingGong
 * component for jumps and falls. Place settles a position on the ground and then adds the walking
 * and flight offsets. `isOnGround` divides the work: while it is true SetPosition is obeyed, and
 * while it is false the flight component can be steered, until OnFlightState puts the object back
 * on the ground. The jumps do nothing unless `enableQingGong` is set first.
 */
#include "classic/actors/moveable_object.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/tables/game_layers.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/physics/physics.h"
#include "scene_components/actors/movement/ground_queries.h"

namespace Quorvel {
namespace {

using Engine::Physics;

// Below any real height, so it loses every comparison for the highest ground; callers test for it
// by equality.
constexpr float kNoGround = -std::numeric_limits<float>::infinity();

/// The mask of only that layer's bit: a layer number outside 0 to 31 has none, so nothing lies on it. (The entity
/// walker takes the number modulo 32 instead.)
int Bit(int layer) { return Physics::LayerBit(layer); }

}  // namespace

// A walk or turn cut short here is not reported, as the callbacks are dropped without being told
// 0. The jump speed and the flight heights keep their values.
void MoveableObject::Reset() {
  moving = rotating = enableQingGong = checkBuilding = isSimpleJump_ = isFly_ = false;
  isOnGround = true;
  SetCheckWater(false);
  isInWater = false;
  offset = fly_offset_ = {};
  rotateCallback = moveCallback = nullptr;
  enterWaterCallBack = nullptr;
  stateCallBack_ = nullptr;
  isKeepGroundH = false;
  if (qingGong_) Engine::Destroy(qingGong_.Get());
  qingGong_ = nullptr;
}

// The offsets go on after settling: ground at 3, `offset.y` 0.5 and a flight offset of 2 give a
// height of 5.5.
void MoveableObject::Place(Vector3 position) {
  const Vector3 placed = FixToGround(position) + offset + fly_offset_;
  GetObject().GetTransform().SetPosition(placed);
}

// In the air the value is only stored, and counts from the next Place.
void MoveableObject::SetOffset(Vector3 value) {
  offset = value;
  if (isOnGround) Place(GetObject().GetTransform().Position());
}

void MoveableObject::SetFlyOffset(Vector3 value) {
  fly_offset_ = value;
  Place(GetObject().GetTransform().Position());
}

void MoveableObject::SetPosition(Vector3 position) {
  if (isOnGround) Place(position);
}

void MoveableObject::SetRotation(Quaternion rotation) { GetObject().GetTransform().SetRotation(rotation); }

void MoveableObject::SetRotationOffset(Vector3 degrees) {
  SetRotation(Quaternion::Euler(GetObject().GetTransform().Rotation().EulerAngles() + degrees));
}

void MoveableObject::SetRotationX(float x) {
  SetRotation(Quaternion::Euler({x, GetObject().GetTransform().Rotation().EulerAngles().y, 0}));
}

float MoveableObject::Height(int layer, Vector3 position) const { return HeightByMask(Bit(layer), position); }

// Missing walkable ground falls back to the object's own height, and a missing building to the
// walkable height, so minus infinity never gets out. Outside tunnels the higher surface wins;
// inside, the one nearer the object, so that a roof does not pull it up. At height 1, with ground
// at 0 and a building top at 6, the result is 6 outside a tunnel and 0 inside.
float MoveableObject::GetNearestHeight(Vector3 position) const {
  const float current = GetObject().GetTransform().Position().y;
  float walk = HeightByMask(Bit(GameLayers::Walkable()), position);
  if (walk == kNoGround) walk = current;
  float building = HeightByMask(Bit(GameLayers::BigBuilding()) | Bit(GameLayers::SmallBuilding()), position);
  if (building == kNoGround) building = walk;
  if (!ActorQingGong::IsTunnelArea(position)) return std::max(walk, building);
  return std::abs(building - current) <= std::abs(walk - current) ? building : walk;
}

int MoveableObject::GroundMask() const {
  int mask = Bit(GameLayers::Walkable());
  if (checkBuilding) mask |= Bit(GameLayers::SmallBuilding()) | Bit(GameLayers::BigBuilding());
  return mask;
}

Vector3 MoveableObject::FixToGround(Vector3 position) {
  const Engine::Transform* t = &GetObject().GetTransform();
  if (!enableQingGong) return GroundMover::FixToGround(t, position, GroundMask());
  if (ignoreFixGroundHeight) return position;
  // Light-body ground never falls back to the object's own height: its nearest height has done so already.
  return GroundMover::Settle(t, position, GetNearestHeight(position), false);
}

void MoveableObject::SetCheckWater(bool check) {
  if (GroundMover::SetCheckWater(check)) Place(GetObject().GetTransform().Position());
}

void MoveableObject::SetWaterHeight(float height) {
  if (GroundMover::SetWaterHeight(height)) Place(GetObject().GetTransform().Position());
}

// Leaving the ground ends the walk and the turn, and tells both callbacks 0 even if neither was
// under way. Either callback may destroy this object, hence the check after each. `isOnGround`
// changes last, so the callbacks still see the old value.
void MoveableObject::SetIsOnGround(bool onGround) {
  if (onGround == isOnGround) return;
  if (!onGround) {
    moving = rotating = false;
    const Ref<MoveableObject> self = this;
    Tell(moveCallback, 0);
    if (!self) return;
    Tell(rotateCallback, 0);
    if (!self) return;
  }
  isOnGround = onGround;
}

// Kept even outside light-body mode, because EnableFlight copies it to the flight component each
// time.
void MoveableObject::SetJumpHorizonSpeed(float speed) {
  jumpHorizonSpeed_ = speed;
  if (enableQingGong) QingGong().forwardSpeed = speed;
}

// The flight height is absolute: ground at 3 and a minimum of 2 give 5. With no ground below it
// becomes minus infinity, which OnLateUpdate passes over. Ending flight clears the flight offset,
// which also places the object again.
void MoveableObject::SetIsFly(bool fly) {
  if (fly) {
    flyHeight_ = min_fly_height_ + HeightByMask(Bit(GameLayers::Walkable()), GetObject().GetTransform().Position());
  } else {
    flyHeight_ = 0;
    SetFlyOffset({});
  }
  isFly_ = fly;
}

// Added disabled, so that merely setting a drag or gravity value does not start a flight.
ActorQingGong& MoveableObject::QingGong() {
  if (!qingGong_) {
    qingGong_ = GetObject().AddComponent<ActorQingGong>();
    qingGong_->SetEnabled(false);
    qingGong_->stateCallBack = [this](QingGongState state) { OnFlightState(state); };
  }
  return *qingGong_;
}

// Landing needs only the flag and the component switched off. Any other state goes through
// SetIsOnGround, whose callbacks may destroy this object, so `self` is tested before the state is
// passed on.
void MoveableObject::OnFlightState(QingGongState state) {
  const Ref<MoveableObject> self = this;
  if (state == QingGongState::OnGround || state == QingGongState::Stop) {
    isOnGround = true;
    QingGong().SetEnabled(false);
  } else {
    SetIsOnGround(false);
  }
  if (!self) return;
  // A copy is called, since the callback may replace or clear `stateCallBack_` while it runs.
  if (const auto told = stateCallBack_) told(state);
}

void MoveableObject::EnableFlight() {
  ActorQingGong& flight = QingGong();
  flight.SetEnabled(true);
  flight.forwardSpeed = jumpHorizonSpeed_;
}

void MoveableObject::Jump(ActorQingGongObject& qinggongObject) {
  if (!enableQingGong) return;
  isSimpleJump_ = false;
  EnableFlight();
  QingGong().autoJump = false;
  QingGong().AddJumpForce(qinggongObject, 0);
}

void MoveableObject::SimpleJump(ActorQingGongObject& qinggongObject, Vector3 target, bool autoJump) {
  if (!enableQingGong) return;
  moveTarget = target;
  isSimpleJump_ = true;
  EnableFlight();
  QingGong().autoJump = autoJump;
  QingGong().AddJumpForce(qinggongObject, 0);
}

// The target is brought to the start height, so only the horizontal direction matters. If it lies
// straight above or below, the object keeps its facing.
void MoveableObject::JumpFormAir(float height, Vector3 target, ActorQingGongObject& qinggongObject, float progress) {
  if (!enableQingGong) return;
  Engine::Transform& t = GetObject().GetTransform();
  Vector3 at = t.Position();
  at.y = height;
  t.SetPosition(at);
  target.y = height;
  Quaternion facing;
  if (FlatLookRotation(target - at, facing)) t.SetRotation(facing);
  // Physics must see the new position before the jump force is added.
  Physics::SyncTransforms();
  moveTarget = target;
  isSimpleJump_ = true;
  EnableFlight();
  QingGong().AddJumpForce(qinggongObject, progress);
  SetIsOnGround(false);
}

void MoveableObject::AdjustMoveMent(float fx, float fy) {
  if (enableQingGong && !isOnGround) QingGong().AdjustMoveMent(fx, fy);
}

// Asks the pointer, not QingGong(), so that no component is created just to be told to land.
void MoveableObject::ForceLanding() {
  if (enableQingGong && qingGong_ && qingGong_->Enabled()) qingGong_->ForceLanding();
}

void MoveableObject::StopQinggong() {
  if (qingGong_ && qingGong_->Enabled()) qingGong_->StopQinggong();
}

// Heights are compared with `heightDifference`, which is 1. From height 5, ground at 4.5 is walked
// onto, ground at 3.5 starts a fall with the height kept at 5, and ground at 6.5 stops the walk at
// `p` with code 2.
Vector3 MoveableObject::LandWalk(Vector3 p, Vector3 point, bool& arrived) {
  const Engine::Transform* t = &GetObject().GetTransform();
  if (!enableQingGong) return GroundMover::Landed(t, p, point, GroundMask(), isWalkFree ? Vector3{} : fly_offset_);
  point.y = GetNearestHeight(point);
  if (p.y - point.y > heightDifference) {
    // Off a ledge: the flight takes the fall from here.
    point.y = p.y;
    arrived = false;
    SetIsOnGround(false);
    // The callbacks told just before may have disabled the object, and then no flight starts.
    if (IsActiveAndEnabled()) EnableFlight();
  } else if (point.y - p.y > heightDifference) {
    point = p;
    arrived = false;
    // Cleared before the callback, so that a walk started from there is kept.
    moving = false;
    Tell(moveCallback, 2);
  }
  return isWalkFree ? point : point + offset + fly_offset_;
}

void MoveableObject::OnUpdate() {
  if (!Busy()) return;
  Step(
      *this, GetTransform(), Engine::Time::UnscaledDeltaTime(),
      [this](Vector3 from, Vector3 point, bool& arrived) { return LandWalk(from, point, arrived); },
      [this] { return IsActiveAndEnabled(); });
}

// Steers a simple jump toward `moveTarget` in the horizontal plane. A remaining way of (3, 9, 4)
// loses its height, has length 5 and becomes (0.6, 0.8). Very near the target the direction is
// zero, which avoids a division by almost nothing.
void MoveableObject::OnFixedUpdate() {
  if (isOnGround || !isSimpleJump_ || !qingGong_) return;
  Vector3 direction = moveTarget - GetObject().GetTransform().Position();
  direction.y = 0;
  const float length = Length(direction);
  direction = length > 1e-5f ? direction / length : Vector3{};
  qingGong_->AdjustMoveMent(direction.x, direction.z);
}

// Rising ground lifts the flight height, but sinking ground does not lower it. With a height of 5
// and a minimum of 2, ground at 4 raises it to 6 with an offset of 2; ground at 1 then leaves 6
// with an offset of 5. Where there is no ground the last offset stays.
void MoveableObject::OnLateUpdate() {
  if (!isFly_ || !(flyHeight_ > 0)) return;
  const float ground = HeightByMask(Bit(GameLayers::Walkable()), GetObject().GetTransform().Position());
  if (ground == kNoGround) return;
  flyHeight_ = std::max(flyHeight_, ground + min_fly_height_);
  SetFlyOffset({0, flyHeight_ - ground, 0});
}

}  // namespace Quorvel
