/*
 * Turns raw touches into the state of an on-screen stick that one finger holds. A start claims the
 * stick if the touch is meant for it, held touches move the thumb, and an end, a cancel or a reset
 * lets go. Listeners are called in the middle of these steps, so the state is changed before they
 * hear of it. Per-frame updates send the drag at intervals, recover from a lost finger and centre
 * a free thumb.
 */
#include "widgets/controls/logic/pointer/joystick_logic.h"

#include "platform/canvas/rect_transform_utility.h"
#include "platform/input/events/raycaster.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "widgets/controls/logic/pointer/track.h"

namespace Engine {

using namespace RectTransformUtility;

namespace {

constexpr float kLostFingerSeconds = 3;
/// The background's picture points down.
constexpr float kBackgroundTurn = 90;

std::optional<Vector2> LocalPoint(const RectTransform* space, Vector2 position, const Camera* camera) {
  return space ? ScreenPointToLocalPointInRectangle(*space, position, camera) : std::nullopt;
}

}  // namespace

void JoystickLogic::SetDynamicRange(float range, float rangeY, float leftBorder, float downBorder) {
  settings.dynamicRange = range;
  settings.dynamicRangeY = rangeY;
  settings.leftBorder = leftBorder;
  settings.downBorder = downBorder;
}

bool JoystickLogic::IsRaycastHitAny(float x, float y) const {
  return state_.yieldsToInterface && Raycasters::IsRaycastHitAny({x, y});
}

void JoystickLogic::SetUpStick(bool yieldsToInterface) {
  state_.yieldsToInterface = yieldsToInterface;
  if (HidesAtRest()) ShowStick(false);
}

void JoystickLogic::RememberRestPlace() {
  if (visibleRoot) state_.restPlace = visibleRoot->LocalPosition().XY();
}

void JoystickLogic::TouchStart(int finger, Vector2 position) {
  // Counted before any rejection, because TouchUp counts down for every finger, including those
  // the stick ignored.
  ++state_.touchCounter;
  if (!thumb || IsRaycastHitAny(position.x, position.y)) return;
  if (state_.isTouched && state_.fingerIndex != finger) return;
  if (settings.isAutoFade) ShowStick(true);
  // The holding finger has started again without an end, so the old drag is closed before a new
  // one begins.
  if (state_.isTouched) {
    const Vector2 last = std::exchange(state_.offset, {});
    OnDragEnd.InvokeGuarded(last.x, last.y);
  }
  if (!Place(position)) return;

  state_.isTouched = true;
  state_.noFingerTimer = 0;
  state_.fingerIndex = finger;
  OnIsTouched.InvokeGuarded(true, finger);
  // The first drag update thus comes a full interval after the beginning.
  state_.lastEventTime = Time::GameTime();
  OnDragBegin.InvokeGuarded(state_.offset.x, state_.offset.y);
}

bool JoystickLogic::Place(Vector2 position) {
  // With borders at 0 and ranges at 380, a touch at x 0 is outside and one at x 380 is inside.
  const bool isInArea = position.x > settings.leftBorder && position.x <= settings.dynamicRange &&
                        position.y > settings.downBorder && position.y <= settings.dynamicRangeY;
  if (settings.mode == JoystickMode::Dynamic || (settings.mode == JoystickMode::LocalDynamic && isInArea)) {
    const auto point = LocalPoint(TrackOf(visibleRoot.Get()), position, StickCamera());
    if (point) visibleRoot->SetLocalPosition(ToVector3(*point));
    return point.has_value();
  }
  const auto point = LocalPoint(visibleRoot.Get(), position, StickCamera());
  // A missing visibleRoot gives no point, which keeps the second half from being evaluated.
  return point && visibleRoot->GetRect().Contains(*point);
}

void JoystickLogic::TouchDown(int finger, Vector2 position) {
  if (!state_.isTouched || finger != state_.fingerIndex) return;
  const auto point = LocalPoint(TrackOf(thumb.Get()), position, StickCamera());
  if (!point) return;
  // With a radius of 80, a touch at (120, 160) is 200 away and is pulled back to (48, 64).
  const Vector2 offset = state_.offset = ClampLength(*point, settings.radius);
  thumb->SetLocalPosition(ToVector3(offset));
  // Pushed right, the angle is 0 and the picture turns by 90 degrees, from down to right; pushed
  // down, -90 and 90 cancel out.
  if (settings.isRotateBg && bg)
    bg->SetLocalEulerAngles({0, 0, std::atan2(offset.y, offset.x) * Math::kRadToDeg + kBackgroundTurn});
}

void JoystickLogic::TouchUp(int finger) {
  // A stick that was made under a finger sees an end with no start, which must not put the count off for good.
  state_.touchCounter = std::max(state_.touchCounter - 1, 0);
  // While other fingers remain, only the holding finger's end lets go. Once the count is 0 any end
  // does, even one with another index.
  if (!state_.isTouched || (state_.touchCounter > 0 && finger != state_.fingerIndex)) return;
  const Vector2 last = LetGo();
  ReturnToRest();
  OnDragEnd.InvokeGuarded(last.x, last.y);
}

void JoystickLogic::TouchCancel() {
  state_.touchCounter = 0;
  // This runs even if the stick was not held, so OnIsTouched hears false on every cancel.
  LetGo();
  if (HidesAtRest()) ShowStick(true);
}

void JoystickLogic::ResetJoystick() {
  if (!state_.isTouched) return;
  LetGo();
  ReturnToRest();
}

void JoystickLogic::OnChangeScene() {
  Raycasters::ClearAllUseRycastStopOptimizeInGestureSwipe();
  ResetJoystick();
}

Vector2 JoystickLogic::LetGo() {
  // The stick is already free when OnIsTouched is called. The thumb stays where it is until
  // LateUpdateStick centres it.
  state_.isTouched = false;
  state_.fingerIndex = kNoFinger;
  OnIsTouched.InvokeGuarded(false, kNoFinger);
  return std::exchange(state_.offset, {});
}

void JoystickLogic::ReturnToRest() {
  if (HidesAtRest()) ShowStick(false);
  if (settings.mode != JoystickMode::Fixed && visibleRoot) visibleRoot->SetLocalPosition(ToVector3(state_.restPlace));
}

void JoystickLogic::ShowStick(bool visible) {
  if (visibleRoot) visibleRoot->GetObject().SetActive(visible);
}

void JoystickLogic::UpdateStick(bool isAnyFingerDown) {
  if (!state_.isTouched) return;
  if (Time::GameTime() >= state_.lastEventTime + settings.eventInterval) {
    // Taking the present time, not the last time plus the interval, means a slow frame sends one
    // update and no backlog.
    state_.lastEventTime = Time::GameTime();
    OnDragUpdate.InvokeGuarded(state_.offset.x, state_.offset.y);
  }
  // The timer grows only in frames without a finger, since the first test skips the addition. More
  // than 3 seconds resets the stick, which covers a finger whose end was never reported.
  if (isAnyFingerDown || (state_.noFingerTimer += Time::DeltaTime()) <= kLostFingerSeconds) return;
  state_.noFingerTimer = 0;
  ResetJoystick();
}

void JoystickLogic::LateUpdateStick() {
  if (state_.isTouched) return;
  if (thumb) thumb->SetLocalPosition({});
  if (settings.isRotateBg && bg) bg->SetLocalRotation({});
}

void JoystickLogic::ClearStick() {
  for (auto* listeners : {&OnDragBegin, &OnDragUpdate, &OnDragEnd}) listeners->Clear();
  OnIsTouched.Clear();
  // Settings go back to the plain defaults of JoystickSettings, not to those set by the
  // component's constructor, so the stick is not meant for use after this.
  settings = {};
  visibleRoot = thumb = nullptr;
  bg = nullptr;
  state_ = {};
}

}  // namespace Engine
