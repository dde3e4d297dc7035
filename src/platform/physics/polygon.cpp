#include "platform/physics/polygon.h"

namespace Engine {

bool PointInPolygon(Vector2 point, std::span<const Vector2> corners) {
  if (corners.size() < 3) return false;
  bool inside = false;
  // Counts the edges that a ray from the point toward +x crosses; each edge owns its lower end only, so a ray through
  // a corner counts it once.
  for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
    const Vector2 a = corners[i];
    const Vector2 b = corners[j];
    if ((a.y > point.y) != (b.y > point.y)) {
      const float crossX = a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (point.x < crossX) inside = !inside;
    }
  }
  return inside;
}

}  // namespace Engine
