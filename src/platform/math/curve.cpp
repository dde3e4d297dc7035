/*
 * Evaluates keyframed curves and finds their extremes. Between two keys the value follows a cubic
 * Bezier whose inner points come from the tangents and weights; outside the keys, the wrap mode
 * first maps the time back. CurvePieces precomputes the unweighted pieces as polynomials and hands
 * everything else to AnimationCurve::Evaluate. The rules for steps, weights and keys at one time
 * stand in Interpolate, Extremes and the CurvePieces constructor alike, so a change to one must be
 * made in all three.
 */
#include "platform/math/curve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/math/scalar.h"

namespace Engine {
namespace {

constexpr float kPlainWeight = 1.f / 3;

// With start 2 and length 3, time 6 loops to 3 and ping-pongs to 4. Other modes leave the time
// outside, where Evaluate holds the end value.
float Wrap(float time, float start, float length, WrapMode mode) {
  // One key, or all keys at one time, leaves no length to repeat over.
  if (length <= 0) return time;
  if (mode == WrapMode::Loop) return start + Math::Repeat(time - start, length);
  if (mode == WrapMode::PingPong) return start + Math::PingPong(time - start, length);
  return time;
}

bool Uses(const Keyframe& key, WeightedMode side) {
  return key.weightedMode == side || key.weightedMode == WeightedMode::Both;
}

float Bezier(float a, float b, float c, float d, float t) {
  const float u = 1 - t;
  return u * u * u * a + 3 * u * t * (u * b + t * c) + t * t * t * d;
}

/// Weights bend the time axis too; finds the parameter at which the piece reaches `share` of its time.
float ParameterAt(float share, float outWeight, float inWeight) {
  // Each halving settles one more bit, so 24 rounds narrow t to about 6e-8. Halving works because
  // weights within 0 to 1 keep time from running backwards.
  constexpr int kFloatBits = 24;
  float low = 0, high = 1;
  for (int i = 0; i < kFloatBits; ++i) {
    const float middle = (low + high) / 2;
    (Bezier(0, outWeight, 1 - inWeight, 1, middle) < share ? low : high) = middle;
  }
  return low;
}

float Interpolate(const Keyframe& from, const Keyframe& to, float time) {
  const float span = to.time - from.time;
  // Also keeps the division by span below from meeting 0.
  if (span <= 0 || std::isinf(from.outTangent) || std::isinf(to.inTangent)) return from.value;

  const float outWeight = Uses(from, WeightedMode::Out) ? Math::Clamp01(from.outWeight) : kPlainWeight;
  const float inWeight = Uses(to, WeightedMode::In) ? Math::Clamp01(to.inWeight) : kPlainWeight;
  float t = (time - from.time) / span;
  // With both weights at a third, the time points are 0, 1/3, 2/3 and 1, and the Bezier gives back
  // t itself, so the search can be skipped.
  if (outWeight != kPlainWeight || inWeight != kPlainWeight) t = ParameterAt(t, outWeight, inWeight);
  // An inner point lies weight * span away in time, so slope times that distance is its offset in
  // value.
  return Bezier(from.value, from.value + from.outTangent * outWeight * span, to.value - to.inTangent * inWeight * span,
                to.value, t);
}

/// The least and the most of a cubic Bezier over its whole parameter range, which its weights only bend.
void BezierExtremes(double a, double b, double c, double d, double& least, double& most) {
  const auto take = [&](double value) {
    least = std::min(least, value);
    most = std::max(most, value);
  };
  take(a);
  take(d);
  // Its slope, over 3: (p - 2q + r) t^2 + 2 (q - p) t + p, with p, q, r the steps between its points.
  const double p = b - a, q = c - b, r = d - c;
  // For points 0, 1, 1, 0 the steps are 1, 0, -1, so qa = 0, qb = -2 and qc = 1. The slope is zero
  // at t = 0.5, where the value is 0.75.
  const double qa = p - 2 * q + r, qb = 2 * (q - p), qc = p;
  const auto at = [&](double t) {
    if (t > 0 && t < 1) {
      const double u = 1 - t;
      take(u * u * u * a + 3 * u * t * (u * b + t * c) + t * t * t * d);
    }
  };
  // With next to no square term the slope is a line, and dividing by 2 * qa would blow up. The
  // 1e-300 keeps the limit above zero for a flat piece, which then has no root to take.
  if (std::abs(qa) < 1e-12 * (std::abs(qb) + std::abs(qc) + 1e-300)) {
    if (qb != 0) at(-qc / qb);
    return;
  }
  const double discriminant = qb * qb - 4 * qa * qc;
  // The slope has no zero, so the ends already taken are the extremes.
  if (discriminant < 0) return;
  const double root = std::sqrt(discriminant);
  at((-qb + root) / (2 * qa));
  at((-qb - root) / (2 * qa));
}

}  // namespace

std::pair<float, float> AnimationCurve::Extremes() const {
  if (keys.empty()) return {0.f, 0.f};
  double least = keys.front().value, most = least;
  bool isNumber = true;
  for (size_t i = 0; i < keys.size(); ++i) {
    const Keyframe& from = keys[i];
    // std::min and std::max keep their first argument when the second is NaN, so a later NaN would
    // go unnoticed without this flag.
    isNumber = isNumber && !std::isnan(from.value) && !std::isnan(from.inTangent) && !std::isnan(from.outTangent);
    least = std::min<double>(least, from.value);
    most = std::max<double>(most, from.value);
    if (i + 1 == keys.size()) break;
    const Keyframe& to = keys[i + 1];
    const float span = to.time - from.time;
    // A step, or keys at one time: the piece holds its first value.
    if (!(span > 0) || std::isinf(from.outTangent) || std::isinf(to.inTangent)) continue;
    const double outWeight = Uses(from, WeightedMode::Out) ? Math::Clamp01(from.outWeight) : kPlainWeight;
    const double inWeight = Uses(to, WeightedMode::In) ? Math::Clamp01(to.inWeight) : kPlainWeight;
    // The inner points are worked out in double so that a steep tangent over a long span doesn't
    // overflow on the way.
    BezierExtremes(from.value, from.value + double{from.outTangent} * outWeight * span,
                   to.value - double{to.inTangent} * inWeight * span, to.value, least, most);
  }
  if (!isNumber || std::isnan(least) || std::isnan(most)) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    return {kNaN, kNaN};
  }
  // Past what a float holds, as Evaluate would give it.
  const auto narrow = [](double v) {
    // Casting a double beyond float's range is undefined, hence the explicit infinities.
    return v > Math::kMaxFloat ? Math::kInfinity : v < -Math::kMaxFloat ? -Math::kInfinity : static_cast<float>(v);
  };
  return {narrow(least), narrow(most)};
}

// The keys' default tangents of 0 flatten both ends: from 0 to 1 over one second, 0.25 s gives
// 0.15625. Equal times leave one key with the start value.
AnimationCurve AnimationCurve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
  if (startTime == endTime) return {{{startTime, startValue}}};
  return {{{startTime, startValue}, {endTime, endValue}}};
}

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  const float start = keys.front().time;
  const float end = keys.back().time;
  if (time < start || time > end) time = Wrap(time, start, end - start, time < start ? preWrapMode : postWrapMode);

  // Finds the first key strictly later than the time, so among keys at one time the last one
  // counts. A NaN time finds none and gives the last value.
  const auto next = std::ranges::upper_bound(keys, time, {}, &Keyframe::time);
  if (next == keys.begin()) return keys.front().value;
  if (next == keys.end()) return keys.back().value;
  return Interpolate(next[-1], *next, time);
}

}  // namespace Engine

namespace Engine {

// Adds a piece for every pair of neighbouring keys, even an empty or weighted one, so piece i
// starts at key i.
CurvePieces::CurvePieces(const AnimationCurve& curve) {
  const std::vector<Keyframe>& keys = curve.keys;
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    const Keyframe& from = keys[i];
    const Keyframe& to = keys[i + 1];
    const float span = to.time - from.time;
    Piece& piece = pieces_.emplace_back(Piece{from.time, to.time, span, 0, 0, 0, from.value, false});
    if (span <= 0 || std::isinf(from.outTangent) || std::isinf(to.inTangent)) continue;  // Holds its first value.
    const float outWeight = Uses(from, WeightedMode::Out) ? Math::Clamp01(from.outWeight) : kPlainWeight;
    const float inWeight = Uses(to, WeightedMode::In) ? Math::Clamp01(to.inWeight) : kPlainWeight;
    if (outWeight != kPlainWeight || inWeight != kPlainWeight) {
      piece.isWeighted = true;
      continue;
    }
    const float p0 = from.value;
    const float p1 = from.value + from.outTangent * outWeight * span;
    const float p2 = to.value - to.inTangent * inWeight * span;
    const float p3 = to.value;
    // Expands the Bezier into powers of t. Values 0, 0, 1, 1 give c3 = -2, c2 = 3, c1 = 0, and t =
    // 0.25 gives 0.15625 again.
    piece.c3 = p3 - p0 + 3 * (p1 - p2);
    piece.c2 = 3 * (p0 - 2 * p1 + p2);
    piece.c1 = 3 * (p1 - p0);
  }
}

// The curve must be the one the pieces were built from, unchanged since, as the pieces hold copies
// of its keys' values.
float CurvePieces::Evaluate(const AnimationCurve& curve, float time, uint32_t& cursor) const {
  // The negated comparisons send a NaN time to the curve as well.
  if (pieces_.empty() || !(time >= pieces_.front().start) || !(time < pieces_.back().end)) {
    return curve.Evaluate(time);
  }
  // Time mostly moves on a little between calls: the same piece, or the next.
  uint32_t at = cursor < pieces_.size() ? cursor : 0;
  if (!(time >= pieces_[at].start && time < pieces_[at].end)) {
    if (at + 1 < pieces_.size() && time >= pieces_[at + 1].start && time < pieces_[at + 1].end) {
      ++at;
    } else {
      // The time isn't before the first start, so there is a piece to step back to.
      const auto next = std::ranges::upper_bound(pieces_, time, {}, &Piece::start);
      at = static_cast<uint32_t>(next - pieces_.begin() - 1);
      // Several keys at one time: the last piece that starts there is the one that lasts.
      while (!(time < pieces_[at].end)) ++at;
    }
    cursor = at;
  }
  const Piece& piece = pieces_[at];
  if (piece.isWeighted) return curve.Evaluate(time);
  // The span can't be 0 here, since the time lies at or after the start and before the end.
  const float t = (time - piece.start) / piece.span;
  return ((piece.c3 * t + piece.c2) * t + piece.c1) * t + piece.c0;
}

}  // namespace Engine
