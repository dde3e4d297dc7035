#pragma once

#include <functional>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace Engine {
class Object;
class Transform;
}  // namespace Engine

namespace Quorvel {

using Engine::Quaternion;
using Engine::Vector3;

/// The ground mover that both runtimes' moveable objects are: it puts points on the ground below them (or on the
/// water's surface where the water is deeper than `waterHeight`), walks toward a target at a speed, turns toward one,
/// and tells the scripts of arrivals, stops and changes of water. The shells own the transform, which each call is
/// handed, and say whether they outlived a callback; the classic one adds light-body flight through its own landing of
/// walked points.
class alignas(64) GroundMover {
 public:
  /// Told 1 on arrival and 0 when stopped (the classic flight adds 2 for a step too high).
  using Callback = std::function<void(int)>;
  using WaterCallback = std::function<void(bool)>;
  /// Where a walked point lands: from the place the walk started this frame and the walked point (the target on
  /// arrival), the place to write. May end the arrival by clearing `arrived`, and may tell callbacks.
  using Land = std::function<Vector3(Vector3 from, Vector3 point, bool& arrived)>;
  /// Whether the shell can still step, asked once a callback has run and the shell and its transform are still there.
  using Alive = std::function<bool()>;

  /// The bit of a layer, its number taken modulo 32; a layer the table lacks (below zero) has none.
  static int LayerMask(int layer);
  /// The walkable layer's bit.
  static int WalkableMask();

  /// Each tells a copy: the callback may replace itself or end the owner.
  static void Tell(const Callback& callback, int code) {
    if (const auto copy = callback) copy(code);
  }
  static void Tell(const WaterCallback& callback, bool inWater) {
    if (const auto copy = callback) copy(inWater);
  }

  /// Whether a frame has anything to do.
  bool Busy() const { return isOnGround && (moving || rotating); }

  /// The queries take the shell's transform, or null when it has no object yet (the zero point then stands for itself,
  /// and there is no own height to keep).
  ///
  /// The highest collider of the mask below or above the point, or negative infinity. The zero point stands for the
  /// mover's own place.
  float HeightByMask(const Engine::Transform* t, int layerMask, Vector3 point) const;
  /// The point on the ground of `groundMask` below it, or on the water's surface; see `Settle`. Unchanged with
  /// `ignoreFixGroundHeight`.
  Vector3 FixToGround(const Engine::Transform* t, Vector3 point, int groundMask);
  /// The point at the height `ground` that the shell found below it, after the water test when that is on (which tells
  /// a change). With no ground it keeps its height, or takes the mover's with `isKeepGroundH` and `mayKeepHeight`.
  Vector3 Settle(const Engine::Transform* t, Vector3 point, float ground, bool mayKeepHeight = true);
  /// Where a plain walk lands: free, at the target's x and z and the mover's height on arrival; otherwise on the
  /// ground, with the offset and the shell's `extraOffset`.
  Vector3 Landed(const Engine::Transform* t, Vector3 from, Vector3 point, int groundMask, Vector3 extraOffset = {});

  /// Stores the callback and, when there is one, tells it the present state.
  void SetEnterWaterCallBack(WaterCallback callback);
  /// Each stores the value and says whether the shell should place the mover again where it stands.
  bool SetCheckWater(bool check);
  bool SetWaterHeight(float height);

  /// Back to a still, dry mover on the ground with no offset and no callbacks; none is called. The stepped transform
  /// stays.
  void ResetMover();

  /// On the ground only: a level turn toward the target. Nothing for a target straight above, below or at the mover.
  void StartTurn(const Engine::Transform& t, Vector3 target, float speed);
  /// Ends the turn, and tells the rotate callback 0 whether one was under way or not.
  void EndTurn();
  /// On the ground only. A zero speed never arrives.
  void StartWalk(Vector3 target, float speed);
  /// Ends the walk, and tells the move callback 0 whether one was under way or not.
  void EndWalk();

  /// One frame over `seconds` of the mover that `shell` is: the walk, landed by `land` (the plain landing on the
  /// walkable layer when there is none), and the turn; then the arrivals are told, the walk's first, and the pose is
  /// written. A walk that leaves the ground writes its place and ends the frame. Nothing of this, nor the transform, is
  /// touched once a callback has ended the shell or its transform, or `alive` says no.
  void Step(const Engine::Object& shell, Engine::Transform& t, float seconds, const Land& land, const Alive& alive);

  // The mover starts a cache line of its own, and what a frame's walk reads fills its first 44 bytes, so that each of a
  // crowd of walkers costs one line besides its transform.

  /// The transform that a shell's frames step, where it keeps one at hand while it takes part in the update.
  Engine::Transform* stepped = nullptr;
  bool rotating = false;
  bool moving = false;
  bool isOnGround = true;
  bool isKeepGroundH = false;
  bool checkWater = false;
  bool isInWater = false;
  bool ignoreFixGroundHeight = false;  ///< No ground placement: walks move in three dimensions.
  bool isWalkFree = false;             ///< Walks are neither placed nor offset.
  Vector3 moveTarget;
  float moveSpeed = 0;
  Vector3 offset;
  float waterHeight = 0;
  float rotateSpeed = 0;
  Quaternion rotateTarget;
  Callback rotateCallback;
  Callback moveCallback;
  WaterCallback enterWaterCallBack;

 private:
  bool WaterMayTell() const { return !isWalkFree && !ignoreFixGroundHeight && checkWater && enterWaterCallBack; }
};

}  // namespace Quorvel
