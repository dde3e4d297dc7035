#pragma once

#include <deque>

#include "platform/graphics/scene/strip_renderer.h"

namespace Engine {

/// A ribbon that its transform leaves behind as it moves: a point wherever it has gone at least the minimum distance
/// from the last, each fading after `time` seconds. The newest end follows the transform.
class TrailRenderer : public StripRenderer {
  ENGINE_OBJECT(TrailRenderer, StripRenderer);

 public:
  /// Seconds that a point lasts.
  float time = 5;
  float minVertexDistance = 0.1f;
  /// Adds points while it moves; without, the points it has still age and go.
  bool emitting = true;
  /// Destroys the object once the last point has gone.
  bool autodestruct = false;
  /// At the newest end and the oldest, for a trail without a width curve.
  float startWidth = 1;
  float endWidth = 1;
  /// Likewise without a colour gradient.
  Color startColor = Color::White();
  Color endColor = Color::White();

  /// Forgets every point.
  void Clear();
  /// The points laid down so far, oldest first, without the end at the transform.
  int PositionCount() const { return static_cast<int>(points_.size()); }
  Vector3 GetPosition(int index) const;
  /// Lays a point down here and now, moved or not.
  void AddPosition(Vector3 position);

  void Describe(Fields& f) override;

 protected:
  void CollectPoints(std::vector<Point>& points) override;
  bool PointsInWorld() const override { return true; }
  float OwnWidth(float along) const override { return startWidth + (endWidth - startWidth) * along; }
  Color OwnColor(float along) const override { return Lerp(startColor, endColor, along); }
  void OnEnable() override;

 private:
  struct TimedPoint {
    Vector3 position;
    float bornAt;
  };

  std::deque<TimedPoint> points_;
  bool hadPoints_ = false;
};

}  // namespace Engine
