/*
 * Runs coroutines as routines that wait across frames. Start runs a routine at once up to its
 * first wait; an awaited object calls Suspend, which records the wait in the RoutineRun, and
 * ResumeDue later steps each run whose wait is over. A run is shared by its host, which can stop
 * it by id, and by the global waiting list, which drops it once it has stopped.
 */
#include "platform/objects/loop/routine.h"

#include <algorithm>
#include <optional>

#include "platform/objects/callbacks/walk_list.h"
#include "platform/objects/log.h"
#include "platform/objects/loop/time.h"

namespace Engine {

/// One started routine, with the chain of routines that it is awaiting.
struct Detail::RoutineRun {
  enum class Wait { None, Frame, EndOfFrame, GameTime, RealTime, Condition };

  RoutineId id = 0;
  std::optional<Routine> root;
  // Points into the root routine's frame, so it may be read only while `root` holds that.
  const std::exception_ptr* error = nullptr;
  std::coroutine_handle<> current;  ///< The innermost routine.
  Wait wait = Wait::None;
  int32_t waitFrame = 0;
  double wakeTime = 0;
  std::function<bool()> condition;
  bool executing = false;
  bool stopped = false;

  void Await(Wait kind, double time = 0) {
    wait = kind;
    wakeTime = time;
    waitFrame = Time::FrameCount();
  }

  bool IsDue(bool atEndOfFrame) const {
    // End-of-frame waits are answered before the frame test below, so one begun during the updates
    // ends in the same frame.
    if (atEndOfFrame || wait == Wait::EndOfFrame) return atEndOfFrame && wait == Wait::EndOfFrame;
    // Other waits last until another frame, even Seconds of zero or a condition that already
    // holds.
    if (waitFrame == Time::FrameCount()) return false;
    switch (wait) {
      case Wait::GameTime: return Time::GameTime() >= wakeTime;
      case Wait::RealTime: return Time::PreciseRealTime() >= wakeTime;
      case Wait::Condition: return condition();
      default: return true;
    }
  }

  /// Runs on to the next wait, if the present one is over.
  void Step(bool atEndOfFrame) {
    executing = true;
    // Covers the condition called by IsDue as well: if it throws, the routine ends.
    try {
      if (wait != Wait::None && IsDue(atEndOfFrame)) wait = Wait::None;
      while (current && wait == Wait::None && !stopped) current.resume();
      if (*error) std::rethrow_exception(*error);
    } catch (const std::exception& thrown) {
      Log::Write(LogType::Exception, thrown.what());
      stopped = true;
    }
    executing = false;
    if (stopped || !current) Stop();
  }

  void Stop() {
    stopped = true;
    // A routine that stops itself is still running in its frame, so Step calls Stop again once it
    // has returned.
    if (executing) return;
    condition = nullptr;
    if (root) Routine(std::move(*root));  // Moved out first: the destructors of its locals may stop it again.
  }
};

namespace {

using Detail::RoutineRun;
using Wait = RoutineRun::Wait;

WalkList<std::shared_ptr<RoutineRun>>& Waiting() {
  static auto* runs = new WalkList<std::shared_ptr<RoutineRun>>;
  return *runs;
}

}  // namespace

void Detail::Suspend(RoutineRun& run, NextFrame) { run.Await(Wait::Frame); }
void Detail::Suspend(RoutineRun& run, EndOfFrame) { run.Await(Wait::EndOfFrame); }
void Detail::Suspend(RoutineRun& run, Seconds wait) { run.Await(Wait::GameTime, Time::GameTime() + wait.value); }

void Detail::Suspend(RoutineRun& run, RealSeconds wait) {
  run.Await(Wait::RealTime, Time::PreciseRealTime() + wait.value);
}

void Detail::Suspend(RoutineRun& run, Until wait) {
  run.condition = std::move(wait.done);
  run.Await(Wait::Condition);
}

void Detail::SetCurrent(RoutineRun& run, std::coroutine_handle<> current) { run.current = current; }

RoutineId RoutineHost::Start(Routine routine) {
  static RoutineId lastId = 0;
  const auto run = std::make_shared<RoutineRun>();
  run->id = ++lastId;
  run->current = routine.frame_;
  run->error = &routine.frame_.promise().error;
  routine.frame_.promise().run = run.get();
  run->root.emplace(std::move(routine));

  if (!runs_) runs_ = std::make_unique<std::vector<std::shared_ptr<RoutineRun>>>();
  // Ended runs leave the host's list only here or in StopAll, so other lookups must allow for
  // stopped ones.
  std::erase_if(*runs_, [](const auto& old) { return old->stopped; });
  runs_->push_back(run);
  Waiting().Add(run);
  run->Step(false);  // May destroy this host.
  return run->id;
}

void RoutineHost::Stop(RoutineId id) {
  if (!runs_) return;
  const auto found = std::ranges::find(*runs_, id, &RoutineRun::id);
  // The copy keeps the run alive if destroying its locals changes the host's list.
  if (found != runs_->end()) std::shared_ptr(*found)->Stop();
}

void RoutineHost::StopAll() {
  if (!runs_) return;
  // The list is emptied first, so routines started meanwhile do not disturb this loop.
  for (const auto& run : std::exchange(*runs_, {})) run->Stop();
}

bool RoutineHost::IsRunning(RoutineId id) const {
  if (!runs_) return false;
  const auto found = std::ranges::find(*runs_, id, &RoutineRun::id);
  return found != runs_->end() && !(*found)->stopped;
}

void RoutineHost::ResumeDue(bool atEndOfFrame) {
  Waiting().RemoveIf([atEndOfFrame](const std::shared_ptr<RoutineRun>& run) {
    // A run that is executing is further up the call stack and must not be resumed again.
    if (!run->stopped && !run->executing) run->Step(atEndOfFrame);
    return run->stopped;
  });
}

}  // namespace Engine
