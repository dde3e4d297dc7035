#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/graphics/scene/light.h"
#include "platform/math/bounds.h"

namespace Engine {

class BatchGroup;
class Camera;
class Material;
class Mesh;
class Renderer;

struct CullingParameters {
  /// What the camera sees. Replace the frustum to cull by another matrix or other planes.
  static CullingParameters Of(Camera& camera);

  /// Decides which canvases are seen. Without one, none are.
  Camera* camera = nullptr;
  Frustum frustum;
  int32_t layerMask = -1;
  bool lights = true;
  /// For a shadow pass: whether casters are gathered, and how far from the camera their shadows reach.
  bool shadowCasters = false;
  float shadowDistance = 0;
};

struct VisibleLight {
  Ref<Light> light;
  LightType type = LightType::Point;
  Color finalColor;
  Matrix4x4 localToWorld;
  float range = 0;
};

/// One material slot of a renderer in view.
struct VisibleSurface {
  Renderer* renderer;
  Mesh* mesh;
  Material* material;
  const Matrix4x4* meshToWorld;
  Bounds bounds;
  uint32_t renderingLayerMask;
  uint32_t sortingKey;  ///< See SortingKey.
  /// The renderer's SortingFudge, taken while it is at hand, so that sorting reads the surfaces alone.
  float sortingFudge;
  int16_t queue;
  uint8_t layer;
  uint8_t subMesh;
};

/// A number that orders by sorting layer, then by sorting order.
uint32_t SortingKey(int32_t sortingLayer, int32_t sortingOrder);

/// What one view holds. It is good until the end of the frame; keep the object, and culling allocates nothing.
class CullingResults {
 public:
  /// Replaces the content, and marks the renderers found as visible.
  void Cull(const CullingParameters& parameters);

  const CullingParameters& Parameters() const { return parameters_; }
  std::span<const VisibleSurface> Surfaces() const { return surfaces_; }
  std::span<const VisibleLight> VisibleLights() const { return lights_; }
  /// All that cast shadows, in view or not, and the box around them.
  std::span<const VisibleSurface> ShadowCasters() const { return casters_; }
  const std::optional<Bounds>& ShadowCasterBounds() const { return casterBounds_; }

  /// For each visible light, the number that shaders get for it in "_ObjectLights", or -1 to leave it out. It starts
  /// as 0, 1, 2...
  std::span<int> LightIndexMap() { return lightIndexMap_; }
  /// The mapped numbers of the four lights that reach a surface most strongly, then -1.
  Vector4 LightsOf(const VisibleSurface& surface) const;

  bool Sees(const BatchGroup& group) const;

 private:
  void CullRenderers();
  void CullLights();

  CullingParameters parameters_;
  std::vector<VisibleSurface> surfaces_;
  std::vector<VisibleSurface> casters_;
  std::optional<Bounds> casterBounds_;
  std::vector<VisibleLight> lights_;
  std::vector<int> lightIndexMap_;
};

}  // namespace Engine
