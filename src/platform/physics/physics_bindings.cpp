/*
 * Describes the physics types to the script module through chained calls that pair a script name
 * with a C++ member, accessor or lambda.
 */
#include "platform/physics/physics_bindings.h"

#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "platform/script/script_module.h"

namespace Engine {

void BindPhysics(ScriptModule& engine) {
  // The collider goes through a lambda because the hit holds it in a wrapper: Get() runs at each
  // read, so a script sees what the reference yields then, not at cast time.
  engine.Class<RaycastHit>("RaycastHit")
      .NeverShared()
      .Field("point", &RaycastHit::point)
      .Field("normal", &RaycastHit::normal)
      .Field("distance", &RaycastHit::distance)
      .Property("collider", [](const RaycastHit& hit) { return hit.collider.Get(); });
  engine.Class<Collider>("Collider").Property("isTrigger", &Collider::IsTrigger, &Collider::SetIsTrigger);
  engine.Class<BoxCollider>("BoxCollider")
      .Property("center", &BoxCollider::Center, &BoxCollider::SetCenter)
      .Property("size", &BoxCollider::Size, &BoxCollider::SetSize);
  engine.Class<SphereCollider>("SphereCollider")
      .Property("center", &SphereCollider::Center, &SphereCollider::SetCenter)
      .Property("radius", &SphereCollider::Radius, &SphereCollider::SetRadius);
  engine.Class<CapsuleCollider>("CapsuleCollider")
      .Property("center", &CapsuleCollider::Center, &CapsuleCollider::SetCenter)
      .Property("radius", &CapsuleCollider::Radius, &CapsuleCollider::SetRadius)
      .Property("height", &CapsuleCollider::Height, &CapsuleCollider::SetHeight)
      .Property("direction", &CapsuleCollider::Direction, &CapsuleCollider::SetDirection);
  // A plain member, so a script's write runs no setter; Physics::SyncTransforms later rebuilds a
  // collider whose shape's mesh handle differs from the one last built.
  engine.Class<MeshCollider>("MeshCollider").Field("sharedMesh", &MeshCollider::sharedMesh);
}

}  // namespace Engine
