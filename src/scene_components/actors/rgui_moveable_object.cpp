/*
 * Moves and turns an entity in small steps, one per frame, while it is registered with the
 * runners. MoveTo and RotateTo only store a target and raise a flag; OnUpdate works out the next
 * pose, snaps it through FixToGround, tells the arrival callbacks and writes the transform last.
 * Script callbacks may run in the middle of this and may release the component or its entity, so
 * the code takes handles before such calls and tests them afterwards. Placement and the water
 * settings use the same snapping.
 */
#include "scene_components/actors/rgui_moveable_object.h"

#include <cmath>
#include <limits>
#include <utility>

#include "entity/nodes/rgui_runners.h"
#include "foundation/tables/game_layers.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/physics/physics.h"
#include "scene_components/actors/ground_queries.h"

namespace Quorvel {
namespace {

// Any real height is greater than this, so one comparison tells whether a query hit something.
constexpr float kNoGround = -std::numeric_limits<float>::infinity();

// The layer's bit, its number taken modulo 32; a layer the table lacks (-1) has none.
int LayerMask(int layer) { return layer < 0 ? 0 : Engine::Physics::LayerBit(layer % 32); }

// The test has a small tolerance, so a point very near the origin counts as zero too.
bool IsZero(Vector3 v) { return SquaredLength(v) < Engine::kNearSquaredDistance; }

}  // namespace

void RGUIMoveableObject::Reset() {
  rotating_ = moving_ = false;
  rotateTarget_ = {};
  rotateSpeed_ = 0;
  rotateCallback_ = nullptr;
  moveTarget_ = {};
  moveSpeed_ = 0;
  moveCallback_ = nullptr;
  offset_ = {};
  checkWater_ = false;
  waterHeight_ = 0;
  isInWater_ = false;
  enterWaterCallBack_ = nullptr;
  isOnGround_ = true;
  isKeepGroundH_ = false;
  ignoreFixGroundHeight = isWalkFree = enableQingGong = false;
}

void RGUIMoveableObject::Release() {
  // Reset leaves the runners alone, so the removal is done here.
  RGUIRunners::RemoveUpdate(this);
  Reset();
}

void RGUIMoveableObject::OnEnableInNodeTree() { RGUIRunners::AddUpdate(this); }
void RGUIMoveableObject::OnDisableInNodeTree() { RGUIRunners::RemoveUpdate(this); }

void RGUIMoveableObject::SetEnterWaterCallBack(WaterCallback callback) {
  enterWaterCallBack_ = std::move(callback);
  // The call goes through a copy, because the callback may set another one and so replace the
  // function that is running.
  if (const auto told = enterWaterCallBack_) told(isInWater_);
}

void RGUIMoveableObject::SetOffset(Vector3 offset) {
  offset_ = offset;
  if (!isOnGround_ || !GetGameObject()) return;
  Transform& t = GetGameObject()->GetTransform();
  t.SetPosition(FixToGround(t.Position()) + offset_);
}

void RGUIMoveableObject::SetPosition(Vector3 position) {
  if (!isOnGround_ || !GetGameObject()) return;
  // Snapping can run the water callback, which may end the entity. The game object is therefore
  // looked up again before the position is written.
  const Vector3 placed = FixToGround(position) + offset_;
  if (GetGameObject()) GetGameObject()->GetTransform().SetPosition(placed);
}

void RGUIMoveableObject::SetRotation(Quaternion rotation) {
  if (GetGameObject()) GetGameObject()->GetTransform().SetRotation(rotation);
}

void RGUIMoveableObject::RotateTo(Vector3 target, float speed) {
  if (!isOnGround_ || !GetGameObject()) return;
  Quaternion rotation;
  // On failure no field has been changed yet, so a turn already under way goes on to its old
  // target.
  if (!FlatLookRotation(target - GetGameObject()->GetTransform().Position(), rotation)) return;
  rotateTarget_ = rotation;
  rotateSpeed_ = speed;
  rotating_ = true;
}

void RGUIMoveableObject::StopRotate() {
  rotating_ = false;
  Tell(rotateCallback_, 0);
}

void RGUIMoveableObject::MoveTo(Vector3 target, float speed) {
  if (!isOnGround_) return;
  // No game object is needed to store a walk. OnUpdate skips its step until there is one.
  moveTarget_ = target;
  moveSpeed_ = speed;
  moving_ = true;
}

void RGUIMoveableObject::StopMove() {
  moving_ = false;
  Tell(moveCallback_, 0);
}

float RGUIMoveableObject::Height(int layer, Vector3 position) const { return HeightByMask(LayerMask(layer), position); }

float RGUIMoveableObject::HeightByMask(int layerMask, Vector3 position) const {
  // The point is a copy, so only the query moves to the entity's position; the caller's point
  // stays as it was.
  if (IsZero(position) && GetGameObject()) position = GetGameObject()->GetTransform().Position();
  return GroundHeightByMask(layerMask, position);
}

Vector3 RGUIMoveableObject::FixToGround(Vector3 position) {
  if (ignoreFixGroundHeight) return position;
  float ground = HeightByMask(LayerMask(GameLayers::Walkable()), position);
  if (checkWater_) {
    // Water counts when it lies more than waterHeight_ above the ground. With ground 2, water 3.5
    // and a limit of 1, 1 < 1.5 holds and the entity is set at 3.5; with a limit of 2 it stays at
    // 2. With no water the difference is negative infinity, or not a number if the ground is
    // missing too, and the comparison is false either way.
    const float water = HeightByMask(LayerMask(GameLayers::Water()), position);
    // With no ground below, any water counts as deep.
    const bool inWater = waterHeight_ < water - ground;
    const bool changed = inWater != isInWater_;
    // The state is stored before the callback runs, so a script that asks IsInWater from inside it
    // gets the new answer.
    isInWater_ = inWater;
    if (changed) {
      if (const auto told = enterWaterCallBack_) told(inWater);
    }
    if (inWater) ground = water;
  }
  if (ground > kNoGround) {
    position.y = ground;
  } else if (isKeepGroundH_ && GetGameObject()) {
    position.y = GetGameObject()->GetTransform().Position().y;
  }
  return position;
}

void RGUIMoveableObject::SetCheckWater(bool check) {
  if (check == checkWater_) return;
  checkWater_ = check;
  Resnap();
}

void RGUIMoveableObject::SetWaterHeight(float height) {
  if (height == waterHeight_) return;
  waterHeight_ = height;
  // The limit matters only while water is tested, so otherwise the entity need not be moved.
  if (checkWater_) Resnap();
}

void RGUIMoveableObject::Resnap() {
  if (!GetGameObject()) return;
  const Vector3 placed = FixToGround(GetGameObject()->GetTransform().Position()) + offset_;
  if (GetGameObject()) GetGameObject()->GetTransform().SetPosition(placed);
}

bool RGUIMoveableObject::Tell(const ArriveCallback& callback, int value) {
  // With no callback nothing can have ended, so the caller may carry on.
  if (!callback) return true;
  const Ref<RGUIMoveableObject> self = this;
  // The node is compared after the call, since a component that still exists may have been
  // released or given to another node meanwhile.
  const RGUINode* before = node;
  const auto copy = callback;
  copy(value);
  return self && node == before && GetGameObject();
}

Vector3 RGUIMoveableObject::DoPosition(Vector3 p, bool& arrived) const {
  // Unscaled time keeps walks at the same pace when the game's time scale changes.
  return WalkStep(p, moveTarget_, moveSpeed_, Engine::Time::UnscaledDeltaTime(), ignoreFixGroundHeight, arrived);
}

Quaternion RGUIMoveableObject::DoRotation(Quaternion q, bool& arrived) const {
  // The step is a share of the turn, not an angle: 0.02 seconds at speed 5 passes 0.1.
  return TurnStep(q, rotateTarget_, Engine::Time::UnscaledDeltaTime() * rotateSpeed_, arrived);
}

void RGUIMoveableObject::OnUpdate() {
  if (!isOnGround_ || (!moving_ && !rotating_) || !GetGameObject()) return;
  Transform& t = GetGameObject()->GetTransform();
  // These copies record what this step computes. A callback may change the flags, yet the pose
  // worked out for this frame is still the one written below.
  const bool walking = moving_, turning = rotating_;
  // Only a callback can end this component or its entity within the step. The handles that tell whether one did are
  // taken just before the first that may run, and with none told both are still there: a walk costs no look-up.
  Ref<RGUIMoveableObject> self;
  Ref<Transform> transform;
  bool told = false;
  const auto mayTell = [&] {
    if (std::exchange(told, true)) return;
    self = this;
    transform = &t;
  };
  // This is the case in which FixToGround may call the water callback, so the handles are taken
  // before the snapping.
  if (walking && !isWalkFree && checkWater_ && enterWaterCallBack_) mayTell();

  Vector3 position = t.Position();
  bool walked = false;
  if (walking) {
    position = DoPosition(position, walked);
    if (isWalkFree) {
      if (SquaredLength(position - moveTarget_) < Engine::kNearSquaredDistance) position.y = t.Position().y;
    } else {
      position = FixToGround(position) + offset_;
    }
  }
  Quaternion rotation = t.Rotation();
  bool turned = false;
  if (turning) rotation = DoRotation(rotation, turned);

  // The arrival callbacks come before the pose is written, and may end the walk, start another, or end the entity.
  if (walked || turned) mayTell();
  if (walked) {
    // The flag is cleared before the call, so a MoveTo made inside the callback stays in force and
    // starts with the next update.
    moving_ = false;
    if (!Tell(moveCallback_, 1)) return;
  }
  if (turned) {
    rotating_ = false;
    if (!self || !Tell(rotateCallback_, 1)) return;
  }
  // The handles are set only if a callback could have run. Without that, both are empty and must
  // not be tested.
  if (told && (!self || !transform)) return;
  if (walking) t.SetPosition(position);
  if (turning) t.SetRotation(rotation);
}

}  // namespace Quorvel
