/*
 * Evaluates a gradient by sampling its colour and alpha keys separately with one shared template.
 * Sampling relies on keys in order of time, which SetKeys establishes; code that fills the vectors
 * directly must sort them itself.
 */
#include "platform/math/gradient.h"

#include <algorithm>

namespace Engine {
namespace {

template <class Key, class Value>
Value Sample(const std::vector<Key>& keys, Value Key::*value, GradientMode mode, float time) {
  if (keys.empty()) return Key{}.*value;
  const auto next = std::ranges::find_if(keys, [&](const Key& key) { return key.time >= time; });
  if (next == keys.end()) return keys.back().*value;
  const Key& to = *next;
  // Before the first key its value holds in either mode.
  if (next == keys.begin() || mode == GradientMode::Fixed) return to.*value;
  const Key& from = next[-1];
  // Between keys at 0.2 and 0.6, time 0.3 takes a quarter of the way.
  return from.*value + (to.*value - from.*value) * Math::InverseLerp(from.time, to.time, time);
}

}  // namespace

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
  colorKeys = std::move(colors);
  alphaKeys = std::move(alphas);
  // Stable, so keys at one time keep the order given.
  std::ranges::stable_sort(colorKeys, {}, &GradientColorKey::time);
  std::ranges::stable_sort(alphaKeys, {}, &GradientAlphaKey::time);
}

Color Gradient::Evaluate(float time) const {
  return Sample(colorKeys, &GradientColorKey::color, mode, time)
      .WithAlpha(Sample(alphaKeys, &GradientAlphaKey::alpha, mode, time));
}

}  // namespace Engine
