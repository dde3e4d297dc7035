/*
 * Turns fractions along a track into anchors on the parent's rectangle, and a press into a point
 * on the handle, for callers that move a part by direction rather than by axis.
 */
#include "widgets/controls/logic/pointer/track.h"

#include "platform/canvas/rect_transform_utility.h"
#include "platform/objects/rect_transform.h"

namespace Engine {

using namespace RectTransformUtility;

RectTransform* TrackOf(const RectTransform* part) {
  return part && part->Parent() ? part->Parent()->AsRect() : nullptr;
}

void SpanTrack(RectTransform& part, SlideDirection direction, float from, float to) {
  const int axis = AxisOf(direction);
  RectTransform::Layout layout = part.GetLayout();
  layout.anchorMin = Vector2::Zero();
  layout.anchorMax = Vector2::One();
  // Reversed directions count from the far end, so the bounds swap roles: 0 to 0.3 becomes anchors
  // 0.7 to 1, still in rising order.
  layout.anchorMin[axis] = IsReversed(direction) ? 1 - to : from;
  layout.anchorMax[axis] = IsReversed(direction) ? 1 - from : to;
  part.SetLayout(layout);
}

std::optional<Vector2> GrabPoint(const RectTransform& handle, const PointerEvent& event) {
  const Vector2 pressed = event.pointerPressRaycast.screenPosition;
  if (!RectangleContainsScreenPoint(handle, pressed, event.PressEventCamera())) return std::nullopt;
  return ScreenPointToLocalPointInRectangle(handle, pressed, event.PressEventCamera());
}

}  // namespace Engine
