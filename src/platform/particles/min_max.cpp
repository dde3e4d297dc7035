/*
 * Evaluates numbers and colours that may be fixed, follow a curve or gradient over time, or lie
 * between two bounds. The mode alone decides which fields count, so values left in the others have
 * no effect on the result. Callers pass the same lerp for a particle at each time to keep it on
 * one line between the bounds. Largest gives an upper bound in place of sampling, and the Describe
 * functions name the fields to a Fields visitor.
 */
#include "platform/particles/min_max.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/fields/math_fields.h"
#include "platform/math/scalar.h"

namespace Engine {

MinMaxCurve MinMaxCurve::Between(float low, float high) {
  MinMaxCurve curve;
  curve.mode = MinMaxCurveMode::TwoConstants;
  curve.constantMin = low;
  curve.constantMax = high;
  return curve;
}

MinMaxCurve MinMaxCurve::Over(AnimationCurve shape, float scale) {
  MinMaxCurve curve;
  curve.mode = MinMaxCurveMode::Curve;
  curve.curveMax = std::move(shape);
  curve.multiplier = scale;
  return curve;
}

float MinMaxCurve::Evaluate(float time, float lerp) const {
  switch (mode) {
    case MinMaxCurveMode::Constant: return constantMax;
    // Unclamped: between 2 and 6, a lerp of 0.25 gives 3 and 1.5 gives 8, so callers keep lerp
    // within 0 to 1.
    case MinMaxCurveMode::TwoConstants: return Math::LerpUnclamped(constantMin, constantMax, lerp);
    case MinMaxCurveMode::Curve: return curveMax.Evaluate(time) * multiplier;
    case MinMaxCurveMode::TwoCurves:
      return Math::LerpUnclamped(curveMin.Evaluate(time), curveMax.Evaluate(time), lerp) * multiplier;
  }
  return constantMax;
}

float MinMaxCurve::Largest() const {
  // Trying both ends of the lerp also covers bounds given in reverse, such as Between(5, 2), whose
  // largest is 5.
  if (IsConstant()) return std::max(Evaluate(0, 0), Evaluate(0, 1));
  // Over every time its curves give and either bound: each piece's own peak, so that no spike between samples hides.
  auto [least, most] = curveMax.Extremes();
  if (mode == MinMaxCurveMode::TwoCurves) {
    const auto [lowLeast, lowMost] = curveMin.Extremes();
    // Tested before the merge, since std::min and std::max would keep their first argument and
    // lose a NaN in the second.
    if (std::isnan(lowLeast) || std::isnan(lowMost)) return Math::kInfinity;
    least = std::min(least, lowLeast);
    most = std::max(most, lowMost);
  }
  if (std::isnan(least) || std::isnan(most)) return Math::kInfinity;
  // A product of an infinite peak and a zero multiplier gives no number, which no bound takes.
  const float a = least * multiplier, b = most * multiplier;
  // Both ends are scaled because a negative multiplier swaps them: extremes -1 and 3 times -2 give
  // 2 and -6, so the largest is 2.
  return std::isnan(a) || std::isnan(b) ? Math::kInfinity : std::max(a, b);
}

Color MinMaxGradient::Evaluate(float time, float lerp) const {
  switch (mode) {
    case MinMaxGradientMode::Color: return colorMax;
    case MinMaxGradientMode::TwoColors: return colorMin + (colorMax - colorMin) * lerp;
    case MinMaxGradientMode::Gradient: return gradientMax.Evaluate(time);
    case MinMaxGradientMode::TwoGradients: {
      const Color low = gradientMin.Evaluate(time);
      return low + (gradientMax.Evaluate(time) - low) * lerp;
    }
    // Time plays no part here, so a particle that keeps its lerp keeps one colour for life.
    case MinMaxGradientMode::RandomColor: return gradientMax.Evaluate(lerp);
  }
  return colorMax;
}

void Describe(Fields& f, MinMaxCurve& curve) {
  // The names stand in the order in which the enum declares its modes, which differs from the
  // order of the cases in Evaluate.
  f.Enum("mode", curve.mode, {"Constant", "Curve", "TwoCurves", "TwoConstants"});
  f.Field("constantMin", curve.constantMin);
  f.Field("constantMax", curve.constantMax);
  f.Field("curveMin", curve.curveMin);
  f.Field("curveMax", curve.curveMax);
  f.Field("multiplier", curve.multiplier);
}

void Describe(Fields& f, MinMaxGradient& gradient) {
  f.Enum("mode", gradient.mode, {"Color", "Gradient", "TwoColors", "TwoGradients", "RandomColor"});
  f.Field("colorMin", gradient.colorMin);
  f.Field("colorMax", gradient.colorMax);
  f.Field("gradientMin", gradient.gradientMin);
  f.Field("gradientMax", gradient.gradientMax);
}

}  // namespace Engine
