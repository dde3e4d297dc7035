/*
 * Builds, blends and measures rotations, with glm doing the conversions from matrices and the
 * interpolation. FromToRotation and LookRotation rest on AngleAxis or a matrix of axes and fall
 * back when a cross product vanishes. RotateTowards measures with Angle and then moves by
 * SlerpUnclamped.
 */
#include "platform/math/quaternion.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

namespace Engine {
namespace {

// glm's constructor takes w first, while Quaternion lists it last.
glm::quat ToGlm(Quaternion q) { return {q.w, q.x, q.y, q.z}; }
glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }
Quaternion FromGlm(glm::quat q) { return {q.x, q.y, q.z, q.w}; }

/// Rounding noise just below zero reads as 0, not as 359.99997.
float ToPositiveDegrees(double radians) {
  // So -0.00005 gives 0, while -90 gives 270.
  constexpr double kNoise = 1e-4;
  const double degrees = glm::degrees(radians);
  return static_cast<float>(degrees < -kNoise ? degrees + 360 : std::max(0.0, degrees));
}

}  // namespace

Quaternion Quaternion::Euler(Vector3 degrees) {
  const Vector3 half = degrees * (Math::kDegToRad / 2);
  // The rightmost factor turns first, so the order of this product is the order of the angles and
  // EulerAngles depends on it.
  return Quaternion{0, std::sin(half.y), 0, std::cos(half.y)} * Quaternion{std::sin(half.x), 0, 0, std::cos(half.x)} *
         Quaternion{0, 0, std::sin(half.z), std::cos(half.z)};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  axis = Normalized(axis);
  if (axis == Vector3{}) return {};
  return FromGlm(glm::angleAxis(degrees * Math::kDegToRad, ToGlm(axis)));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  forward = Normalized(forward);
  if (forward == Vector3{}) return {};
  const Vector3 right = Normalized(Cross(Normalized(up), forward));
  // Up is zero or parallel to forward, so it can't fix the roll; the shortest turn from +z is used
  // instead.
  if (right == Vector3{}) return FromToRotation(Vector3::Forward(), forward);
  return FromGlm(glm::quat_cast(glm::mat3(ToGlm(right), ToGlm(Cross(forward, right)), ToGlm(forward))));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  from = Normalized(from);
  to = Normalized(to);
  const Vector3 axis = Normalized(Cross(from, to));
  if (axis != Vector3{}) return AngleAxis(Angle(from, to), axis);
  // Parallel directions have no cross product. Opposite ones need a half turn, about any axis at
  // right angles; equal ones need none.
  return Dot(from, to) < 0 ? AngleAxis(180, AnyPerpendicular(from)) : Quaternion{};
}

Vector3 Quaternion::EulerAngles() const {
  // Works on a normalised copy in double, which keeps noise low near the poles. m[2] is the turned
  // z axis, whose height gives the pitch.
  const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(w, x, y, z)));
  const double cosPitch = std::hypot(m[2][0], m[2][2]);
  const float pitch = ToPositiveDegrees(std::atan2(-m[2][1], cosPitch));

  // Looking straight up or down, yaw and roll turn about one axis: all of it goes to yaw.
  constexpr double kLocked = 1e-5;
  // Here m[2][0] and m[2][2] are both near zero and would give a meaningless yaw, so it is read
  // from the turned x axis.
  if (cosPitch < kLocked) return {pitch, ToPositiveDegrees(std::atan2(-m[0][2], m[0][0])), 0};
  return {pitch, ToPositiveDegrees(std::atan2(m[2][0], m[2][2])), ToPositiveDegrees(std::atan2(m[0][1], m[1][1]))};
}

Quaternion Normalized(Quaternion q) { return FromGlm(glm::normalize(ToGlm(q))); }

float Angle(Quaternion a, Quaternion b) {
  const Quaternion turn = Inverse(a) * b;
  // q and -q are the same rotation; the absolute w picks the shorter turn, at most 180 degrees.
  // atan2 stays accurate for tiny angles, where an arccosine would not.
  return 2 * std::atan2(Length(Vector3{turn.x, turn.y, turn.z}), std::abs(turn.w)) * Math::kRadToDeg;
}

Quaternion Slerp(Quaternion from, Quaternion to, float t) { return SlerpUnclamped(from, to, Math::Clamp01(t)); }

Quaternion SlerpUnclamped(Quaternion from, Quaternion to, float t) {
  // Normalises again so that rounding doesn't build up over repeated blends.
  return Normalized(FromGlm(glm::slerp(ToGlm(from), ToGlm(to), t)));
}

Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  const float angle = Angle(from, to);
  // For 90 degrees apart and a limit of 30, t is 1/3. Testing for 0 first avoids dividing by it
  // when the limit is negative.
  return angle == 0 || angle <= maxDegrees ? to : SlerpUnclamped(from, to, maxDegrees / angle);
}

}  // namespace Engine
