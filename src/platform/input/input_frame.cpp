/*
 * Runs each frame's input work in PreUpdate: devices first, then the current event system, if any,
 * then gestures.
 */
#include "platform/input/input_frame.h"

#include "platform/input/event_system.h"
#include "platform/input/gestures.h"
#include "platform/objects/player_loop.h"
#include "platform/objects/time.h"

namespace Engine {
namespace {

void RunInput() {
  Input::BeginFrame(Time::UnscaledDeltaTime());
  if (EventSystem* system = EventSystem::Current()) system->Process();
  Gestures::Update(Time::UnscaledDeltaTime());
}

}  // namespace

void JoinInputToFrame() {
  // A static is initialised once, so repeated calls add RunInput only once.
  [[maybe_unused]] static const ListenerId joined = PlayerLoop::On(Phase::PreUpdate).Add(RunInput);
}

}  // namespace Engine
