/*
 * Moves widgets in answer to the pointer. A UIDrag records its place at the begin, follows the
 * pointer and can go back in Resume; a drop is handled by the receiving widget, which reads the
 * data from the dragged one. A PressActivator switches between the last sibling index and the one
 * noted at the start.
 */
#include "widgets/controls/drag_helpers.h"

#include "platform/assets/fields/fields.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/rect_transform_utility.h"
#include "platform/objects/log.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"

namespace Engine {

void UIDrag::OnBeginDrag(PointerEvent&) {
  if (!isCanDrag_) return;
  auto* lift = GetObject().AddComponent<Canvas>();
  lift->SetOverrideSorting(true);
  lift->SetSortingOrder(kLiftedSortingOrder);
  // Recorded before the listeners run, so a listener that moves the widget does not change where
  // it returns to.
  orginalPos_ = GetTransform().Position();
  beginDragCallback_.InvokeGuarded();
  Log::Info("OnBeginDrag");
}

void UIDrag::OnDrag(PointerEvent& event) {
  const auto* rect = Cast<RectTransform>(&GetTransform());
  if (!isCanDrag_ || !rect) return;
  const std::optional<Vector3> at =
      RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, event.position, event.PressEventCamera());
  // Without a point on the rectangle's plane the widget stays where it is.
  if (at) GetTransform().SetPosition(*at);
}

void UIDrag::OnEndDrag(PointerEvent&) {
  if (!isCanDrag_) return;
  // Goes first, so the listeners find the return already done.
  Resume();
  endDragCallback_.InvokeGuarded();
  Log::Info("OnEndDrag");
}

void UIDrag::OnDrop(PointerEvent& event) {
  SceneObject* dragged = event.pointerDrag.Get();
  const UIDrag* drag = dragged ? dragged->GetComponent<UIDrag>() : nullptr;
  if (!isCanDrop_ || !drag) return;
  dropCallback_.InvokeGuarded(drag->dragData_, dragged);
  Log::Info("OnDrop");
}

void UIDrag::Resume() {
  if (isResumePos_ && orginalPos_ != Vector3{}) GetTransform().SetPosition(orginalPos_);
  if (auto* lift = GetObject().GetComponent<Canvas>()) Destroy(lift);
}

void PressActivator::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("count", count);
}

void PressActivator::OnStart() {
  const Transform* parent = GetTransform().Parent();
  if (count == 0 && parent) count = parent->ChildCount();
  real_index = GetTransform().SiblingIndex();
}

void PressActivator::OnPointerDown(PointerEvent&) {
  is_click = true;
  ToFront();
}

void PressActivator::OnPointerUp(PointerEvent&) {
  is_click = false;
  ToPlace();
}

void PressActivator::OnPointerEnter(PointerEvent&) {
  if (is_click) ToFront();
}

void PressActivator::OnPointerExit(PointerEvent&) {
  if (is_click) ToPlace();
}

// With a count of 5 this is index 4, the last sibling, drawn over the others.
void PressActivator::ToFront() { GetTransform().SetSiblingIndex(count - 1); }
void PressActivator::ToPlace() { GetTransform().SetSiblingIndex(real_index); }

void PressActivator::OnDisable() {
  // Ends a press cut short by disabling; with the flag cleared, a later enter does not bring the
  // widget forward.
  if (std::exchange(is_click, false)) ToPlace();
}

}  // namespace Engine
