#pragma once

#include <span>
#include <vector>

#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/scene/camera.h"

namespace Engine {

/// One draw: a run of a mesh's indices with a material.
struct Batch {
  Ref<Mesh> mesh;
  IndexRange indices;
  Ref<Material> material;
  /// Wins over the material: the place for "_MainTex" and a clip rectangle.
  MaterialPropertyBlock properties;
};

/// Batches that are drawn together, in their order, every frame until the group is hidden or destroyed. This is how a
/// canvas reaches the screen: it keeps one group for each sorting order, and touches it only when something changed.
///
/// A camera draws a group with its transparent renderers, sorted among them by sorting layer, order and distance, using
/// the pass tagged "Forward" or "SRPDefaultUnlit". Groups that tie are drawn in the order shown. Overlay groups come
/// after all cameras, on fresh depth and stencil buffers, with pass 0.
class BatchGroup {
 public:
  enum class Placement : uint8_t {
    Overlay,    ///< Its world is the screen, in pixels from the bottom left.
    OneCamera,  ///< In the world, for `camera` alone.
    World,      ///< In the world, for every camera.
  };

  BatchGroup() = default;
  BatchGroup(const BatchGroup&) = delete;
  BatchGroup& operator=(const BatchGroup&) = delete;
  ~BatchGroup() { SetShown(false); }

  /// The groups that are shown, in the order shown.
  static std::span<BatchGroup* const> All();

  /// A new group is hidden.
  void SetShown(bool shown);
  bool IsShown() const { return shown_; }

  /// Forgets the batches but keeps their storage, so that filling the group again allocates nothing.
  void Clear() { count_ = 0; }
  /// Appends a batch with no properties. The reference is good until the next Add.
  Batch& Add(Mesh* mesh, IndexRange indices, Material* material);
  std::span<Batch> Batches() { return {batches_.data(), count_}; }
  std::span<const Batch> Batches() const { return {batches_.data(), count_}; }

  Placement placement = Placement::Overlay;
  Ref<Camera> camera;
  /// From the space of the meshes.
  Matrix4x4 localToWorld;
  /// Tested against a camera's culling mask.
  int layer = 0;
  int32_t sortingLayer = 0;
  int32_t sortingOrder = 0;

 private:
  std::vector<Batch> batches_;
  size_t count_ = 0;
  bool shown_ = false;
};

}  // namespace Engine
