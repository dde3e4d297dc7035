#pragma once

#include <memory>
#include <span>

#include "platform/assets/asset.h"

namespace Engine {

class Camera;
class RenderContext;

/// Decides how cameras are drawn.
class RenderPipeline {
 public:
  virtual ~RenderPipeline() = default;

  /// Once a frame, with the cameras in drawing order.
  virtual void Render(RenderContext& context, std::span<Camera* const> cameras) = 0;
  /// Called before it is deleted.
  virtual void Dispose() {}
};

/// The settings of a pipeline. See Graphics::SetPipelineAsset.
class RenderPipelineAsset : public Asset {
  ENGINE_OBJECT(RenderPipelineAsset, Asset);

 public:
  virtual std::unique_ptr<RenderPipeline> CreatePipeline() = 0;

 protected:
  /// The pipeline in use does not outlive its asset.
  void OnDestroy() override;
};

}  // namespace Engine
