#pragma once

#include <vector>

#include "platform/assets/asset.h"
#include "platform/math/vector.h"
#include "platform/objects/component.h"

namespace Engine {
class Material;
class Mesh;
}  // namespace Engine

namespace Velmora {

/// The shape and life of one kind of footprint.
class Footprint : public Asset {
  ENGINE_OBJECT(Footprint, Asset);

 public:
  void Describe(Fields& f) override;

  Ref<Material> material;
  /// Of the corners front left, front right, back left and back right.
  Vector2 uv1{0, 0}, uv2{1, 0}, uv3{0, 1}, uv4{1, 1};
  /// Across the step, and along it.
  Vector2 size{0.15f, 0.5f};
  /// In seconds.
  float duration = 5;
  float fadeout = 1;
  float groundOffset = 0.02f;
};

/// A walker's latest footprints, as quads of one mesh. Its second texture channel tells the material, for each, the
/// time since the scene's load at which it ends, and how long it fades.
class FootprintMesh : public Component {
  ENGINE_OBJECT(FootprintMesh, Component);

 public:
  FootprintMesh() { CountAsCreated(); }

  /// Before the first footprint.
  void Initialize(int maxCount, Material* material);
  /// Replaces the oldest once all slots are taken. `fwd` and `rht` have length 1.
  void AddFootprint(Vector3 pos, Vector3 fwd, Vector3 rht, const Footprint& footprint);

 private:
  void OnDestroy() override;

  Ref<Mesh> mesh_;
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uvs_;
  std::vector<Vector2> times_;
  std::vector<uint32_t> triangles_;
  uint32_t footprintIndex_ = 0;
};

}  // namespace Velmora
