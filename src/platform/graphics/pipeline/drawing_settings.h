#pragma once

#include <array>
#include <optional>

#include "platform/graphics/resources/material.h"

namespace Engine {

/// What draws are ordered by, most significant first. Settings hold these as numbers.
enum class SortingCriteria : int32_t {
  None = 0,
  SortingLayer = 1,
  RenderQueue = 2,
  BackToFront = 4,
  /// In coarse steps, which leaves room to group by material.
  QuantizedFrontToBack = 8,
  OptimizeStateChanges = 16,
  CanvasOrder = 32,
  CommonOpaque = SortingLayer | RenderQueue | QuantizedFrontToBack | OptimizeStateChanges | CanvasOrder,
  CommonTransparent = SortingLayer | RenderQueue | BackToFront | OptimizeStateChanges,
};

/// Both ends count.
struct RenderQueueRange {
  int lowest = 0;
  int highest = RenderQueue::Last;

  static constexpr RenderQueueRange Opaque() { return {0, RenderQueue::GeometryLast}; }
  static constexpr RenderQueueRange Transparent() { return {RenderQueue::GeometryLast + 1, RenderQueue::Last}; }

  constexpr bool Contains(int queue) const { return queue >= lowest && queue <= highest; }
};

/// Which of the culled things a draw takes.
struct FilteringSettings {
  RenderQueueRange queues;
  int32_t layerMask = -1;
  /// Any shared bit will do. Canvases have bit 0.
  uint32_t renderingLayerMask = ~0u;
};

struct DrawingSettings {
  static constexpr size_t kMaxTags = 8;

  /// Each thing is drawn with its shader's pass of each tag, in this order. The first empty tag ends the list.
  std::array<PropertyId, kMaxTags> tags{};
  SortingCriteria sorting = SortingCriteria::CommonOpaque;
  /// Where distances are measured from, and along which direction in an orthographic view.
  Vector3 eye;
  std::optional<Vector3> viewAxis;

  /// Replaces the material of whatever has a pass with one of the tags.
  Ref<Material> overrideMaterial;
  int overrideMaterialPass = 0;

  /// What each renderer's own data is handed to the shader.
  bool lightmaps = true;
  bool lightIndices = false;

  /// Measures distances as the camera sees them.
  void SortFor(const class Camera& camera);
};

/// Parts of the render state that replace those of every material.
struct RenderStateBlock {
  std::optional<bool> depthWrite;
  std::optional<CompareFunction> depthTest;
  std::optional<CullMode> cull;
};

}  // namespace Engine
