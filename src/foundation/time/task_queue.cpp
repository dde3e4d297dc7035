#include "foundation/time/task_queue.h"

#include <utility>

#include "platform/objects/log.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/object.h"

namespace Quorvel {

void TaskQueue::Post(Task task) {
  const std::lock_guard lock(postedMutex_);
  posted_.push_back(std::move(task));
}

void TaskQueue::AfterPasses(int passes, Task task) { counting_.push_back({nextPass_ + passes, std::move(task)}); }

void TaskQueue::At(float realTime, Task task) { timed_.push_back({realTime, std::move(task)}); }

void TaskQueue::RunPass() {
  {
    const std::lock_guard lock(postedMutex_);
    for (Task& task : posted_) executing_.push_back(std::move(task));
    posted_.clear();
  }
  CollectDue(counting_, nextPass_++);
  if (!timed_.empty()) CollectDue(timed_, Time::RealTime());

  // By index, and each task taken out first: it may clear the queue.
  for (size_t i = 0; i < executing_.size(); ++i) {
    if (const Task task = std::exchange(executing_[i], nullptr)) Guarded(task);
  }
  executing_.clear();
}

void TaskQueue::CollectDue(std::vector<Waiting>& waiting, double now) {
  const auto isDue = [now](const Waiting& entry) { return entry.due <= now; };
  for (Waiting& entry : waiting) {
    if (isDue(entry)) executing_.push_back(std::exchange(entry.task, nullptr));
  }
  std::erase_if(waiting, isDue);
}

void TaskQueue::Clear() {
  // The tasks die outside the lock and outside their lists, since their captures may queue more.
  std::vector<Task> posted;
  {
    const std::lock_guard lock(postedMutex_);
    posted.swap(posted_);
  }
  std::exchange(counting_, {});
  std::exchange(timed_, {});
  std::exchange(executing_, {});
}

}  // namespace Quorvel
