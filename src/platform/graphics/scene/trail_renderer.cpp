/*
 * Turns the path of a moving transform into the timed points of a ribbon. Positions are queued
 * with their time of birth, oldest at the front, so expiry takes from the front and drawing walks
 * from the back. CollectPoints expires old points, adds a new one if due, then writes the list for
 * the base class.
 */
#include "platform/graphics/scene/trail_renderer.h"

#include "platform/assets/fields/fields.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"

namespace Engine {

void TrailRenderer::Clear() { points_.clear(); }

Vector3 TrailRenderer::GetPosition(int index) const {
  return index >= 0 && index < PositionCount() ? points_[static_cast<size_t>(index)].position : Vector3{};
}

void TrailRenderer::AddPosition(Vector3 position) {
  points_.push_back({position, Time::GameTime()});
  hadPoints_ = true;
}

void TrailRenderer::OnEnable() {
  StripRenderer::OnEnable();
  // What it left before it was switched off is not joined to where it is now.
  points_.clear();
}

void TrailRenderer::CollectPoints(std::vector<Point>& points) {
  const float now = Time::GameTime();
  while (!points_.empty() && now - points_.front().bornAt >= time) points_.pop_front();
  const Vector3 here = GetTransform().Position();
  // Comparing squared lengths spares a square root: with a minimum of 0.1, a squared distance of
  // 0.01 is enough.
  if (emitting &&
      (points_.empty() || SquaredLength(here - points_.back().position) >= minVertexDistance * minVertexDistance)) {
    AddPosition(here);
  }
  points.clear();
  if (points_.empty()) {
    // An emitting trail has just gained a point if it had none, so an empty queue here means that
    // emitting is off. The exchange lets one emptying ask for destruction once, and a trail that
    // has had no points is kept.
    if (autodestruct && std::exchange(hadPoints_, false)) Destroy(&GetObject());
    return;
  }
  // Newest first, so that "along" is the age of the point as a share of the lifetime.
  const float life = time > 0 ? time : 1;
  if (emitting) points.push_back({here, 0});
  for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
    // A point laid at the transform in this call would repeat the end added above and make a
    // segment of no length.
    if (emitting && it == points_.rbegin() && it->position == here) continue;
    // With a lifetime of 5, a point 2 seconds old lies at 0.4.
    points.push_back({it->position, std::min((now - it->bornAt) / life, 1.f)});
  }
}

void TrailRenderer::Describe(Fields& f) {
  StripRenderer::Describe(f);
  f.Field("time", time);
  f.Field("minVertexDistance", minVertexDistance);
  f.Field("emitting", emitting);
  f.Field("autodestruct", autodestruct);
  f.Field("startWidth", startWidth);
  f.Field("endWidth", endWidth);
  f.Field("startColor", startColor);
  f.Field("endColor", endColor);
}

}  // namespace Engine
