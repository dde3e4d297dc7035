#pragma once

#include <vector>

#include "platform/objects/object.h"
#include "scenes/culling/culling_sweep.h"

namespace Engine {
class Renderer;
}

namespace Quorvel {

struct RSceneData;
class RSceneMaterials;
class RSceneMeshs;
class RSceneNodeTree;

/// A renderer of a map, which is shown while it is in range and its material is fit to be seen.
struct CullingRenderItem {
  void SetIsActive(bool value);
  void SetIsMaterialCanRendering(bool value);
  /// Also moves the object to the default or the invisible layer, unless it is on the walkable one.
  void UpdateRenderVisibility();

  Ref<Renderer> renderer;
  /// As it was when the map was built.
  Vector3 postion;
  /// Of its record in the map's data.
  uint32_t index = 0;
  CullingDisType cullingDisType = CullingDisType::CullNone;
  /// In range.
  bool isActive = true;
  bool isMaterialCanRendering = false;
  /// What can be bumped into does not wait for its material.
  bool isCollider = false;
};

/// Shows a map's renderers by their distance from a centre, and has their meshes and materials loaded as it does.
class RSceneCulling {
 public:
  RSceneCulling();

  void Initialize(const RSceneData& sceneData, const RSceneNodeTree& nodeTree, RSceneMeshs& meshs,
                  RSceneMaterials& materials);
  /// Factor and switch go back to their defaults.
  void Release();

  /// Decides about every renderer at once.
  void StartCullingForLoad();
  void Update();
  void UpdateCull(size_t maxCheckCount);

  void SetCenterPosition(Vector3 position) { sweep_.centerPosition = position; }
  void SetCullingDistanceFactor(float factor) { sweep_.cullingDistanceFactor = factor; }
  /// Waits for the centre to move, except that `immediately` lets switching off show everything now.
  void SetCullEnable(bool enable, bool immediately);

 private:
  /// What a sweep reads of one renderer, kept apart from its item: a frame's checks then touch half the memory, and
  /// on a large map that memory is not in the nearest caches.
  struct RangeProbe {
    Vector3 position;
    CullingDisType cullingDisType = CullingDisType::CullNone;
    /// The same as the item's.
    bool isActive = true;
  };

  void SetRendererActive(size_t index, bool isActive);

  CullingSweep sweep_;
  /// Never resized while a map is shown: the materials point into it.
  std::vector<CullingRenderItem> cullingList_;
  /// One for each item.
  std::vector<RangeProbe> probes_;
  RSceneMeshs* sceneMeshs_ = nullptr;
  RSceneMaterials* sceneMaterials_ = nullptr;
  bool isCullEnable_ = true;
};

}  // namespace Quorvel
