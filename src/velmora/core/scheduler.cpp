/*
 * Queues work in a singleton and runs it from a component's frame update. The lists stand apart
 * from the component, so queueing neither needs nor makes the object: tasks posted before Instance
 * or RunCoroutine has made it wait for its first update.
 */
#include "velmora/core/scheduler.h"

#include <stdexcept>

#include "foundation/containers/callback_chain.h"
#include "foundation/containers/singleton.h"
#include "foundation/time/task_queue.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"

namespace Velmora {
namespace {

struct Work : Quorvel::Singleton<Work> {
  Quorvel::CallbackChain<Scheduler::Task> frameTasks;
  Quorvel::TaskQueue tasks;
};

Ref<Scheduler> instance;

}  // namespace

Scheduler& Scheduler::Instance() {
  if (!instance) instance = New<SceneObject>("Scheduler")->AddComponent<Scheduler>();
  return *instance;
}

ListenerId Scheduler::AddFrameListener(Task listener) { return Work::Instance().frameTasks.Add(std::move(listener)); }

void Scheduler::RemoveFrameListener(ListenerId id) {
  if (!Work::Instance().frameTasks.Remove(id))
    throw std::logic_error("[Scheduler] RemoveFrameListener, the listener is not registered");
}

RoutineId Scheduler::RunCoroutine(Routine routine) { return Instance().StartRoutine(std::move(routine)); }

void Scheduler::StopShcCoroutine(RoutineId id) {
  // Reads the handle instead of calling Instance, which would make a scheduler just to stop a
  // routine that it cannot hold.
  if (instance) instance->StopRoutine(id);
}

void Scheduler::PostTask(Task task) { Work::Instance().tasks.Post(std::move(task)); }

void Scheduler::Delay(Task task) { Work::Instance().tasks.AfterPasses(0, std::move(task)); }

void Scheduler::Delay(Task task, float seconds) {
  // The deadline is fixed at the call: 1.5 seconds asked for at real time 12 fall due at 13.5.
  Work::Instance().tasks.At(Time::RealTime() + seconds, std::move(task));
}

void Scheduler::Clear() {
  Work::Instance().frameTasks.Clear();
  Work::Instance().tasks.Clear();
}

void Scheduler::OnCreate() { GetObject().KeepAcrossSceneLoads(); }

void Scheduler::OnUpdate() {
  // Each listener is guarded by itself, so one that throws keeps neither the later listeners nor
  // the tasks below from running.
  Work::Instance().frameTasks.ForEach([](const Task& listener) { Guarded(listener); });
  Work::Instance().tasks.RunPass();
}

void Scheduler::OnDestroy() { Clear(); }

}  // namespace Velmora
