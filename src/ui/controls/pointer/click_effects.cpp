/*
 * Finds out whether a press began over the interface in this frame, and where the pointer lies on
 * a canvas. The left mouse button is asked first, then the touches, which come from the engine's
 * input or, with isUseWebGLTouch set, from the bridge. The bridge's functions may be unset, so
 * they are tested before they are called.
 */
#include "ui/controls/pointer/click_effects.h"

#include "foundation/tables/bridge.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/rect_transform_utility.h"
#include "platform/input/events/event_system.h"

namespace Quorvel::ClickEffects {
namespace {

int WebTouchCount() { return WebGLBridge::GetWebGLTouchCount ? WebGLBridge::GetWebGLTouchCount() : 0; }

bool HasPressBegun() {
  if (Input::GetMouseButtonDown(MouseButton::Left)) return true;
  if (!WebGLBridge::isUseWebGLTouch) return Input::TouchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began;
  return WebTouchCount() > 0 && WebGLBridge::GetWebGLGetTouchPhase &&
         WebGLBridge::GetWebGLGetTouchPhase(0) == TouchPhase::Began;
}

// With bridge touches in use, a mouse press without a touch does not count as over the interface.
bool IsOverInterface() {
  const EventSystem* system = EventSystem::Current();
  return system && (!WebGLBridge::isUseWebGLTouch || WebTouchCount() > 0) && system->IsPointerOverObject();
}

}  // namespace

bool PressBeganOverInterface() { return HasPressBegun() && IsOverInterface(); }

Vector3 PointerIn(const Canvas& canvas) {
  const auto point = RectTransformUtility::ScreenPointToLocalPointInRectangle(
      canvas.GetRectTransform(), Input::MousePosition(), canvas.EventCamera());
  // If the screen point has no place in the rectangle, the local origin (0, 0) is used.
  return ToVector3(point.value_or(Vector2{}));
}

}  // namespace Quorvel::ClickEffects
