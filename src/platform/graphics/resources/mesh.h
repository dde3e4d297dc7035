#pragma once

#include <array>
#include <span>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/graphics/device/device_types.h"
#include "platform/math/bounds.h"
#include "platform/math/color.h"
#include "platform/math/matrix.h"

namespace Engine {

/// A run of a mesh's indices.
struct IndexRange {
  int32_t first = 0;
  int32_t count = 0;

  bool operator==(const IndexRange&) const = default;
};

/// Triangles, clockwise from the front. It goes to the device when it is first drawn, and again after each change.
/// The setters copy into storage that is kept, so refilling a mesh allocates nothing. A stream that does not have one
/// entry for each position is left out; a mesh with an index out of range logs an error and draws nothing.
class Mesh : public Asset {
  ENGINE_OBJECT(Mesh, Asset);

 public:
  static constexpr int kUvChannels = 4;

  /// Shared shapes, also known to Resources as "Meshes/Quad" and "Meshes/Cube". Both have sides of 1; the quad faces
  /// -z.
  static Mesh& Quad();
  static Mesh& Cube();
  /// From -1 to 1 in x and y, with texture coordinates from 0 to 1.
  static Mesh& FullscreenQuad();

  void Clear();
  /// Also works out the bounds.
  void SetPositions(std::span<const Vector3> positions);
  /// For a caller that already knows the bounds, which must hold every position.
  void SetPositions(std::span<const Vector3> positions, const Bounds& bounds);
  void SetNormals(std::span<const Vector3> normals);
  void SetTangents(std::span<const Vector4> tangents);
  void SetColors(std::span<const Color32> colors);
  void SetUvs(int channel, std::span<const Vector2> uvs);
  void SetUvs(int channel, std::span<const Vector4> uvs);
  void ClearUvs(int channel) { SetUvs(channel, std::span<const Vector2>()); }
  /// For skinning: four bone indices and four weights a vertex, the weights largest first and adding up to 1.
  void SetBoneWeights(std::span<const Vector4> boneIndices, std::span<const Vector4> weights);
  std::span<const Vector4> BoneIndices() const { return boneIndices_; }
  std::span<const Vector4> BoneWeights() const { return boneWeights_; }
  /// For each bone, from the mesh's space to the bone's at rest.
  void SetBindposes(std::span<const Matrix4x4> bindposes) { bindposes_.assign(bindposes.begin(), bindposes.end()); }
  std::span<const Matrix4x4> Bindposes() const { return bindposes_; }
  /// Takes the storage of positions, colours and the first texture coordinates (two numbers a vertex) in exchange for
  /// its own, which the caller gets back to fill the next time. A builder that refills a mesh every frame thus writes
  /// each vertex once. The three must be of one length; the bounds must hold every position.
  void ExchangeVertices(std::vector<Vector3>& positions, std::vector<Color32>& colors, std::vector<float>& uv0,
                        const Bounds& bounds);
  /// The same for every stream of a mesh that is merged anew each time: both channels of texture coordinates with four
  /// numbers a vertex (the second may be empty), and the indices, which become one sub-mesh.
  void ExchangeStreams(std::vector<Vector3>& positions, std::vector<Color32>& colors, std::vector<float>& uv0,
                       std::vector<float>& uv1, std::vector<uint32_t>& indices, const Bounds& bounds);
  /// Without `subMeshes`, all indices are one sub-mesh.
  void SetIndices(std::span<const uint32_t> indices, std::span<const IndexRange> subMeshes = {});

  /// Triangles unless set otherwise; lines draw one pixel wide.
  MeshTopology Topology() const { return topology_; }
  void SetTopology(MeshTopology topology) { topology_ = topology; }

  std::span<const Vector3> Positions() const { return positions_; }
  std::span<const Vector3> Normals() const { return normals_; }
  std::span<const Vector4> Tangents() const { return tangents_; }
  std::span<const Color32> Colors() const { return colors_; }
  /// Padded with zeros if the channel has two components; zero if it has no such entry.
  Vector4 Uv(int channel, int vertex) const;
  /// The whole channel as it was set: two or four numbers for each vertex.
  std::span<const float> UvValues(int channel) const { return uvs_[channel].values; }
  std::span<const uint32_t> Indices() const { return indices_; }

  int VertexCount() const { return vertexCount_; }
  /// How many of position, normal, tangent, colour and the UV channels it has.
  int VertexAttributeCount() const;
  int IndexCount() const { return indexCount_; }
  int SubMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  /// Empty when there is no such sub-mesh.
  IndexRange SubMesh(int index) const {
    return index >= 0 && index < SubMeshCount() ? subMeshes_[index] : IndexRange{};
  }

  /// Whether the range lies within the indices.
  bool Holds(IndexRange range) const {
    return range.first >= 0 && range.count >= 0 && range.count <= indexCount_ - range.first;
  }

  /// Rewrite a run of vertices or indices in place, counts and bounds kept; only the runs go to the device again. A run
  /// that does not lie within the mesh gives nothing. The texture coordinates come with the components they were set
  /// with.
  std::span<Vector3> EditPositions(int first, int count);
  std::span<Color32> EditColors(int first, int count);
  std::span<float> EditUvs(int channel, int first, int count);
  std::span<uint32_t> EditIndices(int first, int count);

  const Bounds& GetBounds() const { return bounds_; }
  /// Holds until the positions are set again.
  void SetBounds(const Bounds& bounds) { bounds_ = bounds; }
  void RecalculateNormals();

  /// Uploads now. With `dropCopy` the streams leave memory; counts and bounds stay.
  void UploadMeshData(bool dropCopy);
  bool IsReadable() const { return readable_; }
  /// Brings the device's copy up to date. Zero if there is nothing to draw.
  DeviceId Prepare() {
    return dirty_ || !resource_ || !editedVertices_.Empty() || !editedIndices_.Empty() ? Upload() : resource_.Id();
  }

  int64_t ByteSize() const override;
  void Describe(Fields& f) override;

 private:
  struct UvChannel {
    std::vector<float> values;
    uint8_t components = 2;
  };

  /// What was edited in place since the last upload, from the lowest to past the highest.
  struct Run {
    int first = 0;
    int end = 0;

    bool Empty() const { return end <= first; }
    void Add(int from, int to) { *this = Empty() ? Run{from, to} : Run{std::min(first, from), std::max(end, to)}; }
  };

  template <class T>
  void Assign(std::vector<T>& stream, std::span<const T> values);
  template <class T>
  std::span<T> EditRun(std::vector<T>& stream, int first, int count, int valuesPerVertex);
  void UploadEdits();
  template <class T>
  void AssignUvs(int channel, std::span<const T> uvs);
  DeviceId Upload();
  bool IndicesFit() const;
  int64_t BytesInMemory() const;
  void OnDestroy() override { resource_.Release(); }

  Bounds bounds_;
  DeviceResource resource_;
  bool dirty_ = false;
  Run editedVertices_;
  Run editedIndices_;
  bool faulty_ = false;
  MeshTopology topology_ = MeshTopology::Triangles;
  bool readable_ = true;
  int vertexCount_ = 0;
  int indexCount_ = 0;
  int uploadedAttributes_ = 0;
  int64_t uploadedBytes_ = 0;
  std::vector<IndexRange> subMeshes_;
  std::vector<Vector3> positions_;
  std::vector<Vector3> normals_;
  std::vector<Vector4> tangents_;
  std::vector<Color32> colors_;
  std::array<UvChannel, kUvChannels> uvs_;
  std::vector<uint32_t> indices_;
  std::vector<Vector4> boneIndices_;
  std::vector<Vector4> boneWeights_;
  std::vector<Matrix4x4> bindposes_;
};

}  // namespace Engine
