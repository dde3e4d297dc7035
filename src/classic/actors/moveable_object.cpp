#include "classic/actors/moveable_object.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/tables/game_layers.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/physics/physics.h"
#include "scene_components/actors/ground_queries.h"

namespace Quorvel {
namespace {

using Engine::Physics;

constexpr float kNoGround = -std::numeric_limits<float>::infinity();

int Bit(int layer) { return Physics::LayerBit(layer); }
bool Near(Vector3 a, Vector3 b) { return SquaredLength(a - b) < 1e-10f; }

}  // namespace

void MoveableObject::Reset() {
  moving_ = rotating_ = enableQingGong = checkBuilding = isSimpleJump_ = isFly_ = false;
  isOnGround_ = true;
  SetCheckWater(false);
  isInWater_ = false;
  offset_ = fly_offset_ = {};
  rotateCallback_ = moveCallback_ = nullptr;
  enterWaterCallBack_ = nullptr;
  stateCallBack_ = nullptr;
  isKeepGroundH_ = false;
  if (qingGong_) Engine::Destroy(qingGong_.Get());
  qingGong_ = nullptr;
}

bool MoveableObject::Tell(const CodeCallback& callback, int code) {
  if (!callback) return true;
  const Ref<MoveableObject> self = this;
  const auto copy = callback;
  copy(code);
  return self && IsActiveAndEnabled();
}

void MoveableObject::SetEnterWaterCallBack(WaterCallback callback) {
  enterWaterCallBack_ = std::move(callback);
  if (const auto told = enterWaterCallBack_) told(isInWater_);
}

void MoveableObject::Place(Vector3 position) {
  const Vector3 placed = FixToGround(position) + offset_ + fly_offset_;
  GetObject().GetTransform().SetPosition(placed);
}

void MoveableObject::SetOffset(Vector3 offset) {
  offset_ = offset;
  if (isOnGround_) Place(GetObject().GetTransform().Position());
}

void MoveableObject::SetFlyOffset(Vector3 offset) {
  fly_offset_ = offset;
  Place(GetObject().GetTransform().Position());
}

void MoveableObject::SetPosition(Vector3 position) {
  if (isOnGround_) Place(position);
}

void MoveableObject::SetRotation(Quaternion rotation) { GetObject().GetTransform().SetRotation(rotation); }

void MoveableObject::SetRotationOffset(Vector3 degrees) {
  SetRotation(Quaternion::Euler(GetObject().GetTransform().Rotation().EulerAngles() + degrees));
}

void MoveableObject::SetRotationX(float x) {
  SetRotation(Quaternion::Euler({x, GetObject().GetTransform().Rotation().EulerAngles().y, 0}));
}

void MoveableObject::RotateTo(Vector3 target, float speed) {
  if (!isOnGround_) return;
  Quaternion rotation;
  if (!FlatLookRotation(target - GetObject().GetTransform().Position(), rotation)) return;
  rotateTarget_ = rotation;
  rotateSpeed_ = speed;
  rotating_ = true;
}

void MoveableObject::StopRotate() {
  rotating_ = false;
  Tell(rotateCallback_, 0);
}

void MoveableObject::MoveTo(Vector3 target, float speed) {
  if (!isOnGround_) return;
  moveTarget_ = target;
  moveSpeed_ = speed;
  moving_ = true;
}

void MoveableObject::StopMove() {
  moving_ = false;
  Tell(moveCallback_, 0);
}

float MoveableObject::Height(int layer, Vector3 position) const { return HeightByMask(Bit(layer), position); }

float MoveableObject::HeightByMask(int layerMask, Vector3 position) const {
  if (Near(position, {})) position = GetObject().GetTransform().Position();
  return GroundHeightByMask(layerMask, position);
}

float MoveableObject::GetNearestHeight(Vector3 position) const {
  const float current = GetObject().GetTransform().Position().y;
  float walk = HeightByMask(Bit(GameLayers::Walkable()), position);
  if (walk == kNoGround) walk = current;
  float building = HeightByMask(Bit(GameLayers::BigBuilding()) | Bit(GameLayers::SmallBuilding()), position);
  if (building == kNoGround) building = walk;
  if (!ActorQingGong::IsTunnelArea(position)) return std::max(walk, building);
  return std::abs(building - current) <= std::abs(walk - current) ? building : walk;
}

Vector3 MoveableObject::FixToGround(Vector3 position) {
  if (ignoreFixGroundHeight) return position;
  float ground = 0;
  if (enableQingGong) {
    ground = GetNearestHeight(position);
  } else {
    int mask = Bit(GameLayers::Walkable());
    if (checkBuilding) mask |= Bit(GameLayers::SmallBuilding()) | Bit(GameLayers::BigBuilding());
    ground = HeightByMask(mask, position);
  }
  if (checkWater_) {
    const float surface = HeightByMask(Bit(GameLayers::Water()), position);
    const bool inWater = surface - ground > waterHeight_;
    const bool changed = inWater != isInWater_;
    isInWater_ = inWater;
    if (changed) {
      if (const auto told = enterWaterCallBack_) told(inWater);
    }
    if (inWater) ground = surface;
  }
  if (ground > kNoGround) {
    position.y = ground;
  } else if (isKeepGroundH_ && !enableQingGong) {
    position.y = GetObject().GetTransform().Position().y;
  }
  return position;
}

void MoveableObject::SetCheckWater(bool check) {
  if (check == checkWater_) return;
  checkWater_ = check;
  Place(GetObject().GetTransform().Position());
}

void MoveableObject::SetWaterHeight(float height) {
  if (height == waterHeight_) return;
  waterHeight_ = height;
  if (checkWater_) Place(GetObject().GetTransform().Position());
}

void MoveableObject::SetIsOnGround(bool onGround) {
  if (onGround == isOnGround_) return;
  if (!onGround) {
    moving_ = rotating_ = false;
    const Ref<MoveableObject> self = this;
    Tell(moveCallback_, 0);
    if (!self) return;
    Tell(rotateCallback_, 0);
    if (!self) return;
  }
  isOnGround_ = onGround;
}

void MoveableObject::SetJumpHorizonSpeed(float speed) {
  jumpHorizonSpeed_ = speed;
  if (enableQingGong) QingGong().forwardSpeed = speed;
}

void MoveableObject::SetIsFly(bool fly) {
  if (fly) {
    flyHeight_ = min_fly_height_ + HeightByMask(Bit(GameLayers::Walkable()), GetObject().GetTransform().Position());
  } else {
    flyHeight_ = 0;
    SetFlyOffset({});
  }
  isFly_ = fly;
}

ActorQingGong& MoveableObject::QingGong() {
  if (!qingGong_) {
    qingGong_ = GetObject().AddComponent<ActorQingGong>();
    qingGong_->SetEnabled(false);
    qingGong_->stateCallBack = [this](QingGongState state) { OnFlightState(state); };
  }
  return *qingGong_;
}

void MoveableObject::OnFlightState(QingGongState state) {
  const Ref<MoveableObject> self = this;
  if (state == QingGongState::OnGround || state == QingGongState::Stop) {
    isOnGround_ = true;
    QingGong().SetEnabled(false);
  } else {
    SetIsOnGround(false);
  }
  if (!self) return;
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
  moveTarget_ = target;
  isSimpleJump_ = true;
  EnableFlight();
  QingGong().autoJump = autoJump;
  QingGong().AddJumpForce(qinggongObject, 0);
}

void MoveableObject::JumpFormAir(float height, Vector3 target, ActorQingGongObject& qinggongObject, float progress) {
  if (!enableQingGong) return;
  Engine::Transform& t = GetObject().GetTransform();
  Vector3 at = t.Position();
  at.y = height;
  t.SetPosition(at);
  target.y = height;
  Quaternion facing;
  if (FlatLookRotation(target - at, facing)) t.SetRotation(facing);
  Physics::SyncTransforms();
  moveTarget_ = target;
  isSimpleJump_ = true;
  EnableFlight();
  QingGong().AddJumpForce(qinggongObject, progress);
  SetIsOnGround(false);
}

void MoveableObject::AdjustMoveMent(float fx, float fy) {
  if (enableQingGong && !isOnGround_) QingGong().AdjustMoveMent(fx, fy);
}

void MoveableObject::ForceLanding() {
  if (enableQingGong && qingGong_ && qingGong_->Enabled()) qingGong_->ForceLanding();
}

void MoveableObject::StopQinggong() {
  if (qingGong_ && qingGong_->Enabled()) qingGong_->StopQinggong();
}

Vector3 MoveableObject::MoveStep(Vector3 p, bool& arrived) {
  Vector3 point =
      WalkStep(p, moveTarget_, moveSpeed_, Engine::Time::UnscaledDeltaTime(), ignoreFixGroundHeight, arrived);
  if (enableQingGong) {
    point.y = GetNearestHeight(point);
    if (p.y - point.y > heightDifference) {
      // Off a ledge: the flight takes the fall from here.
      point.y = p.y;
      arrived = false;
      SetIsOnGround(false);
      if (IsActiveAndEnabled()) EnableFlight();
    } else if (point.y - p.y > heightDifference) {
      point = p;
      arrived = false;
      moving_ = false;
      Tell(moveCallback_, 2);
    }
    return isWalkFree ? point : point + offset_ + fly_offset_;
  }
  if (isWalkFree) {
    if (Near(point, moveTarget_)) point.y = p.y;
    return point;
  }
  return FixToGround(point) + offset_ + fly_offset_;
}

void MoveableObject::OnUpdate() {
  if (!isOnGround_ || (!moving_ && !rotating_)) return;
  const Ref<MoveableObject> self = this;
  Engine::Transform& t = GetObject().GetTransform();
  const bool walking = moving_, turning = rotating_;
  Vector3 position = t.Position();
  bool walked = false;
  if (walking) {
    position = MoveStep(position, walked);
    if (!self || !IsActiveAndEnabled()) return;
    if (!isOnGround_) {
      t.SetPosition(position);
      return;
    }
  }
  Quaternion rotation = t.Rotation();
  bool turned = false;
  if (turning && rotating_) {
    rotation = TurnStep(rotation, rotateTarget_, Engine::Time::UnscaledDeltaTime() * rotateSpeed_, turned);
  }
  if (walked) {
    moving_ = false;
    if (!Tell(moveCallback_, 1)) return;
  }
  if (turned) {
    rotating_ = false;
    if (!Tell(rotateCallback_, 1)) return;
  }
  if (walking) t.SetPosition(position);
  if (turning) t.SetRotation(rotation);
}

void MoveableObject::OnFixedUpdate() {
  if (isOnGround_ || !isSimpleJump_ || !qingGong_) return;
  Vector3 direction = moveTarget_ - GetObject().GetTransform().Position();
  direction.y = 0;
  const float length = Length(direction);
  direction = length > 1e-5f ? direction / length : Vector3{};
  qingGong_->AdjustMoveMent(direction.x, direction.z);
}

void MoveableObject::OnLateUpdate() {
  if (!isFly_ || !(flyHeight_ > 0)) return;
  const float ground = HeightByMask(Bit(GameLayers::Walkable()), GetObject().GetTransform().Position());
  if (ground == kNoGround) return;
  flyHeight_ = std::max(flyHeight_, ground + min_fly_height_);
  SetFlyOffset({0, flyHeight_ - ground, 0});
}

}  // namespace Quorvel
