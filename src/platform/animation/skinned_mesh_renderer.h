#pragma once

#include <span>
#include <vector>

#include "platform/graphics/scene/renderer.h"

namespace Engine {

/// How many of a vertex's four weights count; Auto counts all four.
enum class SkinQuality : uint8_t { Auto = 0, Bone1 = 1, Bone2 = 2, Bone4 = 4 };

/// Draws a mesh bent by bones: the vertex shader blends each vertex between the matrices of its bones, which are
/// worked out after the late updates of every frame. A missing bone leaves its vertices at rest.
class SkinnedMeshRenderer : public Renderer {
  ENGINE_OBJECT(SkinnedMeshRenderer, Renderer);

 public:
  /// Bones that the shader moves: three rows each of its 192. A mesh's bind poses past these stay at rest.
  static constexpr int kMostBones = 64;

  Mesh* GetMesh() override { return sharedMesh.Get(); }

  Ref<Mesh> sharedMesh;
  /// One for each bind pose of the mesh, in its order.
  std::span<const Ref<Transform>> Bones() const { return bones_; }
  /// Copied; empty slots are allowed, and so are more slots than the mesh has bind poses.
  void SetBones(std::span<Transform* const> bones);
  /// Where the bones hang from; only stored, since the renderer's own transform places the mesh.
  Ref<Transform> rootBone;
  SkinQuality quality = SkinQuality::Auto;
  /// The space that the posed mesh takes up, in the renderer's own space.
  Bounds localBounds;

  /// The posed mesh, in the renderer's space, as the vertex shader makes it: positions and normals bent, the rest
  /// copied.
  void BakeMesh(Mesh& into) const;
  /// The matrices that move the mesh at rest to its pose, one for each bind pose.
  void SkinMatrices(std::vector<Matrix4x4>& out) const;

  /// Works out every enabled renderer's bone matrices; the frame does it after the late updates.
  static void UpdateAll();

  void Describe(Fields& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Update();

  std::vector<Ref<Transform>> bones_;
  std::vector<Matrix4x4> matrices_;
  std::vector<Vector4> rows_;
  MaterialPropertyBlock block_;
};

}  // namespace Engine
