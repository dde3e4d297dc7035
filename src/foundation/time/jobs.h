#pragma once

#include <memory>

#include "foundation/containers/singleton.h"
#include "platform/objects/callbacks/listeners.h"
#include "platform/objects/object.h"

namespace Quorvel {

class IWebGLJobParallelFor {
 public:
  virtual ~IWebGLJobParallelFor() = default;
  virtual void Execute(int index) = 0;
};

/// A job and how far it has come.
struct WebGLJobHandle {
  std::shared_ptr<IWebGLJobParallelFor> webGLJobParallelFor;
  int curIndex = 0;
  int length = 0;
  int loopCountInFrame = 0;
};

/// Spreads long loops over frames, a few indices at a time. Initialised on first use.
class WebGLJobs : public Singleton<WebGLJobs> {
 public:
  /// Joins the scheduler's frame listeners.
  void Initialize();
  void Dispose();
  void Clear();
  void Update();

  void Schedule(WebGLJobHandle job);

 private:
  friend class Singleton<WebGLJobs>;
  WebGLJobs() { Initialize(); }

  ListenerId listener_ = 0;
  WalkList<std::shared_ptr<WebGLJobHandle>> jobs_;
};

}  // namespace Quorvel
