/*
 * Compares aspect ratios to choose the axis that drives scaling, and axis ratios to size a
 * covering picture.
 */
#include "widgets/layout/screen_fit.h"

#include <algorithm>

namespace Quorvel {

float MatchWidthOrHeightFor(Engine::Vector2 screen, Engine::Vector2 reference) {
  return screen.x / screen.y > reference.x / reference.y ? 1.0f : 0.0f;
}

std::optional<float> CoverScale(Engine::Vector2 room, Engine::Vector2 size, bool mayShrink) {
  if (room.x == 0 || room.y == 0 || size.x == 0 || size.y == 0) return std::nullopt;
  // The larger ratio leaves no gap; the other axis may overflow.
  const float cover = std::max(room.x / size.x, room.y / size.y);
  return mayShrink ? cover : std::max(cover, 1.0f);
}

}  // namespace Quorvel
