#pragma once

#include <utility>
#include <vector>

namespace Engine {

/// Which of a key's two weights are in use; an unused one counts as a third.
enum class WeightedMode { None = 0, In = 1, Out = 2, Both = 3 };

/// What a curve gives outside its keys. Everything but Loop and PingPong holds the end value.
enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct Keyframe {
  float time = 0;
  float value = 0;
  /// Slopes. An infinite one makes a step: the value holds until the next key.
  float inTangent = 0;
  float outTangent = 0;
  /// How far each tangent reaches, as a share of the time to the neighbouring key.
  float inWeight = 1.f / 3;
  float outWeight = 1.f / 3;
  WeightedMode weightedMode = WeightedMode::None;

  bool operator==(const Keyframe&) const = default;
};

/// A value over time, with cubic pieces between keys.
struct AnimationCurve {
  /// In order of time.
  std::vector<Keyframe> keys;
  WrapMode preWrapMode = WrapMode::ClampForever;
  WrapMode postWrapMode = WrapMode::ClampForever;

  static AnimationCurve EaseInOut(float startTime, float startValue, float endTime, float endValue);

  /// 0 for a curve without keys.
  float Evaluate(float time) const;
  /// The least and the most that it gives at any time: each piece's own extremes, found where its slope is zero, not
  /// by samples. Not a number when a key holds one. {0, 0} without keys.
  std::pair<float, float> Extremes() const;

  bool operator==(const AnimationCurve&) const = default;
};

/// A curve's pieces between keys, each turned into one cubic polynomial, for players that sample the same curves
/// many times a frame. Gives what Evaluate gives; where a polynomial cannot (outside the keys, and in pieces whose
/// tangents are weighted), it asks the curve.
class CurvePieces {
 public:
  CurvePieces() = default;
  explicit CurvePieces(const AnimationCurve& curve);

  /// `cursor` is the piece that the caller's last call found, where the search starts.
  float Evaluate(const AnimationCurve& curve, float time, uint32_t& cursor) const;

  /// The value at a share t of a piece: ((c3 t + c2) t + c1) t + c0.
  struct Polynomial {
    float c3, c2, c1, c0;
  };
  size_t Count() const { return pieces_.size(); }
  /// Whether piece `i` has weighted tangents, which no polynomial gives.
  bool IsWeighted(size_t i) const { return pieces_[i].isWeighted; }
  Polynomial PolynomialOf(size_t i) const {
    const Piece& piece = pieces_[i];
    return {piece.c3, piece.c2, piece.c1, piece.c0};
  }

 private:
  struct Piece {
    float start, end;
    float span;
    float c3, c2, c1, c0;  ///< The value at a share t of the piece: ((c3 t + c2) t + c1) t + c0.
    bool isWeighted;
  };

  std::vector<Piece> pieces_;
};

}  // namespace Engine
