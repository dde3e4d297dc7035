/*
 * Keeps the clip area of each enabled mask up to date and passes it to the graphics registered
 * with it. PerformAllClipping has each mask intersect its own rectangle with those of the masks
 * that Above finds, all in the space of the root canvas. Targets are told only if the area or the
 * transforms changed. Enabling or disabling a mask makes the clippables below recalculate.
 */
#include "widgets/masks/rect_mask_2d.h"

#include "platform/assets/fields/math_fields.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/rect_transform_utility.h"

namespace Engine {
namespace {

WalkList<Ref<RectMask2D>> enabledMasks;

}  // namespace

RectMask2D* RectMask2D::Above(const SceneObject& object) {
  // The search starts at the parent, so a mask never finds itself and PerformClipping can climb
  // from mask to mask.
  for (const SceneObject* above = MaskingParentOf(object); above; above = MaskingParentOf(*above)) {
    RectMask2D* mask = above->GetComponent<RectMask2D>();
    if (mask && mask->IsActiveAndEnabled()) return mask;
  }
  return nullptr;
}

void RectMask2D::PerformAllClipping() {
  enabledMasks.ForEach([](Ref<RectMask2D> mask) { mask->PerformClipping(); });
}

Rect RectMask2D::CanvasRect() const {
  const RectTransform* rect = GetObject().GetRectTransform();
  const Canvas* canvas = Canvas::Of(GetObject());
  return rect && canvas ? CornerToCornerRect(*rect, &canvas->RootCanvas().GetTransform()) : Rect{};
}

void RectMask2D::AddClippable(Facet<IClippable> clippable) {
  clipTargets_.Add(clippable);
  // Without the seen versions the next PerformClipping tells all targets, the new one included,
  // even if nothing moved.
  seenVersions_.reset();
}

void RectMask2D::RemoveClippable(Facet<IClippable> clippable) {
  if (clipTargets_.Remove(clippable) && clippable) clippable->SetClipRect({}, false);
}

void RectMask2D::PerformClipping() {
  ClipRegion region;
  for (const RectMask2D* mask = this; mask; mask = Above(mask->GetObject())) {
    region.Narrow(mask->CanvasRect(), mask->padding_);
  }
  const std::optional<Rect> area = region.Area();
  const std::pair versions{GetTransform().WorldVersion(), GetTransform().SubtreeVersion()};
  // A separate statement, so that both stored values are replaced whatever the test below decides.
  // The subtree version catches a target that moved under a still mask: the area is the same, but
  // the culling may differ.
  const bool hasMoved = std::exchange(seenVersions_, versions) != versions;
  if (std::exchange(clipRect_, area) == area && !hasMoved) return;

  clipTargets_.ForEach([area](Facet<IClippable> target) {
    if (!target) return;
    target->SetClipRect(area.value_or(Rect{}), area.has_value());
    target->Cull(area.value_or(Rect{}), area.has_value());
  });
}

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint, const Camera* camera) {
  const RectTransform* rect = GetObject().GetRectTransform();
  return !rect || RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, camera, padding_);
}

void RectMask2D::OnEnable() {
  enabledMasks.Add(this);
  NotifyClippables();
}

void RectMask2D::OnDisable() {
  enabledMasks.Remove(this);
  NotifyClippables();
}

void RectMask2D::NotifyClippables() {
  for (Behaviour* behaviour : GetObject().GetComponentsInChildren<Behaviour>()) {
    if (auto* clippable = dynamic_cast<IClippable*>(behaviour)) clippable->RecalculateClipping();
  }
}

void RectMask2D::Describe(Fields& f) { f.Field("padding", padding_); }

}  // namespace Engine
