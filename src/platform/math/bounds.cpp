/*
 * Casts rays against planes and boxes, moves boxes by matrices and takes the six planes of a
 * frustum from a clip matrix. A ray that misses gives nullopt, so a distance of 0 is a real hit.
 */
#include "platform/math/bounds.h"

#include <algorithm>

namespace Engine {

Plane Plane::Through(Vector3 point, Vector3 normal) {
  normal = Normalized(normal);
  return {normal, -Dot(normal, point)};
}

std::optional<float> Plane::Raycast(const Ray& ray) const {
  const float approach = Dot(ray.direction, normal);
  if (approach == 0) return std::nullopt;
  const float along = -DistanceTo(ray.origin) / approach;
  return along >= 0 ? std::optional(along) : std::nullopt;
}

// Intersects the ray's spans between each pair of faces. From z = -5 along +z, a box from -1 to 1
// gives enter 4 and leave 6.
std::optional<float> Bounds::Raycast(const Ray& ray) const {
  const Vector3 low = Min() - ray.origin;
  const Vector3 high = Max() - ray.origin;
  float enter = 0;
  float leave = Math::kInfinity;
  for (int axis = 0; axis < 3; ++axis) {
    const float speed = ray.direction[axis];
    if (speed == 0) {
      // A ray parallel to these faces must start between them; dividing by 0 could give NaN.
      if (low[axis] > 0 || high[axis] < 0) return std::nullopt;
      continue;
    }
    enter = std::max(enter, std::min(low[axis] / speed, high[axis] / speed));
    leave = std::min(leave, std::max(low[axis] / speed, high[axis] / speed));
  }
  return enter <= leave ? std::optional(enter) : std::nullopt;
}

Bounds Bounds::Transformed(const Matrix4x4& matrix) const {
  const auto& c = matrix.columns;
  return {matrix.MultiplyPointAffine(center),
          Abs(c[0].XYZ()) * extents.x + Abs(c[1].XYZ()) * extents.y + Abs(c[2].XYZ()) * extents.z};
}

Frustum Frustum::FromMatrix(const Matrix4x4& worldToClip) {
  Frustum frustum;
  for (int i = 0; i < 6; ++i) {
    // Inside means -w <= x <= w, so i = 0 gives w + x >= 0, the left plane.
    const Vector4 plane = worldToClip.Row(3) + worldToClip.Row(i / 2) * (i % 2 == 0 ? 1.f : -1.f);
    const float length = Length(plane.XYZ());
    // A plane without a normal becomes all zeros, which rejects nothing in the Intersects tests.
    frustum.planes[i] = length > 0 ? Plane{plane.XYZ() / length, plane.w / length} : Plane{{}, 0};
  }
  return frustum;
}

}  // namespace Engine
