#pragma once

namespace Engine {

/// While one exists, the window's mouse, touch, key and text events go to `Input` as the window pumps them.
/// Make it after the window, and drop it before.
class WindowInput {
 public:
  WindowInput();
  ~WindowInput();
  WindowInput(const WindowInput&) = delete;
  WindowInput& operator=(const WindowInput&) = delete;
};

}  // namespace Engine
