#pragma once

#include "platform/objects/component.h"
#include "platform/objects/loop/routine.h"

namespace Engine {

/// A component that takes part in the frame while it is active and enabled. It pays only for the hooks it overrides.
class Behaviour : public Component {
  ENGINE_OBJECT(Behaviour, Component);

 public:
  /// The routine ends when the object becomes inactive or the behaviour is destroyed. Starts nothing while inactive.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id) { routines_.Stop(id); }
  void StopAllRoutines() { routines_.StopAll(); }

 protected:
  /// Once, before the first of the per-frame hooks, and never inside the call that added the component.
  virtual void OnStart() {}
  virtual void OnFocus(bool /*focused*/) {}
  virtual void OnPause(bool /*paused*/) {}
  virtual void OnQuit() {}

 private:
  friend class Application;
  friend class PlayerLoop;

  enum Pass : uint8_t { kStart, kFixedUpdate, kUpdate, kLateUpdate, kPassCount };

  // Reaching one of these defaults shows that the class has no use for the hook, and takes it off that list for good.
  virtual void OnFixedUpdate() { Leave(kFixedUpdate); }
  virtual void OnUpdate() { Leave(kUpdate); }
  virtual void OnLateUpdate() { Leave(kLateUpdate); }

  void OnSettled(bool objectActive) final;
  void Leave(Pass pass) { wanted_ &= ~(1 << pass); }
  static void Run(Pass pass);
  static void ForEachRunning(const std::function<void(Behaviour&)>& call);

  // The flags first, in the component's spare bytes, so that a derived class's own fields start 48 bytes in.
  uint8_t wanted_ = (1 << kPassCount) - 1;
  uint8_t listed_ = 0;
  RoutineHost routines_;
};

}  // namespace Engine
