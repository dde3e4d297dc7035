#pragma once

#include <functional>
#include <vector>

#include "platform/input/events/events.h"
#include "platform/objects/facet.h"

namespace Engine {

/// Handles rather than pointers, since one handler may destroy the next.
using HandlerList = std::vector<Facet<EventHandler>>;

/// A source of handlers that takes the place of the objects' own components.
class IRGUIExecuteEvent {
 public:
  /// Appends the enabled handlers of `kind` on `object`, in the order in which they are to be called.
  virtual void GetEventList(EventKind kind, SceneObject& object, HandlerList& handlers) = 0;
  /// False leaves an object to its own components.
  virtual bool AnswersFor(const SceneObject&) const { return true; }

 protected:
  ~IRGUIExecuteEvent() = default;
};

/// Delivers events to objects. A null object gets nothing. Main thread only.
class EventDispatch {
 public:
  /// Calls every handler of `kind` on the object; false when it has none. A handler that fails is logged and the rest
  /// still run. `event` must be the type that the kind's operation takes.
  static bool Send(SceneObject* object, EventKind kind, BaseEvent& event);
  /// Like Send, but a handler that fails stops the delivery, and its failure goes on to the caller.
  static bool SendOrThrow(SceneObject* object, EventKind kind, BaseEvent& event);
  /// Sends to `FindHandler`'s answer and returns it; null if it does not survive the event.
  static SceneObject* SendUpwards(SceneObject* object, EventKind kind, BaseEvent& event);
  /// The nearest object, from this one up, that handles `kind`.
  static SceneObject* FindHandler(SceneObject* object, EventKind kind);

  /// While a lookup is installed only it is asked for handlers. Null goes back to the objects' enabled components.
  static void SetRGUIExecuteEvent(IRGUIExecuteEvent* lookup);
  /// Told of the clicked object before each click handler runs.
  static void SetTrackClickActoin(std::function<void(SceneObject*)> action);
};

}  // namespace Engine
