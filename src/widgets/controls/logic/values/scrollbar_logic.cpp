/*
 * Places a handle of variable size on its track and turns drags, held presses and move events into
 * a value. User input is clamped to 0 to 1 and goes through `SetValue`, which moves the handle
 * before it calls the listeners. A drag relies on the offset stored by the preceding grab, and
 * paging runs as a routine of its own until it is stopped or the handle is gone.
 */
#include "widgets/controls/logic/values/scrollbar_logic.h"

#include "platform/canvas/rect_transform_utility.h"
#include "platform/graphics/scene/camera.h"
#include "widgets/controls/logic/pointer/track.h"

namespace Engine {

using namespace RectTransformUtility;

namespace {

constexpr float kDefaultStep = 0.1f;

}  // namespace

void ScrollbarLogic::SetValue(float value, bool sendCallback) {
  if (std::exchange(value_, value) == value) return;
  UpdateVisuals();
  if (sendCallback) onValueChanged_.InvokeGuarded(value);
}

void ScrollbarLogic::SetSize(float size) {
  if (std::exchange(size_, size) != size) UpdateVisuals();
}

// Five steps have four gaps between them, hence 0.25. The count affects move events alone; drags
// and paging do not snap to it.
float ScrollbarLogic::GetStepSize() const { return numberOfSteps > 1 ? 1.f / float(numberOfSteps - 1) : kDefaultStep; }

void ScrollbarLogic::UpdateVisuals() {
  // The value runs over the room the handle leaves free: 0.5 with a size of 0.2 spans 0.4 to 0.6.
  // Clamping here keeps the handle on its track even when the value is beyond its ends.
  const float start = Math::Clamp01(value_) * (1 - size_);
  if (TrackOf(handleRect.Get())) SpanTrack(*handleRect, direction, start, start + size_);
}

void ScrollbarLogic::StartPaging(const PointerEvent& event) {
  StopPaging();
  paging_.Start(ClickRepeat(event.pointerPressRaycast.screenPosition, event.EnterEventCamera()));
}

Routine ScrollbarLogic::ClickRepeat(Vector2 pressed, Ref<Camera> camera) {
  while (handleRect) {
    // Converted anew in each frame, because the handle moves under the fixed press. Once the press
    // lies within the handle's extent, the value stays put.
    const auto point = ScreenPointToLocalPointInRectangle(*handleRect, pressed, camera.Get());
    const Rect& handle = handleRect->GetRect();
    const int axis = GetAxis();
    // Only the axis counts: a press beside a thin handle must not send it back and forth for ever.
    if (point && (*point)[axis] < handle.Min()[axis])
      MoveBy(-size_);
    else if (point && (*point)[axis] > handle.Max()[axis])
      MoveBy(size_);
    co_await EndOfFrame{};
  }
}

void ScrollbarLogic::Grab(const PointerEvent& event) {
  if (!TrackOf(handleRect.Get())) return;
  const auto onHandle = GrabPoint(*handleRect, event);
  // Measured from the centre, so a press that misses the handle brings its centre to the pointer
  // on the next drag.
  grabOffset_ = onHandle ? *onHandle - handleRect->GetRect().Center() : Vector2{};
}

void ScrollbarLogic::UpdateDrag(const PointerEvent& event) {
  const RectTransform* track = TrackOf(handleRect.Get());
  const auto point =
      track ? ScreenPointToLocalPointInRectangle(*track, event.position, event.PressEventCamera()) : std::nullopt;
  if (!point) return;
  // Where the handle's start belongs, measured from the track's corner. On a track of 200 with
  // size 0.2 and no size delta, a pointer at 120 gives 120 - 20 = 100, and 100 of the remaining
  // 160 is 0.625.
  const Vector2 corner =
      *point - grabOffset_ - track->GetRect().Position() - (handleRect->Size() - handleRect->SizeDelta()) * 0.5f;
  const float remaining = track->Size()[GetAxis()] * (1 - size_);
  // A handle as long as its track has nowhere to go, and the division below needs a positive
  // length.
  if (remaining <= 0) return;
  const float along = corner[GetAxis()] / remaining;
  SetValue(Math::Clamp01(GetReverseValue() ? 1 - along : along));
}

void ScrollbarLogic::Step(MoveDirection move) {
  const int axis = move == MoveDirection::Up || move == MoveDirection::Down;
  if (axis != GetAxis()) return;
  MoveBy(move == MoveDirection::Right || move == MoveDirection::Up ? GetStepSize() : -GetStepSize());
}

void ScrollbarLogic::MoveBy(float distance) {
  SetValue(Math::Clamp01(GetReverseValue() ? value_ - distance : value_ + distance));
}

void ScrollbarLogic::ResetScrollbar() {
  StopPaging();
  direction = SlideDirection::LeftToRight;
  numberOfSteps = 0;
  handleRect = nullptr;
  value_ = 0;
  size_ = kDefaultSize;
  grabOffset_ = {};
  onValueChanged_.Clear();
}

}  // namespace Engine
