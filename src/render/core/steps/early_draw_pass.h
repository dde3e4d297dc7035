#pragma once

#include "render/core/execute.h"

namespace Quorvel {

/// Chooses and binds the camera's target. A camera draws off screen when it or any later camera needs that, so that
/// the later ones continue on the same image.
class EarlyDrawPass : public IExecute {
 public:
  void Execute(ProcessStep processStep, PipelineContext& context) override;
  /// Pops the target again.
  void OnCameraRenderExecuteComplete(PipelineContext& context);
};

}  // namespace Quorvel
