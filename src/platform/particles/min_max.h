#pragma once

#include <cstdint>

#include "platform/math/color.h"
#include "platform/math/curve.h"
#include "platform/math/gradient.h"

namespace Engine {

class Fields;

enum class MinMaxCurveMode : uint8_t { Constant, Curve, TwoCurves, TwoConstants };

/// A number that may vary over a particle's life and between particles. `lerp` picks between the two bounds: each
/// particle keeps its own, so that it follows one line through its life.
struct MinMaxCurve {
  MinMaxCurveMode mode = MinMaxCurveMode::Constant;
  float constantMin = 0;
  float constantMax = 0;  ///< The constant of the Constant mode.
  AnimationCurve curveMin;
  AnimationCurve curveMax;  ///< The curve of the Curve mode.
  float multiplier = 1;     ///< Scales the curves.

  MinMaxCurve() = default;
  MinMaxCurve(float constant) : constantMax(constant) {}  // NOLINT: a plain number is the common case.
  static MinMaxCurve Between(float low, float high);
  static MinMaxCurve Over(AnimationCurve curve, float scale = 1);

  float Evaluate(float time, float lerp = 1) const;
  /// The most it gives at any time and either bound; of a curve, its true peak, which bounds what it gives over times
  /// 0 to 1.
  float Largest() const;
  /// Whether it gives one value whatever the time.
  bool IsConstant() const { return mode == MinMaxCurveMode::Constant || mode == MinMaxCurveMode::TwoConstants; }

  bool operator==(const MinMaxCurve&) const = default;
};

enum class MinMaxGradientMode : uint8_t { Color, Gradient, TwoColors, TwoGradients, RandomColor };

/// A colour that may vary over a life and between particles, as MinMaxCurve does for numbers. RandomColor picks a
/// time of `gradientMax` by `lerp`.
struct MinMaxGradient {
  MinMaxGradientMode mode = MinMaxGradientMode::Color;
  Color colorMin = Color::White();
  Color colorMax = Color::White();  ///< The colour of the Color mode.
  Gradient gradientMin;
  Gradient gradientMax;  ///< The gradient of the Gradient mode.

  MinMaxGradient() = default;
  MinMaxGradient(Color color) : colorMax(color) {}  // NOLINT: a plain colour is the common case.

  Color Evaluate(float time, float lerp = 1) const;

  bool operator==(const MinMaxGradient&) const = default;
};

void Describe(Fields& f, MinMaxCurve& curve);
void Describe(Fields& f, MinMaxGradient& gradient);

}  // namespace Engine
