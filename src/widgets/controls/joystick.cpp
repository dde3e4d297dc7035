/*
 * Ties the shared stick logic to the engine's life cycle and to the touch events of the bridge. On
 * creation it looks up the parts that are not assigned, prepares the stick and subscribes to one
 * of two sets of touch events; each frame it tells the logic whether a finger is down.
 * Subscriptions carry the stick as their owner, and destruction removes them by that owner before
 * the stick's state is cleared.
 */
#include "widgets/controls/joystick.h"

#include <array>

#include "foundation/tables/bridge.h"
#include "platform/assets/fields/fields.h"
#include "platform/assets/scenes.h"
#include "platform/canvas/canvas.h"
#include "platform/objects/scene_object.h"

namespace Engine {

using Quorvel::WebGLBridge;

namespace {

/// Start, held, end and cancel.
using Touches = std::array<WebGLBridge::TouchEvent*, 4>;

// OnCreate picks the events by position, so both functions must keep the order given at Touches.
Touches HostTouches() {
  return {&WebGLBridge::On_WebGLTouchStart, &WebGLBridge::On_WebGLTouchDown, &WebGLBridge::On_WebGLTouchUp,
          &WebGLBridge::On_WebGLTouchCancel};
}

Touches GestureTouches() {
  return {&WebGLBridge::On_TouchStart, &WebGLBridge::On_TouchDown, &WebGLBridge::On_TouchUp,
          &WebGLBridge::On_TouchCancel};
}

}  // namespace

void UIJoystick::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("radius", settings.radius);
  f.Field("visibleRoot", visibleRoot);
  f.Field("thumb", thumb);
  f.Field("bg", bg);
  // The names stand in the order of JoystickMode; a new mode needs its name at the same position.
  f.Enum("mode", settings.mode, {"Fixed", "Dynamic", "LocalDynamic"});
  f.Field("eventInterval", settings.eventInterval);
  f.Field("rotateBG", settings.isRotateBg);
  f.Field("isAutoFade", settings.isAutoFade);
  f.Field("dynamicRange", settings.dynamicRange);
  f.Field("dynamicRangeY", settings.dynamicRangeY);
  f.Field("leftBorder", settings.leftBorder);
  f.Field("downBorder", settings.downBorder);
}

void UIJoystick::OnCreate() {
  canvas_ = GetObject().GetComponentInParent<Canvas>(true);
  Transform& own = GetTransform();
  // Assigned parts win; children named "thumb" and "bg" are only a fallback. visibleRoot has none
  // and must be assigned.
  if (!thumb) {
    if (Transform* found = own.Find("thumb")) thumb = found->AsRect();
  }
  if (!bg) bg = own.Find("bg");
  // Where the host page sends touches the stick hears those, and leaves the interface its own; elsewhere it hears
  // the gestures, which the bridge's plain touch events carry there.
  const bool hostTouches = WebGLBridge::isUseWebGLTouch;
  SetUpStick(hostTouches);
  const Touches touches = hostTouches ? HostTouches() : GestureTouches();
  touches[0]->Add([this](int finger, Vector2 position) { TouchStart(finger, position); }, this);
  touches[1]->Add([this](int finger, Vector2 position) { TouchDown(finger, position); }, this);
  // An end passes on only its finger, and a cancel not even that, since a cancel resets the touch
  // count as a whole.
  touches[2]->Add([this](int finger, Vector2) { TouchUp(finger); }, this);
  touches[3]->Add([this](int, Vector2) { TouchCancel(); }, this);
  Scenes::OnActiveChanged().Add([this](SceneId, SceneId) { OnChangeScene(); }, this);
}

void UIJoystick::OnDestroy() {
  // Both sets are cleared, so the choice made in OnCreate need not be remembered. A callback left
  // behind would use a destroyed stick.
  for (const Touches& touches : {HostTouches(), GestureTouches()})
    for (WebGLBridge::TouchEvent* event : touches) event->RemoveOwner(this);
  Scenes::OnActiveChanged().RemoveOwner(this);
  ClearStick();
}

// GetTouchCount may be unset, which counts as no finger on the screen.
void UIJoystick::OnUpdate() { UpdateStick(WebGLBridge::GetTouchCount && WebGLBridge::GetTouchCount() > 0); }

Camera* UIJoystick::StickCamera() const { return canvas_ ? canvas_->EventCamera() : nullptr; }

}  // namespace Engine
