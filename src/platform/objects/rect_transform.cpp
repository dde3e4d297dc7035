/*
 * Turns a layout of anchors, pivot, offset and size into a local position and a rectangle measured
 * against the parent's rectangle, and back again. Setters edit a copy of the layout and hand it to
 * SetLayout, which drops an equal one and otherwise has Refresh work out the placement. Resolve
 * goes down through child rectangles as far as rectangles change and queues notices, which are
 * sent after the walk so that hooks meet finished rectangles. AdoptPlacement goes the other way
 * and fits the layout to a placement that must stay.
 */
#include "platform/objects/rect_transform.h"

#include "platform/assets/fields/fields.h"
#include "platform/objects/callbacks/notices.h"

namespace Engine {
namespace {

/// Equality under which NaN equals itself, so that a broken rectangle does not count as changing for ever.
bool Same(const Rect& a, const Rect& b) { return a == b || std::memcmp(&a, &b, sizeof(Rect)) == 0; }

// The count is read again at each step, since a visit can send size notices whose hooks may change
// the children.
void ForEachChildRect(const Transform& parent, const std::function<void(RectTransform&)>& visit) {
  for (int index = 0; index < parent.ChildCount(); ++index) {
    if (RectTransform* child = parent.GetChild(index)->AsRect()) visit(*child);
  }
}

}  // namespace

Rect RectTransform::ParentRect() const {
  const RectTransform* parent = parent_ ? parent_->AsRect() : nullptr;
  return parent ? parent->rect_ : Rect{};
}

Vector2 RectTransform::AnchorPointIn(const Rect& parent) const {
  // With a parent from -50 to 50, anchors 0 and 1 and a pivot of 0.25, the point is -50 + 100 *
  // 0.25 = -25.
  return parent.Min() +
         Scale(parent.Size(), layout_.anchorMin + Scale(layout_.anchorMax - layout_.anchorMin, layout_.pivot));
}

Vector2 RectTransform::AnchorSpanIn(const Rect& parent) const {
  return Scale(parent.Size(), layout_.anchorMax - layout_.anchorMin);
}

// The inverse of Resolve. The new parent must be linked already: a width of 100 under a parent 300
// wide, with anchors 0 and 1, gives a sizeDelta of -200.
void RectTransform::AdoptPlacement() {
  ++changes_;
  layout_.sizeDelta = Size() - AnchorSpan();
  layout_.anchoredPosition = localPosition_.XY() - AnchorPoint();
}

void RectTransform::Resolve(Notices& resized) {
  const Rect parent = ParentRect();
  const Vector3 position = ToVector3(AnchorPointIn(parent) + layout_.anchoredPosition, localPosition_.z);
  if (std::exchange(localPosition_, position) != position) MarkMoved();

  const Vector2 size = AnchorSpanIn(parent) + layout_.sizeDelta;
  const Rect rect = Rect::At(Vector2{} - Scale(size, layout_.pivot), size);
  // Children depend on this rectangle and not on where it lies, so a mere move ends here.
  if (Same(std::exchange(rect_, rect), rect)) return;
  ++changes_;
  MarkChanged(false);
  resized.Add(GetObject(), &Component::OnRectSizeChanged);
  ResolveChildren(resized);
}

void RectTransform::ResolveChildren(Notices& resized) {
  for (Transform* child = FirstChild(); child; child = child->NextSibling()) {
    if (RectTransform* rect = child->AsRect()) rect->Resolve(resized);
  }
}

void RectTransform::SetLayout(const Layout& layout) {
  // A layout stored by TakeLayout already counts as the present one, so setting it again works
  // nothing out.
  if (layout == layout_) return;
  layout_ = layout;
  ++changes_;
  Refresh();
}

void RectTransform::Refresh() {
  Notices resized;
  Resolve(resized);
  resized.Send(&Component::OnRectSizeChanged);
}

void RectTransform::Set(Vector2 Layout::*field, Vector2 value) {
  Layout layout = layout_;
  layout.*field = value;
  SetLayout(layout);
}

Vector3 RectTransform::AnchoredPosition3D() const { return ToVector3(layout_.anchoredPosition, localPosition_.z); }

void RectTransform::SetAnchoredPosition3D(Vector3 value) {
  // The layout has no z, so it is set here, and Resolve carries it over.
  if (std::exchange(localPosition_.z, value.z) != value.z) MarkMoved();
  SetAnchoredPosition(value.XY());
}

Vector2 RectTransform::OffsetMin() const { return layout_.anchoredPosition - Scale(layout_.sizeDelta, layout_.pivot); }

Vector2 RectTransform::OffsetMax() const { return OffsetMin() + layout_.sizeDelta; }

// Keeps the upper right corner. With position 10, size 100 and pivot 0.5, moving the minimum from
// -40 to -20 gives size 80 and position 20, and the maximum stays 60.
void RectTransform::SetOffsetMin(Vector2 offset) {
  const Vector2 shift = offset - OffsetMin();
  Layout layout = layout_;
  layout.sizeDelta -= shift;
  layout.anchoredPosition += Scale(shift, Vector2::One() - layout.pivot);
  SetLayout(layout);
}

void RectTransform::SetOffsetMax(Vector2 offset) {
  const Vector2 shift = offset - OffsetMax();
  Layout layout = layout_;
  layout.sizeDelta += shift;
  layout.anchoredPosition += Scale(shift, layout.pivot);
  SetLayout(layout);
}

void RectTransform::SetSizeKeepingAnchors(int axis, float size) {
  Layout layout = layout_;
  layout.sizeDelta[axis] = size - AnchorSpan()[axis];
  SetLayout(layout);
}

void RectTransform::SetInsetAndSize(Edge edge, float inset, float size) {
  const int axis = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
  const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
  Layout layout = layout_;
  // Both anchors meet on the edge, so the span is zero and sizeDelta is the size itself.
  layout.anchorMin[axis] = layout.anchorMax[axis] = fromEnd ? 1 : 0;
  layout.sizeDelta[axis] = size;
  layout.anchoredPosition[axis] =
      fromEnd ? -inset - size * (1 - layout.pivot[axis]) : inset + size * layout.pivot[axis];
  SetLayout(layout);
}

void RectTransform::FlipOnAxis(int axis, bool keepPositioning, bool recursive) {
  if (recursive) ForEachChildRect(*this, [axis](RectTransform& child) { child.FlipOnAxis(axis, false, true); });
  Layout layout = layout_;
  layout.pivot[axis] = 1 - layout.pivot[axis];
  if (!keepPositioning) {
    layout.anchoredPosition[axis] = -layout.anchoredPosition[axis];
    // Reads layout_, as the copy's anchorMin is overwritten before the next line needs it: 0.1 and
    // 0.3 become 0.7 and 0.9.
    layout.anchorMin[axis] = 1 - layout_.anchorMax[axis];
    layout.anchorMax[axis] = 1 - layout_.anchorMin[axis];
  }
  SetLayout(layout);
}

void RectTransform::FlipAxes(bool keepPositioning, bool recursive) {
  if (recursive) ForEachChildRect(*this, [](RectTransform& child) { child.FlipAxes(false, true); });
  Layout layout = layout_;
  for (Vector2* value : {&layout.pivot, &layout.sizeDelta}) std::swap(value->x, value->y);
  if (!keepPositioning) {
    for (Vector2* value : {&layout.anchoredPosition, &layout.anchorMin, &layout.anchorMax})
      std::swap(value->x, value->y);
  }
  SetLayout(layout);
}

std::array<Vector3, 4> RectTransform::LocalCorners() const {
  const Rect& r = rect_;
  return {{{r.XMin(), r.YMin()}, {r.XMin(), r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.YMin()}}};
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
  std::array<Vector3, 4> corners = LocalCorners();
  for (Vector3& corner : corners) corner = LocalToWorld().MultiplyPointAffine(corner);
  return corners;
}

void RectTransform::Describe(Fields& f) {
  Layout layout = layout_;
  f.Field("anchorMin", layout.anchorMin);
  f.Field("anchorMax", layout.anchorMax);
  f.Field("anchoredPosition", layout.anchoredPosition);
  f.Field("sizeDelta", layout.sizeDelta);
  f.Field("pivot", layout.pivot);
  f.Field("z", localPosition_.z);
  f.Field("rotation", localRotation_);
  f.Field("scale", localScale_);
  if (!f.IsReading()) return;
  // Depth, rotation and scale were written directly, and SetLayout does nothing if the layout is
  // unchanged.
  MarkMoved();
  SetLayout(layout);
}

}  // namespace Engine
