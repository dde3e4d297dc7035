/*
 * Runs the per-frame hooks of behaviours from one list per pass. OnSettled enters a running
 * behaviour in the lists it wants, and Run calls the hooks and drops entries that no longer
 * belong.
 */
#include "platform/objects/behaviour.h"

#include <array>

#include "platform/objects/callbacks/walk_list.h"
#include "platform/objects/log.h"
#include "platform/objects/scene_object.h"

namespace Engine {
namespace {

// A behaviour joins a list when it starts to run, and is dropped by the first pass that finds it has no business there.
std::array<WalkList<Ref<Behaviour>>, 4> passes;

}  // namespace

RoutineId Behaviour::StartRoutine(Routine routine) {
  if (IsDestroyed() || !GetObject().ActiveInHierarchy()) return 0;
  return routines_.Start(std::move(routine));
}

void Behaviour::OnSettled(bool objectActive) {
  if (!objectActive) routines_.StopAll();
  if (!running_) return;
  for (int pass = 0; pass < kPassCount; ++pass) {
    // The listed bit prevents a second entry when a behaviour is disabled and enabled again before
    // a pass has dropped it.
    if (wanted_ & ~listed_ & 1 << pass) passes[pass].Add(this);
  }
  listed_ |= wanted_;
}

void Behaviour::Run(Pass pass) {
  static constexpr std::array<void (Behaviour::*)(), kPassCount> kHooks = {
      &Behaviour::OnStart, &Behaviour::OnFixedUpdate, &Behaviour::OnUpdate, &Behaviour::OnLateUpdate};

  passes[pass].RemoveIf([pass](Ref<Behaviour> ref) {
    Behaviour* behaviour = ref.Get();
    if (!behaviour) return true;
    const bool started = !(behaviour->wanted_ & 1 << kStart);
    // The start pass takes those not yet started, and the other passes those that are.
    if (behaviour->running_ && started == (pass != kStart)) {
      // Cleared before the hook, so an OnStart that throws is not repeated.
      behaviour->Leave(kStart);
      Guarded([&] { (behaviour->*kHooks[pass])(); });
    }
    // Checked after the hook, which may have changed either.
    if (behaviour->running_ && behaviour->wanted_ & 1 << pass) return false;
    behaviour->listed_ &= ~(1 << pass);
    return true;
  });
}

void Behaviour::ForEachRunning(const std::function<void(Behaviour&)>& call) {
  ObjectTable::ForEach(kType, [&](Object& object) {
    auto& behaviour = static_cast<Behaviour&>(object);
    if (behaviour.running_) Guarded([&] { call(behaviour); });
  });
}

}  // namespace Engine
