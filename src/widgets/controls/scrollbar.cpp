/*
 * Passes pointer and move events to the shared scrollbar logic, with Selectable's state and look
 * around them. A press starts paging, and a release, a drag or disabling stops it.
 */
#include "widgets/controls/scrollbar.h"

#include "platform/assets/fields/fields.h"

namespace Engine {

void Scrollbar::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("handleRect", handleRect);
  f.Enum("direction", direction, kSlideDirectionNames);
  f.Field("numberOfSteps", numberOfSteps);
  f.Field("value", value_);
  f.Field("size", size_);
}

void Scrollbar::OnEnable() {
  Super::OnEnable();
  UpdateVisuals();
}

void Scrollbar::OnDisable() {
  StopPaging();
  Super::OnDisable();
}

void Scrollbar::OnPointerDown(PointerEvent& event) {
  // Checked before the base call, which would otherwise mark even a scrollbar that may not react
  // as pressed.
  if (!MayReactTo(event)) return;
  Super::OnPointerDown(event);
  StartPaging(event);
}

void Scrollbar::OnPointerUp(PointerEvent& event) {
  StopPaging();
  Super::OnPointerUp(event);
}

void Scrollbar::OnBeginDrag(PointerEvent& event) {
  // Stopped even when the drag itself is refused.
  StopPaging();
  if (MayReactTo(event)) Grab(event);
}

void Scrollbar::OnDrag(PointerEvent& event) {
  if (MayReactTo(event)) UpdateDrag(event);
}

void Scrollbar::OnMove(MoveEvent& event) {
  if (MayReact()) Step(event.moveDir);
}

}  // namespace Engine
