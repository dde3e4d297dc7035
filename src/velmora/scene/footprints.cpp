/*
 * Lays footprints into one mesh that works as a ring of quads. Initialize sizes the arrays for a
 * fixed number of slots, and AddFootprint overwrites the slot at `footprintIndex_`, moves the
 * index on and uploads the arrays again. Old prints are not removed here: each vertex carries its
 * end time for the material to read.
 */
#include "velmora/scene/footprints.h"

#include <algorithm>

#include "platform/assets/fields/fields.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"

namespace Velmora {
namespace {

constexpr uint32_t kCorners = 4;
// Two triangles that share the edge from front right to back left, wound the same way round.
constexpr uint32_t kQuadIndices[] = {0, 1, 2, 2, 1, 3};

}  // namespace

void Footprint::Describe(Fields& f) {
  f.Field("material", material);
  f.Field("uv1", uv1);
  f.Field("uv2", uv2);
  f.Field("uv3", uv3);
  f.Field("uv4", uv4);
  f.Field("size", size);
  f.Field("duration", duration);
  f.Field("fadeout", fadeout);
  f.Field("groundOffset", groundOffset);
}

void FootprintMesh::Initialize(int maxCount, Material* material) {
  if (auto* renderer = GetObject().GetComponent<Renderer>()) renderer->SetSharedMaterial(material);
  const auto count = static_cast<size_t>(std::max(maxCount, 0));
  vertices_.assign(count * kCorners, {});
  normals_.assign(count * kCorners, {});
  uvs_.assign(count * kCorners, {});
  times_.assign(count * kCorners, {});
  // Unused slots have all indices 0, so their triangles have no area and draw nothing.
  triangles_.assign(count * std::size(kQuadIndices), 0);
  // A later call with fewer slots could leave the index past the end.
  if (footprintIndex_ >= count) footprintIndex_ = 0;

  if (mesh_) return;
  // Always a mesh of its own: one that the filter had may be shared, and all of it would be overwritten.
  mesh_ = New<Mesh>();
  mesh_->SetName("Footprints Mesh");
  GetObject().GetOrAddComponent<MeshFilter>()->sharedMesh = mesh_;
}

void FootprintMesh::AddFootprint(Vector3 pos, Vector3 fwd, Vector3 rht, const Footprint& footprint) {
  // A `maxCount` of 0 or less leaves no slots, and the writes below would be out of range.
  if (!mesh_ || vertices_.empty()) return;
  const Vector3 center = pos + Vector3::Up() * footprint.groundOffset;
  const Vector3 ahead = fwd * (footprint.size.y / 2);
  const Vector3 aside = rht * (footprint.size.x / 2);
  const Vector3 corners[] = {center + ahead - aside, center + ahead + aside, center - ahead - aside,
                             center - ahead + aside};
  const Vector2 uvs[] = {footprint.uv1, footprint.uv2, footprint.uv3, footprint.uv4};

  const uint32_t first = footprintIndex_ * kCorners;
  for (uint32_t corner = 0; corner < kCorners; ++corner) {
    vertices_[first + corner] = corners[corner];
    normals_[first + corner] = Vector3::Up();
    uvs_[first + corner] = uvs[corner];
    // Laid at 12 s with a duration of 5 and a fadeout of 1, all four corners get {17, 1}.
    times_[first + corner] = {Time::TimeSinceSceneLoad() + footprint.duration, footprint.fadeout};
  }
  std::ranges::transform(kQuadIndices, &triangles_[footprintIndex_ * std::size(kQuadIndices)],
                         [first](uint32_t corner) { return first + corner; });
  // With 2 slots there are 8 vertices: after slot 1, 4 + 4 is not below 8, so slot 0 is next.
  footprintIndex_ = first + kCorners < vertices_.size() ? footprintIndex_ + 1 : 0;

  mesh_->SetPositions(vertices_);
  mesh_->SetNormals(normals_);
  mesh_->SetUvs(0, uvs_);
  mesh_->SetUvs(1, times_);
  mesh_->SetIndices(triangles_);
}

void FootprintMesh::OnDestroy() { DestroyImmediate(mesh_); }

}  // namespace Velmora
