#include "platform/particles/particle_collision.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "platform/math/scalar.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace Engine {
namespace {

constexpr int kMostCells = 4096;
/// How far a ray that fills a cell looks ahead, in cells: far enough that the next particles of the cell, which
/// start elsewhere in it, still meet what lies before them.
constexpr float kCellReach = 2;
constexpr float kSkin = 1e-3f;
constexpr float kLead = 0.05f;

/// Without its depth, for two-dimensional collision; zero when nothing is left.
Vector3 Flat(Vector3 v) { return {v.x, v.y, 0}; }

}  // namespace

void ParticleCollisionCells::Begin(int capacity, uint32_t life) {
  const auto wanted = std::bit_ceil(static_cast<size_t>(std::clamp(capacity, 1, kMostCells)));
  if (cells_.size() != wanted) cells_.assign(wanted, {});
  ++step_;
  life_ = std::max(1u, life);
}

ParticleCollisionCells::Cell& ParticleCollisionCells::At(Vector3 point, Vector3 direction, float voxelSize,
                                                         bool& fresh) {
  const float size = std::max(voxelSize, 1e-3f);
  // Through the one checked cast: a particle flung to no number at all still falls in some cell.
  const auto cellOf = [size](float v) { return Math::FloorToInt(std::clamp(v / size, -1e9f, 1e9f)); };
  const int32_t x = cellOf(point.x), y = cellOf(point.y), z = cellOf(point.z);
  const auto octant =
      static_cast<uint8_t>((direction.x < 0 ? 1 : 0) | (direction.y < 0 ? 2 : 0) | (direction.z < 0 ? 4 : 0));
  const uint32_t hash = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u) ^
                        (static_cast<uint32_t>(z) * 83492791u) ^ (octant * 2654435761u);
  Cell& cell = cells_[hash & (cells_.size() - 1)];
  fresh = cell.used && cell.x == x && cell.y == y && cell.z == z && cell.octant == octant && step_ - cell.step < life_;
  if (!fresh) {
    cell.x = x, cell.y = y, cell.z = z, cell.octant = octant;
    cell.used = true;
  }
  return cell;
}

void ParticleSystem::CollideAll(float deltaTime) {
  ParticleCollisionStep step;
  step.toWorld = SimulationToWorld();
  step.toSimulation = Inverse(step.toWorld);
  step.deltaTime = deltaTime;
  step.flat = collision.mode == ParticleCollisionMode::Collision2D;
  const bool world = collision.type == ParticleCollisionType::World;
  if (world && collision.quality != ParticleCollisionQuality::High) {
    collisionCells_.Begin(collision.maxCollisionShapes, collision.quality == ParticleCollisionQuality::Medium ? 1 : 4);
  }
  collidedWith_.clear();
  for (size_t i = 0; i < particles_.Size();) {
    const bool died = world ? CollideWithWorld(i, step) : CollideWithPlanes(i, step);
    if (!died) ++i;
  }
  if (!collidedWith_.empty()) SendCollisionMessages();
}

bool ParticleSystem::CollideWithPlanes(size_t i, const ParticleCollisionStep& step) {
  ParticleArrays& p = particles_;
  for (const Ref<Transform>& plane : collision.planes) {
    const Transform* surface = plane.Get();
    if (!surface) continue;
    const Vector3 position = step.toWorld.MultiplyPoint({p.positionX[i], p.positionY[i], p.positionZ[i]});
    Vector3 normal = surface->Up();
    if (step.flat) {
      normal = Flat(normal);
      if (SquaredLength(normal) < 1e-8f) continue;  // a plane that lies in the x-y plane is no line of it
      normal = Normalized(normal);
    }
    const float radius = 0.5f * p.sizeX[i] * collision.radiusScale;
    const float height = Dot(position - surface->Position(), normal) - radius;
    if (height >= 0) continue;
    if (Bounce(i, step, position, position - normal * height, normal, nullptr)) return true;
  }
  return false;
}

bool ParticleSystem::CollideWithWorld(size_t i, const ParticleCollisionStep& step) {
  ParticleArrays& p = particles_;
  const Vector3 local{p.positionX[i], p.positionY[i], p.positionZ[i]};
  const Vector3 moved{p.velocityX[i] + p.animatedX[i], p.velocityY[i] + p.animatedY[i],
                      p.velocityZ[i] + p.animatedZ[i]};
  const Vector3 position = step.toWorld.MultiplyPoint(local);
  Vector3 path = step.toWorld.MultiplyVector(moved * step.deltaTime);
  if (step.flat) path = Flat(path);
  const float length = Length(path);
  if (!(length >= 1e-6f) || !std::isfinite(length)) return false;  // still, or damaged by a value that is not finite
  const Vector3 direction = path / length;
  const Vector3 from = position - path;
  const float radius = 0.5f * p.sizeX[i] * collision.radiusScale;

  // The nearest surface along this step's path, reaching a radius further. A particle that moves down is also
  // felt for below, so that one that slides or rests on the ground meets it even where its path grazes it.
  const auto cast = [&](Vector3 origin, Vector3 along, float reach, RaycastHit& hit) {
    if (!Physics::Raycast({origin, along}, hit, reach, collision.collidesWith)) return false;
    if (collision.enableDynamicColliders) return true;
    const Collider* collider = hit.collider.Get();
    const Rigidbody* body = collider ? collider->AttachedRigidbody() : nullptr;
    return !body || body->IsKinematic();
  };
  // Each ray starts a little behind the particle: a ray that starts right at a surface may pass through it.
  const auto find = [&](float reach, RaycastHit& hit) {
    if (cast(from - direction * kLead, direction, reach + radius + kLead, hit)) return true;
    constexpr Vector3 kDown{0, -1, 0};
    // A path that heads mostly down has felt below already, to within a tenth of the radius.
    const float fall = Dot(path, kDown);
    return fall > 0 && fall < 0.9f * length && cast(from - kDown * kLead, kDown, fall + radius + kLead, hit);
  };
  RaycastHit hit;
  const bool cached = collision.quality != ParticleCollisionQuality::High && length < collision.voxelSize;
  if (!cached) {
    if (!find(length, hit)) return false;
  } else {
    bool fresh = false;
    ParticleCollisionCells::Cell& cell = collisionCells_.At(from, direction, collision.voxelSize, fresh);
    if (!fresh) {
      cell.hit = find(std::max(length, collision.voxelSize * kCellReach), hit);
      if (cell.hit) cell.point = hit.point, cell.normal = hit.normal, cell.collider = hit.collider;
      collisionCells_.Stamp(cell);
    }
    if (!cell.hit) return false;
    hit.point = cell.point;
    hit.normal = cell.normal;
    hit.collider = cell.collider;
  }
  // Met as the plane of the surface where the ray found it: the particle touches it once its centre is within its
  // radius of it, and one that went through comes back out on the side it came from.
  Vector3 normal = step.flat ? Flat(hit.normal) : hit.normal;
  if (SquaredLength(normal) < 1e-8f) return false;
  normal = Normalized(normal);
  const float height = Dot(position - hit.point, normal);
  if (height >= radius || Dot(direction, normal) >= 0) return false;
  return Bounce(i, step, position, position + normal * (radius - height + kSkin), normal, hit.collider.Get());
}

bool ParticleSystem::Bounce(size_t i, const ParticleCollisionStep& step, Vector3 position, Vector3 placed,
                            Vector3 normal, Collider* collider) {
  ParticleArrays& p = particles_;
  const float t = p.age[i] / p.lifetime[i];
  const float pick = p.random[i];
  const Vector3 before = step.toWorld.MultiplyVector({p.velocityX[i], p.velocityY[i], p.velocityZ[i]});
  Vector3 v = before;
  const float into = Dot(v, normal);
  if (into < 0) {
    const Vector3 along = v - normal * into;
    v = along * (1 - Math::Clamp01(collision.dampen.Evaluate(t, pick))) -
        normal * (into * collision.bounce.Evaluate(t, pick));
  }
  if (step.flat) placed.z = position.z;
  const Vector3 local = step.toSimulation.MultiplyPoint(placed);
  const Vector3 velocity = step.toSimulation.MultiplyVector(v);
  p.positionX[i] = local.x, p.positionY[i] = local.y, p.positionZ[i] = local.z;
  p.velocityX[i] = velocity.x, p.velocityY[i] = velocity.y, p.velocityZ[i] = velocity.z;
  p.age[i] += p.lifetime[i] * collision.lifetimeLoss.Evaluate(t, pick);

  if (collider) {
    Rigidbody* body = collider->AttachedRigidbody();
    const float speed = Length(before);
    if (body && !body->IsKinematic() && collision.colliderForce > 0 && speed > 0) {
      float force = collision.colliderForce;
      if (collision.multiplyColliderForceByParticleSize) force *= p.sizeX[i];
      if (collision.multiplyColliderForceByParticleSpeed) force *= speed;
      if (collision.multiplyColliderForceByCollisionAngle) force *= std::abs(Dot(before / speed, normal));
      body->AddForce(before / speed * force);
    }
    if (collision.sendCollisionMessages &&
        std::ranges::find(collidedWith_, Ref<Collider>(collider)) == collidedWith_.end())
      collidedWith_.emplace_back(collider);
  }
  if (subEmitters.enabled) SendToSubEmitters(Event::Collision, i);
  const float speed = Length(v);
  if (p.age[i] >= p.lifetime[i] || speed < collision.minKillSpeed || speed > collision.maxKillSpeed) {
    Kill(i);
    return true;
  }
  return false;
}

// After the step: a handler may destroy this system, the collider or anything else. The handlers are taken before any
// is called, into a list kept from step to step, and taken out of the system meanwhile, since a call may step it again.
void ParticleSystem::SendCollisionMessages() {
  const Ref<ParticleSystem> self(this);
  std::vector<Ref<Collider>> colliders = std::exchange(collidedWith_, {});
  std::vector<Ref<Component>> handlers = std::exchange(collisionHandlers_, {});
  for (const Ref<Collider>& collider : colliders) {
    handlers.clear();
    if (Collider* hit = collider.Get()) {
      for (Component* component : hit->GetObject().Components()) {
        if (dynamic_cast<ParticleCollisionHandler*>(component)) handlers.emplace_back(component);
      }
    }
    for (const Ref<Component>& ref : handlers) {
      ParticleSystem* system = self.Get();
      Collider* target = collider.Get();
      if (!system || !target) break;
      if (auto* handler = dynamic_cast<ParticleCollisionHandler*>(ref.Get()))
        handler->OnParticleCollision(*system, *target);
    }
    if (!self.Get()) return;
  }
  colliders.clear();
  handlers.clear();
  collidedWith_ = std::move(colliders);
  collisionHandlers_ = std::move(handlers);
}

}  // namespace Engine
