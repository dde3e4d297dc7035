/*
 * Holds the program's state in one struct that the getters and setters share. Changes of focus and
 * pause are passed on to the running behaviours, and Shutdown ends by putting the whole struct
 * back to its defaults.
 */
#include "platform/objects/loop/application.h"

#include "platform/assets/scenes.h"
#include "platform/objects/behaviour.h"

namespace Engine {
namespace {

struct State {
  std::optional<int> exitCode;
  bool focused = true;
  bool paused = false;
  bool runsInBackground = false;
  int targetFrameRate = 0;
} state;

}  // namespace

// After Quit(3), a Quit(0) leaves 3.
void Application::Quit(int exitCode) { state.exitCode = state.exitCode.value_or(exitCode); }
std::optional<int> Application::ExitCode() { return state.exitCode; }
bool Application::IsFocused() { return state.focused; }
bool Application::IsPaused() { return state.paused; }
int Application::TargetFrameRate() { return state.targetFrameRate; }
void Application::SetTargetFrameRate(int rate) { state.targetFrameRate = rate; }
bool Application::RunsInBackground() { return state.runsInBackground; }
void Application::SetRunInBackground(bool runs) { state.runsInBackground = runs; }

void Application::SetFocused(bool focused) {
  // The new value is stored before the hooks run, so they read it from IsFocused, and setting the
  // same value again calls none.
  if (std::exchange(state.focused, focused) == focused) return;
  Behaviour::ForEachRunning([focused](Behaviour& behaviour) { behaviour.OnFocus(focused); });
}

void Application::SetPaused(bool paused) {
  if (std::exchange(state.paused, paused) == paused) return;
  Behaviour::ForEachRunning([paused](Behaviour& behaviour) { behaviour.OnPause(paused); });
}

Listeners<>& Application::OnQuit() {
  static auto* listeners = new Listeners<>;
  return *listeners;
}

// The hooks and listeners come first, while the objects still exist. The state goes last, so a
// Quit called on the way is forgotten too.
void Application::Shutdown() {
  Behaviour::ForEachRunning([](Behaviour& behaviour) { behaviour.OnQuit(); });
  OnQuit().InvokeGuarded();
  ObjectTable::DestroyAll();
  Scenes::Reset();
  state = {};
}

}  // namespace Engine
