#include "platform/objects/loop/player_loop.h"

#include <array>

#include "platform/assets/scenes.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/loop/time.h"

namespace Engine {

Listeners<>& PlayerLoop::On(Phase phase) {
  // Never torn down: static services leave their phases in their destructors.
  static auto* phases = new std::array<Listeners<>, static_cast<size_t>(Phase::FrameEnd) + 1>;
  return (*phases)[static_cast<size_t>(phase)];
}

void PlayerLoop::RunFrame() {
  Time::BeginFrame();
  On(Phase::FrameStart).InvokeGuarded();
  On(Phase::PreUpdate).InvokeGuarded();

  Behaviour::Run(Behaviour::kStart);
  while (Time::TakeFixedStep()) {
    Behaviour::Run(Behaviour::kFixedUpdate);
    On(Phase::FixedStep).InvokeGuarded();
  }
  Behaviour::Run(Behaviour::kUpdate);
  RoutineHost::ResumeDue(false);
  On(Phase::PostUpdate).InvokeGuarded();

  Behaviour::Run(Behaviour::kStart);
  Behaviour::Run(Behaviour::kLateUpdate);
  On(Phase::PostLateUpdate).InvokeGuarded();
  On(Phase::Canvases).InvokeGuarded();
  On(Phase::Render).InvokeGuarded();

  On(Phase::FrameEnd).InvokeGuarded();
  RoutineHost::ResumeDue(true);
  ObjectTable::Collect();
  Scenes::FinishLoads();
}

}  // namespace Engine
