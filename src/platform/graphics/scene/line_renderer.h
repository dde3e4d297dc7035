#pragma once

#include <span>

#include "platform/graphics/scene/strip_renderer.h"

namespace Engine {

/// A ribbon through points that are set on it, in world space or in its transform's.
class LineRenderer : public StripRenderer {
  ENGINE_OBJECT(LineRenderer, StripRenderer);

 public:
  int PositionCount() const { return static_cast<int>(positions_.size()); }
  /// Cuts the list or adds points at the origin.
  void SetPositionCount(int count);
  void SetPositions(std::span<const Vector3> positions) { positions_.assign(positions.begin(), positions.end()); }
  std::span<const Vector3> GetPositions() const { return positions_; }
  /// Out of range: ignored, and the origin is read.
  void SetPosition(int index, Vector3 position);
  Vector3 GetPosition(int index) const;

  /// Joins the last point to the first.
  bool loop = false;
  bool useWorldSpace = true;

  void Describe(Fields& f) override;

 protected:
  void CollectPoints(std::vector<Point>& points) override;
  bool PointsInWorld() const override { return useWorldSpace; }
  bool IsLoop() const override { return loop; }

 private:
  std::vector<Vector3> positions_{{0, 0, 0}, {0, 0, 1}};
};

}  // namespace Engine
