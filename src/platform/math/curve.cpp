#include "platform/math/curve.h"

#include <algorithm>

#include "platform/math/scalar.h"

namespace Engine {
namespace {

constexpr float kPlainWeight = 1.f / 3;

float Wrap(float time, float start, float length, WrapMode mode) {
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
  if (span <= 0 || std::isinf(from.outTangent) || std::isinf(to.inTangent)) return from.value;

  const float outWeight = Uses(from, WeightedMode::Out) ? Math::Clamp01(from.outWeight) : kPlainWeight;
  const float inWeight = Uses(to, WeightedMode::In) ? Math::Clamp01(to.inWeight) : kPlainWeight;
  float t = (time - from.time) / span;
  if (outWeight != kPlainWeight || inWeight != kPlainWeight) t = ParameterAt(t, outWeight, inWeight);
  return Bezier(from.value, from.value + from.outTangent * outWeight * span, to.value - to.inTangent * inWeight * span,
                to.value, t);
}

}  // namespace

AnimationCurve AnimationCurve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
  if (startTime == endTime) return {{{startTime, startValue}}};
  return {{{startTime, startValue}, {endTime, endValue}}};
}

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  const float start = keys.front().time;
  const float end = keys.back().time;
  if (time < start || time > end) time = Wrap(time, start, end - start, time < start ? preWrapMode : postWrapMode);

  const auto next = std::ranges::upper_bound(keys, time, {}, &Keyframe::time);
  if (next == keys.begin()) return keys.front().value;
  if (next == keys.end()) return keys.back().value;
  return Interpolate(next[-1], *next, time);
}

}  // namespace Engine

namespace Engine {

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
    piece.c3 = p3 - p0 + 3 * (p1 - p2);
    piece.c2 = 3 * (p0 - 2 * p1 + p2);
    piece.c1 = 3 * (p1 - p0);
  }
}

float CurvePieces::Evaluate(const AnimationCurve& curve, float time, uint32_t& cursor) const {
  if (pieces_.empty() || !(time >= pieces_.front().start) || !(time < pieces_.back().end)) {
    return curve.Evaluate(time);
  }
  // Time mostly moves on a little between calls: the same piece, or the next.
  uint32_t at = cursor < pieces_.size() ? cursor : 0;
  if (!(time >= pieces_[at].start && time < pieces_[at].end)) {
    if (at + 1 < pieces_.size() && time >= pieces_[at + 1].start && time < pieces_[at + 1].end) {
      ++at;
    } else {
      const auto next = std::ranges::upper_bound(pieces_, time, {}, &Piece::start);
      at = static_cast<uint32_t>(next - pieces_.begin() - 1);
      // Several keys at one time: the last piece that starts there is the one that lasts.
      while (!(time < pieces_[at].end)) ++at;
    }
    cursor = at;
  }
  const Piece& piece = pieces_[at];
  if (piece.isWeighted) return curve.Evaluate(time);
  const float t = (time - piece.start) / piece.span;
  return ((piece.c3 * t + piece.c2) * t + piece.c1) * t + piece.c0;
}

}  // namespace Engine
