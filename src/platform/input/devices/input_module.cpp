/*
 * Turns the frame's pointer and key state into events for scene objects. Fingers go first, the
 * mouse follows only if no finger was handled, and the keys come last. Each pointer is aimed by a
 * raycast; hover, press, drag and release then follow from that hit and from what its `Pointer`
 * record kept from earlier frames. Handlers run in the middle of these steps, so objects are
 * fetched from their `Ref` anew for each send.
 */
#include "platform/input/devices/input_module.h"

#include <algorithm>

#include "platform/input/events/event_dispatch.h"
#include "platform/input/events/event_system.h"
#include "platform/input/events/raycaster.h"
#include "platform/objects/scene_object.h"

namespace Engine {
namespace {

using enum EventKind;

constexpr std::pair<KeyCode, MoveDirection> kArrows[] = {{KeyCode::LeftArrow, MoveDirection::Left},
                                                         {KeyCode::UpArrow, MoveDirection::Up},
                                                         {KeyCode::RightArrow, MoveDirection::Right},
                                                         {KeyCode::DownArrow, MoveDirection::Down}};

// An object counts as above itself. A null `object` gives false, which lets `Hover` leave
// everything when nothing is under the pointer.
bool IsAtOrAbove(const SceneObject* ancestor, SceneObject* object) {
  for (; object; object = ParentOf(*object))
    if (object == ancestor) return true;
  return false;
}

SceneObject* ObjectUnder(const PointerEvent& event) { return event.pointerCurrentRaycast.gameObject.Get(); }

}  // namespace

InputModule::InputModule(EventSystem& system) : system_(system) {
  for (int button = 0; button < kMouseButtonCount; ++button) {
    mouse_[button].event.button = MouseButton(button);
    mouse_[button].event.pointerId = kMousePointerId - button;
  }
}

void InputModule::Process() {
  BaseEvent update;
  EventDispatch::Send(system_.SelectedObject(), UpdateSelected, update);
  // `ProcessTouches` has to run even while the mouse is in use, since it also releases fingers
  // that have vanished.
  if (!ProcessTouches() && Input::IsMouseInUse()) ProcessMouse();
  // A handler that marks `UpdateSelected` as used keeps the arrows, Return and Escape from also
  // moving, submitting or cancelling.
  if (!update.used) ProcessKeys();
}

// The finger records themselves stay in the list. A finger that is still down is therefore not
// taken for a new one and does not press again, though it can enter objects again.
void InputModule::Forget() {
  const auto forget = [](Pointer& pointer) {
    PointerEvent& event = pointer.event;
    event.pointerEnter = event.pointerPress = event.pointerDrag = nullptr;
    event.dragging = event.eligibleForClick = pointer.isPressed = false;
    pointer.hovered.clear();
  };
  std::ranges::for_each(mouse_, forget);
  std::ranges::for_each(fingers_, forget);
}

// A negative id asks for the first finger in the list, or for the mouse if there is none. Id 0
// falls back to the mouse when no finger has it; an unknown positive id gives false.
bool InputModule::IsPointerOverObject(int pointerId) const {
  for (const Pointer& finger : fingers_)
    if (pointerId < 0 || finger.event.pointerId == pointerId) return bool(finger.event.pointerEnter);
  return pointerId <= 0 && mouse_[0].event.pointerEnter;
}

bool InputModule::ProcessTouches() {
  const Ref<TouchSource> source = system_.GetObject().GetComponent<TouchSource>();
  // Asked anew on each turn, because a handler called from `ProcessTouch` may disable the source
  // during the loop.
  const auto isReplaced = [&] { return source && source->IsActiveAndEnabled(); };
  const bool hadFingers = !fingers_.empty();
  for (Pointer& finger : fingers_) finger.isSeen = false;

  bool hasFingers = false;
  for (int i = 0; i < (isReplaced() ? source->TouchCount() : Input::TouchCount()); ++i) {
    const Touch touch = isReplaced() ? source->GetTouch(i) : Input::GetTouch(i);
    // This touch is the held left button, which `ProcessMouse` handles; taking it here too would
    // press twice.
    if (touch.type == TouchType::Indirect) continue;
    // The first finger takes over from the mouse, whose objects hear their exit before the finger
    // enters any.
    if (!hadFingers && !hasFingers) Hover(mouse_[0], nullptr);
    hasFingers = true;
    ProcessTouch(touch);
  }

  // A source may drop a finger without ever reporting its end.
  for (Pointer& finger : fingers_) {
    // Fingers that ended in `ProcessTouch` are unseen as well, but they are already released and
    // hover nothing, so both calls do nothing for them.
    if (finger.isSeen) continue;
    Release(finger, true);
    Hover(finger, nullptr);
  }
  fingers_.remove_if([](const Pointer& finger) { return !finger.isSeen; });
  return hasFingers;
}

void InputModule::ProcessTouch(const Touch& touch) {
  const auto known = std::ranges::find_if(fingers_, [&](Pointer& p) { return p.event.pointerId == touch.fingerId; });
  const bool isNew = known == fingers_.end();
  Pointer& finger = isNew ? fingers_.emplace_back() : *known;
  finger.event.pointerId = touch.fingerId;
  finger.isSeen = !touch.IsOver();
  if (isNew) finger.event.position = touch.position;

  Aim(finger, touch.position);
  // A finger first seen with phase `Ended` is still pressed here and released below, so a very
  // short tap can click.
  if (isNew) Press(finger);
  Hover(finger, ObjectUnder(finger.event));
  if (touch.phase != TouchPhase::Canceled) Drag(finger);
  if (!touch.IsOver()) return;
  Release(finger, touch.phase == TouchPhase::Canceled);
  Hover(finger, nullptr);
}

void InputModule::ProcessMouse() {
  PointerEvent& left = mouse_[0].event;
  Aim(mouse_[0], Input::MousePosition());
  for (Pointer& pointer : mouse_) {
    pointer.event.position = left.position;
    pointer.event.delta = left.delta;
    pointer.event.pointerCurrentRaycast = left.pointerCurrentRaycast;
    pointer.event.scrollDelta = Input::MouseScrollDelta();
    // All buttons share the one raycast made for the left button. Releases caused by lost focus
    // count as canceled and click nothing.
    ProcessMouseButton(pointer, Input::WasInterrupted());
  }
  Hover(mouse_[0], ObjectUnder(left));
  if (left.scrollDelta != Vector2{}) EventDispatch::SendUpwards(ObjectUnder(left), Scroll, left);
}

void InputModule::ProcessMouseButton(Pointer& pointer, bool isCanceled) {
  const MouseButton button = pointer.event.button;
  if (Input::GetMouseButtonDown(button)) return Press(pointer);
  // Dragging comes before the release, so the last movement still reaches the dragged object ahead
  // of `EndDrag`.
  Drag(pointer);
  if (!Input::GetMouseButton(button)) Release(pointer, isCanceled);
}

void InputModule::ProcessKeys() {
  // The selected object is looked up for each send, as a `Move` handler may change it.
  for (const auto& [key, direction] : kArrows) {
    if (!Input::GetKeyDown(key)) continue;
    MoveEvent move;
    move.moveDir = direction;
    EventDispatch::Send(system_.SelectedObject(), Move, move);
  }
  BaseEvent event;
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter))
    EventDispatch::Send(system_.SelectedObject(), Submit, event);
  if (Input::GetKeyDown(KeyCode::Escape)) EventDispatch::Send(system_.SelectedObject(), Cancel, event);
}

void InputModule::Aim(Pointer& pointer, Vector2 position) {
  PointerEvent& event = pointer.event;
  event.used = false;
  // The difference has to be taken before the position is overwritten: going from (100, 50) to
  // (104, 47) gives (4, -3).
  event.delta = position - event.position;
  event.position = position;
  Raycasters::RaycastAll(event, hits_);
  event.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
}

// Only the part of the parent chain that differs is told. With `hovered` as Canvas, Panel, A and
// the pointer now on B in the same Panel, A is popped and hears its exit, two entries are kept,
// and B alone is inserted and hears its enter. Both exits and enters go from the innermost object
// outwards.
void InputModule::Hover(Pointer& pointer, SceneObject* object) {
  auto& hovered = pointer.hovered;
  const Ref<SceneObject> entered = object;
  if (object ? pointer.event.pointerEnter == entered : hovered.empty()) return;

  while (!hovered.empty() && !IsAtOrAbove(hovered.back().Get(), entered.Get())) {
    SceneObject* left = hovered.back().Get();
    // Popped before the send, so a handler that calls back into the module no longer finds this
    // entry.
    hovered.pop_back();
    EventDispatch::Send(left, PointerExit, pointer.event);
  }
  pointer.event.pointerEnter = entered;
  const size_t kept = hovered.size();
  for (SceneObject* above = entered.Get(); above && (kept == 0 || above != hovered[kept - 1].Get());
       above = ParentOf(*above))
    hovered.insert(hovered.begin() + kept, above);
  // A handler may empty the list, for instance through `Forget`, so the size is checked again
  // before each send.
  for (size_t i = hovered.size(); i-- > kept && i < hovered.size();)
    EventDispatch::Send(hovered[i].Get(), PointerEnter, pointer.event);
}

void InputModule::Press(Pointer& pointer) {
  PointerEvent& event = pointer.event;
  pointer.isPressed = event.eligibleForClick = event.useDragThreshold = true;
  event.dragging = false;
  event.delta = {};
  event.pressPosition = event.position;
  event.pointerPressRaycast = event.pointerCurrentRaycast;

  // Done before `PointerDown` goes out, so that its handler can make a new selection that lasts.
  if (EventDispatch::FindHandler(ObjectUnder(event), Select) != system_.SelectedObject())
    system_.SetSelectedObject(nullptr);
  if (event.button == MouseButton::Left) Hover(pointer, ObjectUnder(event));

  SceneObject* pressed = EventDispatch::FindHandler(ObjectUnder(event), PointerDown);
  // Without a `PointerDown` handler the click handler is remembered instead, because `Release`
  // clicks only the object stored here.
  event.pointerPress = pressed ? pressed : EventDispatch::FindHandler(ObjectUnder(event), PointerClick);
  EventDispatch::Send(pressed, PointerDown, event);
  event.pointerDrag = EventDispatch::FindHandler(ObjectUnder(event), EventKind::Drag);
  // `useDragThreshold` was set before this send, so a handler that clears it gets its drag from
  // the first movement.
  EventDispatch::Send(event.pointerDrag.Get(), InitializePotentialDrag, event);
}

void InputModule::Drag(Pointer& pointer) {
  PointerEvent& event = pointer.event;
  if (!pointer.isPressed || !event.pointerDrag || event.delta == Vector2{}) return;
  if (!event.dragging) {
    // Measured from the press, not from the last frame: with a threshold of 10, moving 4 pixels a
    // frame starts the drag in the third frame, at 12. From then on the press can no longer become
    // a click.
    if (event.useDragThreshold && Distance(event.position, event.pressPosition) <= system_.pixelDragThreshold) return;
    EventDispatch::Send(event.pointerDrag.Get(), BeginDrag, event);
    event.dragging = true;
    event.eligibleForClick = false;
  }
  EventDispatch::Send(event.pointerDrag.Get(), EventKind::Drag, event);
}

void InputModule::Release(Pointer& pointer, bool isCanceled) {
  // A second call for the same press ends here, which lets callers release a pointer without
  // checking it first.
  if (!std::exchange(pointer.isPressed, false)) return;
  PointerEvent& event = pointer.event;
  EventDispatch::Send(event.pointerPress.Get(), PointerUp, event);
  // Pressing one button and letting go over another clicks neither, since the click handler under
  // the pointer must be the pressed object.
  if (!isCanceled && event.eligibleForClick &&
      EventDispatch::FindHandler(ObjectUnder(event), PointerClick) == event.pointerPress.Get())
    EventDispatch::Send(event.pointerPress.Get(), PointerClick, event);
  if (event.dragging) {
    // `Drop` precedes `EndDrag` and the clearing below, so its receiver can still read
    // `pointerDrag` from the event.
    if (!isCanceled) EventDispatch::SendUpwards(ObjectUnder(event), Drop, event);
    EventDispatch::Send(event.pointerDrag.Get(), EndDrag, event);
  }
  event.dragging = event.eligibleForClick = false;
  event.pointerPress = event.pointerDrag = nullptr;
}

}  // namespace Engine
