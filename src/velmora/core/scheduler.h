#pragma once

#include <functional>

#include "platform/objects/behaviour.h"
#include "platform/objects/callbacks/listeners.h"

namespace Velmora {

/// The older framework's scheduler. Unlike SRPScheduler it outlives a restart, and so carries a restart's second half.
/// The lists are static: they fill at any time, and run once a frame while the "Scheduler" object exists, frame
/// listeners first, then posted, next-pass and timed tasks. An exception in any of them is logged.
class Scheduler : public Behaviour {
  ENGINE_OBJECT(Scheduler, Behaviour);

 public:
  using Task = std::function<void()>;

  /// Makes the object, which survives scene loads, if it is missing.
  static Scheduler& Instance();

  static ListenerId AddFrameListener(Task listener);
  /// Throws std::logic_error for a listener that is no longer registered (after a Clear, say), and changes nothing.
  static void RemoveFrameListener(ListenerId id);

  /// The routine belongs to the scheduler's object, and so outlives whoever started it.
  static RoutineId RunCoroutine(Routine routine);
  static void StopShcCoroutine(RoutineId id);

  /// The only member that other threads may call.
  static void PostTask(Task task);
  /// Runs in the next pass.
  static void Delay(Task task);
  /// Runs once `seconds` of real time have passed.
  static void Delay(Task task, float seconds);
  /// Drops all listeners and tasks, the rest of a running pass too.
  static void Clear();

 private:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;
};

}  // namespace Velmora
