/*
 * Holds the direction functions that need trigonometry or a quaternion. Slerp builds on the other
 * two: Angle says how far to turn, and AnyPerpendicular supplies an axis when the cross product
 * has none.
 */
#include "platform/math/vector.h"

#include "platform/math/quaternion.h"

namespace Engine {

float Angle(Vector3 a, Vector3 b) {
  // Unlike the arc cosine of the dot product, this keeps its precision near 0 and 180 degrees.
  const float sine = Length(Cross(a, b));
  const float cosine = Dot(a, b);
  return sine == 0 && cosine == 0 ? 0 : std::atan2(sine, cosine) * Math::kRadToDeg;
}

Vector3 AnyPerpendicular(Vector3 v) {
  const Vector3 unit = Normalized(v);
  // A vector too short to have a direction still gets a usable answer.
  if (unit == Vector3{}) return Vector3::Up();
  // Crossing with a nearly parallel axis would lose precision, so x is used only while `unit`
  // leans away from it.
  return Normalized(Cross(unit, std::abs(unit.x) < 0.9f ? Vector3::Right() : Vector3::Forward()));
}

Vector3 Slerp(Vector3 from, Vector3 to, float t) {
  t = Math::Clamp01(t);
  const float fromLength = Length(from);
  const float toLength = Length(to);
  if (fromLength <= kShortestLength || toLength <= kShortestLength) return Lerp(from, to, t);

  const Vector3 start = from / fromLength;
  const Vector3 end = to / toLength;
  Vector3 axis = Normalized(Cross(start, end));
  // No axis means the directions are parallel or opposite. Parallel ones need no turn; opposite
  // ones take a half turn about any perpendicular.
  if (axis == Vector3{}) {
    if (Dot(start, end) > 0) return Lerp(from, to, t);
    axis = AnyPerpendicular(start);
  }
  // Only the direction is turned; the length is put back afterwards. From length 2 to 4, halfway
  // gives 3.
  return Quaternion::AngleAxis(Angle(start, end) * t, axis) * start * Math::Lerp(fromLength, toLength, t);
}

}  // namespace Engine
