#pragma once

#include <vector>

#include "platform/math/vector.h"
#include "platform/objects/component.h"

namespace Engine {

/// A flat closed polygon in the object's x-y plane, for telling whether a point lies inside it.
class PolygonCollider2D final : public Component {
  ENGINE_OBJECT(PolygonCollider2D, Component);

 public:
  /// Whether a point of the world, seen along z, lies inside the polygon as the object's transform places it.
  bool OverlapPoint(Vector2 worldPoint) const;

  void Describe(Fields& f) override;

  bool autoTiling = false;
  std::vector<Vector2> points;
};

}  // namespace Engine
