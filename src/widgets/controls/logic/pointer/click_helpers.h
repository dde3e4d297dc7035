#pragma once

#include "platform/input/events/events.h"

namespace Engine {

class Transform;
class Tween;

/// Shrinks a transform while it is pressed.
class PressScale {
 public:
  void Press(Transform& transform) { TweenTo(transform, clickDownScale); }
  void Lift(Transform& transform) { TweenTo(transform, clickUpScale); }
  /// Ends the movement and shows the released size at once.
  void Settle(Transform& transform);
  /// Ends the movement where it is.
  void Stop();

  float clickUpScale = 0;
  float clickDownScale = 0;

 private:
  void TweenTo(Transform& transform, float scale);

  Ref<Tween> tween_;
};

/// Hands pointer events on to the first object that lies under the one that received them.
class EventPasser {
 public:
  /// An event that comes back to this passer while it is passing is dropped. A receiver's failure goes on to the
  /// caller, and the passer stays ready for the next event.
  void PassEventDown(PointerEvent& event, EventKind kind);
  /// Passes a submit and then the click; a submit that fails passes no click.
  void PassClick(PointerEvent& event);

 private:
  bool passing_ = false;
};

}  // namespace Engine
