#include "platform/tween/ease.h"

#include <cmath>
#include <numbers>

namespace Engine {
namespace {

constexpr float kHalfTurn = std::numbers::pi_v<float>;

/// In the order of `Ease`, where each family has an in, an out and an in-out form.
enum class Family { Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Elastic, Back, Bounce };
enum class Form { In, Out, InOut };
constexpr int kFormCount = 3;

constexpr float kBackOvershoot = 1.70158f;
constexpr float kElasticPeriod = 0.3f;
// Each half of an in-out curve has half the time, so these two are widened to keep their look.
constexpr float kInOutOvershootScale = 1.525f;
constexpr float kInOutPeriodScale = 1.5f;

/// Four parabolas, each a quarter as high as the one before.
float BounceOut(float t) {
  constexpr float kSpan = 2.75f;
  const auto arc = [t](float middle, float floor) { return floor + (t * kSpan - middle) * (t * kSpan - middle); };
  if (t < 1 / kSpan) return arc(0, 0);
  if (t < 2 / kSpan) return arc(1.5f, 0.75f);
  if (t < 2.5f / kSpan) return arc(2.25f, 0.9375f);
  return arc(2.625f, 0.984375f);
}

/// The in form of a family. The other two are its mirror images.
float EaseIn(Family family, float t, bool isHalf) {
  switch (family) {
    case Family::Sine: return 1 - std::cos(t * kHalfTurn / 2);
    case Family::Quad: return t * t;
    case Family::Cubic: return t * t * t;
    case Family::Quart: return t * t * t * t;
    case Family::Quint: return t * t * t * t * t;
    case Family::Expo: return std::exp2(10 * (t - 1));
    case Family::Circ: return 1 - std::sqrt(1 - t * t);
    case Family::Elastic: {
      const float period = kElasticPeriod * (isHalf ? kInOutPeriodScale : 1);
      return std::exp2(10 * (t - 1)) * std::cos((t - 1) * 2 * kHalfTurn / period);
    }
    case Family::Back: {
      const float overshoot = kBackOvershoot * (isHalf ? kInOutOvershootScale : 1);
      return t * t * ((overshoot + 1) * t - overshoot);
    }
    case Family::Bounce: return 1 - BounceOut(1 - t);
  }
  return t;
}

float Standard(Family family, Form form, float t) {
  if (form == Form::In) return EaseIn(family, t, false);
  if (form == Form::Out) return 1 - EaseIn(family, 1 - t, false);
  return t < 0.5f ? EaseIn(family, 2 * t, true) / 2 : 1 - EaseIn(family, 2 - 2 * t, true) / 2;
}

/// Three straight legs: there, back and there again.
float Zigzag(float t) {
  const float legs = t * 3;
  return legs < 2 ? 1 - std::abs(legs - 1) : legs - 2;
}

}  // namespace

float EvaluateEase(Ease ease, float time) {
  if (!(time > 0)) return 0;
  if (time >= 1) return 1;
  if (ease <= Ease::Unset || ease > Ease::InOutFlash) ease = kDefaultEase;
  if (ease == Ease::Linear) return time;
  if (ease == Ease::Flash) return Zigzag(time);
  if (ease > Ease::Flash) return Standard(Family::Quad, Form(int(ease) - int(Ease::InFlash)), Zigzag(time));
  const int index = int(ease) - int(Ease::InSine);
  return Standard(Family(index / kFormCount), Form(index % kFormCount), time);
}

}  // namespace Engine
