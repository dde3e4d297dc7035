#pragma once

#include "foundation/containers/singleton.h"
#include "platform/objects/callbacks/walk_list.h"
#include "render/core/execute.h"

namespace Quorvel {

/// Lets modules outside the step list run in the pipeline's phases, in the order added. It is the first step.
class Executers : public IExecute, public Singleton<Executers> {
 public:
  /// After a Dispose it drops every registration.
  void Initialize();
  void Dispose() { isInitialized_ = false; }

  /// A second registration is refused with a logged error.
  void AddExecuter(IExecute& executer, bool isExecuteInEditMode);
  void RemoveExectuter(IExecute& executer);

  void Execute(ProcessStep processStep, PipelineContext& context) override;

 private:
  friend class Singleton<Executers>;
  Executers() = default;

  struct ExecuterItem {
    IExecute* executer = nullptr;
    bool isExecuteInEditMode = false;

    bool operator==(const ExecuterItem& other) const { return executer == other.executer; }
  };

  bool isInitialized_ = true;
  Engine::WalkList<ExecuterItem> list_;
};

}  // namespace Quorvel
