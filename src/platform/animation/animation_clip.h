#pragma once

#include <string>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/math/curve.h"

namespace Engine {

/// A named moment of a clip, handed to the listeners of the animator or animation that plays it.
struct AnimationEvent {
  float time = 0;
  std::string functionName;
  std::string stringParameter;
  float floatParameter = 0;
  int32_t intParameter = 0;

  void Describe(Fields& f);
};

/// One animated number: a property of the object at `path` (names joined by "/", empty for the animated object
/// itself). Transforms offer "localPosition.x", "localRotation.w", "localEulerAngles.y" (degrees), "localScale.z";
/// any other property is a float that listeners of the animator read by name.
struct ClipCurve {
  std::string path;
  std::string property;
  AnimationCurve curve;

  void Describe(Fields& f);
};

/// Motion over time, for the animator's states and the clip-list animation.
class AnimationClip : public Asset {
  ENGINE_OBJECT(AnimationClip, Asset);

 public:
  /// Seconds. Set to the last key's time by SetCurves unless set later.
  float Length() const { return length_; }
  void SetLength(float seconds) { length_ = seconds; }
  float frameRate = 30;
  /// How the clip-list animation plays it by default; the animator loops a clip whose wrap mode is Loop or PingPong.
  WrapMode wrapMode = WrapMode::Default;
  bool IsLooping() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }
  /// For the clip-list animation rather than the animator.
  bool legacy = false;

  const std::vector<ClipCurve>& Curves() const { return curves_; }
  /// One for each of Curves, made whenever they are set.
  const std::vector<CurvePieces>& Pieces() const { return pieces_; }
  /// For each of Curves, the cursor it shares with every curve keyed at the same times, since a search through
  /// either ends at the same piece: a player keeps CursorCount cursors, not one for each curve.
  const std::vector<uint32_t>& CursorSlots() const { return cursorSlots_; }
  uint32_t CursorCount() const { return cursorCount_; }
  /// The key times of the curves that share `cursor`: a player finds the piece for all of them at once.
  const std::vector<float>& CursorTimes(uint32_t cursor) const { return cursorTimes_[cursor]; }
  /// Every curve's pieces as polynomials, for players that sample a clip many times a frame. Those of the curves that
  /// share a cursor lie together, piece after piece: piece k of curve i is at FirstPolynomials()[i] + k times
  /// CursorStride of its cursor.
  const std::vector<CurvePieces::Polynomial>& Polynomials() const { return polynomials_; }
  /// For each of Curves, -1 for a curve with weighted tangents, which only the curve itself gives.
  const std::vector<int32_t>& FirstPolynomials() const { return firstPolynomials_; }
  /// How many curves share `cursor`.
  uint32_t CursorStride(uint32_t cursor) const { return cursorStrides_[cursor]; }
  /// Whether no curve has weighted tangents.
  bool IsAllPlain() const { return isAllPlain_; }
  void SetCurves(std::vector<ClipCurve> curves);
  /// Replaces any curve of the same path and property; an empty curve removes it.
  void SetCurve(std::string_view path, std::string_view property, AnimationCurve curve);
  void ClearCurves() { SetCurves({}); }

  /// In order of time.
  const std::vector<AnimationEvent>& Events() const { return events_; }
  void SetEvents(std::vector<AnimationEvent> events);
  void AddEvent(AnimationEvent event);

  /// Changes whenever curves are set, so that players rebuild what they derived from them.
  uint32_t Version() const { return version_; }

  int64_t ByteSize() const override;
  void Describe(Fields& f) override;

 private:
  void MakePieces();

  std::vector<ClipCurve> curves_;
  std::vector<CurvePieces> pieces_;
  std::vector<uint32_t> cursorSlots_;
  uint32_t cursorCount_ = 0;
  std::vector<std::vector<float>> cursorTimes_;
  std::vector<CurvePieces::Polynomial> polynomials_;
  std::vector<int32_t> firstPolynomials_;
  std::vector<uint32_t> cursorStrides_;
  bool isAllPlain_ = true;
  std::vector<AnimationEvent> events_;
  float length_ = 0;
  uint32_t version_ = 0;
};

}  // namespace Engine
