/*
 * Eases a value towards a moving target and converts single colour channels between sRGB and
 * linear light.
 */
#include "platform/math/scalar.h"

#include <algorithm>

namespace Engine::Math {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
  constexpr float kShortestTime = 0.0001f;
  // Keeps the division below finite when the time is zero or negative.
  smoothTime = std::max(kShortestTime, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);  // close to exp(-x)
  const float reach = maxSpeed * smoothTime;
  // Capping the offset limits the speed: a far target is treated as one only `reach` away, at
  // `current - offset`.
  const float offset = Clamp(current - target, -reach, reach);
  const float push = (velocity + omega * offset) * deltaTime;
  velocity = (velocity - omega * push) * decay;
  const float next = current - offset + (offset + push) * decay;
  // True once the step has reached or passed the target from either side. Going from 0 to 10, a
  // `next` of 10.2 becomes 10 and the spring comes to rest.
  if ((target > current) == (next > target)) {
    velocity = 0;
    return target;
  }
  return next;
}

// Both conversions are a short straight line near black and a power curve above it; the two
// thresholds are the same point seen from either side.
float SrgbToLinear(float value) {
  return value <= 0.04045f ? value / 12.92f : std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float LinearToSrgb(float value) {
  return value <= 0.0031308f ? value * 12.92f : 1.055f * std::pow(value, 1 / 2.4f) - 0.055f;
}

}  // namespace Engine::Math
