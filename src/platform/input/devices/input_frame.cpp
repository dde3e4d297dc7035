#include "platform/input/devices/input_frame.h"

#include "platform/input/events/event_system.h"
#include "platform/input/events/gestures.h"
#include "platform/objects/loop/application.h"
#include "platform/objects/loop/player_loop.h"
#include "platform/objects/loop/time.h"

namespace Engine {
namespace {

void RunInput() {
  Input::BeginFrame(Time::UnscaledDeltaTime());
  if (EventSystem* system = EventSystem::Current()) system->Process();
  Gestures::Update(Time::UnscaledDeltaTime());
}

}  // namespace

void JoinInputToFrame() {
  static bool hasJoined = false;
  if (std::exchange(hasJoined, true)) return;
  PlayerLoop::On(Phase::PreUpdate).Add(RunInput);
  Application::OnQuit().Add(Input::Reset);
  Application::OnQuit().Add(Gestures::Reset);
}

}  // namespace Engine
