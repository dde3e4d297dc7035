#pragma once

#include "platform/math/bounds.h"
#include "platform/objects/component.h"

namespace Engine {

class Mesh;
class Rigidbody;
struct ColliderNative;

/// A solid shape on an object, placed by its transform and found by ray casts on the object's layer. A collider
/// takes part while it is enabled and its object active. Setters take effect at once.
class Collider : public Component {
  ENGINE_OBJECT(Collider, Component);

 public:
  ~Collider() override;

  /// A trigger is passed through by bodies and reports what enters and leaves it (TriggerHandler).
  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);

  /// The body on this object that moves the collider, if there is one and it is enabled.
  Rigidbody* AttachedRigidbody() const;

  /// The box around the collider in world space, as last placed; empty while it takes no part.
  Bounds WorldBounds() const;

  void Describe(Fields& f) override;

  /// What the physics world builds from. Sizes are in the object's own space, before its scale.
  struct Shape {
    enum class Kind : uint8_t { Box, Sphere, Capsule, Mesh, ConvexMesh } kind = Kind::Box;
    Vector3 center;
    Vector3 size;  ///< Box: the edges. Capsule: radius in x, height in y, axis (0 to 2) in z. Sphere: radius in x.
    const Mesh* mesh = nullptr;
  };
  virtual Shape GetShape() const = 0;

 protected:
  /// For subclasses whose shape fields changed.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;

  void OnEnable() override;
  void OnDisable() override;

  ColliderNative* native_ = nullptr;  ///< Owned by the physics world while the collider takes part.
  bool isTrigger_ = false;
};

/// Told when another collider starts or stops overlapping one of this object's colliders, where one of the two is a
/// trigger and at least one of the two objects has a Rigidbody. Components that derive from this get it on both
/// objects. A handler may move, disable or destroy either object: a pair that ends meanwhile is reported as left once,
/// to each side that was told it was entered.
class TriggerHandler {
 public:
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}

 protected:
  ~TriggerHandler() = default;
};

class BoxCollider final : public Collider {
  ENGINE_OBJECT(BoxCollider, Collider);

 public:
  Vector3 Center() const { return center_; }
  Vector3 Size() const { return size_; }
  void SetCenter(Vector3 center);
  void SetSize(Vector3 size);

  Shape GetShape() const override { return {Shape::Kind::Box, center_, size_}; }
  void Describe(Fields& f) override;

 private:
  Vector3 center_;
  Vector3 size_{1, 1, 1};
};

class SphereCollider final : public Collider {
  ENGINE_OBJECT(SphereCollider, Collider);

 public:
  Vector3 Center() const { return center_; }
  float Radius() const { return radius_; }
  void SetCenter(Vector3 center);
  void SetRadius(float radius);

  Shape GetShape() const override { return {Shape::Kind::Sphere, center_, {radius_, 0, 0}}; }
  void Describe(Fields& f) override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
};

/// A cylinder with round ends. The height counts the ends too.
class CapsuleCollider final : public Collider {
  ENGINE_OBJECT(CapsuleCollider, Collider);

 public:
  enum Axis { X = 0, Y = 1, Z = 2 };

  Vector3 Center() const { return center_; }
  float Radius() const { return radius_; }
  float Height() const { return height_; }
  int Direction() const { return direction_; }
  void SetCenter(Vector3 center);
  void SetRadius(float radius);
  void SetHeight(float height);
  /// An axis outside 0 to 2 is refused with a logged error.
  void SetDirection(int axis);

  Shape GetShape() const override {
    return {Shape::Kind::Capsule, center_, {radius_, height_, static_cast<float>(direction_)}};
  }
  void Describe(Fields& f) override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = Y;
};

}  // namespace Engine
