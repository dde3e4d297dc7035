#pragma once

#include <array>
#include <list>
#include <vector>

#include "platform/input/events/events.h"

namespace Engine {

class EventSystem;
struct Touch;

/// The event system's worker: follows each pointer from press to release and sends what follows from that.
class InputModule {
 public:
  explicit InputModule(EventSystem& system);

  /// Sends the events of this frame's input.
  void Process();
  /// Forgets what every pointer has pressed and entered, sending nothing.
  void Forget();
  bool IsPointerOverObject(int pointerId) const;

 private:
  struct Pointer {
    PointerEvent event;
    /// The objects that heard it enter, outermost first.
    std::vector<Ref<SceneObject>> hovered;
    bool isPressed = false;
    bool isSeen = false;
  };

  bool ProcessTouches();
  void ProcessTouch(const Touch& touch);
  void ProcessMouse();
  void ProcessMouseButton(Pointer& pointer, bool isCanceled);
  void ProcessKeys();

  void Aim(Pointer& pointer, Vector2 position);
  void Hover(Pointer& pointer, SceneObject* object);
  void Press(Pointer& pointer);
  void Drag(Pointer& pointer);
  void Release(Pointer& pointer, bool isCanceled);

  EventSystem& system_;
  std::array<Pointer, kMouseButtonCount> mouse_;
  std::list<Pointer> fingers_;
  std::vector<RaycastResult> hits_;
};

}  // namespace Engine
