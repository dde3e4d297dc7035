#include "scene_components/actors/movement/ground_mover.h"

#include <limits>
#include <utility>

#include "foundation/tables/game_layers.h"
#include "platform/objects/transform.h"
#include "platform/physics/physics.h"
#include "scene_components/actors/movement/ground_queries.h"

namespace Quorvel {
namespace {

constexpr float kNoGround = -std::numeric_limits<float>::infinity();

}  // namespace

int GroundMover::LayerMask(int layer) { return layer < 0 ? 0 : Engine::Physics::LayerBit(layer % 32); }
int GroundMover::WalkableMask() { return LayerMask(GameLayers::Walkable()); }

float GroundMover::HeightByMask(const Engine::Transform* t, int layerMask, Vector3 point) const {
  if (t && SquaredLength(point) < Engine::kNearSquaredDistance) point = t->Position();
  return GroundHeightByMask(layerMask, point);
}

Vector3 GroundMover::FixToGround(const Engine::Transform* t, Vector3 point, int groundMask) {
  if (ignoreFixGroundHeight) return point;
  return Settle(t, point, HeightByMask(t, groundMask, point));
}

Vector3 GroundMover::Settle(const Engine::Transform* t, Vector3 point, float ground, bool mayKeepHeight) {
  if (checkWater) {
    const float water = HeightByMask(t, LayerMask(GameLayers::Water()), point);
    // With no ground below, any water counts as deep; with no water, none does.
    const bool inWater = water - ground > waterHeight;
    const bool changed = inWater != isInWater;
    isInWater = inWater;
    if (changed) Tell(enterWaterCallBack, inWater);
    if (inWater) ground = water;
  }
  if (ground > kNoGround) {
    point.y = ground;
  } else if (isKeepGroundH && mayKeepHeight && t) {
    point.y = t->Position().y;
  }
  return point;
}

Vector3 GroundMover::Landed(const Engine::Transform* t, Vector3 from, Vector3 point, int groundMask,
                            Vector3 extraOffset) {
  if (isWalkFree) {
    if (Near(point, moveTarget)) point.y = from.y;
    return point;
  }
  return FixToGround(t, point, groundMask) + offset + extraOffset;
}

void GroundMover::ResetMover() {
  Engine::Transform* const keep = stepped;
  *this = {};
  stepped = keep;
}

void GroundMover::SetEnterWaterCallBack(WaterCallback callback) {
  enterWaterCallBack = std::move(callback);
  Tell(enterWaterCallBack, isInWater);
}

bool GroundMover::SetCheckWater(bool check) {
  if (check == checkWater) return false;
  checkWater = check;
  return true;
}

bool GroundMover::SetWaterHeight(float height) {
  if (height == waterHeight) return false;
  waterHeight = height;
  return checkWater;
}

void GroundMover::StartTurn(const Engine::Transform& t, Vector3 target, float speed) {
  if (!isOnGround) return;
  Quaternion look;
  if (!FlatLookRotation(target - t.Position(), look)) return;
  rotateTarget = look;
  rotateSpeed = speed;
  rotating = true;
}

void GroundMover::EndTurn() {
  rotating = false;
  Tell(rotateCallback, 0);
}

void GroundMover::StartWalk(Vector3 target, float speed) {
  if (!isOnGround) return;
  moveTarget = target;
  moveSpeed = speed;
  moving = true;
}

void GroundMover::EndWalk() {
  moving = false;
  Tell(moveCallback, 0);
}

void GroundMover::Step(const Engine::Object& shell, Engine::Transform& t, float seconds, const Land& land,
                       const Alive& alive) {
  const bool walking = moving, turning = rotating;
  // Only a callback can end the shell or its transform within the step. The handles that tell whether one did are
  // taken just before the first that may run; with none told, a step reads neither, and looks nothing up.
  Ref<const Engine::Object> self;
  Ref<Engine::Transform> transform;
  bool told = false;
  const auto mayTell = [&] {
    if (std::exchange(told, true)) return;
    self = &shell;
    transform = &t;
  };
  const auto outlived = [&] { return self && transform && alive(); };

  Vector3 position = t.Position();
  bool walked = false;
  if (walking) {
    if (land || WaterMayTell()) mayTell();
    const Vector3 from = position;
    position = WalkStep(from, moveTarget, moveSpeed, seconds, ignoreFixGroundHeight, walked);
    position = land ? land(from, position, walked) : Landed(&t, from, position, WalkableMask());
    if (told && !outlived()) return;
    if (!isOnGround) {
      // Off a ledge: the shell's flight takes the fall from here.
      t.SetPosition(position);
      return;
    }
  }
  // A walk alone leaves the rotation unread.
  Quaternion rotation;
  bool turned = false;
  if (turning) rotation = t.Rotation();
  if (turning && rotating) rotation = TurnStep(rotation, rotateTarget, seconds * rotateSpeed, turned);

  // The arrivals are told before the pose is written, and may end the walk, start another, or end the shell.
  if (walked || turned) mayTell();
  if (walked) {
    moving = false;
    Tell(moveCallback, 1);
    if (!outlived()) return;
  }
  if (turned) {
    rotating = false;
    Tell(rotateCallback, 1);
    if (!outlived()) return;
  }
  if (walking) t.SetPosition(position);
  if (turning) t.SetRotation(rotation);
}

}  // namespace Quorvel
