#include "platform/skeleton2d/skeleton_mesh.h"

#include <algorithm>

#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/skeleton2d/skeleton.h"

namespace Engine {
namespace {

/// Keeps the part of the polygon `in` (x, y, u, v for each point) that lies on the inner side of the edge from
/// (x1, y1) to (x2, y2), for a clip polygon wound counter-clockwise.
void ClipAgainstEdge(const std::vector<float>& in, std::vector<float>& out, float x1, float y1, float x2, float y2) {
  out.clear();
  const size_t count = in.size() / 4;
  auto side = [&](size_t i) { return (x2 - x1) * (in[i * 4 + 1] - y1) - (y2 - y1) * (in[i * 4] - x1); };
  for (size_t i = 0; i < count; ++i) {
    const size_t j = (i + 1) % count;
    const float si = side(i);
    const float sj = side(j);
    if (si >= 0)
      out.insert(out.end(), in.begin() + static_cast<ptrdiff_t>(i * 4), in.begin() + static_cast<ptrdiff_t>(i * 4 + 4));
    if ((si >= 0) != (sj >= 0)) {
      const float t = si / (si - sj);
      for (size_t k = 0; k < 4; ++k) out.push_back(in[i * 4 + k] + (in[j * 4 + k] - in[i * 4 + k]) * t);
    }
  }
}

}  // namespace

void SkeletonRenderInstruction::Clear() {
  attachments.clear();
  material = nullptr;
  rawVertexCount = 0;
  rawTriangleCount = 0;
  hasActiveClipping = false;
}

void SkeletonRenderInstruction::Set(const SkeletonRenderInstruction& other) {
  attachments.assign(other.attachments.begin(), other.attachments.end());
  material = other.material;
  rawVertexCount = other.rawVertexCount;
  rawTriangleCount = other.rawTriangleCount;
  hasActiveClipping = other.hasActiveClipping;
}

bool SkeletonRenderInstruction::GeometryNotEqual(const SkeletonRenderInstruction& a,
                                                 const SkeletonRenderInstruction& b) {
  // Clipped triangles follow the pose, so they are never the same.
  if (a.hasActiveClipping || b.hasActiveClipping) return true;
  return a.rawVertexCount != b.rawVertexCount || a.rawTriangleCount != b.rawTriangleCount ||
         a.attachments != b.attachments;
}

void SkeletonMeshGenerator::GenerateSingleSubmeshInstruction(SkeletonRenderInstruction& instruction,
                                                             const Skeleton& skeleton, Material* material) {
  instruction.Clear();
  instruction.material = material;
  for (const int slotIndex : skeleton.DrawOrder()) {
    const SkeletonSlot& slot = skeleton.Slots()[static_cast<size_t>(slotIndex)];
    const SkeletonAttachment* attachment = slot.attachment;
    // A slot that shows nothing, or shows it fully transparent, is left out; so is its clipping.
    if (!attachment || slot.color.a <= 0) {
      instruction.attachments.push_back(nullptr);
      continue;
    }
    instruction.attachments.push_back(attachment);
    if (attachment->type == AttachmentType::Clipping) {
      instruction.hasActiveClipping = true;
      continue;
    }
    instruction.rawVertexCount += attachment->vertexCount;
    instruction.rawTriangleCount += static_cast<int>(attachment->triangles.size());
  }
}

void SkeletonMeshGenerator::Begin() {
  positions_.clear();
  colors_.clear();
  uvs_.clear();
  triangles_.clear();
}

void SkeletonMeshGenerator::BuildMeshWithArrays(const SkeletonRenderInstruction& instruction, const Skeleton& skeleton,
                                                bool updateTriangles) {
  AddSubmesh(instruction, skeleton, updateTriangles);
}

void SkeletonMeshGenerator::AddSubmesh(const SkeletonRenderInstruction& instruction, const Skeleton& skeleton,
                                       bool updateTriangles) {
  const std::vector<int>& drawOrder = skeleton.DrawOrder();
  const size_t count = std::min(drawOrder.size(), instruction.attachments.size());
  int clipEnd = -2;  // no clipping is active
  for (size_t place = 0; place < count; ++place) {
    const SkeletonAttachment* attachment = instruction.attachments[place];
    const int slotIndex = drawOrder[place];
    if (attachment) {
      const SkeletonSlot& slot = skeleton.Slots()[static_cast<size_t>(slotIndex)];
      world_.resize(static_cast<size_t>(attachment->vertexCount) * 2);
      if (attachment->type == AttachmentType::Region) {
        const SkeletonBone& bone = skeleton.Bones()[static_cast<size_t>(slot.data->bone)];
        for (size_t i = 0; i < 8; i += 2) {
          const float x = attachment->offsets[i];
          const float y = attachment->offsets[i + 1];
          world_[i] = x * bone.a + y * bone.b + bone.worldX;
          world_[i + 1] = x * bone.c + y * bone.d + bone.worldY;
        }
      } else {
        attachment->ComputeWorldVertices(skeleton, slotIndex, world_.data());
      }
      if (attachment->type == AttachmentType::Clipping) {
        clipPolygon_.assign(world_.begin(), world_.end());
        // The clipper keeps the left of each edge, so the polygon must run counter-clockwise.
        float area = 0;
        const size_t n = clipPolygon_.size() / 2;
        for (size_t i = 0; i < n; ++i) {
          const size_t j = (i + 1) % n;
          area += clipPolygon_[i * 2] * clipPolygon_[j * 2 + 1] - clipPolygon_[j * 2] * clipPolygon_[i * 2 + 1];
        }
        if (area < 0) {
          for (size_t i = 0, j = n - 1; i < j; ++i, --j) {
            std::swap(clipPolygon_[i * 2], clipPolygon_[j * 2]);
            std::swap(clipPolygon_[i * 2 + 1], clipPolygon_[j * 2 + 1]);
          }
        }
        clipEnd = attachment->endSlot;
      } else {
        const Color color = skeleton.color * slot.color * attachment->color;
        const Color32 color32 = ToColor32(color);
        if (clipEnd != -2) {
          AppendClipped(*attachment, world_.data(), color32);
        } else {
          Append(*attachment, world_.data(), color32, updateTriangles);
        }
      }
    }
    if (clipEnd != -2 && slotIndex == clipEnd) clipEnd = -2;
  }
}

void SkeletonMeshGenerator::Append(const SkeletonAttachment& attachment, const float* world, Color32 color,
                                   bool updateTriangles) {
  const auto first = static_cast<uint32_t>(positions_.size());
  for (int i = 0; i < attachment.vertexCount; ++i) {
    positions_.push_back({world[i * 2], world[i * 2 + 1], 0});
    colors_.push_back(color);
    uvs_.push_back({attachment.uvs[static_cast<size_t>(i * 2)], attachment.uvs[static_cast<size_t>(i * 2 + 1)]});
  }
  if (!updateTriangles) return;
  for (const uint16_t index : attachment.triangles) triangles_.push_back(first + index);
}

void SkeletonMeshGenerator::AppendClipped(const SkeletonAttachment& attachment, const float* world, Color32 color) {
  const size_t edges = clipPolygon_.size() / 2;
  for (size_t t = 0; t + 2 < attachment.triangles.size(); t += 3) {
    clipIn_.clear();
    for (size_t k = 0; k < 3; ++k) {
      const size_t v = attachment.triangles[t + k];
      clipIn_.insert(clipIn_.end(), {world[v * 2], world[v * 2 + 1], attachment.uvs[v * 2], attachment.uvs[v * 2 + 1]});
    }
    for (size_t e = 0; e < edges && !clipIn_.empty(); ++e) {
      const size_t next = (e + 1) % edges;
      ClipAgainstEdge(clipIn_, clipOut_, clipPolygon_[e * 2], clipPolygon_[e * 2 + 1], clipPolygon_[next * 2],
                      clipPolygon_[next * 2 + 1]);
      std::swap(clipIn_, clipOut_);
    }
    const size_t points = clipIn_.size() / 4;
    if (points < 3) continue;
    const auto first = static_cast<uint32_t>(positions_.size());
    for (size_t p = 0; p < points; ++p) {
      positions_.push_back({clipIn_[p * 4], clipIn_[p * 4 + 1], 0});
      colors_.push_back(color);
      uvs_.push_back({clipIn_[p * 4 + 2], clipIn_[p * 4 + 3]});
    }
    // The cut of a triangle by a convex polygon is convex: a fan covers it.
    for (uint32_t p = 1; p + 1 < points; ++p) triangles_.insert(triangles_.end(), {first, first + p, first + p + 1});
  }
}

void SkeletonMeshGenerator::ScaleVertexData(float scale) {
  for (Vector3& position : positions_) {
    position.x *= scale;
    position.y *= scale;
  }
}

void SkeletonMeshGenerator::FillVertexData(Mesh& mesh) const {
  mesh.SetPositions(positions_);
  mesh.SetColors(colors_);
  mesh.SetUvs(0, uvs_);
}

void SkeletonMeshGenerator::FillTriangles(Mesh& mesh) const { mesh.SetIndices(triangles_); }

}  // namespace Engine
