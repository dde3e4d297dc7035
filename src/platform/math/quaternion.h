#pragma once

#include "platform/math/vector.h"

namespace Engine {

/// A rotation; the identity by default. All angles are in degrees.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quaternion Identity() { return {}; }
  /// Turns about z, then x, then y.
  static Quaternion Euler(Vector3 degrees);
  static Quaternion Euler(float x, float y, float z) { return Euler(Vector3{x, y, z}); }
  /// The identity for a zero axis.
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  /// Points z along `forward` with y as close to `up` as it can be. The identity for a zero direction.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  /// The shortest turn from one direction to another.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);

  /// The reverse of Euler, each angle from 0 up to 360.
  Vector3 EulerAngles() const;

  constexpr bool operator==(const Quaternion&) const = default;
};

/// `b` first, then `a`.
constexpr Quaternion operator*(Quaternion a, Quaternion b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
constexpr Quaternion& operator*=(Quaternion& a, Quaternion b) { return a = a * b; }

constexpr Vector3 operator*(Quaternion q, Vector3 v) {
  const Vector3 axis{q.x, q.y, q.z};
  const Vector3 twice = 2 * Cross(axis, v);
  return v + q.w * twice + Cross(axis, twice);
}

constexpr float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
constexpr Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
/// Whether both stand for nearly the same rotation; `==` is exact.
inline bool Near(Quaternion a, Quaternion b) { return std::abs(Dot(a, b)) > 1 - 1e-6f; }

/// The identity for a quaternion of no length.
Quaternion Normalized(Quaternion q);
float Angle(Quaternion a, Quaternion b);
/// Takes the short way round and clamps `t`.
Quaternion Slerp(Quaternion from, Quaternion to, float t);
Quaternion SlerpUnclamped(Quaternion from, Quaternion to, float t);
Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

}  // namespace Engine
