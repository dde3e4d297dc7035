/*
 * Holds the list of points that StripRenderer turns into a ribbon. CollectPoints hands them over
 * at each rebuild, so edits made between rebuilds cost no mesh work.
 */
#include "platform/graphics/scene/line_renderer.h"

#include "platform/assets/fields/fields.h"
#include "platform/assets/fields/math_fields.h"

namespace Engine {

// A negative count is taken as 0, since the cast to size_t would make it huge.
void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index >= 0 && index < PositionCount()) positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < PositionCount() ? positions_[static_cast<size_t>(index)] : Vector3{};
}

void LineRenderer::CollectPoints(std::vector<Point>& points) {
  points.clear();
  const size_t count = positions_.size();
  for (size_t i = 0; i < count; ++i) {
    // Three points get 0, 0.5 and 1. A lone point gets 0, which avoids dividing by zero.
    points.push_back({positions_[i], count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.f});
  }
}

void LineRenderer::Describe(Fields& f) {
  StripRenderer::Describe(f);
  f.Field("positions", positions_);
  f.Field("loop", loop);
  f.Field("useWorldSpace", useWorldSpace);
}

}  // namespace Engine
