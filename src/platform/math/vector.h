/*
 * Small value types of two, three and four floats, with their arithmetic. The operators, Dot and
 * Scale are written out for each type, while most other functions are templates that reach the
 * components through operator[] and kAxisCount or build on the operators. Length, Distance,
 * Normalized and Near all come down to Dot, so a change there reaches each of them. Arguments are
 * taken by copy, except the left side of a compound assignment, which is changed in place.
 */
#pragma once

#include <type_traits>

#include "platform/math/scalar.h"

// Space is left-handed: x right, y up, z forward.
namespace Engine {

/// Points closer than the root of this count as the same place (see Near).
inline constexpr float kNearSquaredDistance = 1e-10f;
/// Vectors this short have no usable direction.
inline constexpr float kShortestLength = 1e-5f;

// Two floats and nothing else, which kAxisCount relies on. A default one is zero.
struct Vector2 {
  float x = 0, y = 0;

  static constexpr Vector2 Zero() { return {}; }
  static constexpr Vector2 One() { return {1, 1}; }
  static constexpr Vector2 Right() { return {1, 0}; }
  static constexpr Vector2 Left() { return {-1, 0}; }
  static constexpr Vector2 Up() { return {0, 1}; }
  static constexpr Vector2 Down() { return {0, -1}; }

  // Axis 0 is x and every other index means y; the index is not checked.
  constexpr float& operator[](int axis) { return axis == 0 ? x : y; }
  constexpr float operator[](int axis) const { return axis == 0 ? x : y; }
  // Exact, component by component: 0 equals -0, and a vector holding NaN does not equal even
  // itself. Near is the comparison for computed values.
  constexpr bool operator==(const Vector2&) const = default;
};

// A point, direction or scale in space; like its siblings it holds only floats, in axis order.
struct Vector3 {
  float x = 0, y = 0, z = 0;

  static constexpr Vector3 Zero() { return {}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
  static constexpr Vector3 Left() { return {-1, 0, 0}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Down() { return {0, -1, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
  static constexpr Vector3 Back() { return {0, 0, -1}; }

  constexpr Vector2 XY() const { return {x, y}; }
  // An index other than 0 or 1 means z.
  constexpr float& operator[](int axis) { return axis == 0 ? x : (axis == 1 ? y : z); }
  constexpr float operator[](int axis) const { return axis == 0 ? x : (axis == 1 ? y : z); }
  constexpr bool operator==(const Vector3&) const = default;
};

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;

  static constexpr Vector4 Zero() { return {}; }
  static constexpr Vector4 One() { return {1, 1, 1, 1}; }

  constexpr Vector2 XY() const { return {x, y}; }
  constexpr Vector3 XYZ() const { return {x, y, z}; }
  // An index other than 0, 1 or 2 means w.
  constexpr float& operator[](int axis) { return axis == 0 ? x : (axis == 1 ? y : (axis == 2 ? z : w)); }
  constexpr float operator[](int axis) const { return axis == 0 ? x : (axis == 1 ? y : (axis == 2 ? z : w)); }
  constexpr bool operator==(const Vector4&) const = default;
};

// Stays outside FloatVector, so it has exact equality but none of the arithmetic below.
struct Vector2Int {
  int x = 0, y = 0;

  constexpr bool operator==(const Vector2Int&) const = default;
};

// Places the 2D point in the plane z = 0 unless told otherwise.
constexpr Vector3 ToVector3(Vector2 v, float z = 0) { return {v.x, v.y, z}; }
constexpr Vector4 ToVector4(Vector3 v, float w = 0) { return {v.x, v.y, v.z, w}; }

constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(Vector2 v) { return {-v.x, -v.y}; }
constexpr Vector2 operator*(Vector2 v, float s) { return {v.x * s, v.y * s}; }
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }
// The divisor is not tested, and zero gives infinities or NaN. Callers such as Normalized
// therefore check the length first.
constexpr Vector2 operator/(Vector2 v, float s) { return {v.x / s, v.y / s}; }
// Each compound form goes through its plain operator, so the arithmetic is written only once.
constexpr Vector2& operator+=(Vector2& a, Vector2 b) { return a = a + b; }
constexpr Vector2& operator-=(Vector2& a, Vector2 b) { return a = a - b; }
constexpr Vector2& operator*=(Vector2& v, float s) { return v = v * s; }
constexpr Vector2& operator/=(Vector2& v, float s) { return v = v / s; }
constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vector3 operator-(Vector3 v) { return {-v.x, -v.y, -v.z}; }
constexpr Vector3 operator*(Vector3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }
constexpr Vector3 operator/(Vector3 v, float s) { return {v.x / s, v.y / s, v.z / s}; }
constexpr Vector3& operator+=(Vector3& a, Vector3 b) { return a = a + b; }
constexpr Vector3& operator-=(Vector3& a, Vector3 b) { return a = a - b; }
constexpr Vector3& operator*=(Vector3& v, float s) { return v = v * s; }
constexpr Vector3& operator/=(Vector3& v, float s) { return v = v / s; }
// Positive when the angle between the two is below 90 degrees, zero at a right angle and negative
// beyond. Slerp uses the sign to tell parallel from opposite.
constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

constexpr Vector4 operator+(Vector4 a, Vector4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vector4 operator-(Vector4 a, Vector4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vector4 operator-(Vector4 v) { return {-v.x, -v.y, -v.z, -v.w}; }
constexpr Vector4 operator*(Vector4 v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
constexpr Vector4 operator*(float s, Vector4 v) { return v * s; }
constexpr Vector4 operator/(Vector4 v, float s) { return {v.x / s, v.y / s, v.z / s, v.w / s}; }
constexpr Vector4& operator+=(Vector4& a, Vector4 b) { return a = a + b; }
constexpr Vector4& operator-=(Vector4& a, Vector4 b) { return a = a - b; }
constexpr Vector4& operator*=(Vector4& v, float s) { return v = v * s; }
constexpr Vector4& operator/=(Vector4& v, float s) { return v = v / s; }
constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

/// Any of the float vectors; the functions below read the same for each.
template <class V>
concept FloatVector = std::is_same_v<V, Vector2> || std::is_same_v<V, Vector3> || std::is_same_v<V, Vector4>;

// Vector3 is 12 bytes, so 12 / 4 gives 3 axes. A member added to a vector type would be counted
// too and send the axis loops past its last component.
template <FloatVector V>
inline constexpr int kAxisCount = sizeof(V) / sizeof(float);

/// The product, axis by axis.
constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr Vector4 Scale(Vector4 a, Vector4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }

// Each axis is chosen by itself, so the result may be neither input: (1, 5) and (3, 2) give (1,
// 2).
template <FloatVector V>
constexpr V Min(V a, V b) {
  // A comparison with NaN is false, so the component of `a` stays whenever either side is NaN. `a`
  // is a copy, and the caller's vector is untouched.
  for (int axis = 0; axis < kAxisCount<V>; ++axis) a[axis] = b[axis] < a[axis] ? b[axis] : a[axis];
  return a;
}
template <FloatVector V>
constexpr V Max(V a, V b) {
  // Ties and NaN keep the component of `a`, as in Min.
  for (int axis = 0; axis < kAxisCount<V>; ++axis) a[axis] = b[axis] > a[axis] ? b[axis] : a[axis];
  return a;
}
template <FloatVector V>
constexpr V Abs(V v) {
  // The larger of each component and its negation: (-3, 2) against (3, -2) gives (3, 2).
  return Max(v, -v);
}

// Skips the root, so it must be compared with a squared limit. It can also run at compile time,
// which Length is not declared to do.
template <FloatVector V>
constexpr float SquaredLength(V v) {
  return Dot(v, v);
}
template <FloatVector V>
float Length(V v) {
  // The squares are floats too: a component beyond about 1.8e19 overflows and makes the length
  // infinite.
  return std::sqrt(Dot(v, v));
}
template <FloatVector V>
float Distance(V a, V b) {
  return Length(a - b);
}

/// The tolerant comparison; `==` is exact.
template <FloatVector V>
constexpr bool Near(V a, V b) {
  // Both sides are squared, so this means closer than 1e-5 in a straight line, not on each axis.
  return SquaredLength(a - b) < kNearSquaredDistance;
}

/// Length 1, or zero for a vector too short to have a direction.
template <FloatVector V>
V Normalized(V v) {
  const float length = Length(v);
  // The zero result is a signal as well: AnyPerpendicular and Slerp compare with a zero vector to
  // detect a missing direction.
  return length > kShortestLength ? v / length : V{};
}
template <FloatVector V>
V ClampLength(V v, float maxLength) {
  const float length = Length(v);
  // (3, 4) held to 1 has length 5 and is scaled by 0.2 to (0.6, 0.8). The test against 0 keeps a
  // zero vector from being divided by its length when the limit is negative.
  return length > maxLength && length > 0 ? v * (maxLength / length) : v;
}

template <FloatVector V>
constexpr V LerpUnclamped(V from, V to, float t) {
  // Beyond 0..1 it carries on along the line: from 10 to 20, a `t` of 1.5 gives 25. At 1, rounding
  // can leave the result a hair off `to`.
  return from + (to - from) * t;
}
template <FloatVector V>
constexpr V Lerp(V from, V to, float t) {
  return LerpUnclamped(from, to, Math::Clamp01(t));
}
template <FloatVector V>
V MoveTowards(V current, V target, float maxStep) {
  const float distance = Distance(current, target);
  // Returning `target` itself makes arrival exact, so callers may test for it with `==`. The zero
  // test is needed for a negative step, which moves away from the target and would otherwise
  // divide by zero.
  return distance == 0 || distance <= maxStep ? target : current + (target - current) * (maxStep / distance);
}

constexpr Vector3 Cross(Vector3 a, Vector3 b) {
  // The order matters, as swapping the two flips the sign. Right crossed with Up gives Forward:
  // only the last term, 1 * 1 - 0 * 0, is not zero.
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

/// The unsigned angle in degrees; 0 when either vector is zero.
float Angle(Vector3 a, Vector3 b);
// In the plane z = 0 the cross product has only a z part, and taking its length drops the sign, so
// the side of the turn is lost.
inline float Angle(Vector2 a, Vector2 b) { return Angle(ToVector3(a), ToVector3(b)); }
/// Some direction of length 1 at right angles to `v`.
Vector3 AnyPerpendicular(Vector3 v);
/// Turns the direction at an even rate while the length changes evenly. `t` is clamped.
Vector3 Slerp(Vector3 from, Vector3 to, float t);

}  // namespace Engine
