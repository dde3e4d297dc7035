#pragma once

#include <span>

#include "platform/math/vector.h"

namespace Engine {

/// Whether a point lies inside a closed polygon, by the even-odd rule, so a polygon may cross itself. Points on an
/// edge may fall either way. Fewer than three corners hold nothing.
bool PointInPolygon(Vector2 point, std::span<const Vector2> corners);

}  // namespace Engine
