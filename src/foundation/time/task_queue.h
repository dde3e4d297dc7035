#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace Quorvel {

using Task = std::function<void()>;

/// The one-shot tasks of a scheduler. Only Post may be called off the main thread.
class TaskQueue {
 public:
  void Post(Task task);
  /// The task lets `passes` passes go by and runs in the one after.
  void AfterPasses(int passes, Task task);
  /// The task runs in the first pass that finds the real time at or past `realTime`.
  void At(float realTime, Task task);

  /// Runs what is due: posted tasks, then those counting passes, then timed ones, each kind in the order queued.
  /// An exception is logged and the next task runs. What a task queues waits for a later pass.
  void RunPass();
  /// Called from a task, it also drops the rest of that pass.
  void Clear();

 private:
  struct Waiting {
    /// A pass number or a real time.
    double due;
    Task task;
  };

  void CollectDue(std::vector<Waiting>& waiting, double now);

  std::mutex postedMutex_;
  std::vector<Task> posted_;
  std::vector<Waiting> counting_;
  std::vector<Waiting> timed_;
  std::vector<Task> executing_;
  double nextPass_ = 0;
};

}  // namespace Quorvel
