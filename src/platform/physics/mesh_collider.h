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
  /// Options of how a mesh becomes a shape.
  enum CookingOptions : uint8_t {
    kInflateConvexMesh = 1,
    kCookForFasterSimulation = 2,
    kEnableMeshCleaning = 4,
    kWeldColocatedVertices = 8,
    kUseFastMidphase = 16,
  };

  void Describe(Fields& f) override;
  Shape GetShape() const override {
    return {convex_ ? Shape::Kind::ConvexMesh : Shape::Kind::Mesh, {}, {}, sharedMesh.Get()};
  }

  /// A convex collider is the hull around the mesh's points, solid inside.
  bool Convex() const { return convex_; }
  void SetConvex(bool convex);
  /// Kept for the content that sets them; the shape is built the same way whatever they say.
  uint8_t cookingOptions = kCookForFasterSimulation | kEnableMeshCleaning | kWeldColocatedVertices | kUseFastMidphase;

  Ref<Mesh> sharedMesh;

 private:
  bool convex_ = false;
};

}  // namespace Engine
