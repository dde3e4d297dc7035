#pragma once

#include <functional>

#include "platform/objects/behaviour.h"
#include "platform/objects/callbacks/listeners.h"

namespace Velmora {

/// Carries the callbacks of the Android side to the main thread. Each frame it runs its frame listeners, then posted,
/// next-pass and timed tasks. One that fails is dropped without a word. It outlives a restart.
class SdkScheduler : public Behaviour {
  ENGINE_OBJECT(SdkScheduler, Behaviour);

 public:
  using Task = std::function<void()>;

  /// Makes the object if it is missing, which drops whatever was queued before.
  static SdkScheduler& Instance();

  /// The only member that other threads may call.
  static void PostTask(Task task);
  static void Delay(Task task);
  /// Runs once `seconds` of real time have passed.
  static void Delay(Task task, float seconds);

  static ListenerId AddFrameListener(Task listener);
  static void RemoveFrameListener(ListenerId id);
  static RoutineId RunCoroutine(Routine routine) { return Instance().StartRoutine(std::move(routine)); }

 private:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;
};

}  // namespace Velmora
