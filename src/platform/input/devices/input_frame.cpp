/*
 * Registers one PreUpdate step that refreshes `Input` first, so that the event system and the
 * gestures both work on the state of the same frame.
 */
#include "platform/input/devices/input_frame.h"

#include "platform/input/events/event_system.h"
#include "platform/input/events/gestures.h"
#include "platform/objects/loop/application.h"
#include "platform/objects/loop/frame_step.h"
#include "platform/objects/loop/time.h"

namespace Engine {
namespace {

void RunInput() {
  Input::BeginFrame(Time::UnscaledDeltaTime());
  if (EventSystem* system = EventSystem::Current()) system->Process();
  Gestures::Update(Time::UnscaledDeltaTime());
}

FrameStep stepping(Phase::PreUpdate, RunInput);

}  // namespace

void JoinInputToFrame() {
  if (stepping.IsJoined()) return;
  // A static initialiser runs once, so the quit handlers are not added twice even if the step is
  // joined again.
  [[maybe_unused]] static const bool resetsAtQuit = [] {
    Application::OnQuit().Add(Input::Reset);
    Application::OnQuit().Add(Gestures::Reset);
    return true;
  }();
  stepping.Join();
}

}  // namespace Engine
