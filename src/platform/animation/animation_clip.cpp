/*
 * Keeps a clip's curves and events in a form that players can read quickly. Whenever curves are
 * set or read from an archive, MakePieces derives from them the pieces, the shared cursors and one
 * flat array of polynomials. These derived tables run parallel to the curve list or are indexed by
 * cursor slot, so they hold only until the curves change. The version then goes up to tell players
 * to rebuild what they took. Events are kept sorted by time however they arrive.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>
#include <bit>
#include <map>

#include "platform/assets/fields/fields.h"
#include "platform/assets/fields/math_fields.h"

namespace Engine {

void AnimationEvent::Describe(Fields& f) {
  f.Field("time", time);
  f.Field("functionName", functionName);
  f.Field("stringParameter", stringParameter);
  f.Field("floatParameter", floatParameter);
  f.Field("intParameter", intParameter);
}

void ClipCurve::Describe(Fields& f) {
  f.Field("path", path);
  f.Field("property", property);
  f.Field("curve", curve);
}

void AnimationClip::SetCurves(std::vector<ClipCurve> curves) {
  // An empty curve has no last key for the length below and no pieces, and would make the key
  // count minus one wrap around in MakePieces.
  std::erase_if(curves, [](const ClipCurve& each) { return each.curve.keys.empty(); });
  curves_ = std::move(curves);
  length_ = 0;
  // Takes the last key as the latest, so keys must already be in order of time. Curves that end
  // before 0 leave the length at 0.
  for (const ClipCurve& each : curves_) length_ = std::max(length_, each.curve.keys.back().time);
  MakePieces();
  ++version_;
}

void AnimationClip::MakePieces() {
  pieces_.clear();
  pieces_.reserve(curves_.size());
  for (const ClipCurve& each : curves_) pieces_.emplace_back(each.curve);
  // Keyed by the bits of the key times, so that every time, even one that is not a number, compares with itself.
  std::map<std::vector<uint32_t>, uint32_t> slotOf;
  cursorSlots_.clear();
  cursorSlots_.reserve(curves_.size());
  cursorTimes_.clear();
  for (const ClipCurve& each : curves_) {
    std::vector<uint32_t> times;
    times.reserve(each.curve.keys.size());
    for (const Keyframe& key : each.curve.keys) times.push_back(std::bit_cast<uint32_t>(key.time));
    // The map's size before the insertion is the next free slot. Curves keyed at {0, 1}, {0, 2}
    // and {0, 1} get slots 0, 1 and 0.
    const auto [place, isNew] = slotOf.try_emplace(std::move(times), static_cast<uint32_t>(slotOf.size()));
    if (isNew) {
      std::vector<float>& keyTimes = cursorTimes_.emplace_back();
      for (const Keyframe& key : each.curve.keys) keyTimes.push_back(key.time);
    }
    cursorSlots_.push_back(place->second);
  }
  cursorCount_ = static_cast<uint32_t>(slotOf.size());
  // The polynomials of the curves that share a cursor lie piece by piece: a crowd playing the clip at about the same
  // time reads one short run of them, not one line of memory for every curve.
  std::vector<uint32_t> rank(curves_.size());
  cursorStrides_.assign(cursorCount_, 0);
  // The count so far is the curve's rank within its slot, and after the loop it is the slot's
  // stride.
  for (size_t i = 0; i < curves_.size(); ++i) rank[i] = cursorStrides_[cursorSlots_[i]]++;
  std::vector<size_t> base(cursorCount_);
  size_t total = 0;
  for (uint32_t slot = 0; slot < cursorCount_; ++slot) {
    base[slot] = total;
    // Keys bound pieces, so n keys need n - 1 places for each curve; a curve of one key gets none.
    total += cursorStrides_[slot] * (cursorTimes_[slot].size() - 1);
  }
  polynomials_.assign(total, {});
  firstPolynomials_.clear();
  firstPolynomials_.reserve(curves_.size());
  isAllPlain_ = true;
  for (size_t i = 0; i < curves_.size(); ++i) {
    const CurvePieces& each = pieces_[i];
    const uint32_t slot = cursorSlots_[i];
    const size_t first = base[slot] + rank[i];
    bool isPlain = true;
    for (size_t piece = 0; piece < each.Count(); ++piece) {
      // Two curves with three keys each, alone in slot 0, have stride 2: the first fills places 0
      // and 2, the second 1 and 3.
      polynomials_[first + piece * cursorStrides_[slot]] = each.PolynomialOf(piece);
      isPlain = isPlain && !each.IsWeighted(piece);
    }
    firstPolynomials_.push_back(isPlain ? static_cast<int32_t>(first) : -1);
    isAllPlain_ = isAllPlain_ && isPlain;
  }
}

void AnimationClip::SetCurve(std::string_view path, std::string_view property, AnimationCurve curve) {
  std::vector<ClipCurve> curves = curves_;
  std::erase_if(curves, [&](const ClipCurve& each) { return each.path == path && each.property == property; });
  curves.push_back({std::string(path), std::string(property), std::move(curve)});
  const float length = length_;
  SetCurves(std::move(curves));
  // SetCurves has just measured the length anew from the keys. The longer one wins, so a length of
  // 5 survives a curve that ends at 2.
  length_ = std::max(length_, length);
}

void AnimationClip::SetEvents(std::vector<AnimationEvent> events) {
  std::ranges::stable_sort(events, {}, &AnimationEvent::time);
  events_ = std::move(events);
}

void AnimationClip::AddEvent(AnimationEvent event) {
  // Goes after events of the same time, the order that the stable sort in SetEvents keeps too.
  const auto place = std::ranges::upper_bound(events_, event.time, {}, &AnimationEvent::time);
  events_.insert(place, std::move(event));
}

int64_t AnimationClip::ByteSize() const {
  int64_t size = sizeof(*this);
  for (const ClipCurve& each : curves_) {
    size += static_cast<int64_t>(sizeof(ClipCurve) + each.path.size() + each.property.size() +
                                 each.curve.keys.size() * sizeof(Keyframe));
  }
  return size + static_cast<int64_t>(events_.size() * sizeof(AnimationEvent));
}

void AnimationClip::Describe(Fields& f) {
  f.Field("frameRate", frameRate);
  f.Enum("wrapMode", wrapMode, {"Default", "Once", "Loop", "", "PingPong", "", "", "", "ClampForever"});
  f.Field("legacy", legacy);
  f.Field("curves", curves_);
  f.Field("events", events_);
  f.Field("length", length_);
  if (!f.IsReading()) return;
  // Keys and events that come out of order would make every later search wrong.
  for (const ClipCurve& each : curves_) {
    if (!std::ranges::is_sorted(each.curve.keys, {}, &Keyframe::time)) f.Fail("a curve's keys are out of order");
  }
  std::erase_if(curves_, [](const ClipCurve& each) { return each.curve.keys.empty(); });
  std::ranges::stable_sort(events_, {}, &AnimationEvent::time);
  // Written as a negation so that a length that is not a number fails as well.
  if (!(length_ >= 0)) f.Fail("a clip's length is below zero");
  MakePieces();
  ++version_;
}

}  // namespace Engine
