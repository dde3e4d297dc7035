#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/input/events/device_event.h"
#include "platform/objects/object.h"

namespace Engine {

class Camera;
class IRaycaster;
class SceneObject;

/// The numbers are stored in content and used by scripts.
enum class EventKind {
  PointerEnter,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  Drag,
  Drop,
  Scroll,
  UpdateSelected,
  Select,
  Deselect,
  Move,
  InitializePotentialDrag,
  BeginDrag,
  EndDrag,
  Submit,
  Cancel,
};
inline constexpr int kEventKindCount = int(EventKind::Cancel) + 1;

/// A set of event kinds.
class EventKinds {
 public:
  constexpr EventKinds() = default;
  constexpr EventKinds(std::initializer_list<EventKind> kinds) {
    for (EventKind kind : kinds) bits_ |= 1u << int(kind);
  }
  static constexpr EventKinds All() { return EventKinds((1u << kEventKindCount) - 1); }

  constexpr bool Has(EventKind kind) const { return bits_ >> int(kind) & 1; }
  constexpr EventKinds operator|(EventKinds other) const { return EventKinds(bits_ | other.bits_); }

 private:
  constexpr explicit EventKinds(uint32_t bits) : bits_(bits) {}

  uint32_t bits_ = 0;
};

/// One object under a pointer.
struct RaycastResult {
  Ref<SceneObject> gameObject;
  /// Who found it. Only to be used before any handler runs; `camera` is what outlives the cast.
  IRaycaster* module = nullptr;
  /// The raycaster's event camera; the event system fills it in.
  Ref<Camera> camera;
  float distance = 0;
  /// How many results the list held before this one.
  int index = 0;
  int depth = 0;
  int sortingLayer = 0;
  int sortingOrder = 0;
  Vector3 worldPosition;
  Vector3 worldNormal;
  Vector2 screenPosition;
};

struct BaseEvent {
  virtual ~BaseEvent() = default;

  /// Marks the event as dealt with. After `UpdateSelected` this keeps the frame's keys from also moving or submitting.
  void Use() { used = true; }

  bool used = false;
};

/// The pointer id of the left mouse button. The right and middle buttons are -2 and -3, and fingers count from 0.
inline constexpr int kMousePointerId = -1;

/// Everything known about one pointer, kept up to date from its press to its release.
struct PointerEvent : BaseEvent {
  int pointerId = kMousePointerId;
  MouseButton button = MouseButton::Left;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  Vector2 scrollDelta;
  bool dragging = false;
  bool eligibleForClick = false;
  /// A handler of `InitializePotentialDrag` clears this to start the drag with the first movement.
  bool useDragThreshold = true;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<SceneObject> pointerEnter;  ///< The object the pointer is over.
  Ref<SceneObject> pointerPress;  ///< The object that took the press.
  Ref<SceneObject> pointerDrag;   ///< The object that gets the drag.

  Camera* EnterEventCamera() const;
  Camera* PressEventCamera() const;
};

enum class MoveDirection { Left, Up, Right, Down };

struct MoveEvent : BaseEvent {
  MoveDirection moveDir = MoveDirection::Left;
};

/// A second base of every component that takes interface events.
///
/// `HandledEvents` is a property of the class. A press, click or drag stops at the nearest object that lists the kind,
/// whether or not its handler does anything.
class EventHandler {
 public:
  virtual EventKinds HandledEvents() const = 0;

  virtual void OnPointerEnter(PointerEvent&) {}
  virtual void OnPointerExit(PointerEvent&) {}
  virtual void OnPointerDown(PointerEvent&) {}
  virtual void OnPointerUp(PointerEvent&) {}
  virtual void OnPointerClick(PointerEvent&) {}
  virtual void OnDrag(PointerEvent&) {}
  virtual void OnDrop(PointerEvent&) {}
  virtual void OnScroll(PointerEvent&) {}
  virtual void OnUpdateSelected(BaseEvent&) {}
  virtual void OnSelect(BaseEvent&) {}
  virtual void OnDeselect(BaseEvent&) {}
  virtual void OnMove(MoveEvent&) {}
  virtual void OnInitializePotentialDrag(PointerEvent&) {}
  virtual void OnBeginDrag(PointerEvent&) {}
  virtual void OnEndDrag(PointerEvent&) {}
  virtual void OnSubmit(BaseEvent&) {}
  virtual void OnCancel(BaseEvent&) {}

 protected:
  ~EventHandler() = default;
};

}  // namespace Engine
