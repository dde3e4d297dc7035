#pragma once

#include <memory>
#include <string>

#include "platform/graphics/screen.h"
#include "platform/io/result.h"

struct SDL_Window;

namespace Engine {

struct WindowOptions {
  std::string title = "Quorvel";
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  /// Draws with real GL but needs no display.
  bool headless = false;
};

/// The one window and its GL context. While it is open, its GL device is the current one and `Screen` has its size.
/// It pumps the system's events at the start of each frame: closing it quits the Application, and focus and
/// minimising are passed on to it.
///
///     while (!Application::ExitCode()) {
///       PlayerLoop::RunFrame();
///       window->Present();
///     }
class Window {
 public:
  /// Fails, with one line for the user, when there is no display or no OpenGL ES 3.
  static Result<std::unique_ptr<Window>> Open(const WindowOptions& options);
  /// Null while none is open.
  static Window* Current();

  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  bool IsHeadless() const { return headless_; }
  void Resize(int width, int height);
  /// Shows the frame that was drawn. Take a screenshot before this.
  void Present();

 private:
  explicit Window(bool headless) : headless_(headless) {}
  Result<> Create(const WindowOptions& options);
  void PumpEvents();
  void FollowDrawableSize();

  bool headless_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int swapInterval_ = -1;
};

}  // namespace Engine
