#pragma once

#include <vector>

#include "render/core/pipeline_context.h"
#include "render/core/steps/depth_map.h"
#include "render/core/steps/draw_pass.h"
#include "render/core/steps/early_draw_pass.h"
#include "render/core/steps/forward_light.h"
#include "render/core/steps/shader_constants.h"
#include "render/core/targets/render_target.h"
#include "render/occlusion/cullings.h"
#include "render/post/post_processing.h"
#include "render/shadows/main_shadowmap.h"

namespace Quorvel {

/// Owns the steps of the pipeline and runs them, in their fixed order, through each phase of a frame.
class ForwardRender {
 public:
  explicit ForwardRender(QuorvelRenderPipelineAsset& asset);

  void MonitorRenderBegin(RenderContext& renderContext, std::span<Camera* const> cameras);
  void CameraRenderBegin(Camera& camera);
  void CameraRender(Camera& camera);
  void CameraRenderEnd() { Run(ProcessStep::CamerRenderEnd); }
  void MonitorRenderEnd() { Run(ProcessStep::MonitorRenderEnd); }
  void Dispose();

 private:
  void Run(ProcessStep processStep);
  AttributeFlag GatherNeeds(Camera& camera);

  PipelineContext context_;
  /// One for each camera of the frame.
  std::vector<AttributeFlag> attributeFlags_;

  ShaderConstants shaderConstants_;
  RenderTarget renderTarget_;
  Cullings cullings_;
  ForwardLight forwardLight_;
  MainShadowmap mainShadowmap_;
  EarlyDrawPass earlyDrawPass_;
  DepthMap depthMap_;
  DrawPass drawPass_{depthMap_, mainShadowmap_, cullings_};
  PostProcessing postProcessing_;
  std::vector<IExecute*> executeList_;
};

}  // namespace Quorvel
