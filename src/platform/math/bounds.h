#pragma once

#include <optional>

#include "platform/math/matrix.h"

namespace Engine {

/// A half line. Distances along it are in lengths of `direction`, which should be 1.
struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::Forward();

  constexpr Vector3 PointAt(float distance) const { return origin + direction * distance; }
};

/// The points p with Dot(normal, p) + distance == 0.
struct Plane {
  Vector3 normal = Vector3::Up();
  float distance = 0;

  static Plane Through(Vector3 point, Vector3 normal);
  /// The normal faces the side from which the points run clockwise.
  static Plane Through(Vector3 a, Vector3 b, Vector3 c) { return Through(a, Cross(b - a, c - a)); }

  /// Positive on the side that the normal points to.
  constexpr float DistanceTo(Vector3 point) const { return Dot(normal, point) + distance; }
  /// How far along the ray it meets the plane; nothing when it is parallel or points away.
  std::optional<float> Raycast(const Ray& ray) const;
};

/// A box aligned with the axes. `extents` is half its size.
struct Bounds {
  Vector3 center;
  Vector3 extents;

  static constexpr Bounds CenterSize(Vector3 center, Vector3 size) { return {center, size / 2}; }
  static constexpr Bounds MinMax(Vector3 min, Vector3 max) { return {(min + max) / 2, (max - min) / 2}; }

  constexpr Vector3 Min() const { return center - extents; }
  constexpr Vector3 Max() const { return center + extents; }
  constexpr Vector3 Size() const { return extents * 2; }

  constexpr void Encapsulate(Vector3 point) { *this = MinMax(Engine::Min(Min(), point), Engine::Max(Max(), point)); }
  constexpr void Encapsulate(const Bounds& other) {
    *this = MinMax(Engine::Min(Min(), other.Min()), Engine::Max(Max(), other.Max()));
  }

  /// The faces count as inside.
  constexpr bool Contains(Vector3 point) const { return ClosestPoint(point) == point; }
  constexpr bool Intersects(const Bounds& other) const {
    const Vector3 gap = Abs(center - other.center) - extents - other.extents;
    return gap.x <= 0 && gap.y <= 0 && gap.z <= 0;
  }
  constexpr Vector3 ClosestPoint(Vector3 point) const { return Engine::Min(Engine::Max(point, Min()), Max()); }
  /// How far along the ray it enters the box; 0 from inside.
  std::optional<float> Raycast(const Ray& ray) const;
  /// The least aligned box around this one after `matrix` has moved it.
  Bounds Transformed(const Matrix4x4& matrix) const;

  constexpr bool operator==(const Bounds&) const = default;
};

/// What a camera sees.
struct Frustum {
  /// Facing inwards: left, right, bottom, top, near, far.
  Plane planes[6];

  /// `worldToClip` is the projection times the view matrix.
  static Frustum FromMatrix(const Matrix4x4& worldToClip);

  /// The tests are conservative: a shape just outside a corner may pass.
  constexpr bool Intersects(const Bounds& box) const {
    for (const Plane& plane : planes) {
      if (plane.DistanceTo(box.center) + Dot(Abs(plane.normal), box.extents) < 0) return false;
    }
    return true;
  }
  constexpr bool IntersectsSphere(Vector3 center, float radius) const {
    for (const Plane& plane : planes) {
      if (plane.DistanceTo(center) + radius < 0) return false;
    }
    return true;
  }
};

}  // namespace Engine
