#pragma once

#include <span>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/objects/scene_object.h"

namespace Quorvel {

using Engine::Animator;
using Engine::Quaternion;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vector3;

/// The attach points by which an actor seats itself: the rider's point for riding mounts and for fight mounts.
inline constexpr int kRideAttachPoint = 8;
inline constexpr int kFightAttachPoint = 5;

/// An attach point by number, or `self` for a number outside the list (negative ones too). A slot whose node did not
/// resolve, or is gone, answers as it is: null.
Transform* AttachPointAt(std::span<const Ref<Transform>> attachPoints, int index, Transform& self);

/// An actor on a mount, as both runtimes' actor attachments keep it: the rider's point is put on the mount's seat after
/// every update, and a driving rider's movement goes to the mount's animator. The mount is not owned.
class MountSeat {
 public:
  /// The hashes of the animator parameters "status", "speed" and "mount".
  static int32_t AnimationIDStatus();
  static int32_t AnimationIDSpeed();
  static int32_t AnimationIDMount();

  /// Seats `self` on `mount`, dismounting first. `seatPoint` is the mount's node that the shell found by name, or
  /// null: then the mount's own transform serves, never a node of an earlier mount. The rider's point is attach point
  /// 8 (5 on a fight mount) when present, else `self`.
  void Add(Transform& self, Animator* riderAnimator, SceneObject& mount, bool isPartner, Transform* seatPoint,
           std::span<const Ref<Transform>> attachPoints, bool isFightMount);
  /// Nothing without a mount. Back to the origin of its parent; the animator hears "mount" false and, when
  /// `enable`, "MountDown", and its layers 2 and 3 are weighed 0, only if it is active with more than one layer.
  void Remove(Transform& self, Animator* riderAnimator);
  /// After every update: puts the rider's point on the seat. False, moving nothing, unless mount, seat and rider's
  /// point are all there.
  bool Place(Transform& self) const;
  /// A driving rider's "status" and "speed" go to the mount's animator.
  void HandOver(Animator* riderAnimator) const;
  bool IsReady() const { return mount && mountPoint && mountAttach; }
  void Clear() { *this = {}; }

  Ref<SceneObject> mount;
  Ref<Animator> mountAnimator;
  Ref<Transform> mountAttach;
  Ref<Transform> mountPoint;
  bool enable = true;
  bool isFightMount = false;
  bool isPartner = false;
};

/// Where an attached object sits on a wearer of one profession: local position, Euler angles in degrees, scale.
struct PhysiqueConfig {
  int32_t Prof = 0;
  Vector3 Position;
  Vector3 Rotation;
  Vector3 Scale{1, 1, 1};
};

/// An object that follows a transform at a fixed offset that scales with it, with one placement per profession;
/// both runtimes' attach objects are this.
class AttachFollow {
 public:
  /// The first placement for `prof`, if any: local position, rotation and scale, which become the kept offset.
  void SetTransform(Transform& self, int prof);
  bool CheckHasProf(int prof) const;
  /// Takes the present local placement as the offset.
  void KeepOffset(const Transform& self);
  /// After every update, while `attached` is there: p + r (s x offset), and r x rotation, set together.
  void Follow(Transform& self) const;
  void Clear() { *this = {}; }

  std::vector<PhysiqueConfig> physiqueConfig;
  Ref<Transform> attached;
  Vector3 localPosition;
  Quaternion localRotation;
};

}  // namespace Quorvel
