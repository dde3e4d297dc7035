/*
 * Finds the handlers of one event kind on an object and calls them in turn. Send and SendOrThrow
 * share SendTo, which gathers the handlers with a Lookup, from the installed source or the
 * object's own components, and passes each one to Deliver. SendUpwards first climbs the parents
 * with FindHandler. Handlers may destroy objects or send more events, so receivers are held by Ref
 * and nested lookups do not share a list.
 */
#include "platform/input/events/event_dispatch.h"

#include <deque>

#include "platform/graphics/scene/camera.h"
#include "platform/objects/log.h"
#include "platform/objects/scene_object.h"

namespace Engine {
namespace {

IRGUIExecuteEvent* rguiExecuteEvent = nullptr;
std::function<void(SceneObject*)> trackClickAction;

/// The handlers of one kind on one object. Handlers send events too, so each depth of nesting has a list of its own,
/// which is kept for its capacity.
class Lookup {
 public:
  // A deque keeps references to its elements valid when it grows at the end, so an outer lookup's
  // `handlers` survives a nested send that adds a list.
  Lookup(SceneObject& object, EventKind kind) : handlers(depth < lists.size() ? lists[depth] : lists.emplace_back()) {
    handlers.clear();
    if (rguiExecuteEvent && rguiExecuteEvent->AnswersFor(object))
      rguiExecuteEvent->GetEventList(kind, object, handlers);
    else
      AddComponents(object, kind);
    // Raised last: if gathering throws, the destructor does not run, so the depth must not have
    // changed yet.
    ++depth;
  }
  ~Lookup() { --depth; }

  HandlerList& handlers;

 private:
  void AddComponents(SceneObject& object, EventKind kind) {
    for (Component* component : object.Components()) {
      auto* handler = dynamic_cast<EventHandler*>(component);
      if (handler && handler->HandledEvents().Has(kind) && component->IsActiveAndEnabled())
        handlers.emplace_back(*component, *handler);
    }
  }

  static inline std::deque<HandlerList> lists;
  static inline size_t depth = 0;
};

void Deliver(EventHandler& handler, EventKind kind, BaseEvent& event) {
  // Cast only when a pointer kind asks for it. An event of the wrong type throws std::bad_cast
  // here, inside the guard if the caller was Send.
  const auto pointer = [&]() -> PointerEvent& { return dynamic_cast<PointerEvent&>(event); };
  switch (kind) {
    case EventKind::PointerEnter: return handler.OnPointerEnter(pointer());
    case EventKind::PointerExit: return handler.OnPointerExit(pointer());
    case EventKind::PointerDown: return handler.OnPointerDown(pointer());
    case EventKind::PointerUp: return handler.OnPointerUp(pointer());
    case EventKind::PointerClick: return handler.OnPointerClick(pointer());
    case EventKind::Drag: return handler.OnDrag(pointer());
    case EventKind::Drop: return handler.OnDrop(pointer());
    case EventKind::Scroll: return handler.OnScroll(pointer());
    case EventKind::UpdateSelected: return handler.OnUpdateSelected(event);
    case EventKind::Select: return handler.OnSelect(event);
    case EventKind::Deselect: return handler.OnDeselect(event);
    case EventKind::Move: return handler.OnMove(dynamic_cast<MoveEvent&>(event));
    case EventKind::InitializePotentialDrag: return handler.OnInitializePotentialDrag(pointer());
    case EventKind::BeginDrag: return handler.OnBeginDrag(pointer());
    case EventKind::EndDrag: return handler.OnEndDrag(pointer());
    case EventKind::Submit: return handler.OnSubmit(event);
    case EventKind::Cancel: return handler.OnCancel(event);
  }
}

}  // namespace

Camera* PointerEvent::EnterEventCamera() const { return pointerCurrentRaycast.camera.Get(); }
Camera* PointerEvent::PressEventCamera() const { return pointerPressRaycast.camera.Get(); }

namespace {

bool SendTo(SceneObject* object, EventKind kind, BaseEvent& event, bool isGuarded) {
  if (!object) return false;
  const Ref<SceneObject> receiver = object;
  const Lookup lookup(*object, kind);
  for (const Facet<EventHandler>& handler : lookup.handlers) {
    const auto deliver = [&] {
      // The handle is tested again below because the click action may itself destroy the handler.
      // An object with two live click handlers is reported twice.
      if (handler && kind == EventKind::PointerClick && trackClickAction) trackClickAction(receiver.Get());
      if (handler) Deliver(*handler, kind, event);
    };
    isGuarded ? Guarded(deliver) : deliver();
  }
  // Tells whether handlers were found, not whether they ran: one that failed or was destroyed on
  // the way still counts.
  return !lookup.handlers.empty();
}

}  // namespace

bool EventDispatch::Send(SceneObject* object, EventKind kind, BaseEvent& event) {
  return SendTo(object, kind, event, true);
}

bool EventDispatch::SendOrThrow(SceneObject* object, EventKind kind, BaseEvent& event) {
  return SendTo(object, kind, event, false);
}

SceneObject* EventDispatch::SendUpwards(SceneObject* object, EventKind kind, BaseEvent& event) {
  // Held by Ref so that the return value reads null if a handler destroys the object.
  const Ref<SceneObject> receiver = FindHandler(object, kind);
  Send(receiver.Get(), kind, event);
  return receiver.Get();
}

// Each Lookup is a temporary that ends with its test, so climbing a long chain of parents stays at
// one depth.
SceneObject* EventDispatch::FindHandler(SceneObject* object, EventKind kind) {
  while (object && Lookup(*object, kind).handlers.empty()) object = ParentOf(*object);
  return object;
}

void EventDispatch::SetRGUIExecuteEvent(IRGUIExecuteEvent* lookup) { rguiExecuteEvent = lookup; }
void EventDispatch::SetTrackClickActoin(std::function<void(SceneObject*)> action) {
  trackClickAction = std::move(action);
}

}  // namespace Engine
