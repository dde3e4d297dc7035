/*
 * Merges size requests by priority, finds where aligned content starts, and turns a place counted
 * from the group's upper left corner into a child's anchored position.
 */
#include "widgets/layout/layout_frame.h"

#include "platform/assets/fields/fields.h"

namespace Engine {

void Padding::Describe(Fields& f) {
  f.Field("left", left);
  f.Field("right", right);
  f.Field("top", top);
  f.Field("bottom", bottom);
}

// Priority is compared before value, and a negative offer is dropped: 20 at priority 1 replaces 50
// at priority 0, but -1 at priority 2 changes nothing.
void LayoutRequestMerger::Best::Offer(float offered, int offeredPriority) {
  if (offered >= 0 && std::pair(offeredPriority, offered) > std::pair(priority, value))
    *this = {offered, offeredPriority};
}

void LayoutRequestMerger::Offer(const LayoutRequest& request, int priority) {
  min_.Offer(request.min, priority);
  preferred_.Offer(request.preferred, priority);
  flexible_.Offer(request.flexible, priority);
}

float LayoutFrame::GetStartOffset(int axis, float requiredSpace) const {
  // In a group 100 wide with padding 10 on both sides, centred content of 40 leaves 40 over and
  // starts at 10 + 20 = 30.
  const float surplus = GroupSize()[axis] - (requiredSpace + padding.Total(axis));
  return padding.Leading(axis) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutFrame::SetChildAlongAxis(const Child& child, int axis, float position, std::optional<float> size,
                                    float scale) {
  RectTransform* rect = child.rect.Get();
  if (!rect) return;
  RectTransform::Layout layout = rect->GetLayout();
  layout.anchorMin = layout.anchorMax = {0, 1};
  const float length = layout.sizeDelta[axis] = size.value_or(layout.sizeDelta[axis]);
  // The anchored position is that of the pivot, and y grows upwards. At position 30, an unscaled
  // height of 20 with pivot 0.5 gives -30 - 10 = -40.
  layout.anchoredPosition[axis] =
      axis == 0 ? position + layout.pivot.x * length * scale : -position - (1 - layout.pivot.y) * length * scale;
  rect->SetLayout(layout);
  if (size) OnChildSized(child);
}

}  // namespace Engine
