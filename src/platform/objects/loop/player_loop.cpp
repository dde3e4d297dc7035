/*
 * Runs a frame as one fixed sequence, in which the listeners of each phase alternate with the
 * behaviours' hooks and the routines. Time moves on first, and objects are collected and scene
 * loads finished last, after the hooks and phases of the frame.
 */
#include "platform/objects/loop/player_loop.h"

#include <array>

#include "platform/assets/scenes.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/loop/time.h"

namespace Engine {

namespace {

using PhaseListeners = std::array<Listeners<>, static_cast<size_t>(Phase::FrameEnd) + 1>;

PhaseListeners& Phases() {
  // Never torn down: static services leave their phases in their destructors.
  static auto* phases = new PhaseListeners;
  return *phases;
}

}  // namespace

Listeners<>& PlayerLoop::On(Phase phase) { return Phases()[static_cast<size_t>(phase)]; }

void PlayerLoop::RunFrame() {
  PhaseListeners& phases = Phases();  // Once a frame, not once a phase.
  const auto run = [&phases](Phase phase) { phases[static_cast<size_t>(phase)].InvokeGuarded(); };

  Time::BeginFrame();
  run(Phase::FrameStart);
  run(Phase::PreUpdate);

  Behaviour::Run(Behaviour::kStart);
  // May run no times or several in a frame, as long as Time has a step to give.
  while (Time::TakeFixedStep()) {
    Behaviour::Run(Behaviour::kFixedUpdate);
    run(Phase::FixedStep);
  }
  run(Phase::FixedStepsDone);
  Behaviour::Run(Behaviour::kUpdate);
  RoutineHost::ResumeDue(false);
  run(Phase::PostUpdate);

  // A second pass, for behaviours that have come since the first.
  Behaviour::Run(Behaviour::kStart);
  Behaviour::Run(Behaviour::kLateUpdate);
  run(Phase::PostLateUpdate);
  run(Phase::Canvases);
  run(Phase::Render);

  run(Phase::FrameEnd);
  RoutineHost::ResumeDue(true);
  ObjectTable::Collect();
  Scenes::FinishLoads();
}

}  // namespace Engine
