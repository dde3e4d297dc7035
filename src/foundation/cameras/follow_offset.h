#pragma once

#include "platform/math/quaternion.h"
#include "platform/objects/transform.h"

namespace Quorvel {

using namespace Engine;

/// A follower's pose on a target: shifted by `offset` and turned by the Euler angles `rotation`, both in the target's
/// own frame. Every component that rides on another object's transform places itself through this.
struct FollowOffset {
  Vector3 offset;
  /// Degrees.
  Vector3 rotation;

  Vector3 Position(const Transform& target) const { return target.Position() + target.Rotation() * offset; }
  Quaternion Rotation(const Transform& target) const { return target.Rotation() * Quaternion::Euler(rotation); }
  void Apply(const Transform& target, Transform& follower) const {
    follower.SetRotation(Rotation(target));
    follower.SetPosition(Position(target));
  }
};

}  // namespace Quorvel
