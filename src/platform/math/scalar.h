#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

/// Functions of single numbers. Game maths is 32-bit float throughout.
namespace Engine::Math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180;
inline constexpr float kRadToDeg = 180 / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr float kMaxFloat = std::numeric_limits<float>::max();

/// Unlike std::clamp this is defined for low > high, which authored data does contain: `low` is tested first.
template <class T>
constexpr T Clamp(T value, T low, T high) {
  return value < low ? low : (value > high ? high : value);
}
constexpr float Clamp(float value, float low, float high) { return Clamp<float>(value, low, high); }
constexpr float Clamp01(float value) { return Clamp(value, 0.f, 1.f); }

/// 1 for zero and above, otherwise -1.
constexpr float Sign(float value) { return value >= 0 ? 1.f : -1.f; }

constexpr float LerpUnclamped(float from, float to, float t) { return from + (to - from) * t; }
constexpr float Lerp(float from, float to, float t) { return LerpUnclamped(from, to, Clamp01(t)); }
/// Where `value` lies between the two ends, from 0 to 1; 0 when the ends are equal.
constexpr float InverseLerp(float from, float to, float value) {
  return from != to ? Clamp01((value - from) / (to - from)) : 0;
}
constexpr float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  return LerpUnclamped(from, to, t * t * (3 - 2 * t));
}

/// Rounds half to even.
inline float Round(float value) { return std::rint(value); }

/// The one cast from floating point to integer: towards zero, saturating, and 0 for NaN.
template <class Int = int>
constexpr Int ToInt(double value) {
  using Limits = std::numeric_limits<Int>;
  if (value != value) return 0;
  if (value <= static_cast<double>(Limits::min())) return Limits::min();
  if (value >= static_cast<double>(Limits::max())) return Limits::max();
  return static_cast<Int>(value);
}
inline int RoundToInt(double value) { return ToInt(std::rint(value)); }
inline int FloorToInt(double value) { return ToInt(std::floor(value)); }
inline int CeilToInt(double value) { return ToInt(std::ceil(value)); }

/// Equal within a millionth of the larger magnitude.
inline bool Approximately(float a, float b) {
  constexpr float kFloor = 8 * std::numeric_limits<float>::denorm_min();
  const float larger = std::abs(a) > std::abs(b) ? std::abs(a) : std::abs(b);
  return std::abs(b - a) < (1e-6f * larger > kFloor ? 1e-6f * larger : kFloor);
}

/// Wraps `value` into 0..length, negative values too.
inline float Repeat(float value, float length) {
  return Clamp(value - std::floor(value / length) * length, 0.f, length);
}
/// Bounces `value` between 0 and `length`.
inline float PingPong(float value, float length) { return length - std::abs(Repeat(value, length * 2) - length); }

/// The shortest turn from one angle to another, in degrees.
inline float DeltaAngle(float from, float to) {
  const float delta = Repeat(to - from, 360);
  return delta > 180 ? delta - 360 : delta;
}
inline float LerpAngle(float from, float to, float t) { return from + DeltaAngle(from, to) * Clamp01(t); }

inline float MoveTowards(float current, float target, float maxStep) {
  return std::abs(target - current) <= maxStep ? target : current + Sign(target - current) * maxStep;
}

/// One step of a critically damped spring that never overshoots. The caller keeps `velocity` between steps.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);

constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

float SrgbToLinear(float value);
float LinearToSrgb(float value);

}  // namespace Engine::Math
