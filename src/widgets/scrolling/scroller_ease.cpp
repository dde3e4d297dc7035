#include "widgets/scrolling/scroller_ease.h"

#include <algorithm>

#include "platform/math/scalar.h"
#include "platform/tween/ease.h"

namespace Engine {
namespace {

/// The first of each family's three forms, in the order of TweenType.
constexpr Ease kFamilies[] = {Ease::InQuad, Ease::InCubic, Ease::InQuart,  Ease::InQuint, Ease::InSine,
                              Ease::InExpo, Ease::InCirc,  Ease::InBounce, Ease::InBack,  Ease::InElastic};
constexpr int kFormCount = 3;

float Spring(float t) {
  return (t + std::pow(1 - t, 2.2f) * std::sin(Math::kPi * t * (0.2f + 2.5f * t * t * t))) * (1 + 1.2f * (1 - t));
}

float Progress(TweenType type, float t) {
  using enum TweenType;
  if (type == linear) return t;
  if (type == spring) return Spring(t);
  // Unlike the tweens' curve, this one does not widen its swings.
  if (type == easeInOutElastic)
    return t < 0.5f ? Progress(easeInElastic, 2 * t) / 2 : (1 + Progress(easeOutElastic, 2 * t - 1)) / 2;
  // And these start a thousandth of the way along.
  if (type == easeInExpo || type == easeInOutExpo) t = std::max(t, std::numeric_limits<float>::min());

  const int index = static_cast<int>(type) - static_cast<int>(easeInQuad);
  return EvaluateEase(static_cast<Ease>(static_cast<int>(kFamilies[index / kFormCount]) + index % kFormCount), t);
}

}  // namespace

std::optional<float> EaseBetween(TweenType type, float start, float end, float t) {
  if (type < TweenType::linear || type > TweenType::easeInOutElastic) return std::nullopt;
  return Math::LerpUnclamped(start, end, Progress(type, Math::Clamp01(t)));
}

}  // namespace Engine
