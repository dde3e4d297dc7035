#pragma once

#include "render/core/execute.h"

namespace Quorvel {

/// Publishes the time, the environment's colours and the camera's place and size as shader globals.
class ShaderConstants : public IExecute {
 public:
  void Execute(ProcessStep processStep, PipelineContext& context) override;

 private:
  static void OnMonitorRender();
  static void OnCameraRender(const PipelineContext& context);
};

}  // namespace Quorvel
