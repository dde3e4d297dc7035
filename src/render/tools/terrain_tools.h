#pragma once

#include <vector>

#include "platform/math/bounds.h"
#include "platform/objects/scene_object.h"

namespace Quorvel {

/// Marks the object that stands for a terrain layer.
class TerrainLayerObjectProxy : public Component {
  ENGINE_OBJECT(TerrainLayerObjectProxy, Component);

 public:
  /// The first active one of the active scene, in hierarchy order, or null.
  static SceneObject* SearchLayerObject(std::string_view layerPath);

  void Describe(Fields& f) override;

  std::string orignalLayerPath;
};

/// Holds shapes for an editor to show.
class TerrainDebugDraw : public Component {
  ENGINE_OBJECT(TerrainDebugDraw, Component);

 public:
  static inline std::vector<Bounds> drawBoundsList;
  static inline std::vector<Vector3> drawNormalList;
  static inline float drawRadius = 0;
};

}  // namespace Quorvel
