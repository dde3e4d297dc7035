/*
 * Gives the canvas of a classic object its sorting order and keeps the object registered with the
 * nearest rectangle mask. Group membership lasts from OnStart to OnDestroy, even while the
 * component is disabled, whereas the mask is held only while it is enabled. A change of parent
 * renews both.
 */
#include "ui/order/ui_override_order.h"

#include "platform/assets/fields/fields.h"
#include "platform/canvas/canvas.h"
#include "widgets/graphics/canvas/canvas_scaler.h"
#include "widgets/masks/rect_mask_2d.h"

namespace Quorvel {

Canvas* OverrideOrderGroupMgr::AddToGroup(OrderGroups::Member member) {
  const SceneObject* target = member ? member->GetTarget() : nullptr;
  const auto* scaler = target ? target->GetComponentInParent<CanvasScaler>(true) : nullptr;
  Canvas* canvas = scaler ? scaler->GetObject().GetComponent<Canvas>() : nullptr;
  if (canvas) groups_.Add(*canvas, member);
  return canvas;
}

int UIOverrideOrder::SetOverrideOrder(int order, int /*orderInterval*/, int maxOrder) {
  auto* canvas = GetObject().GetComponent<Canvas>();
  if (!canvas) return 0;
  const CanvasOrderRule::Choice choice = rule.Choose(order, maxOrder);
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(choice.sortingOrder);
  return choice.usedCount;
}

void UIOverrideOrder::ResetRootCanvas() {
  auto& groups = OverrideOrderGroupMgr::Instance();
  // The group is left through the remembered canvas, since a search from the new parent could find
  // a different one.
  groups.RemoveFromGroup(groupCanvas_, this);
  groupCanvas_ = groups.AddToGroup(this);
}

void UIOverrideOrder::SetClipRect(const Rect& clipRect, bool validRect) {
  if (!rule.isSupportClip) return;
  // The mask calls this on the one registered object, and the rectangle is passed on to each
  // graphic found below it.
  for (Graphic* graphic : GetObject().GetComponentsInChildren<Graphic>()) graphic->SetClipRect(clipRect, validRect);
}

void UIOverrideOrder::Describe(Fields& f) {
  f.Field("isSupportClip", rule.isSupportClip);
  f.Field("incOrder", rule.incOrder);
  f.Field("orderOffset", rule.orderOffset);
  f.Field("forceOrder", rule.forceOrder);
}

void UIOverrideOrder::OnParentChanged() {
  ResetRootCanvas();
  // A disabled component has already given up its mask in OnDisable, so only the group follows the
  // move; OnEnable looks for the mask later.
  if (IsActiveAndEnabled()) TryAddClip();
}

void UIOverrideOrder::OnDestroy() {
  OverrideOrderGroupMgr::Instance().RemoveFromGroup(std::exchange(groupCanvas_, nullptr), this);
}

void UIOverrideOrder::TryAddClip() {
  if (rule.isSupportClip) UseMask(GetObject().GetComponentInParent<RectMask2D>());
}

void UIOverrideOrder::UseMask(RectMask2D* mask) {
  if (lastMask_ == mask) return;
  // The field holds the new mask before the old one is told. Passing null only leaves the old
  // mask.
  if (const Ref<RectMask2D> previous = std::exchange(lastMask_, mask)) previous->RemoveClippable(this);
  if (mask) mask->AddClippable(this);
}

}  // namespace Quorvel
