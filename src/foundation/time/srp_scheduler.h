#pragma once

#include "foundation/containers/callback_chain.h"
#include "foundation/containers/singleton.h"
#include "foundation/time/task_queue.h"
#include "platform/objects/loop/routine.h"

namespace Quorvel {

/// The engine's main-thread scheduler; initialised on first use. A restart drops all that it holds.
/// An update runs the frame listeners, then posted, delayed and timed tasks. An exception in any of them is logged.
class SRPScheduler : public Singleton<SRPScheduler> {
 public:
  void Initialize();
  /// Stops the routines and drops all work. Nothing queued before the next Initialize ever runs.
  void Dispose();
  /// Drops listeners and tasks.
  void Clear();
  /// Only the engine step calls it.
  void Update();

  ListenerId AddFrameListener(Task listener) { return frameTasks_.Add(std::move(listener)); }
  void RemoveFrameListener(ListenerId id) { frameTasks_.Remove(id); }

  /// Runs in the second update from now; in the next one when a frame listener asks.
  void Delay(Task task);
  /// Runs once `seconds` of real time have passed since this frame's time.
  void Delay(Task task, float seconds);
  /// Runs in the next update. The only member that other threads may call.
  void PostTask(Task task) { tasks_.Post(std::move(task)); }

  /// For a routine that has no owner of its own: it runs on the engine object, to its first wait inside this call.
  /// Gives 0, and runs nothing, while there is no engine object.
  RoutineId RunCoroutine(Routine routine) { return hasEngineObject_ ? routines_.Start(std::move(routine)) : 0; }
  void StopShcCoroutine(RoutineId id) { routines_.Stop(id); }
  void StopAllCoroutines() { routines_.StopAll(); }
  /// The engine object tells of its coming and going.
  void SetHasEngineObject(bool has) { hasEngineObject_ = has; }

 private:
  friend class Singleton<SRPScheduler>;
  SRPScheduler() = default;

  bool isInitialized_ = true;
  bool hasEngineObject_ = false;
  CallbackChain<Task> frameTasks_;
  TaskQueue tasks_;
  RoutineHost routines_;
};

}  // namespace Quorvel
