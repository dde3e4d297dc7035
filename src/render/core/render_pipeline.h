#pragma once

#include <memory>

#include "platform/graphics/pipeline/render_pipeline.h"

namespace Quorvel {

class ForwardRender;
class QuorvelRenderPipelineAsset;

/// The forward pipeline, as the graphics layer calls it. While the engine is not running it only clears the screen.
class QuorvelRenderPipeline : public RenderPipeline {
 public:
  explicit QuorvelRenderPipeline(QuorvelRenderPipelineAsset& asset);
  ~QuorvelRenderPipeline() override;

  /// False while the engine is not running.
  bool TryInitialize();
  void Render(RenderContext& context, std::span<Camera* const> cameras) override;
  void Dispose() override;

 private:
  void RenderCamera(RenderContext& context, Camera& camera);

  Ref<QuorvelRenderPipelineAsset> pipelineAsset_;
  std::unique_ptr<ForwardRender> forwardRender_;
};

}  // namespace Quorvel
