#include "platform/skeleton2d/skeleton_mesh.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/math/float4.h"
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

Float4 Load4(const Color& color) { return Float4{color.r, color.g, color.b, color.a}; }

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
  version = 0;
}

void SkeletonRenderInstruction::Set(const SkeletonRenderInstruction& other) {
  attachments.assign(other.attachments.begin(), other.attachments.end());
  material = other.material;
  rawVertexCount = other.rawVertexCount;
  rawTriangleCount = other.rawTriangleCount;
  hasActiveClipping = other.hasActiveClipping;
  version = other.version;
}

bool SkeletonRenderInstruction::GeometryNotEqual(const SkeletonRenderInstruction& a,
                                                 const SkeletonRenderInstruction& b) {
  // Clipped triangles follow the pose, so they are never the same.
  if (a.hasActiveClipping || b.hasActiveClipping) return true;
  if (a.version == b.version) return false;
  return a.rawVertexCount != b.rawVertexCount || a.rawTriangleCount != b.rawTriangleCount ||
         a.attachments != b.attachments;
}

void SkeletonMeshGenerator::GenerateSingleSubmeshInstruction(SkeletonRenderInstruction& instruction,
                                                             const Skeleton& skeleton, Material* material) {
  // Written over in place: from one frame to the next mostly the pose changes, and the attachments stay.
  static uint64_t lastVersion = 0;
  const std::vector<int>& drawOrder = skeleton.DrawOrder();
  const std::vector<SkeletonSlot>& slots = skeleton.Slots();
  bool changed = instruction.version == 0 || instruction.attachments.size() != drawOrder.size();
  instruction.attachments.resize(drawOrder.size());
  instruction.material = material;
  int vertexCount = 0;
  int triangleCount = 0;
  bool hasActiveClipping = false;
  for (size_t place = 0; place < drawOrder.size(); ++place) {
    const SkeletonSlot& slot = slots[static_cast<size_t>(drawOrder[place])];
    // A slot that shows nothing, or shows it fully transparent, is left out; so is its clipping.
    const SkeletonAttachment* attachment = slot.color.a > 0 ? slot.attachment : nullptr;
    if (instruction.attachments[place] != attachment) {
      instruction.attachments[place] = attachment;
      changed = true;
    }
    if (!attachment) continue;
    if (attachment->type == AttachmentType::Clipping) {
      hasActiveClipping = true;
      continue;
    }
    vertexCount += attachment->vertexCount;
    triangleCount += static_cast<int>(attachment->triangles.size());
  }
  instruction.rawVertexCount = vertexCount;
  instruction.rawTriangleCount = triangleCount;
  instruction.hasActiveClipping = hasActiveClipping;
  if (changed) instruction.version = ++lastVersion;
}

void SkeletonMeshGenerator::Begin() {
  vertexCount_ = 0;
  low_ = {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
  high_ = -low_;
  hasBounds_ = true;
  triangles_.clear();
}

size_t SkeletonMeshGenerator::Grow(size_t count) {
  const size_t first = vertexCount_;
  vertexCount_ += count;
  // Each stream on its own: what a mesh gives back in exchange may have been filled by someone else.
  if (positions_.size() < vertexCount_) positions_.resize(vertexCount_);
  if (colors_.size() < vertexCount_) colors_.resize(vertexCount_);
  if (uvs_.size() < vertexCount_ * 2) uvs_.resize(vertexCount_ * 2);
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
  const Float4 skeletonTint = Load4(skeleton.color);
  Float4 lastTint = Load4(Color::White());
  Color32 lastColors[4] = {Color32::White(), Color32::White(), Color32::White(), Color32::White()};
  // The box grows with each vertex while it is in registers, which costs less than a pass over the positions. A
  // region's four corners grow it at once, one lane each.
  float minX = low_.x, minY = low_.y, maxX = high_.x, maxY = high_.y;
  Float4 lowX = Float4{} + minX, lowY = Float4{} + minY, highX = Float4{} + maxX, highY = Float4{} + maxY;
  const auto extend = [&](float x, float y) {
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  };
  const std::vector<SkeletonSlot>& slots = skeleton.Slots();
  const std::vector<SkeletonBone>& bones = skeleton.Bones();
  for (size_t place = 0; place < count; ++place) {
    const SkeletonAttachment* attachment = instruction.attachments[place];
    if (!attachment || attachment->type == AttachmentType::Clipping) continue;
    const int slotIndex = drawOrder[place];
    const SkeletonSlot& slot = slots[static_cast<size_t>(slotIndex)];
    const auto vertexCount = static_cast<size_t>(attachment->vertexCount);
    if (vertexCount == 0) continue;
    Vector3* positions = &positions_[at];
    if (attachment->type == AttachmentType::Region) {
      const SkeletonBone& bone = bones[static_cast<size_t>(slot.data->bone)];
      const Float4 pairs = Load4(&attachment->offsets[0]), morePairs = Load4(&attachment->offsets[4]);
      const Float4 xs = __builtin_shufflevector(pairs, morePairs, 0, 2, 4, 6);
      const Float4 ys = __builtin_shufflevector(pairs, morePairs, 1, 3, 5, 7);
      const Float4 worldXs = xs * bone.a + ys * bone.b + bone.worldX;
      const Float4 worldYs = xs * bone.c + ys * bone.d + bone.worldY;
      // Interleaved as x, y, 0 for each corner: three blocks of four floats.
      const Float4 zero{};
      const Float4 first2 = __builtin_shufflevector(worldXs, worldYs, 0, 4, 1, 5);
      const Float4 last2 = __builtin_shufflevector(worldXs, worldYs, 2, 6, 3, 7);
      const Float4 middle = __builtin_shufflevector(first2, last2, 3, 3, 4, 5);
      static_assert(sizeof(Vector3) * 4 == sizeof(Float4) * 3);
      float* floats = &positions->x;
      Store4(floats, __builtin_shufflevector(first2, zero, 0, 1, 4, 2));
      Store4(floats + 4, __builtin_shufflevector(middle, zero, 0, 4, 2, 3));
      Store4(floats + 8, __builtin_shufflevector(last2, zero, 4, 2, 3, 4));
      lowX = worldXs < lowX ? worldXs : lowX, highX = highX < worldXs ? worldXs : highX;
      lowY = worldYs < lowY ? worldYs : lowY, highY = highY < worldYs ? worldYs : highY;
    } else {
      world_.resize(vertexCount * 2);
      attachment->ComputeWorldVertices(skeleton, slotIndex, world_.data());
      for (size_t v = 0; v < vertexCount; ++v) {
        positions[v] = {world_[v * 2], world_[v * 2 + 1], 0};
        extend(positions[v].x, positions[v].y);
      }
    }
    // Most neighbours share a colour, and the rounding of a colour costs more than the comparison.
    const Float4 tint = skeletonTint * Load4(slot.color) * Load4(attachment->color);
    // Equal bits round to equal bytes, so the bits are what is compared.
    if (std::memcmp(&tint, &lastTint, sizeof(tint)) != 0) {
      lastTint = tint;
      std::fill_n(lastColors, 4, ToColor32(Color{tint[0], tint[1], tint[2], tint[3]}));
    }
    Color32* colors = &colors_[at];
    float* uvs = &uvs_[at * 2];
    if (vertexCount == 4) {
      // A region's four corners, copied by a fixed size that needs no call. The colours come from a block written
      // earlier: one built just before the copy would have to wait for its own stores.
      std::memcpy(colors, lastColors, sizeof(lastColors));
      std::memcpy(uvs, attachment->uvs.data(), 8 * sizeof(float));
    } else {
      std::fill_n(colors, vertexCount, lastColors[0]);
      std::copy_n(attachment->uvs.data(), vertexCount * 2, uvs);
    }
    if (updateTriangles) {
      for (const uint16_t index : attachment->triangles) triangles_.push_back(static_cast<uint32_t>(at) + index);
    }
    at += vertexCount;
  }
  for (int lane = 0; lane < 4; ++lane) {
    minX = std::min(minX, lowX[lane]), maxX = std::max(maxX, highX[lane]);
    minY = std::min(minY, lowY[lane]), maxY = std::max(maxY, highY[lane]);
  }
  low_ = {minX, minY};
  high_ = {maxX, maxY};
}

void SkeletonMeshGenerator::AddSubmesh(const SkeletonRenderInstruction& instruction, const Skeleton& skeleton,
                                       bool updateTriangles) {
  // Rare enough that the box is worked out afterwards.
  hasBounds_ = false;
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
  }
  std::copy_n(attachment.uvs.data(), static_cast<size_t>(attachment.vertexCount) * 2,
              uvs_.begin() + static_cast<ptrdiff_t>(first * 2));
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
      uvs_[(first + p) * 2] = clipIn_[p * 4 + 2];
      uvs_[(first + p) * 2 + 1] = clipIn_[p * 4 + 3];
    }
    // The cut of a triangle by a convex polygon is convex: a fan covers it.
    for (uint32_t p = 1; p + 1 < points; ++p) triangles_.insert(triangles_.end(), {first, first + p, first + p + 1});
  }
}

void SkeletonMeshGenerator::ScaleVertexData(float scale) {
  // A skeleton that shows nothing may never have grown the streams, which then have no first element to point at.
  if (vertexCount_ == 0) return;
  // Every position lies at z = 0, which scaling keeps, so the positions are scaled as one run of numbers.
  static_assert(sizeof(Vector3) == 3 * sizeof(float));
  float* values = &positions_.data()->x;
  const size_t count = vertexCount_ * 3;
  size_t i = 0;
  for (; i + 4 <= count; i += 4) Store4(values + i, Load4(values + i) * scale);
  for (; i < count; ++i) values[i] *= scale;
  const Vector2 low = low_ * scale, high = high_ * scale;
  low_ = Min(low, high);
  high_ = Max(low, high);
}

void SkeletonMeshGenerator::FillVertexData(Mesh& mesh) {
  // The generator writes every position at z = 0, so a flat box is all the mesh needs.
  const Bounds bounds = !hasBounds_        ? FlatBounds(positions_.data(), vertexCount_)
                        : vertexCount_ > 0 ? Bounds::MinMax({low_.x, low_.y, 0}, {high_.x, high_.y, 0})
                                           : Bounds{};
  positions_.resize(vertexCount_);
  colors_.resize(vertexCount_);
  uvs_.resize(vertexCount_ * 2);
  mesh.ExchangeVertices(positions_, colors_, uvs_, bounds);
  vertexCount_ = 0;
  hasBounds_ = false;
}

void SkeletonMeshGenerator::FillTriangles(Mesh& mesh) const { mesh.SetIndices(triangles_); }

}  // namespace Engine
