#pragma once

#include <optional>

#include "platform/objects/callbacks/listeners.h"

namespace Engine {

/// The running program, as the system around it sees it.
class Application {
 public:
  /// Asks the main loop to end after this frame. The first request's code holds.
  static void Quit(int exitCode = 0);
  static std::optional<int> ExitCode();

  /// A change reaches the OnFocus or OnPause hook of every running behaviour.
  static void SetFocused(bool focused);
  static void SetPaused(bool paused);
  static bool IsFocused();
  static bool IsPaused();

  /// Frames a second that the main loop keeps to. Zero or less is no limit.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int rate);
  /// Off, which is the default, the main loop slows to a crawl while the program is paused.
  static bool RunsInBackground();
  static void SetRunInBackground(bool runs);

  /// Calls the OnQuit hooks and listeners, destroys every object that the engine owns, and forgets the exit code.
  static void Shutdown();
  static Listeners<>& OnQuit();
};

}  // namespace Engine
