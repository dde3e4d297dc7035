/*
 * Plays small window movements through tweens: entrances that slide and fade into place, and
 * endless swings shared by several components. A shared swing counts its members, starts with the
 * first and is killed when the last leaves. Its step callback only stores a value and counts
 * ticks; the floating offset is computed from the value and the wobble angle from the ticks,
 * whenever a member asks.
 */
#include "widgets/controls/logic/motions.h"

#include "platform/canvas/canvas_group.h"
#include "platform/tween/transform_tweens.h"

namespace Engine {
namespace {

// One full wobble in degrees, out to 15, back through 0 to -15 and home again, in 17 steps.
constexpr float kWobbleAngles[] = {0,     6.2f,   11.2f,  13.8f, 15,     13.8f,  11.2f, 6.2f, 0,
                                   -6.2f, -11.2f, -13.8f, -15,   -13.8f, -11.2f, -6.2f, 0};
constexpr int kWobbleSteps = std::size(kWobbleAngles);

Vector2 StartOf(const EntranceMove& move, Vector2 end) {
  switch (move.moveType) {
    case EntranceMove::From::Left: return end + Vector2::Left() * move.distance;
    case EntranceMove::From::Right: return end + Vector2::Right() * move.distance;
    case EntranceMove::From::Above: return end + Vector2::Up() * move.distance;
    case EntranceMove::From::Below: return end + Vector2::Down() * move.distance;
  }
  return {};
}

}  // namespace

void Entrances::Start(RectTransform& target, const EntranceMove& move, CanvasGroup* fade) {
  // Drops the references to tweens that no longer exist, so that the list does not grow with each
  // entrance.
  std::erase_if(tweens_, [](Ref<Tween> tween) { return !tween; });
  // The present position is taken as the end, so the target must already stand in its final place.
  // It has to be read before the jump.
  const Vector2 end = target.AnchoredPosition();
  target.SetAnchoredPosition(StartOf(move, end));
  if (fade) {
    fade->SetAlpha(0);
    tweens_.push_back(&DOFade(*fade, 1, move.moveTime).SetEase(move.alphaEase));
  }
  tweens_.push_back(&DOAnchorPos(target, end, move.moveTime).SetEase(move.ease));
}

void Entrances::KillAll() {
  // The list is emptied before the first kill, so nothing that a kill sets off can disturb the
  // loop.
  for (Ref<Tween> tween : std::exchange(tweens_, {}))
    if (tween) tween->Kill();
}

void SharedSwing::Join(float seconds) {
  ++members_;
  if (tween_) return;
  // The callback writes through this, so the swing must stay at its address while the tween runs.
  const auto step = [this](float now) {
    value = now;
    ++ticks;
  };
  tween_ = &Tweens::FromTo(-1.f, 1.f, seconds, step).SetLoops(Tween::kEndless, LoopType::Yoyo).SetEase(Ease::Linear);
}

void SharedSwing::Leave() {
  // A surplus Leave is ignored and cannot push the count below 0.
  if (members_ > 0 && --members_ == 0 && tween_) tween_->Kill();
}

void SharedFloat::Join() {
  if (!swing_.HasMembers() && speed == 0) speed = 1;
  // Only the first to join starts the swing, and so reads the time; a later one may meet a speed of 0.
  swing_.Join(speed == 0 ? 0 : float(1 / speed));
}

Vector3 SharedFloat::Offset(float distance, bool isHorizontal) const {
  return (isHorizontal ? Vector3::Right() : Vector3::Up()) * (swing_.value * distance);
}

std::optional<float> SharedWobble::Angle() {
  // With 17 steps, ticks 0 to 33 play the table twice, 34 to 68 are the rest, and 69 starts over
  // at 0. Tick 20, for example, reads entry 3, which is 13.8 degrees.
  if (swing_.ticks > 4 * kWobbleSteps) swing_.ticks = 0;
  if (swing_.ticks >= 2 * kWobbleSteps) return std::nullopt;
  return kWobbleAngles[swing_.ticks % kWobbleSteps];
}

}  // namespace Engine
