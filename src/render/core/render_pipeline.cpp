/*
 * Renders each frame's cameras through a ForwardRender that is made on the first frame for which
 * the engine runs. Render opens the frame, takes the cameras one after another in the order given,
 * and closes the frame. Dispose drops the renderer, and a later Render would build a new one.
 */
#include "render/core/render_pipeline.h"

#include "foundation/frame_hooks.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/scene/render_settings.h"
#include "pools/scene/material_property_blocks.h"
#include "render/core/forward_render.h"
#include "render/core/quorvel_engine.h"

namespace Quorvel {

QuorvelRenderPipeline::QuorvelRenderPipeline(QuorvelRenderPipelineAsset& asset) : pipelineAsset_(&asset) {}

// Defined here because the unique_ptr needs the full ForwardRender type to delete it, and the
// header only declares that type.
QuorvelRenderPipeline::~QuorvelRenderPipeline() = default;

bool QuorvelRenderPipeline::TryInitialize() {
  // Tested before the renderer, so a pipeline that was set up earlier also stops drawing once the
  // engine stops.
  if (!QuorvelEngine::IsEngineRunning()) return false;
  if (forwardRender_) return true;
  Log::Info("[QuorvelRenderPipeline] Initialize");
  forwardRender_ = std::make_unique<ForwardRender>(*pipelineAsset_);
  QualitySettings::Current().textureMipLimit = static_cast<int>(pipelineAsset_->quality.masterTextureLimit);
  return true;
}

void QuorvelRenderPipeline::Render(RenderContext& context, std::span<Camera* const> cameras) {
  if (!TryInitialize()) return QuorvelEngine::ClearColor();
  FrameHooks::PipelineMonitorRenderBegin();
  MaterialPropertyBlocks::OnPipelineMonitorRenderBegin();
  forwardRender_->MonitorRenderBegin(context, cameras);
  // The pointers are dereferenced unchecked, so the span must not hold a null camera.
  for (Camera* camera : cameras) RenderCamera(context, *camera);
  forwardRender_->MonitorRenderEnd();
  FrameHooks::PipelineMonitorRenderEnd();
}

void QuorvelRenderPipeline::RenderCamera(RenderContext& context, Camera& camera) {
  FrameHooks::CameraRenderBegin(camera);
  Graphics::OnBeginCamera().InvokeGuarded(camera);
  forwardRender_->CameraRenderBegin(camera);
  forwardRender_->CameraRender(camera);
  // The camera's work is submitted before CameraRenderEnd and the end listeners run.
  context.Submit();
  forwardRender_->CameraRenderEnd();
  Graphics::OnEndCamera().InvokeGuarded(camera);
}

void QuorvelRenderPipeline::Dispose() {
  // Moving the renderer out first leaves the member empty, which makes a second Dispose do
  // nothing.
  const std::unique_ptr<ForwardRender> disposed = std::move(forwardRender_);
  if (!disposed) return;
  Log::Info("[QuorvelRenderPipeline] Dispose");
  disposed->Dispose();
}

}  // namespace Quorvel
