#pragma once

#include "platform/math/vector.h"
#include "platform/objects/component.h"

namespace Engine {

struct RigidbodyNative;

/// Moves its object by forces, velocity and gravity at each fixed step, and is stopped by colliders. Its shape is the
/// first collider on its object. It turns only if `freezeRotation` is off. Surfaces give it no friction and no bounce.
/// A kinematic body is moved by its transform alone, and only serves to make trigger pairs.
class Rigidbody final : public Component {
  ENGINE_OBJECT(Rigidbody, Component);

 public:
  ~Rigidbody() override;

  Vector3 Velocity() const;
  void SetVelocity(Vector3 velocity);
  /// Added at the next fixed step: a force over the step (mass counts), an acceleration over the step, an impulse
  /// (mass counts) or a change of velocity. Nothing while the body is out of play.
  enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

  float Mass() const { return mass_; }
  void SetMass(float mass);
  /// Slows the body by a fraction of its speed each second: v' = v / (1 + drag dt).
  float drag = 0;
  bool useGravity = true;
  bool freezeRotation = false;
  /// How the transform shows the body between two fixed steps: at the last step's pose, or on its way from the
  /// pose before that step to the last, as far as the game time has gone past the step. That lags by at most one
  /// step, and moves the object smoothly in every frame, whether or not a step runs in it. The fixed steps and the
  /// physics queries always see the stepped pose.
  enum class Interpolation : uint8_t { None, Interpolate };
  Interpolation interpolation = Interpolation::None;
  bool IsKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);

  void Describe(Fields& f) override;

 private:
  friend class PhysicsWorld;

  void OnEnable() override;
  void OnDisable() override;

  RigidbodyNative* native_ = nullptr;
  Vector3 velocity_;  ///< While out of the world.
  float mass_ = 1;
  bool isKinematic_ = false;
};

}  // namespace Engine
