/*
 * Keeps a number within bounds, shows it through a fill and a handle, and lets drags and tweens
 * change it. Input passes through `SetValue`, which stores the value, announces that a redraw is
 * due and then calls the listeners. Drawing works from the normalized value, and dragging goes the
 * other way, from a point on the track through a fraction to a value. A grab comes before the
 * drags, since it decides the offset they subtract.
 */
#include "widgets/controls/logic/values/slider_logic.h"

#include "platform/canvas/rect_transform_utility.h"
#include "platform/tween/tweens.h"
#include "widgets/controls/logic/pointer/track.h"

namespace Engine {

using namespace RectTransformUtility;

namespace {

auto ValueSetter(SliderLogic& slider) {
  // A tween can outlive the slider, so the setter tests for it at each step.
  return [slider = FacetOf(slider)](float value) {
    if (slider) slider->SetValue(value);
  };
}

}  // namespace

void SliderLogic::SetValue(float input, bool sendCallback) {
  float value = Math::Clamp(input, minValue, maxValue);
  if (wholeNumbers) value = Math::Round(value);
  if (value == value_ || std::isnan(value)) return;
  // Stored before the hook and the listeners run, so both read the new value.
  value_ = value;
  OnValueStored();
  if (sendCallback) valueChangedEvent_.InvokeGuarded(value);
}

float SliderLogic::NormalizedValue() const {
  // Equal bounds leave no range to divide by, which is also the state after a reset.
  return Math::Approximately(minValue, maxValue) ? 0 : Math::InverseLerp(minValue, maxValue, value_);
}

void SliderLogic::SetNormalizedValue(float normalized) { SetValue(Math::Lerp(minValue, maxValue, normalized)); }

Tween& SliderLogic::DOValue(float endValue, float duration, bool snapping) {
  const Facet self = FacetOf(*this);
  return Tweens::To([self] { return self ? self->GetValue() : 0; }, ValueSetter(*this), endValue, duration)
      .SetSnapping(snapping)
      .SetTarget(self.Owner());
}

Tween& SliderLogic::DoValueLiner(float from, float to, float duration, std::function<void()> complete, bool fromNow) {
  return Tweens::FromTo(fromNow ? value_ : from, to, duration, ValueSetter(*this))
      .SetEase(Ease::Linear)
      .OnComplete(std::move(complete));
}

void SliderLogic::ExcuteUpdateVirtualsShow() {
  const float amount = NormalizedValue();
  // An image that fills itself needs the whole track and shows the amount within it; otherwise the
  // rectangle itself is cut to the amount.
  if (TrackOf(fillRect.Get())) SpanTrack(*fillRect, direction, 0, TryFillImage(amount) ? 1 : amount);
  // Both anchors meet at one point, so the handle keeps its own length: 0.25 in a reversed
  // direction puts them at 0.75.
  if (TrackOf(handleRect.Get())) SpanTrack(*handleRect, direction, amount, amount);
}

void SliderLogic::Grab(const PointerEvent& event) {
  const auto onHandle = TrackOf(handleRect.Get()) ? GrabPoint(*handleRect, event) : std::nullopt;
  grabOffset_ = onHandle.value_or(Vector2{});
  // The offset is already zero here, so the handle goes right to the pointer. A press on the
  // handle changes no value until it is dragged.
  if (!onHandle) UpdateDrag(event);
}

void SliderLogic::UpdateDrag(const PointerEvent& event) {
  const RectTransform* track = TrackOf(handleRect.Get());
  // Without a usable handle the fill's parent serves as the track.
  if (!track) track = TrackOf(fillRect.Get());
  const int axis = AxisOf(direction);
  if (!track || !(track->Size()[axis] > 0)) return;
  const auto point = ScreenPointToLocalPointInRectangle(*track, event.position, event.PressEventCamera());
  if (!point) return;
  // With bounds 0 and 10, a pointer 50 along a track of 200 gives 0.25 and so 2.5, or 7.5 when
  // reversed. Whole-number rounding follows in `SetValue`.
  const float along = Math::Clamp01((*point - track->GetRect().Position() - grabOffset_)[axis] / track->Size()[axis]);
  SetNormalizedValue(IsReversed(direction) ? 1 - along : along);
}

void SliderLogic::ResetSlider() {
  // Written directly rather than through `SetValue`, so a reset calls no listener.
  value_ = minValue = maxValue = 0;
  wholeNumbers = false;
  direction = SlideDirection::LeftToRight;
  fillRect = handleRect = nullptr;
  grabOffset_ = {};
  valueChangedEvent_.Clear();
}

}  // namespace Engine
