#include "foundation/time/srp_scheduler.h"

#include "foundation/log/logs.h"
#include "foundation/time/srp_time.h"

namespace Quorvel {

void SRPScheduler::Initialize() {
  if (std::exchange(isInitialized_, true)) return;
  Clear();
}

void SRPScheduler::Dispose() {
  if (!std::exchange(isInitialized_, false)) return;
  StopAllCoroutines();
  Clear();
}

void SRPScheduler::Clear() {
  frameTasks_.Clear();
  tasks_.Clear();
}

void SRPScheduler::Update() {
  if (!isInitialized_) return;
  frameTasks_.ForEach([](const Task& listener) {
    try {
      listener();
    } catch (const std::exception& error) {
      WebGLLogs::LogError(WebGLLogType::Error_More, error.what());
    }
  });
  if (isInitialized_) tasks_.RunPass();
}

void SRPScheduler::Delay(Task task) {
  if (isInitialized_) tasks_.AfterPasses(1, std::move(task));
}

void SRPScheduler::Delay(Task task, float seconds) { tasks_.At(SRPTime::GetFrameTime() + seconds, std::move(task)); }

}  // namespace Quorvel
