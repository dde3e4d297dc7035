#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/input/events/device_event.h"

namespace Engine {

/// `Indirect` is the mouse standing in for a finger.
enum class TouchType { Direct, Indirect, Stylus };

/// One finger in one frame.
struct Touch {
  int fingerId = 0;
  Vector2 position{};
  Vector2 rawPosition{};  ///< Where the finger came down.
  Vector2 deltaPosition{};
  float deltaTime = 0;
  int tapCount = 0;
  TouchPhase phase = TouchPhase::Began;
  TouchType type = TouchType::Direct;
  float pressure = 0;
  float maximumPossiblePressure = 0;
  float radius = 0;
  float radiusVariance = 0;
  float altitudeAngle = 0;
  float azimuthAngle = 0;

  bool IsOver() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

/// An entry of the queue that text entry reads. A key stroke carries a key, a typed character follows in its own entry.
struct KeyEvent {
  enum class Type { KeyDown, KeyUp, Command };

  Type type = Type::KeyDown;
  KeyCode key = KeyCode::None;
  char32_t character = 0;
  bool shift = false;
  bool control = false;
  bool alt = false;
  bool command = false;
  std::string commandName;  ///< For `Type::Command`, such as "SelectAll".
};

/// The state of mouse, fingers and keys in the current frame. Main thread only.
///
/// Whoever needs just one pointer may read either kind: the held left button is also touch 0, and the first finger also
/// moves and presses the mouse. Positions are screen pixels with the origin at the bottom left.
class Input {
 public:
  /// Queues an event for the next `BeginFrame`.
  static void Push(DeviceEvent event);
  /// Takes in the queued events. Once a pointer has gone down or up, the rest of its events wait a frame, so that a tap
  /// shorter than a frame still shows its press and its release, each where it happened.
  static void BeginFrame(float unscaledDeltaTime);
  /// Forgets everything held and queued.
  static void Reset();

  static Vector2 MousePosition();
  static Vector2 MouseScrollDelta();
  /// Whether the real mouse was the last pointer in use, rather than a finger.
  static bool IsMouseInUse();
  /// Whether this frame's releases come from the window losing focus, not from the user.
  static bool WasInterrupted();
  static bool GetMouseButton(MouseButton button);
  static bool GetMouseButtonDown(MouseButton button);
  static bool GetMouseButtonUp(MouseButton button);

  /// The fingers that are down, and those lifted in this frame, oldest first.
  static std::span<const Touch> Touches();
  static int TouchCount();
  /// An empty record for an index out of range.
  static Touch GetTouch(int index);

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);

  /// The oldest unread key event of this frame.
  static std::optional<KeyEvent> PopKeyEvent();
  /// Adds to this frame's key events, for commands of a menu or host.
  static void PushKeyEvent(KeyEvent event);
  /// What the input method is composing, in UTF-8.
  static const std::string& CompositionString();
};

}  // namespace Engine
