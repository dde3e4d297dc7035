/*
 * Rebuilds classic layouts from a queue, one axis after the other. For each axis, sizes are
 * measured from the children up and then handed out from the parent down. The vertical axis comes
 * second because heights may depend on the widths just set, and because groups reuse the child
 * list gathered in the horizontal measure. Components mark themselves dirty, which queues the
 * outermost group, and the canvas registry's layout stage empties the queue. AspectRatioFitter
 * stays outside all this and sizes its rectangle at once.
 */
#include "widgets/layout/classic_layout.h"

#include "platform/assets/fields/fields.h"
#include "platform/assets/fields/stored_types.h"
#include "platform/objects/scene_object.h"
#include "widgets/graphics/canvas/canvas_update_registry.h"

namespace Engine {
namespace {

WalkList<Ref<RectTransform>> queued;

template <class T>
T* Running(const Transform* transform) {
  // Null is accepted and gives null, so callers can pass a parent that may not exist.
  T* component = transform ? transform->GetObject().GetComponent<T>() : nullptr;
  return component && component->IsActiveAndEnabled() ? component : nullptr;
}

void Measure(const Transform& transform, int axis) {
  LayoutGroup* group = Running<LayoutGroup>(&transform);
  // The walk ends at an object without a running group; groups below it belong to a chain of their
  // own.
  if (!group) return;
  // Children come first, since the group's own request is built from theirs.
  for (const Transform* child = transform.FirstChild(); child; child = child->NextSibling()) Measure(*child, axis);
  group->CalcLayoutInput(axis);
}

void Arrange(const Transform& transform, int axis) {
  const ContentSizeFitter* fitter = Running<ContentSizeFitter>(&transform);
  if (fitter && fitter->Fits(axis) && transform.AsRect()) {
    // Fitted before the group arranges, so the children are laid out in the new size. It also
    // stands before the test for a group, as a fitter may sit on an object that has none.
    fitter->Fit(*transform.AsRect(), axis, LayoutRebuilder::RequestOf(transform.GetObject(), axis));
  }
  LayoutGroup* group = Running<LayoutGroup>(&transform);
  if (!group) return;
  group->SetLayout(axis);
  for (int index = 0; index < transform.ChildCount(); ++index) Arrange(*transform.GetChild(index), axis);
}

/// A rectangle stays queued during its own rebuild, so the changes which that makes do not queue it again.
void RebuildQueued() {
  queued.RemoveIf([](Ref<RectTransform> rect) {
    // A rectangle that died in the queue comes out as null, which the rebuild passes over, and
    // leaves the queue like the rest.
    LayoutRebuilder::ForceRebuildLayoutImmediate(rect.Get());
    return true;
  });
}

}  // namespace

void LayoutRebuilder::Install() {
  StoredTypes::Add<HorizontalLayoutGroup, VerticalLayoutGroup, GridLayoutGroup, FlowLayoutGroup2, LayoutElement,
                   ContentSizeFitter, AspectRatioFitter>();
  static bool joined = false;
  // The handlers must be added once only, or each layout stage would run the rebuild twice.
  if (std::exchange(joined, true)) return;
  CanvasUpdateRegistry::On(CanvasUpdateRegistry::Stage::Layout).Add(RebuildQueued);
  CanvasUpdateRegistry::OnLayoutDirty().Add([](RectTransform& rect) { MarkLayoutForRebuild(&rect); });
}

// A changed child can alter the size of every group in the chain above it. With group A around
// group B around a label, a change to the label queues A; an object without a running group in
// between ends the climb.
void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
  while (rect && Running<LayoutGroup>(rect->Parent())) rect = rect->Parent()->AsRect();
  // With neither group nor fitter there is nothing to rebuild. Null ends here too, also when the
  // climb met a parent without a rectangle.
  if (!Running<LayoutGroup>(rect) && !Running<ContentSizeFitter>(rect)) return;
  // Nothing empties the queue while the widgets are frozen, so the dead are dropped here.
  if (queued.AddUnique(rect)) queued.RemoveIf([](Ref<RectTransform> old) { return !old; });
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
  for (int axis = 0; rect && axis < 2; ++axis) {
    Measure(*rect, axis);
    Arrange(*rect, axis);
  }
}

LayoutRequest LayoutRebuilder::RequestOf(const SceneObject& object, int axis) {
  LayoutRequestMerger merger;
  for (Component* component : object.Components()) {
    // The interface stands beside Component in the class tree, so a cast at run time has to find
    // it. Components without it have no say in the size.
    auto* element = dynamic_cast<ILayoutElement*>(component);
    if (element && component->IsActiveAndEnabled())
      merger.Offer(element->GetLayoutRequest(axis), element->LayoutPriority());
  }
  return merger.Merged();
}

void LayoutComponent::SetDirty() { LayoutRebuilder::MarkLayoutForRebuild(GetObject().GetRectTransform()); }

void LayoutGroup::CalcLayoutInput(int axis) {
  if (axis == 0) {
    children_.clear();
    for (Transform* child = GetTransform().FirstChild(); child; child = child->NextSibling()) {
      const LayoutElement* element = Running<LayoutElement>(child);
      // Only a running LayoutElement can take its object out of the layout: when it is disabled,
      // its `ignoreLayout` does not count.
      if (!child->AsRect() || !child->GetObject().ActiveInHierarchy() || (element && element->ignoreLayout)) continue;
      children_.push_back({child->AsRect()});
    }
  }
  // Must come before MeasureAxis, which is const and relies on what is set here, such as the flow
  // group's `isWidthFitted`.
  PrepareMeasure(axis);
  totals_[axis] = MeasureAxis(axis);
}

RectTransform* LayoutGroup::GroupRect() const { return GetObject().GetRectTransform(); }

LayoutRequest LayoutGroup::RequestOf(const Child& child, int axis) const {
  return child.rect ? LayoutRebuilder::RequestOf(child.rect->GetObject(), axis) : LayoutRequest{};
}

void LayoutGroup::Describe(Fields& f) {
  f.Field("padding", padding);
  f.Enum("childAlignment", childAlignment, kChildAlignmentNames);
}

void DirectionLayoutGroup::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("spacing", spacing);
  for (const auto& [name, flag] : kFlags) f.Field(name, this->*flag);
}

void GridLayoutGroup::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("cellSize", cellSize);
  f.Field("spacing", spacing);
  f.Enum("startCorner", startCorner, kCornerNames);
  f.Enum("startAxis", startAxis, kAxisNames);
  f.Enum("constraint", constraint, kConstraintNames);
  f.Field("constraintCount", constraintCount);
}

void FlowLayoutGroup2::SetRowPadding(std::vector<float> value) {
  rowPaddingStore_ = std::move(value);
  // Has to follow the store: the rule reads `rowPadding`, not `rowPaddingStore_`.
  rowPadding = rowPaddingStore_;
  SetDirty();
}

void FlowLayoutGroup2::PrepareMeasure(int axis) {
  // Settled in the horizontal step and kept for the vertical one, so both axes wrap the rows
  // alike.
  if (axis != 0) return;
  // The fitter's mode decides, whether or not it runs: rows keep their working width while it is switched off.
  if (!contentSizeFitter) contentSizeFitter = GetObject().GetComponent<ContentSizeFitter>();
  isWidthFitted = contentSizeFitter && contentSizeFitter->Fits(0);
}

void FlowLayoutGroup2::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("spacing", spacing);
  f.Enum("rowAlignment", rowAlignment, {"Upper", "Middle", "Lower"});
  f.Field("workingRowWidth", workingRowWidth);
  f.Field("minRowWidth", minRowWidth);
  f.Field("rowPadding", rowPaddingStore_);
  // Set again because the store may have been filled by the field above.
  rowPadding = rowPaddingStore_;
}

void LayoutElement::Describe(Fields& f) { DescribeSizes(f); }

void ContentSizeFitter::Describe(Fields& f) { DescribeModes(f); }

void AspectRatioFitter::SetAspectMode(AspectMode mode) {
  if (std::exchange(aspectMode_, mode) != mode) UpdateRect();
}

void AspectRatioFitter::SetAspectRatio(float ratio) {
  // Written as a negation so that NaN is refused as well; `ratio <= 0` would let it through.
  if (!(ratio > 0) || ratio == aspectRatio_) return;
  aspectRatio_ = ratio;
  UpdateRect();
}

void AspectRatioFitter::UpdateRect() {
  RectTransform* rect = GetObject().GetRectTransform();
  // A mode or ratio set while disabled is kept, and takes effect through OnEnable.
  if (!rect || !IsActiveAndEnabled()) return;
  const Vector2 size = rect->Size();
  switch (aspectMode_) {
    case AspectMode::None: return;
    case AspectMode::WidthControlsHeight: return rect->SetSizeKeepingAnchors(1, size.x / aspectRatio_);
    case AspectMode::HeightControlsWidth: return rect->SetSizeKeepingAnchors(0, size.y * aspectRatio_);
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      const Transform* parent = rect->Parent();
      const RectTransform* parentRect = parent ? parent->AsRect() : nullptr;
      if (!parentRect) return;
      const Vector2 room = parentRect->Size();
      // Whether the parent is wider than the ratio decides which side is held to the parent's.
      const bool isWider = room.x > room.y * aspectRatio_;
      // In a parent of 200 by 100 with ratio 1, `isWider` is true. FitInParent then holds the
      // height and gets 100 by 100, inside the parent; EnvelopeParent holds the width and gets 200
      // by 200, which covers it.
      const bool holdsHeight = (aspectMode_ == AspectMode::FitInParent) == isWider;
      const Vector2 fitted =
          holdsHeight ? Vector2{room.y * aspectRatio_, room.y} : Vector2{room.x, room.x / aspectRatio_};
      RectTransform::Layout layout = rect->GetLayout();
      layout.anchorMin = {0, 0};
      layout.anchorMax = {1, 1};
      layout.anchoredPosition = {0, 0};
      // With the anchors on the parent's corners, `sizeDelta` is the difference from the parent's
      // size: 100 by 100 in 200 by 100 gives -100 and 0.
      layout.sizeDelta = fitted - room;
      rect->SetLayout(layout);
      return;
    }
  }
}

void AspectRatioFitter::Describe(Fields& f) {
  f.Enum("aspectMode", aspectMode_,
         {"None", "WidthControlsHeight", "HeightControlsWidth", "FitInParent", "EnvelopeParent"});
  f.Field("aspectRatio", aspectRatio_);
}

}  // namespace Engine
