#pragma once

#include <vector>

#include "platform/math/color.h"

namespace Engine {

struct GradientColorKey {
  /// Its alpha is ignored.
  Color color = Color::White();
  float time = 0;

  bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;

  bool operator==(const GradientAlphaKey&) const = default;
};

/// Fixed does not blend: it gives the first key at or after the time.
enum class GradientMode { Blend = 0, Fixed = 1 };

/// A colour over the times 0 to 1. Colour and alpha have keys of their own; without keys it is opaque white.
struct Gradient {
  /// Both in order of time.
  std::vector<GradientColorKey> colorKeys;
  std::vector<GradientAlphaKey> alphaKeys;
  GradientMode mode = GradientMode::Blend;

  /// Takes keys in any order.
  void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
  Color Evaluate(float time) const;

  bool operator==(const Gradient&) const = default;
};

}  // namespace Engine
