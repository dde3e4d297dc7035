#pragma once

#include "platform/graphics/resources/mesh.h"
#include "platform/physics/collider.h"

namespace Engine {

/// Solid in the shape of a mesh's triangles, hit from either side. The shape is taken when the collider comes into
/// play and when `sharedMesh` names another mesh; to take up new triangles of the same mesh, switch it off and on.
/// It does not care whether anything draws the mesh.
class MeshCollider final : public Collider {
  ENGINE_OBJECT(MeshCollider, Collider);

 public:
  void Describe(Fields& f) override;
  Shape GetShape() const override { return {Shape::Kind::Mesh, {}, {}, sharedMesh.Get()}; }

  Ref<Mesh> sharedMesh;
};

}  // namespace Engine
