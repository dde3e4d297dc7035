#include "hosts/android/sdk_scheduler.h"

#include "foundation/containers/callback_chain.h"
#include "foundation/time/task_queue.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"

namespace Velmora {
namespace {

using Task = SdkScheduler::Task;

Ref<SdkScheduler> instance;
Quorvel::CallbackChain<Task> frameTasks;
Quorvel::TaskQueue tasks;

bool Succeeds(const Task& task) {
  try {
    task();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

Task Quietly(Task task) {
  return [task = std::move(task)] { Succeeds(task); };
}

void Clear() {
  frameTasks.Clear();
  tasks.Clear();
}

}  // namespace

SdkScheduler& SdkScheduler::Instance() {
  if (!instance) instance = New<SceneObject>("Scheduler")->AddComponent<SdkScheduler>();
  return *instance;
}

void SdkScheduler::PostTask(Task task) { tasks.Post(Quietly(std::move(task))); }
void SdkScheduler::Delay(Task task) { tasks.AfterPasses(0, Quietly(std::move(task))); }
void SdkScheduler::Delay(Task task, float seconds) { tasks.At(Time::RealTime() + seconds, Quietly(std::move(task))); }

ListenerId SdkScheduler::AddFrameListener(Task listener) {
  const auto id = std::make_shared<ListenerId>();
  return *id = frameTasks.Add([id, listener = std::move(listener)] {
    if (!Succeeds(listener)) frameTasks.Remove(*id);
  });
}

void SdkScheduler::RemoveFrameListener(ListenerId id) { frameTasks.Remove(id); }

void SdkScheduler::OnCreate() {
  GetObject().KeepAcrossSceneLoads();
  Clear();
}

void SdkScheduler::OnUpdate() {
  frameTasks.ForEach([](const Task& listener) { listener(); });
  tasks.RunPass();
}

void SdkScheduler::OnDestroy() { Clear(); }

}  // namespace Velmora
