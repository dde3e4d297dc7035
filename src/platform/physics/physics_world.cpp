#include "platform/physics/physics_world.h"

#include <cstdint>
#include <limits>

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "platform/objects/loop/frame_step.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace Engine {

/// What the world keeps for a collider that takes part.
struct ColliderNative {
  Collider* owner = nullptr;
  uint64_t serial = 0;  ///< Order of coming into play; orders the trigger reports.
  size_t index = 0;     ///< In the world's list.
  std::unique_ptr<btCollisionShape> shape;
  // A mesh's triangles, and the tree over them, which a scaled shape wraps. Where 16 bits can name every vertex, the
  // indices take them (and the wide list stays empty): half the room for what each ray that reaches a triangle reads.
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::vector<uint16_t> shortIndices;
  std::unique_ptr<btTriangleIndexVertexArray> triangles;
  std::unique_ptr<btBvhTriangleMeshShape> meshShape;
  Handle builtMesh;
  btCollisionObject object;
  RigidbodyNative* body = nullptr;  ///< The body whose shape this is; the collider's own object is then out.
  bool objectInWorld = false;
  uint32_t version = 0;
  Vector3 scale{1, 1, 1};
  int layer = 0;
};

struct RigidbodyNative {
  Rigidbody* owner = nullptr;
  ColliderNative* collider = nullptr;
  btEmptyShape emptyShape;
  std::unique_ptr<btRigidBody> body;
  uint32_t version = 0;  ///< Of the transform, as the body last placed it.
  size_t index = 0;
  Vector3 pendingAcceleration;  ///< Applied over the next step.
  Vector3 pendingVelocity;
  /// The transform's pose before and after the last step, for interpolation.
  Vector3 fromPosition, toPosition;
  Quaternion fromRotation, toRotation;
  bool hasStepped = false;
  /// The transform shows a pose between the two, which the next frame's steps must not take for the body's.
  bool showsBetween = false;
};

namespace {

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
Vector3 Abs(Vector3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

struct Pair {
  uint64_t first = 0;  ///< The lower serial.
  uint64_t second = 0;
  Ref<Collider> a;  ///< That of `first`.
  Ref<Collider> b;
  bool toldA = false;
  bool toldB = false;
};

/// Corners, kept as they are rather than as a centre and extents, which would round them.
struct Box {
  Vector3 lo, hi;
  bool Contains(Vector3 p) const {
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  /// Whether both points lie beyond the same side, so that the segment between them misses the box.
  bool Beyond(Vector3 a, Vector3 b) const {
    return (a.x < lo.x && b.x < lo.x) || (a.x > hi.x && b.x > hi.x) || (a.y < lo.y && b.y < lo.y) ||
           (a.y > hi.y && b.y > hi.y) || (a.z < lo.z && b.z < lo.z) || (a.z > hi.z && b.z > hi.z);
  }
};

class World {
 public:
  World() : dispatcher_(&configuration_), dynamics_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
    dynamics_.setGravity({0, -9.81f, 0});
  }

  /// For anything that may add, move or remove what the broadphase holds: the box around it is taken anew.
  btDiscreteDynamicsWorld& Dynamics() {
    boxKnown_ = false;
    return dynamics_;
  }
  /// For queries, which leave the broadphase as it is.
  const btDiscreteDynamicsWorld& Query() const { return dynamics_; }

  /// The box around everything in the broadphase, a unit wider on each side; taken from the library only when something
  /// changed since, so that a short ray pays for no query of it.
  const Box& Reach() {
    if (!boxKnown_) {
      btVector3 min, max;
      dynamics_.getBroadphase()->getBroadphaseAabb(min, max);
      box_ = {FromBt(min) - Vector3::One(), FromBt(max) + Vector3::One()};
      boxKnown_ = true;
    }
    return box_;
  }

  std::vector<ColliderNative*> colliders;
  std::vector<RigidbodyNative*> bodies;
  std::vector<Pair> pairs;
  uint64_t nextSerial = 1;
  bool reporting = false;

 private:
  Box box_;
  bool boxKnown_ = false;
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld dynamics_;
};

World& TheWorld() {
  // Never torn down: colliders leave it as the last objects are destroyed at shutdown.
  static auto* world = new World;
  return *world;
}

int LayerGroup(int layer) { return Physics::LayerBit(layer); }

// Where a collider sits: its object's placement, moved by its centre.
btTransform PlacementOf(const Component& at, Vector3 center) {
  const Transform& t = at.GetTransform();
  const Quaternion rotation = t.Rotation();
  const Vector3 offset = rotation * Scale(center, t.WorldScale());
  return btTransform(ToBt(rotation), ToBt(t.Position() + offset));
}

void BuildMesh(ColliderNative& n, const Mesh* mesh) {
  n.meshShape.reset();
  n.triangles.reset();
  n.vertices.clear();
  n.indices.clear();
  n.shortIndices.clear();
  n.builtMesh = mesh ? mesh->GetHandle() : Handle{};
  if (!mesh) return;
  const auto positions = mesh->Positions();
  const auto indices = mesh->Indices();
  n.vertices.reserve(positions.size() * 3);
  for (const Vector3& p : positions) n.vertices.insert(n.vertices.end(), {p.x, p.y, p.z});
  n.indices.reserve(indices.size());
  // A triangle that points past the vertices is left out, as drawing leaves it out.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    if (indices[i] >= positions.size() || indices[i + 1] >= positions.size() || indices[i + 2] >= positions.size())
      continue;
    n.indices.insert(n.indices.end(), {static_cast<int>(indices[i]), static_cast<int>(indices[i + 1]),
                                       static_cast<int>(indices[i + 2])});
  }
  if (n.indices.empty()) return;
  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(n.indices.size() / 3);
  part.m_numVertices = static_cast<int>(positions.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(n.vertices.data());
  part.m_vertexStride = static_cast<int>(3 * sizeof(btScalar));
  const bool narrow = positions.size() <= std::numeric_limits<uint16_t>::max() + size_t{1};
  if (narrow) {
    n.shortIndices.assign(n.indices.begin(), n.indices.end());
    std::vector<int>().swap(n.indices);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(n.shortIndices.data());
    part.m_triangleIndexStride = static_cast<int>(3 * sizeof(uint16_t));
  } else {
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(n.indices.data());
    part.m_triangleIndexStride = static_cast<int>(3 * sizeof(int));
  }
  n.triangles = std::make_unique<btTriangleIndexVertexArray>();
  n.triangles->addIndexedMesh(part, narrow ? PHY_SHORT : PHY_INTEGER);
  n.meshShape = std::make_unique<btBvhTriangleMeshShape>(n.triangles.get(), true);
}

// Null when the collider has nothing solid, such as a mesh collider without triangles.
std::unique_ptr<btCollisionShape> MakeShape(ColliderNative& n, const Collider::Shape& shape, Vector3 scale) {
  using Kind = Collider::Shape::Kind;
  scale = Abs(scale);
  switch (shape.kind) {
    case Kind::Box: {
      const Vector3 half = Abs(Scale(shape.size, scale)) / 2;
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      // The margin lies inside the box; a thin box needs a thinner one.
      box->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
      return box;
    }
    case Kind::Sphere:
      return std::make_unique<btSphereShape>(std::abs(shape.size.x) * std::max({scale.x, scale.y, scale.z}));
    case Kind::Capsule: {
      const int axis = std::clamp(static_cast<int>(shape.size.z), 0, 2);
      const float along = axis == 0 ? scale.x : axis == 1 ? scale.y : scale.z;
      const float across = axis == 0   ? std::max(scale.y, scale.z)
                           : axis == 1 ? std::max(scale.x, scale.z)
                                       : std::max(scale.x, scale.y);
      const float radius = std::abs(shape.size.x) * across;
      const float straight = std::max(0.f, std::abs(shape.size.y) * along - 2 * radius);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, straight);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, straight);
      return std::make_unique<btCapsuleShape>(radius, straight);
    }
    case Kind::ConvexMesh: {
      if (!shape.mesh || shape.mesh->Positions().empty()) return nullptr;
      BuildMesh(n, nullptr);  // the triangles of a former concave shape are no longer its
      auto hull = std::make_unique<btConvexHullShape>();
      for (const Vector3& p : shape.mesh->Positions()) hull->addPoint(ToBt(p), false);
      hull->recalcLocalAabb();
      hull->setLocalScaling(ToBt(scale));
      n.builtMesh = shape.mesh->GetHandle();
      return hull;
    }
    case Kind::Mesh: {
      const Handle wanted = shape.mesh ? shape.mesh->GetHandle() : Handle{};
      if (!n.meshShape || !(n.builtMesh == wanted)) BuildMesh(n, shape.mesh);
      if (!n.meshShape) return nullptr;
      return std::make_unique<btScaledBvhTriangleMeshShape>(n.meshShape.get(), ToBt(scale));
    }
  }
  return nullptr;
}

void Hook();

}  // namespace

// --- Colliders -----------------------------------------------------------------------------------------------------

namespace {

void RemoveObject(ColliderNative& n) {
  if (!n.objectInWorld) return;
  TheWorld().Dynamics().removeCollisionObject(&n.object);
  n.objectInWorld = false;
}

void PlaceObject(ColliderNative& n) {
  if (n.body || !n.shape) return;
  const Collider& c = *n.owner;
  n.object.setWorldTransform(PlacementOf(c, c.GetShape().center));
  if (n.objectInWorld) TheWorld().Dynamics().updateSingleAabb(&n.object);
}

void BodyReattach(RigidbodyNative& body);

// Builds the shape anew and puts the collider's own object into the world, unless a body carries it.
void Build(ColliderNative& n) {
  RemoveObject(n);
  Collider& c = *n.owner;
  const Transform& t = c.GetTransform();
  n.scale = t.WorldScale();
  n.layer = c.GetObject().Layer();
  n.version = t.WorldVersion();
  n.shape = MakeShape(n, c.GetShape(), n.scale);
  if (n.body) {
    BodyReattach(*n.body);
    return;
  }
  if (!n.shape) return;
  n.object.setCollisionShape(n.shape.get());
  n.object.setUserPointer(&n);
  int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
  if (c.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  n.object.setCollisionFlags(flags);
  n.object.setFriction(1);
  n.object.setRestitution(0);
  n.object.setActivationState(DISABLE_DEACTIVATION);
  n.object.setWorldTransform(PlacementOf(c, c.GetShape().center));
  TheWorld().Dynamics().addCollisionObject(&n.object, LayerGroup(n.layer), -1);
  n.objectInWorld = true;
}

RigidbodyNative* BodyOn(const SceneObject& object) {
  auto* body = object.GetComponent<Rigidbody>();
  return body ? PhysicsWorld::Native(*body) : nullptr;
}

void EndPairs(ColliderNative& n, bool quietly);

}  // namespace

// --- Bodies ----------------------------------------------------------------------------------------------------------

namespace {

ColliderNative* ShapeFor(const Rigidbody& body) {
  // The library moves no triangle meshes, so a body takes the first collider of another kind.
  for (Component* component : body.GetObject().Components()) {
    auto* collider = Cast<Collider>(component);
    if (collider && PhysicsWorld::Native(*collider) && collider->GetShape().kind != Collider::Shape::Kind::Mesh &&
        PhysicsWorld::Native(*collider)->shape)
      return PhysicsWorld::Native(*collider);
  }
  return nullptr;
}

void PlaceBody(RigidbodyNative& b) {
  const Collider* c = b.collider ? b.collider->owner : nullptr;
  const Vector3 center = c ? c->GetShape().center : Vector3{};
  btTransform placement = PlacementOf(c ? *c : static_cast<const Component&>(*b.owner), center);
  b.body->setWorldTransform(placement);
  b.version = b.owner->GetTransform().WorldVersion();
}

// Puts the body into the world with the shape of its object's collider, as things stand now.
void BodyReattach(RigidbodyNative& b) {
  auto& dynamics = TheWorld().Dynamics();
  Rigidbody& owner = *b.owner;
  btVector3 velocity(0, 0, 0);
  if (b.body) {
    velocity = b.body->getLinearVelocity();
    dynamics.removeRigidBody(b.body.get());
  }
  if (b.collider && b.collider->body == &b) b.collider->body = nullptr;
  b.collider = ShapeFor(owner);
  if (b.collider) {
    RemoveObject(*b.collider);
    b.collider->body = &b;
  }
  btCollisionShape* shape = b.collider ? b.collider->shape.get() : static_cast<btCollisionShape*>(&b.emptyShape);
  const float mass = owner.IsKinematic() ? 0.f : owner.Mass();
  btVector3 inertia(0, 0, 0);
  if (mass > 0 && !owner.freezeRotation && b.collider) shape->calculateLocalInertia(mass, inertia);
  if (!b.body) {
    b.body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
  } else {
    b.body->setCollisionShape(shape);
    b.body->setMassProps(mass, inertia);
  }
  btRigidBody& body = *b.body;
  body.setUserPointer(b.collider);
  int flags =
      body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (owner.IsKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b.collider && b.collider->owner->IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body.setCollisionFlags(flags);
  body.setFriction(0);
  body.setRestitution(0);
  body.setDamping(0, 0);
  body.setActivationState(DISABLE_DEACTIVATION);
  body.setAngularFactor(owner.freezeRotation ? 0.f : 1.f);
  body.setLinearVelocity(owner.IsKinematic() ? btVector3(0, 0, 0) : velocity);
  PlaceBody(b);
  // Keeps a fast fall from passing through a thin roof between two steps.
  if (b.collider) {
    btVector3 centre;
    btScalar radius;
    shape->getBoundingSphere(centre, radius);
    body.setCcdMotionThreshold(radius * 0.5f);
    body.setCcdSweptSphereRadius(radius * 0.4f);
  }
  const int layer = owner.GetObject().Layer();
  dynamics.addRigidBody(&body, LayerGroup(layer), -1);
}

void Step();
void Report();
void ShowStepped(RigidbodyNative& b);
void Interpolate();

FrameStep showStep(Phase::PreUpdate, [] {
  for (RigidbodyNative* b : TheWorld().bodies) ShowStepped(*b);
});
FrameStep physicsStep(Phase::FixedStep, Step);
FrameStep interpolateStep(Phase::FixedStepsDone, Interpolate);
FrameStep reportStep(Phase::PostLateUpdate, [] {
  Physics::SyncTransforms();
  Report();
});

void Hook() {
  if (physicsStep.IsJoined()) return;
  for (FrameStep* step : {&showStep, &physicsStep, &interpolateStep, &reportStep}) step->Join();
}

}  // namespace

void PhysicsWorld::Add(Collider& collider) {
  if (collider.native_) return;
  Hook();
  World& world = TheWorld();
  auto* n = new ColliderNative;
  n->owner = &collider;
  n->serial = world.nextSerial++;
  n->index = world.colliders.size();
  world.colliders.push_back(n);
  collider.native_ = n;
  Build(*n);
  if (RigidbodyNative* body = BodyOn(collider.GetObject()); body && !body->collider) BodyReattach(*body);
}

void PhysicsWorld::Remove(Collider& collider, bool quietly) {
  ColliderNative* n = collider.native_;
  if (!n) return;
  World& world = TheWorld();
  RemoveObject(*n);
  collider.native_ = nullptr;
  world.colliders[n->index] = world.colliders.back();
  world.colliders[n->index]->index = n->index;
  world.colliders.pop_back();
  if (RigidbodyNative* body = n->body) {
    n->body = nullptr;
    body->collider = nullptr;
    BodyReattach(*body);
  }
  const std::unique_ptr<ColliderNative> gone(n);
  EndPairs(*n, quietly);
}

void PhysicsWorld::Rebuild(Collider& collider) {
  if (collider.native_) Build(*collider.native_);
}

Bounds PhysicsWorld::WorldBounds(const Collider& collider) {
  const ColliderNative& n = *collider.native_;
  const btCollisionObject* object = n.body ? static_cast<btCollisionObject*>(n.body->body.get()) : &n.object;
  if (!n.shape) return {};
  btVector3 min, max;
  n.shape->getAabb(object->getWorldTransform(), min, max);
  return Bounds::MinMax(FromBt(min), FromBt(max));
}

void PhysicsWorld::Add(Rigidbody& body) {
  if (body.native_) return;
  Hook();
  World& world = TheWorld();
  auto* b = new RigidbodyNative;
  b->owner = &body;
  b->index = world.bodies.size();
  world.bodies.push_back(b);
  body.native_ = b;
  BodyReattach(*b);
  SetVelocity(body, body.velocity_);
}

void PhysicsWorld::Remove(Rigidbody& body) {
  RigidbodyNative* b = body.native_;
  if (!b) return;
  World& world = TheWorld();
  ShowStepped(*b);
  world.Dynamics().removeRigidBody(b->body.get());
  body.native_ = nullptr;
  world.bodies[b->index] = world.bodies.back();
  world.bodies[b->index]->index = b->index;
  world.bodies.pop_back();
  ColliderNative* collider = b->collider;
  delete b;
  if (collider) {
    collider->body = nullptr;
    Build(*collider);
  }
}

void PhysicsWorld::Rebuild(Rigidbody& body) {
  if (body.native_) BodyReattach(*body.native_);
}

void PhysicsWorld::AddForce(Rigidbody& body, Vector3 acceleration, Vector3 velocity) {
  body.native_->pendingAcceleration += acceleration;
  body.native_->pendingVelocity += velocity;
}

Vector3 PhysicsWorld::Velocity(const Rigidbody& body) { return FromBt(body.native_->body->getLinearVelocity()); }

void PhysicsWorld::SetVelocity(Rigidbody& body, Vector3 velocity) {
  if (!body.IsKinematic()) body.native_->body->setLinearVelocity(ToBt(velocity));
}

// --- Keeping in step -----------------------------------------------------------------------------------------------

void Physics::SyncTransforms() {
  World& world = TheWorld();
  for (ColliderNative* n : world.colliders) {
    const Collider& c = *n->owner;
    const Transform& t = c.GetTransform();
    const uint32_t version = t.WorldVersion();
    const auto kind = c.GetShape().kind;
    const bool meshChanged = (kind == Collider::Shape::Kind::Mesh || kind == Collider::Shape::Kind::ConvexMesh) && [&] {
      const Mesh* mesh = c.GetShape().mesh;
      return !(n->builtMesh == (mesh ? mesh->GetHandle() : Handle{}));
    }();
    if (meshChanged || c.GetObject().Layer() != n->layer || (version != n->version && t.WorldScale() != n->scale)) {
      Build(*n);
      continue;
    }
    if (version == n->version) continue;
    n->version = version;
    PlaceObject(*n);
  }
  for (RigidbodyNative* b : world.bodies) {
    const Transform& t = b->owner->GetTransform();
    if (t.WorldVersion() == b->version) continue;
    // Moved by someone else: the body goes where its transform now is.
    PlaceBody(*b);
    world.Dynamics().updateSingleAabb(b->body.get());
  }
}

namespace {

void Step() {
  World& world = TheWorld();
  if (world.bodies.empty()) return;
  Physics::SyncTransforms();
  const float dt = Time::kFixedDeltaTime;
  const btVector3 gravity = world.Query().getGravity();
  for (RigidbodyNative* b : world.bodies) {
    Rigidbody& owner = *b->owner;
    btRigidBody& body = *b->body;
    body.setGravity(owner.useGravity && !owner.IsKinematic() ? gravity : btVector3(0, 0, 0));
    const Vector3 added = b->pendingAcceleration * dt + b->pendingVelocity;
    b->pendingAcceleration = b->pendingVelocity = {};
    if (owner.IsKinematic()) continue;
    Vector3 v = FromBt(body.getLinearVelocity()) + added;
    if (owner.drag > 0) v = v / (1 + owner.drag * dt);
    body.setLinearVelocity(ToBt(v));
    body.setAngularFactor(owner.freezeRotation ? 0.f : 1.f);
  }
  for (RigidbodyNative* b : world.bodies) {
    const Transform& t = b->owner->GetTransform();
    b->fromPosition = t.Position();
    b->fromRotation = t.Rotation();
  }
  world.Dynamics().stepSimulation(dt, 0, dt);
  // Writing the transforms may run hooks that change the list; a body that left is not written.
  std::vector<Ref<Rigidbody>> moved;
  moved.reserve(world.bodies.size());
  for (RigidbodyNative* b : world.bodies) {
    if (!b->owner->IsKinematic()) moved.emplace_back(b->owner);
  }
  for (const Ref<Rigidbody>& ref : moved) {
    Rigidbody* owner = ref.Get();
    if (!owner || !PhysicsWorld::Native(*owner)) continue;
    RigidbodyNative& b = *PhysicsWorld::Native(*owner);
    const btTransform& placed = b.body->getWorldTransform();
    Transform& t = owner->GetTransform();
    const Quaternion rotation = FromBt(placed.getRotation());
    const Vector3 center = b.collider ? b.collider->owner->GetShape().center : Vector3{};
    const Vector3 offset = rotation * Scale(center, t.WorldScale());
    if (!owner->freezeRotation) t.SetRotation(rotation);
    t.SetPosition(FromBt(placed.getOrigin()) - offset);
    b.version = t.WorldVersion();
    b.toPosition = t.Position();
    b.toRotation = t.Rotation();
    b.hasStepped = true;
  }
}

/// Puts back the stepped pose where the transform shows an interpolated one that nobody has moved since.
void ShowStepped(RigidbodyNative& b) {
  if (!std::exchange(b.showsBetween, false)) return;
  Transform& t = b.owner->GetTransform();
  if (t.WorldVersion() != b.version) return;
  t.SetPosition(b.toPosition);
  t.SetRotation(b.toRotation);
  b.version = t.WorldVersion();
}

void Interpolate() {
  const float between = Math::Clamp01((Time::GameTime() - Time::FixedTime()) / Time::kFixedDeltaTime);
  for (RigidbodyNative* b : TheWorld().bodies) {
    const Rigidbody& owner = *b->owner;
    if (owner.interpolation != Rigidbody::Interpolation::Interpolate || owner.IsKinematic() || !b->hasStepped) continue;
    Transform& t = owner.GetTransform();
    if (t.WorldVersion() != b->version) continue;  // Moved by someone else since the step.
    t.SetPosition(Lerp(b->fromPosition, b->toPosition, between));
    t.SetRotation(Slerp(b->fromRotation, b->toRotation, between));
    b->version = t.WorldVersion();
    b->showsBetween = true;
  }
}

}  // namespace

// --- Ray casts -----------------------------------------------------------------------------------------------------

namespace {

// The part of a ray that can meet anything: where it runs through the box around every collider. The library works on
// that short piece alone, which keeps hit points exact for a ray that starts far away or never ends.
struct Segment {
  bool Clip(const Ray& ray, float maxDistance) {
    World& world = TheWorld();
    if (world.colliders.empty() && world.bodies.empty()) return false;
    const float magnitude = Length(ray.direction);
    if (!(magnitude > 0) || !std::isfinite(magnitude)) return false;
    // Dividing by one changes nothing, and many a direction is of length one to the last bit.
    const Vector3 direction = magnitude == 1 ? ray.direction : ray.direction / magnitude;
    const Box& box = world.Reach();
    // Most rays are short: they lie wholly inside, and are cast as they are, or wholly beyond one side, and meet
    // nothing. Only a ray that crosses a side is cut.
    const Vector3 end = ray.origin + direction * maxDistance;
    if (box.Beyond(ray.origin, end)) return false;
    if (maxDistance > 0 && box.Contains(ray.origin) && box.Contains(end)) return Take(ray.origin, end, 0, maxDistance);
    float enter = 0, leave = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
      const float lo = box.lo[axis], hi = box.hi[axis];
      if (direction[axis] == 0) {
        if (ray.origin[axis] < lo || ray.origin[axis] > hi) return false;
        continue;
      }
      float near = (lo - ray.origin[axis]) / direction[axis], far = (hi - ray.origin[axis]) / direction[axis];
      if (near > far) std::swap(near, far);
      enter = std::max(enter, near);
      leave = std::min(leave, far);
    }
    if (!(leave > enter)) return false;
    return Take(ray.origin + direction * enter, ray.origin + direction * leave, enter, leave - enter);
  }
  bool Take(Vector3 a, Vector3 b, float at, float span) {
    start = at;
    length = span;
    fromPoint = a;
    toPoint = b;
    from = ToBt(a);
    to = ToBt(b);
    return true;
  }
  float Distance(float fraction) const { return start + fraction * length; }
  Vector3 Point(float fraction) const { return fromPoint + (toPoint - fromPoint) * fraction; }

  btVector3 from, to;
  Vector3 fromPoint, toPoint;
  float start = 0, length = 0;
};

ColliderNative* NativeOf(const btCollisionObject* object) {
  return static_cast<ColliderNative*>(object->getUserPointer());
}

// Where the segment enters a box collider, worked out exactly in the box's own frame. The library finds the hit on any
// convex shape by iteration, which is off by a share of the shape's size: some 3e-4 on a ground 100 units wide, more on
// a larger one. False when the segment misses the box, or starts inside it, where the library's answer stands.
bool ExactBoxHit(const btCollisionObject& object, const btVector3& from, const btVector3& to, double& fraction,
                 btVector3& normal) {
  const btCollisionShape* shape = object.getCollisionShape();
  if (!shape || shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
  const btTransform& placed = object.getWorldTransform();
  const btMatrix3x3& basis = placed.getBasis();
  double start[3], delta[3];
  for (int axis = 0; axis < 3; ++axis) {
    // The inverse of a rotation is its transpose: column `axis` of the basis.
    double a = 0, b = 0;
    for (int row = 0; row < 3; ++row) {
      const double column = basis[row][axis];
      a += column * (static_cast<double>(from[row]) - placed.getOrigin()[row]);
      b += column * (static_cast<double>(to[row]) - placed.getOrigin()[row]);
    }
    start[axis] = a;
    delta[axis] = b - a;
  }
  double enter = -std::numeric_limits<double>::infinity(), leave = std::numeric_limits<double>::infinity();
  int enterAxis = -1;
  for (int axis = 0; axis < 3; ++axis) {
    const double h = half[axis];
    if (delta[axis] == 0) {
      if (start[axis] < -h || start[axis] > h) return false;
      continue;
    }
    double near = (-h - start[axis]) / delta[axis], far = (h - start[axis]) / delta[axis];
    if (near > far) std::swap(near, far);
    if (near > enter) {
      enter = near;
      enterAxis = axis;
    }
    leave = std::min(leave, far);
  }
  if (enterAxis < 0 || enter < 0 || enter > leave || enter > 1) return false;
  fraction = enter;
  btVector3 local(0, 0, 0);
  local[enterAxis] = delta[enterAxis] > 0 ? -1 : 1;
  normal = basis * local;
  return true;
}

struct Masked : btCollisionWorld::RayResultCallback {
  explicit Masked(int mask, const Segment& segment) : mask(mask), segment(segment) {}
  /// A box is met here, exactly, and the library's own iterative cast, whose answer would only be replaced, is
  /// skipped. The library is left the one case that the exact test does not cover: a segment that starts inside.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!(proxy->m_collisionFilterGroup & mask)) return false;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!NativeOf(object)) return false;
    const btCollisionShape* shape = object->getCollisionShape();
    if (!shape || shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return true;
    double fraction = 0;
    btVector3 normal;
    if (!ExactBoxHit(*object, segment.from, segment.to, fraction, normal)) return InsideBox(*object);
    // As the library would offer it; the callback is ours and not const, only this override of the library's is.
    btCollisionWorld::LocalRayResult result(object, nullptr, normal, static_cast<btScalar>(fraction));
    if (result.m_hitFraction <= m_closestHitFraction) const_cast<Masked*>(this)->addSingleResult(result, true);
    return false;
  }
  static btVector3 Normal(const btCollisionWorld::LocalRayResult& result, bool inWorldSpace) {
    return inWorldSpace ? result.m_hitNormalLocal
                        : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
  }
  /// Whether the segment starts inside the box, where the library's answer stands.
  bool InsideBox(const btCollisionObject& object) const {
    const btVector3 local = object.getWorldTransform().invXform(segment.from);
    const btVector3 half = static_cast<const btBoxShape*>(object.getCollisionShape())->getHalfExtentsWithMargin();
    return local.absolute().x() <= half.x() && local.absolute().y() <= half.y() && local.absolute().z() <= half.z();
  }
  int mask;
  const Segment& segment;
};

struct Nearest final : Masked {
  using Masked::Masked;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool inWorldSpace) override {
    if (hasHit() && result.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    normal = Normal(result, inWorldSpace);
    return result.m_hitFraction;
  }
  btVector3 normal;
};

// Keeps the nearest point on each collider, up to the room it has.
struct EachNearest final : Masked {
  EachNearest(int mask, const Segment& segment, std::span<RaycastHit> out, std::vector<RaycastHit>* grow)
      : Masked(mask, segment), out(out), grow(grow) {}
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool inWorldSpace) override {
    Collider* collider = NativeOf(result.m_collisionObject)->owner;
    RaycastHit* slot = nullptr;
    for (int i = 0; i < count; ++i) {
      if (Hits()[i].collider == collider) slot = &Hits()[i];
    }
    const float distance = segment.Distance(result.m_hitFraction);
    if (slot && slot->distance <= distance) return m_closestHitFraction;
    if (!slot) {
      if (grow) {
        grow->emplace_back();
      } else if (count == static_cast<int>(out.size())) {
        return m_closestHitFraction;
      }
      slot = &Hits()[count++];
    }
    slot->collider = collider;
    slot->distance = distance;
    slot->point = segment.Point(result.m_hitFraction);
    slot->normal = Normalized(FromBt(Normal(result, inWorldSpace)));
    m_collisionObject = result.m_collisionObject;
    // Every collider counts, so the ray is never shortened.
    return m_closestHitFraction;
  }
  RaycastHit* Hits() { return grow ? grow->data() : out.data(); }

  std::span<RaycastHit> out;
  std::vector<RaycastHit>* grow;
  int count = 0;
};

int CastEach(const Ray& ray, float maxDistance, int layerMask, std::span<RaycastHit> out,
             std::vector<RaycastHit>* grow) {
  Segment segment;
  if (!segment.Clip(ray, maxDistance)) return 0;
  EachNearest each(layerMask, segment, out, grow);
  TheWorld().Query().rayTest(segment.from, segment.to, each);
  return each.count;
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  Segment segment;
  if (!segment.Clip(ray, maxDistance)) return false;
  Nearest nearest(layerMask, segment);
  TheWorld().Query().rayTest(segment.from, segment.to, nearest);
  if (!nearest.hasHit()) return false;
  hit.distance = segment.Distance(nearest.m_closestHitFraction);
  hit.point = segment.Point(nearest.m_closestHitFraction);
  hit.normal = Normalized(FromBt(nearest.normal));
  hit.collider = NativeOf(nearest.m_collisionObject)->owner;
  return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  std::vector<RaycastHit> hits;
  CastEach(ray, maxDistance, layerMask, {}, &hits);
  return hits;
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> hits, float maxDistance, int layerMask) {
  return CastEach(ray, maxDistance, layerMask, hits, nullptr);
}

bool Physics::RaycastBare(const Ray& ray, float maxDistance) {
  Segment segment;
  if (!segment.Clip(ray, maxDistance)) return false;
  // The same walk and the same exact test on boxes as every query, with every layer taken and no hit handed out.
  Nearest nearest(~0, segment);
  TheWorld().Query().rayTest(segment.from, segment.to, nearest);
  return nearest.hasHit();
}

Vector3 Physics::Gravity() { return FromBt(TheWorld().Query().getGravity()); }
void Physics::SetGravity(Vector3 gravity) { TheWorld().Dynamics().setGravity(ToBt(gravity)); }

// --- Triggers ------------------------------------------------------------------------------------------------------

namespace {

struct Overlap {
  uint64_t first, second;
  Collider* a;
  Collider* b;
  bool operator<(const Overlap& other) const { return std::tie(first, second) < std::tie(other.first, other.second); }
};

struct Touching final : btCollisionWorld::ContactResultCallback {
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* one, int, int,
                           const btCollisionObjectWrapper* two, int, int) override {
    if (point.getDistance() > 0) return 0;
    const btCollisionObject* other =
        one->getCollisionObject() == self ? two->getCollisionObject() : one->getCollisionObject();
    if (auto* n = NativeOf(other)) found.push_back(n);
    return 0;
  }
  const btCollisionObject* self = nullptr;
  std::vector<ColliderNative*> found;
};

std::vector<Overlap> Overlaps() {
  World& world = TheWorld();
  std::vector<Overlap> now;
  Touching touching;
  for (RigidbodyNative* b : world.bodies) {
    ColliderNative* mine = b->collider;
    if (!mine) continue;
    touching.self = b->body.get();
    touching.found.clear();
    world.Dynamics().contactTest(b->body.get(), touching);
    for (ColliderNative* other : touching.found) {
      if (&other->owner->GetObject() == &mine->owner->GetObject()) continue;
      if (!mine->owner->IsTrigger() && !other->owner->IsTrigger()) continue;
      const bool mineFirst = mine->serial < other->serial;
      now.push_back(mineFirst ? Overlap{mine->serial, other->serial, mine->owner, other->owner}
                              : Overlap{other->serial, mine->serial, other->owner, mine->owner});
    }
  }
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end(),
                        [](const Overlap& x, const Overlap& y) { return x.first == y.first && x.second == y.second; }),
            now.end());
  return now;
}

// The handlers on an object, taken before any is called, since a call may change its components.
std::vector<Ref<Component>> HandlersOn(Collider* collider) {
  std::vector<Ref<Component>> found;
  if (!collider) return found;
  for (Component* component : collider->GetObject().Components()) {
    if (dynamic_cast<TriggerHandler*>(component)) found.emplace_back(component);
  }
  return found;
}

void Tell(const Ref<Collider>& to, const Ref<Collider>& about, bool entered) {
  for (const Ref<Component>& ref : HandlersOn(to.Get())) {
    Component* component = ref.Get();
    Collider* other = about.Get();
    if (!component || component->IsDestroyed() || component->GetObject().IsDestroyed() || !other) continue;
    auto* handler = dynamic_cast<TriggerHandler*>(component);
    Guarded([&] { entered ? handler->OnTriggerEnter(*other) : handler->OnTriggerExit(*other); });
  }
}

void Leave(const Pair& pair) {
  if (pair.toldA) Tell(pair.a, pair.b, false);
  if (pair.toldB) Tell(pair.b, pair.a, false);
}

Pair* FindPair(uint64_t first, uint64_t second) {
  for (Pair& pair : TheWorld().pairs) {
    if (pair.first == first && pair.second == second) return &pair;
  }
  return nullptr;
}

void EndPairs(ColliderNative& n, bool quietly) {
  auto& pairs = TheWorld().pairs;
  std::vector<Pair> ended;
  std::erase_if(pairs, [&](const Pair& pair) {
    if (pair.first != n.serial && pair.second != n.serial) return false;
    ended.push_back(pair);
    return true;
  });
  if (quietly) return;
  for (const Pair& pair : ended) Leave(pair);
}

void Report() {
  World& world = TheWorld();
  if (world.reporting || (world.pairs.empty() && world.bodies.empty())) return;
  world.reporting = true;
  const std::vector<Overlap> now = Overlaps();
  std::vector<Pair> ended;
  std::erase_if(world.pairs, [&](const Pair& pair) {
    const Overlap key{pair.first, pair.second, nullptr, nullptr};
    if (std::binary_search(now.begin(), now.end(), key)) return false;
    ended.push_back(pair);
    return true;
  });
  for (const Pair& pair : ended) Leave(pair);
  // Hooks may have ended or begun pairs meanwhile, so each new one is checked as it comes.
  for (const Overlap& overlap : now) {
    if (FindPair(overlap.first, overlap.second)) continue;
    const Ref<Collider> a = overlap.a, b = overlap.b;
    if (!a || !b || !PhysicsWorld::Native(*a) || !PhysicsWorld::Native(*b) ||
        PhysicsWorld::Native(*a)->serial != overlap.first || PhysicsWorld::Native(*b)->serial != overlap.second)
      continue;
    world.pairs.push_back({overlap.first, overlap.second, a, b, true, false});
    Tell(a, b, true);
    Pair* pair = FindPair(overlap.first, overlap.second);
    if (!pair) continue;
    pair->toldB = true;
    Tell(b, a, true);
  }
  world.reporting = false;
}

}  // namespace

}  // namespace Engine
