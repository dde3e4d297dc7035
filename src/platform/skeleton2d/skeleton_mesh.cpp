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

/// The box around the first `count` positions, which all lie at z = 0.
Bounds FlatBounds(const Vector3* positions, size_t count) {
  if (count == 0) return {};
  float minX = positions[0].x, maxX = minX, minY = positions[0].y, maxY = minY;
  for (size_t i = 1; i < count; ++i) {
    minX = std::min(minX, positions[i].x), maxX = std::max(maxX, positions[i].x);
    minY = std::min(minY, positions[i].y), maxY = std::max(maxY, positions[i].y);
  }
  return Bounds::MinMax({minX, minY, 0}, {maxX, maxY, 0});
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
  vertexCount_ = 0;
  triangles_.clear();
}

size_t SkeletonMeshGenerator::Grow(size_t count) {
  const size_t first = vertexCount_;
  vertexCount_ += count;
  if (positions_.size() < vertexCount_) {
    positions_.resize(vertexCount_);
    colors_.resize(vertexCount_);
    uvs_.resize(vertexCount_);
  }
  return first;
}

void SkeletonMeshGenerator::BuildMeshWithArrays(const SkeletonRenderInstruction& instruction, const Skeleton& skeleton,
                                                bool updateTriangles) {
  if (instruction.hasActiveClipping) return AddSubmesh(instruction, skeleton, updateTriangles);
  // Without clipping the totals are known, so every vertex is written in its place.
  const size_t first = Grow(static_cast<size_t>(instruction.rawVertexCount));
  if (updateTriangles) triangles_.reserve(triangles_.size() + static_cast<size_t>(instruction.rawTriangleCount));
  const std::vector<int>& drawOrder = skeleton.DrawOrder();
  const size_t count = std::min(drawOrder.size(), instruction.attachments.size());
  size_t at = first;
  Color lastTint = Color::White();
  Color32 lastColor = Color32::White();
  for (size_t place = 0; place < count; ++place) {
    const SkeletonAttachment* attachment = instruction.attachments[place];
    if (!attachment || attachment->type == AttachmentType::Clipping) continue;
    const int slotIndex = drawOrder[place];
    const SkeletonSlot& slot = skeleton.Slots()[static_cast<size_t>(slotIndex)];
    const auto vertexCount = static_cast<size_t>(attachment->vertexCount);
    if (vertexCount == 0) continue;
    Vector3* positions = &positions_[at];
    if (attachment->type == AttachmentType::Region) {
      const SkeletonBone& bone = skeleton.Bones()[static_cast<size_t>(slot.data->bone)];
      for (size_t v = 0; v < 4; ++v) {
        const float x = attachment->offsets[v * 2];
        const float y = attachment->offsets[v * 2 + 1];
        positions[v] = {x * bone.a + y * bone.b + bone.worldX, x * bone.c + y * bone.d + bone.worldY, 0};
      }
    } else {
      world_.resize(vertexCount * 2);
      attachment->ComputeWorldVertices(skeleton, slotIndex, world_.data());
      for (size_t v = 0; v < vertexCount; ++v) positions[v] = {world_[v * 2], world_[v * 2 + 1], 0};
    }
    // Most neighbours share a colour, and the rounding of a colour costs more than the comparison.
    const Color tint = skeleton.color * slot.color * attachment->color;
    if (tint != lastTint) {
      lastTint = tint;
      lastColor = ToColor32(tint);
    }
    std::fill_n(colors_.begin() + static_cast<ptrdiff_t>(at), vertexCount, lastColor);
    const float* uvs = attachment->uvs.data();
    for (size_t v = 0; v < vertexCount; ++v) uvs_[at + v] = {uvs[v * 2], uvs[v * 2 + 1]};
    if (updateTriangles) {
      for (const uint16_t index : attachment->triangles) triangles_.push_back(static_cast<uint32_t>(at) + index);
    }
    at += vertexCount;
  }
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
  const size_t first = Grow(static_cast<size_t>(attachment.vertexCount));
  for (size_t i = 0; i < static_cast<size_t>(attachment.vertexCount); ++i) {
    positions_[first + i] = {world[i * 2], world[i * 2 + 1], 0};
    colors_[first + i] = color;
    uvs_[first + i] = {attachment.uvs[i * 2], attachment.uvs[i * 2 + 1]};
  }
  if (!updateTriangles) return;
  for (const uint16_t index : attachment.triangles) triangles_.push_back(static_cast<uint32_t>(first) + index);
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
    const auto first = static_cast<uint32_t>(Grow(points));
    for (size_t p = 0; p < points; ++p) {
      positions_[first + p] = {clipIn_[p * 4], clipIn_[p * 4 + 1], 0};
      colors_[first + p] = color;
      uvs_[first + p] = {clipIn_[p * 4 + 2], clipIn_[p * 4 + 3]};
    }
    // The cut of a triangle by a convex polygon is convex: a fan covers it.
    for (uint32_t p = 1; p + 1 < points; ++p) triangles_.insert(triangles_.end(), {first, first + p, first + p + 1});
  }
}

void SkeletonMeshGenerator::ScaleVertexData(float scale) {
  for (size_t i = 0; i < vertexCount_; ++i) {
    positions_[i].x *= scale;
    positions_[i].y *= scale;
  }
}

void SkeletonMeshGenerator::FillVertexData(Mesh& mesh) const {
  // The generator writes every position at z = 0, so a flat box is all the mesh needs to work out.
  mesh.SetPositions(Positions(), FlatBounds(positions_.data(), vertexCount_));
  mesh.SetColors(Colors());
  mesh.SetUvs(0, std::span<const Vector2>(uvs_.data(), vertexCount_));
}

void SkeletonMeshGenerator::FillTriangles(Mesh& mesh) const { mesh.SetIndices(triangles_); }

}  // namespace Engine
