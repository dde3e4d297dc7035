#pragma once

#include <string>
#include <variant>

#include "platform/input/devices/key_code.h"
#include "platform/math/vector.h"

namespace Engine {

enum class MouseButton { Left, Right, Middle };
inline constexpr int kMouseButtonCount = 3;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// What a window or a replay reports. Positions are screen pixels with the origin at the bottom left.
namespace Device {

struct MouseMove {
  Vector2 position;
};

struct MouseButtonChange {
  MouseButton button = MouseButton::Left;
  bool down = false;
};

struct Wheel {
  Vector2 delta;
};

struct Finger {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position;
};

/// A key that is held repeats its `down`.
struct Key {
  KeyCode key = KeyCode::None;
  bool down = false;
};

/// Characters that were typed, or that the input method has committed.
struct Text {
  std::string text;
};

/// The input method's unfinished text; empty when it is done.
struct Composition {
  std::string text;
};

/// The window no longer hears the devices, so nothing may stay held.
struct FocusLost {};

}  // namespace Device

using DeviceEvent = std::variant<Device::MouseMove, Device::MouseButtonChange, Device::Wheel, Device::Finger,
                                 Device::Key, Device::Text, Device::Composition, Device::FocusLost>;

}  // namespace Engine
