#include "foundation/time/jobs.h"

#include "foundation/time/srp_scheduler.h"

namespace Quorvel {

void WebGLJobs::Initialize() {
  if (!listener_) listener_ = SRPScheduler::Instance().AddFrameListener([this] { Update(); });
}

void WebGLJobs::Dispose() {
  SRPScheduler::Instance().RemoveFrameListener(std::exchange(listener_, 0));
  Clear();
}

void WebGLJobs::Clear() { jobs_.Clear(); }

void WebGLJobs::Update() {
  jobs_.RemoveIf([](const std::shared_ptr<WebGLJobHandle>& job) {
    for (int done = 0; done < job->loopCountInFrame && job->curIndex < job->length; ++done, ++job->curIndex) {
      job->webGLJobParallelFor->Execute(job->curIndex);
    }
    return job->curIndex >= job->length;
  });
}

void WebGLJobs::Schedule(WebGLJobHandle job) {
  if (job.webGLJobParallelFor) jobs_.Add(std::make_shared<WebGLJobHandle>(std::move(job)));
}

}  // namespace Quorvel
