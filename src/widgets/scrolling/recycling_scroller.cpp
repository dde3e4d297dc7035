/*
 * Supplies the scroller logic with scene objects: a container in place of the authored content,
 * cells copied from prefabs, and two padders whose lengths can be set. OnCreate builds the
 * container and its layout group and hands them to SetUpScroller, then makes the padders. Lengths
 * reach the layout as minimum sizes on LayoutElement components, along the scrolling axis.
 */
#include "widgets/scrolling/recycling_scroller.h"

#include "platform/assets/fields/fields.h"
#include "platform/assets/object_template.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "widgets/layout/classic_layout.h"
#include "widgets/scrolling/scroll_rect.h"

namespace Engine {
namespace {

void SetMinLength(LayoutElement& element, int axis, float length) {
  // An unchanged length returns early, so that repeated calls do not mark the layout dirty for
  // nothing.
  if (element.minSize[axis] == length) return;
  element.minSize[axis] = length;
  element.SetDirty();
}

RectTransform& NewRect(std::string_view name, RectTransform* parent) {
  SceneObject& object = *New<SceneObject>(name, RectTransform::kType);
  object.GetTransform().SetParent(parent, false);
  return *object.GetRectTransform();
}

}  // namespace

// Adds the LayoutElement if the prefab has none, so a cell can be given a length without any
// preparation.
void RecyclingScrollerCellView::SetCellLength(int axis, float length) {
  SetMinLength(*GetObject().GetOrAddComponent<LayoutElement>(), axis, length);
}

void RecyclingScroller::Describe(Fields& f) {
  Super::Describe(f);
  f.Enum("scrollDirection", scrollDirection, {"Vertical", "Horizontal"});
  f.Field("loop", loop);
  f.Enum("scrollbarVisibility", scrollbarVisibility, {"OnlyIfNeeded", "Always", "Never"});
  f.Field("snapping", snapping);
  f.Field("snapUseCellSpacing", snapUseCellSpacing);
  f.Enum("snapTweenType", snapTweenType, kTweenTypeNames);
  f.Field("textAnchor", textAnchor);
  f.Field("snapJumpToCenter", snapJumpToCenter);
  f.Field("isNeedCallSnap", isNeedCallSnap);
  f.Field("isValueChanging", isValueChanging);
  f.Field("spacing", spacing);
  f.Field("snapVelocityThreshold", snapVelocityThreshold);
  f.Field("snapWatchOffset", snapWatchOffset);
  f.Field("snapJumpToOffset", snapJumpToOffset);
  f.Field("snapCellCenterOffset", snapCellCenterOffset);
  f.Field("snapTweenTime", snapTweenTime);
  f.Field("pivot", pivot);
  f.Field("calcSnapTime", calcSnapTime);
  f.Field("limitCallSanpTime", limitCallSanpTime);
  f.Field("padding", padding);
}

void RecyclingScroller::OnCreate() {
  auto* scrollRect = GetObject().GetComponent<ScrollRect>();
  if (!scrollRect || !scrollRect->OwnRect()) {
    return Log::Error("[RecyclingScroller] {} needs a ScrollRect on its object", GetObject().Name());
  }
  // Destroyed at once and not at the end of the frame, so the old content is gone before the new
  // container is set up.
  if (scrollRect->m_Content) DestroyImmediate(&scrollRect->m_Content->GetObject());
  RectTransform& container = NewRect("Container", scrollRect->OwnRect());
  container_ = &container;
  auto& group = *container.GetObject().AddComponent<DirectionLayoutGroup>();
  SetUpScroller(*scrollRect, &group, group);
  // The padders come after SetUpScroller; until then SetPadderLength finds none and returns.
  firstPadder_ = NewRect("First Padder", &container).GetObject().AddComponent<LayoutElement>();
  lastPadder_ = NewRect("Last Padder", &container).GetObject().AddComponent<LayoutElement>();
}

// Returns null both when no copy could be made and when the copy has no cell component, so the
// caller must allow for it.
ScrollerCell* RecyclingScroller::CreateCell(SceneObject& cellPrefab, RectTransform& container) {
  SceneObject* copy = Instantiate(cellPrefab, &container);
  if (!copy) return nullptr;
  // The copy brings the prefab's own position and rotation, which are cleared so that it starts
  // straight at the container's origin.
  copy->GetTransform().SetLocalPosition({});
  copy->GetTransform().SetLocalRotation({});
  auto* cell = copy->GetComponent<RecyclingScrollerCellView>();
  // What is no cell would never be recycled, and would pile up in the layout.
  if (!cell) Destroy(copy);
  return cell;
}

void RecyclingScroller::SetPadderLength(ListPositionEnum which, float length) {
  LayoutElement* padder = (which == ListPositionEnum::First ? firstPadder_ : lastPadder_).Get();
  if (!padder) return;
  SetMinLength(*padder, Axis(), length);
  // A padder of length 0 is switched off, since the layout group would still put its spacing
  // beside an active one. With a spacing of 10 the cells would sit 10 units off.
  padder->GetObject().SetActive(length > 0);
}

void RecyclingScroller::MarkLayoutChanged() { LayoutRebuilder::MarkLayoutForRebuild(container_.Get()); }

}  // namespace Engine
