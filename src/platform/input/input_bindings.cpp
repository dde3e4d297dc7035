/*
 * Publishes input, gestures and interface events to scripts under the `Engine` module, with the
 * event types in its `Events` submodule. BindInput is the entry point and runs the four binders in
 * turn. The ScriptConvert functions at the end carry events between C++ and Lua, choosing the
 * script type from the event's dynamic type.
 */
#include "platform/input/input_bindings.h"

#include "platform/graphics/scene/camera.h"
#include "platform/input/devices/text_input.h"
#include "platform/input/events/event_system.h"
#include "platform/input/events/gestures.h"
#include "platform/input/events/raycaster.h"
#include "platform/objects/scene_object.h"

namespace Engine {
namespace {

void BindDevices(ScriptModule& engine) {
  // These lists give names without numbers, so their order must follow the C++ enumerators. A new
  // enumerator needs its name at the same position here.
  engine.EnumFrom<KeyCode>("KeyCode", KeyNames())
      .Enum<MouseButton>("MouseButton", {"Left", "Right", "Middle"})
      .Enum<TouchPhase>("TouchPhase", {"Began", "Moved", "Stationary", "Ended", "Canceled"});

  engine.Class<Touch>("Touch")
      .NeverShared()
      .Field("fingerId", &Touch::fingerId)
      .Field("position", &Touch::position)
      .Field("deltaPosition", &Touch::deltaPosition)
      .Field("deltaTime", &Touch::deltaTime)
      .Field("tapCount", &Touch::tapCount)
      .Field("phase", &Touch::phase);

  engine.Module("Input")
      .StaticProperty("mousePosition", Input::MousePosition)
      .StaticProperty("mouseScrollDelta", Input::MouseScrollDelta)
      .StaticProperty("touchCount", Input::TouchCount)
      .StaticProperty("compositionString", Input::CompositionString)
      .Function("GetTouch", Input::GetTouch)
      .Function("GetMouseButton", Input::GetMouseButton)
      .Function("GetMouseButtonDown", Input::GetMouseButtonDown)
      .Function("GetMouseButtonUp", Input::GetMouseButtonUp)
      .Function("GetKey", Input::GetKey)
      .Function("GetKeyDown", Input::GetKeyDown)
      .Function("GetKeyUp", Input::GetKeyUp);

  // Has a setter as well as a getter, unlike the properties of `Input` above, so scripts can
  // assign to it.
  engine.Module("Clipboard").StaticProperty("text", Clipboard::GetText, Clipboard::SetText);
}

// `On` lends scripts the listener list itself instead of a copy, so listeners added there are the
// ones Gestures::Update calls. Lending works because the lists sit in a static array, and
// Gestures::Reset empties them without destroying them.
void BindGestures(ScriptModule& engine) {
  engine.Enum<GestureType>("GestureType",
                           {"None", "TouchStart", "TouchDown", "TouchUp", "Cancel", "SimpleTap", "Swipe", "Pinch"});
  engine.Class<Gesture>("Gesture")
      .NeverShared()
      .Field("type", &Gesture::type)
      .Field("fingerIndex", &Gesture::fingerIndex)
      .Field("touchCount", &Gesture::touchCount)
      .Field("startPosition", &Gesture::startPosition)
      .Field("position", &Gesture::position)
      .Field("deltaPosition", &Gesture::deltaPosition)
      .Field("swipeVector", &Gesture::swipeVector)
      .Field("deltaPinch", &Gesture::deltaPinch)
      .Field("actionTime", &Gesture::actionTime)
      .Field("isOverInterface", &Gesture::isOverInterface);

  // Gestures.On(GestureType.Swipe):AddListener(function(gesture) ... end)
  engine.Module("Gestures")
      .ListenerList<const Gesture&>("Event")
      .StaticProperty("current", Gestures::Current)
      .Function("On", [](GestureType type) { return Borrowed<Gestures::Event>{&Gestures::On(type)}; });
}

void BindEventData(ScriptModule& events) {
  // The position is the number that content and scripts use: PointerEnter is 0, Drag is 5 and
  // Cancel is 16. Inserting a name in the middle would shift all later ones.
  events.Enum<EventKind>("EventKind", {"PointerEnter", "PointerExit", "PointerDown", "PointerUp", "PointerClick",
                                       "Drag", "Drop", "Scroll", "UpdateSelected", "Select", "Deselect", "Move",
                                       "InitializePotentialDrag", "BeginDrag", "EndDrag", "Submit", "Cancel"});
  events.Enum<MoveDirection>("MoveDirection", {"Left", "Up", "Right", "Down"});

  // `module` is not bound, since it may only be used before any handler runs and a script could
  // keep the result for longer.
  events.Class<RaycastResult>("RaycastResult")
      .NeverShared()
      .Field("gameObject", &RaycastResult::gameObject)
      .Field("distance", &RaycastResult::distance)
      .Field("worldPosition", &RaycastResult::worldPosition)
      .Field("screenPosition", &RaycastResult::screenPosition);

  events.Class<BaseEvent>("BaseEvent");
  events.Class<MoveEvent, BaseEvent>("MoveEvent").Field("moveDir", &MoveEvent::moveDir);
  // The constructor lets a script build its own event, set `position` and `pointerId`, and pass it
  // to the event system's RaycastAll.
  events.Class<PointerEvent, BaseEvent>("PointerEvent")
      .Constructor([] { return PointerEvent(); })
      .Field("pointerId", &PointerEvent::pointerId)
      .Field("button", &PointerEvent::button)
      .Field("position", &PointerEvent::position)
      .Field("delta", &PointerEvent::delta)
      .Field("pressPosition", &PointerEvent::pressPosition)
      .Field("scrollDelta", &PointerEvent::scrollDelta)
      .Field("dragging", &PointerEvent::dragging)
      .Field("pointerCurrentRaycast", &PointerEvent::pointerCurrentRaycast)
      .Field("pointerPressRaycast", &PointerEvent::pointerPressRaycast)
      .Field("pointerEnter", &PointerEvent::pointerEnter)
      .Field("pointerPress", &PointerEvent::pointerPress)
      .Field("pointerDrag", &PointerEvent::pointerDrag)
      .Property("enterEventCamera", &PointerEvent::EnterEventCamera)
      .Property("pressEventCamera", &PointerEvent::PressEventCamera);
}

void BindEventSystem(ScriptModule& events) {
  // Assigning `selectedObject` goes through SetSelectedObject, so it sends Deselect and Select,
  // and is ignored when done from a handler of either.
  events.Class<EventSystem>("EventSystem")
      .StaticProperty("current", EventSystem::Current)
      .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold)
      .Property("selectedObject", &EventSystem::SelectedObject, &EventSystem::SetSelectedObject)
      .Method("IsPointerOverObject",
              [](EventSystem& system, std::optional<int> id) {
                // A default argument is not part of a C++ function's type, so the default is
                // repeated here: a call without an id asks about the left mouse button, -1.
                return system.IsPointerOverObject(id.value_or(kMousePointerId));
              })
      .Method("RaycastAll", [](EventSystem&, const PointerEvent& event) {
        std::vector<RaycastResult> results;
        // Not forced, so a script's cast for a swiping finger can come back empty where
        // Raycasters::IsRaycastHitAny would still find something.
        Raycasters::RaycastAll(event, results);
        return results;
      });
}

}  // namespace

bool ScriptConvert<BaseEvent>::Is(lua_State* L, int index) {
  return ScriptStack::IsPlain(L, index, ScriptStack::plainType<BaseEvent>);
}

BaseEvent& ScriptConvert<BaseEvent>::Get(lua_State* L, int index) {
  // The static_cast checks nothing itself and relies on CheckPlain being given the same type tag
  // that `Is` tests.
  return *static_cast<BaseEvent*>(ScriptStack::CheckPlain(L, index, ScriptStack::plainType<BaseEvent>));
}

void ScriptConvert<BaseEvent>::Push(lua_State* L, const BaseEvent& event) {
  // Handlers such as OnSelect receive a plain BaseEvent&, so the real type is looked up here.
  // Pushed as a BaseEvent, a pointer or move event would lose its own fields.
  if (const auto* pointer = dynamic_cast<const PointerEvent*>(&event)) return PushToScript(L, *pointer);
  if (const auto* move = dynamic_cast<const MoveEvent*>(&event)) return PushToScript(L, *move);
  // The script gets a shared copy because the original may be a local that ends with the send, as
  // in EventSystem::SetSelectedObject.
  PushToScript(L, std::make_shared<BaseEvent>(event));
}

void BindInput(ScriptModule& globals) {
  ScriptModule engine = globals.Module("Engine");
  BindDevices(engine);
  BindGestures(engine);
  ScriptModule events = engine.Module("Events");
  // The event data goes in ahead of the event system, whose RaycastAll takes a PointerEvent and
  // returns RaycastResults.
  BindEventData(events);
  BindEventSystem(events);
}

}  // namespace Engine
