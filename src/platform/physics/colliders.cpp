/*
 * Holds the component side of the colliders and the rigid body: their fields, setters and stored
 * form, while PhysicsWorld does the simulation. Enabling adds a component to the world and
 * disabling removes it, and native_ tells whether it is in there now. Collider setters store the
 * value first and then rebuild the native shape if there is one, so a change made while disabled
 * waits in the fields.
 */
#include "platform/assets/fields/fields.h"
#include "platform/objects/log.h"
#include "platform/objects/scene_object.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace Engine {
namespace {

// Setters skip an unchanged value, so a script may call them every frame.
template <class T>
bool Change(T& field, T value) {
  // A NaN float differs even from itself, so setting one counts as a change each time.
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace

Collider::~Collider() {
  // Still set only if the collider was not taken out of the world before.
  if (native_) PhysicsWorld::Remove(*this, true);
}

void Collider::SetIsTrigger(bool trigger) {
  if (Change(isTrigger_, trigger)) ShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
  auto* body = GetObject().GetComponent<Rigidbody>();
  // A disabled body counts as none.
  return body && body->IsActiveAndEnabled() ? body : nullptr;
}

Bounds Collider::WorldBounds() const { return native_ ? PhysicsWorld::WorldBounds(*this) : Bounds{}; }

void Collider::ShapeChanged() {
  // Outside the world there is nothing to rebuild; GetShape reads the current fields whenever it
  // is asked.
  if (native_) PhysicsWorld::Rebuild(*this);
}

void Collider::OnEnable() { PhysicsWorld::Add(*this); }
void Collider::OnDisable() { PhysicsWorld::Remove(*this); }

void Collider::Describe(Fields& f) { f.Field("isTrigger", isTrigger_); }

void BoxCollider::SetCenter(Vector3 center) {
  if (Change(center_, center)) ShapeChanged();
}
void BoxCollider::SetSize(Vector3 size) {
  if (Change(size_, size)) ShapeChanged();
}
void BoxCollider::Describe(Fields& f) {
  Collider::Describe(f);
  f.Field("center", center_);
  f.Field("size", size_);
}

void SphereCollider::SetCenter(Vector3 center) {
  if (Change(center_, center)) ShapeChanged();
}
void SphereCollider::SetRadius(float radius) {
  if (Change(radius_, radius)) ShapeChanged();
}
void SphereCollider::Describe(Fields& f) {
  Collider::Describe(f);
  f.Field("center", center_);
  f.Field("radius", radius_);
}

void CapsuleCollider::SetCenter(Vector3 center) {
  if (Change(center_, center)) ShapeChanged();
}
void CapsuleCollider::SetRadius(float radius) {
  if (Change(radius_, radius)) ShapeChanged();
}
void CapsuleCollider::SetHeight(float height) {
  if (Change(height_, height)) ShapeChanged();
}
void CapsuleCollider::SetDirection(int axis) {
  // Refused before the field is touched, so the earlier axis stays in use.
  if (axis < 0 || axis > 2) {
    Log::Error("[CapsuleCollider] SetDirection: no axis {}", axis);
    return;
  }
  if (Change(direction_, axis)) ShapeChanged();
}
void CapsuleCollider::Describe(Fields& f) {
  Collider::Describe(f);
  f.Field("center", center_);
  f.Field("radius", radius_);
  f.Field("height", height_);
  f.Field("direction", direction_);
}

void MeshCollider::SetConvex(bool convex) {
  if (Change(convex_, convex)) ShapeChanged();
}

// Stored scenes hold only the mesh, so the trigger flag stays out of this one's fields.
void MeshCollider::Describe(Fields& f) { f.Field("sharedMesh", sharedMesh); }

Rigidbody::~Rigidbody() {
  if (native_) PhysicsWorld::Remove(*this);
}

Vector3 Rigidbody::Velocity() const { return native_ ? PhysicsWorld::Velocity(*this) : velocity_; }

void Rigidbody::SetVelocity(Vector3 velocity) {
  // Stored even without a native body, so that Velocity gives it back while the body is disabled.
  velocity_ = velocity;
  if (native_) PhysicsWorld::SetVelocity(*this, velocity);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  // A force on a body outside the world is dropped and not saved up for later.
  if (!native_) return;
  // The first vector is an acceleration and the second a change of velocity. With a mass of 2, a
  // Force of 10 accelerates by 5 and an Impulse of 10 adds 5 to the velocity at once; the other
  // two modes ignore the mass.
  switch (mode) {
    case ForceMode::Force: PhysicsWorld::AddForce(*this, force / mass_, {}); break;
    case ForceMode::Acceleration: PhysicsWorld::AddForce(*this, force, {}); break;
    case ForceMode::Impulse: PhysicsWorld::AddForce(*this, {}, force / mass_); break;
    case ForceMode::VelocityChange: PhysicsWorld::AddForce(*this, {}, force); break;
  }
}

void Rigidbody::SetMass(float mass) {
  // Written as a negation so that NaN is refused along with 0 and negative values.
  if (!(mass > 0)) {
    Log::Error("[Rigidbody] SetMass: {} is no mass", mass);
    return;
  }
  mass_ = mass;
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  // Change comes first, so the flag is stored even when there is no native body to rebuild.
  if (Change(isKinematic_, kinematic) && native_) PhysicsWorld::Rebuild(*this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Add(*this); }
void Rigidbody::OnDisable() {
  // Has to be read before Remove, while the world can still tell the simulated velocity;
  // afterwards Velocity answers from this copy.
  velocity_ = Velocity();
  PhysicsWorld::Remove(*this);
}

void Rigidbody::Describe(Fields& f) {
  f.Field("mass", mass_);
  f.Field("drag", drag);
  f.Field("useGravity", useGravity);
  f.Field("freezeRotation", freezeRotation);
  f.Field("isKinematic", isKinematic_);
  f.Enum("interpolation", interpolation, {"None", "Interpolate"});
}

}  // namespace Engine
