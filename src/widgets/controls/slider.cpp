/*
 * Lets the pointer drive the shared slider logic and shows the value on the fill and handle. A
 * press grabs the handle, drags update the value, and enabling refreshes the parts without telling
 * listeners.
 */
#include "widgets/controls/slider.h"

#include "platform/assets/fields/fields.h"
#include "widgets/graphics/image.h"

namespace Engine {

void Slider::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("fillRect", fillRect);
  f.Field("handleRect", handleRect);
  f.Enum("direction", direction, kSlideDirectionNames);
  f.Field("minValue", minValue);
  f.Field("maxValue", maxValue);
  f.Field("wholeNumbers", wholeNumbers);
  f.Field("value", value_);
}

void Slider::Refresh(bool sendCallback) {
  // Placed separately from the value, so changed ranges or parts show even if the value stays the
  // same.
  ExcuteUpdateVirtualsShow();
  SetValue(value_, sendCallback);
}

void Slider::OnEnable() {
  Super::OnEnable();
  Refresh(false);
}

void Slider::OnPointerDown(PointerEvent& event) {
  if (!MayReactTo(event)) return;
  Super::OnPointerDown(event);
  Grab(event);
}

void Slider::OnDrag(PointerEvent& event) {
  if (MayReactTo(event)) UpdateDrag(event);
}

bool Slider::TryFillImage(float amount) {
  // Needs fillRect to be set. False means that no image was filled.
  auto* image = fillRect->GetObject().GetComponent<Image>();
  if (!image || image->GetImageType() != ImageType::Filled) return false;
  image->SetFillAmount(amount);
  return true;
}

}  // namespace Engine
