/*
 * Opens the single SDL window with an OpenGL ES context and ties it to the engine. Create starts
 * video, makes the window and context, then installs the graphics device, graphics and GUI host
 * and hooks event pumping to the start of each frame. From then on the drawable size is copied to
 * Screen after each pump and resize. The destructor takes the hook and the device away before the
 * context and window they depend on.
 */
#include "platform/graphics/window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <vector>

#include "platform/graphics/device/device.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/scene/render_settings.h"
#include "platform/gui/gui_host.h"
#include "platform/objects/loop/application.h"
#include "platform/objects/loop/player_loop.h"

namespace Engine {
namespace {

Window* current = nullptr;

// SDL reads these attributes when it creates the window and the context, so they must be set
// before both.
void RequestContextFormat() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  for (SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) SDL_GL_SetAttribute(channel, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

/// GL drivers hold memory for the life of the process, and lose it if they are unloaded with the last window.
void KeepLibrariesLoaded() {
  std::vector<std::string> paths;
  const auto collect = [](dl_phdr_info* library, size_t, void* into) {
    static_cast<std::vector<std::string>*>(into)->emplace_back(library->dlpi_name);
    return 0;
  };
  // The paths are copied first and opened after the walk, so that the loader's list is not changed
  // while it is being iterated.
  dl_iterate_phdr(collect, &paths);
  // RTLD_NOLOAD loads nothing new; together with RTLD_NODELETE it marks a library that is already
  // loaded as one to keep.
  for (const std::string& path : paths) dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: return Application::SetFocused(true);
    case SDL_WINDOWEVENT_FOCUS_LOST: return Application::SetFocused(false);
    case SDL_WINDOWEVENT_MINIMIZED: return Application::SetPaused(true);
    // A minimised window can come back maximised as well as restored, so both end the pause.
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: return Application::SetPaused(false);
    default: return;
  }
}

}  // namespace

Result<std::unique_ptr<Window>> Window::Open(const WindowOptions& options) {
  if (current) return Fail("a window is open already");
  std::unique_ptr<Window> window(new Window(options.headless));
  // On failure the unique_ptr destroys the half-made window, and the destructor releases whatever
  // context and window it got.
  if (const Result<> created = window->Create(options); !created) return Failure{created.Error()};
  return window;
}

Window* Window::Current() { return current; }

Result<> Window::Create(const WindowOptions& options) {
  // Without this variable there is no Wayland, and merely trying it prints a complaint.
  if (!SDL_getenv("XDG_RUNTIME_DIR")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,KMSDRM");
  // The override priority beats a driver chosen through the environment, which the plain hint
  // above does not.
  if (headless_) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  // The hint matters only while video starts; resetting it keeps this choice out of a later start.
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (!started) return Fail("cannot open a display: {}", SDL_GetError());
  // With no display SDL settles for a driver whose windows nobody can see.
  if (!headless_ && std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen")
    return Fail("cannot open a display: there is none");

  RequestContextFormat();
  const Uint32 flags =
      SDL_WINDOW_OPENGL | (headless_ ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (window_) context_ = SDL_GL_CreateContext(window_);
  // The context stays null when the window could not be made, so this one check covers both
  // failures.
  if (!context_) return Fail("OpenGL ES 3 is not available: {}", SDL_GetError());

  // Must follow the creation of the context, by which time the GL driver's libraries are loaded
  // and can be found.
  KeepLibrariesLoaded();
  current = this;
  GraphicsDevice::Install(CreateGlDevice(headless_));
  // Needs the device installed just before, since Screen::SetSize asks it for its limits and
  // resizes it.
  FollowDrawableSize();
  Graphics::Install();
  GuiHost::Install();
  PlayerLoop::On(Phase::FrameStart).Add([this] { PumpEvents(); }, this);
  return {};
}

Window::~Window() {
  // A window whose Create failed early was not made current and has no hook or device to take
  // back.
  if (current == this) {
    current = nullptr;
    PlayerLoop::On(Phase::FrameStart).RemoveOwner(this);
    GraphicsDevice::Install(nullptr);
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
  }
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::Resize(int width, int height) {
  SDL_SetWindowSize(window_, width, height);
  FollowDrawableSize();
}

void Window::Present() {
  if (headless_) return GraphicsDevice::Current().Finish();
  // The interval is passed to SDL only when the setting changes. It starts at -1, so a first
  // setting of 0 is applied too.
  if (const int wanted = QualitySettings::Current().vSyncCount; wanted != swapInterval_)
    SDL_GL_SetSwapInterval(swapInterval_ = wanted);
  SDL_GL_SwapWindow(window_);
}

void Window::PumpEvents() {
  for (SDL_Event event; SDL_PollEvent(&event);) {
    if (event.type == SDL_QUIT) Application::Quit();
    if (event.type == SDL_WINDOWEVENT && !headless_) HandleWindowEvent(event.window);
  }
  // Asking for the size after the events, instead of reading it from them, also covers headless
  // windows, whose window events are ignored.
  FollowDrawableSize();
}

void Window::FollowDrawableSize() {
  int width = 0;
  int height = 0;
  // The drawable size is in pixels: on a high-DPI display with a scale of 2, a window 720 wide
  // reports 1440.
  SDL_GL_GetDrawableSize(window_, &width, &height);
  Screen::SetSize(width, height);
}

}  // namespace Engine
