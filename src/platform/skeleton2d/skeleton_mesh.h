#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/objects/object.h"

namespace Engine {

class Material;
class Mesh;
class Skeleton;
struct SkeletonAttachment;

/// What one mesh of a skeleton draws: the attachments in draw order, with their totals. Two instructions with the
/// same attachments have the same triangles unless clipping is active.
struct SkeletonRenderInstruction {
  std::vector<const SkeletonAttachment*> attachments;
  Ref<Material> material;
  int rawVertexCount = 0;
  int rawTriangleCount = 0;
  bool hasActiveClipping = false;
  /// Taken from one counter each time the attachments change, and copied by Set: two instructions of one version
  /// show the same attachments. Zero for an empty one.
  uint64_t version = 0;

  void Clear();
  void Set(const SkeletonRenderInstruction& other);
  /// Whether the triangles of a mesh built from one would be wrong for the other.
  static bool GeometryNotEqual(const SkeletonRenderInstruction& a, const SkeletonRenderInstruction& b);
};

/// Builds the one-piece mesh of a skeleton: every visible region and mesh attachment in draw order, cut by the
/// clipping attachments that are active. The clipping polygon must be convex. It keeps its buffers, so steady use
/// allocates nothing.
class SkeletonMeshGenerator {
 public:
  /// The attachments that the skeleton shows now, for one mesh of one material. The instruction is written over in
  /// place and keeps its version while its attachments stay the same, as they do while only the pose changes.
  static void GenerateSingleSubmeshInstruction(SkeletonRenderInstruction& instruction, const Skeleton& skeleton,
                                               Material* material);

  void Begin();
  /// Appends the instruction's attachments as the skeleton poses them. `updateTriangles` false keeps the triangles
  /// of the last build, which must have had the same geometry.
  void AddSubmesh(const SkeletonRenderInstruction& instruction, const Skeleton& skeleton, bool updateTriangles);
  /// The same, for an instruction without active clipping.
  void BuildMeshWithArrays(const SkeletonRenderInstruction& instruction, const Skeleton& skeleton,
                           bool updateTriangles);
  void ScaleVertexData(float scale);

  /// Hands the vertices over to the mesh, which gives its old storage back for the next build: each vertex is written
  /// once. The generator holds no vertices afterwards; its triangles stay for FillTriangles.
  void FillVertexData(Mesh& mesh);
  void FillTriangles(Mesh& mesh) const;

  int VertexCount() const { return static_cast<int>(vertexCount_); }
  std::span<const Vector3> Positions() const { return {positions_.data(), vertexCount_}; }
  std::span<const Color32> Colors() const { return {colors_.data(), vertexCount_}; }
  std::span<const uint32_t> Triangles() const { return triangles_; }

 private:
  /// Makes room for `count` more vertices and gives the place of the first. The streams only ever grow, so that
  /// their elements are not made again for each mesh.
  size_t Grow(size_t count);
  void Append(const SkeletonAttachment& attachment, const float* world, Color32 color, bool updateTriangles);
  void AppendClipped(const SkeletonAttachment& attachment, const float* world, Color32 color);

  size_t vertexCount_ = 0;
  std::vector<Vector3> positions_;
  std::vector<Color32> colors_;
  /// Two numbers a vertex, as the mesh keeps them.
  std::vector<float> uvs_;
  /// The box around the vertices built so far, while hasBounds_; clipped builds work it out when filling.
  Vector2 low_;
  Vector2 high_;
  bool hasBounds_ = false;
  std::vector<uint32_t> triangles_;
  std::vector<float> world_;
  std::vector<float> clipPolygon_;
  /// Working room of the polygon clipper: x, y, u, v for each point.
  std::vector<float> clipIn_;
  std::vector<float> clipOut_;
};

}  // namespace Engine
