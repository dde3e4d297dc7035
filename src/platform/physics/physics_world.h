#pragma once

#include "platform/math/bounds.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace Engine {

/// The one world behind Physics, colliders and bodies; only they call it.
class PhysicsWorld {
 public:
  static void Add(Collider& collider);
  /// Ends the collider's trigger pairs, telling both sides, unless `quietly`.
  static void Remove(Collider& collider, bool quietly = false);
  /// Takes up a new shape or trigger flag.
  static void Rebuild(Collider& collider);
  static Bounds WorldBounds(const Collider& collider);

  static void Add(Rigidbody& body);
  static void Remove(Rigidbody& body);
  static void Rebuild(Rigidbody& body);
  static Vector3 Velocity(const Rigidbody& body);
  static void SetVelocity(Rigidbody& body, Vector3 velocity);
  /// For the next fixed step, in velocity per second and in velocity.
  static void AddForce(Rigidbody& body, Vector3 acceleration, Vector3 velocity);

  static ColliderNative* Native(const Collider& collider) { return collider.native_; }
  static RigidbodyNative* Native(const Rigidbody& body) { return body.native_; }
};

}  // namespace Engine
