/*
 * Drives a frame through one shared context and a fixed list of steps. MonitorRenderBegin loads
 * the settings and works out what each camera needs; then each camera goes through
 * CameraRenderBegin, CameraRender and CameraRenderEnd, and MonitorRenderEnd closes the frame. The
 * needs are matched to cameras by position, so cameras must be drawn in the order they were given.
 */
#include "render/core/forward_render.h"

#include "render/core/cameras.h"
#include "render/core/executers.h"
#include "render/core/pipeline_util.h"
#include "render/features/features.h"
#include "render/modules/effects.h"

namespace Quorvel {

ForwardRender::ForwardRender(QuorvelRenderPipelineAsset& asset)
    : context_(asset),
      executeList_{&Executers::Instance(), &Features::Instance(), &shaderConstants_, &renderTarget_, &cullings_,
                   &forwardLight_,         &mainShadowmap_,       &earlyDrawPass_,   &depthMap_,     &drawPass_,
                   &postProcessing_} {}

void ForwardRender::Run(ProcessStep processStep) {
  for (IExecute* step : executeList_) step->Execute(processStep, context_);
}

void ForwardRender::MonitorRenderBegin(RenderContext& renderContext, std::span<Camera* const> cameras) {
  Cameras::SetCameras(cameras);
  context_.OnMonitorRenderBegin();
  context_.AssemblySetting();
  context_.context = &renderContext;
  Run(ProcessStep::MonitorRenderBegin);

  attributeFlags_.clear();
  for (Camera* camera : cameras) attributeFlags_.push_back(GatherNeeds(*camera));
}

AttributeFlag ForwardRender::GatherNeeds(Camera& camera) {
  // The steps answer for the context's camera, so it has to be set before they are asked.
  context_.SetCamera(camera);
  AttributeFlag needs = depthMap_.GetAttributeFlag(context_);
  needs |= drawPass_.GetAttributeFlag(context_);
  needs |= cullings_.GetAttributeFlag(context_);
  needs |= mainShadowmap_.GetAttributeFlag(context_);
  needs |= postProcessing_.GetAttributeFlag(context_);
  needs |= Effects::Instance().GetAttributeFlag(context_);
  needs |= Features::Instance().GetAttributeFlag(context_);

  const bool wantsDepth = HasAny(needs, AttributeFlag::DepthMap | AttributeFlag::IncludeTransparentDepthMap);
  const bool isScaled = context_.isMainCamera && Cameras::MainCameraScale() != 1;
  // Wanting depth, or scaling the main camera, forces drawing into a texture even if no step asked
  // for it.
  return wantsDepth || isScaled ? needs | AttributeFlag::Intermediate : needs;
}

void ForwardRender::CameraRenderBegin(Camera& camera) {
  // Clears the camera, so it must come before SetCamera; SetCurrentCamera then reads what
  // SetCamera stored.
  context_.OnCameraRenderBegin();
  context_.SetCamera(camera);
  ++context_.cameraRenderIndex;
  Cameras::SetCurrentCamera(context_);
  Run(ProcessStep::CameraRenderBegin);
}

void ForwardRender::CameraRender(Camera& camera) {
  context_.context->SetupCamera(camera);
  RenderPipelineUtil::GetCullingResults(context_, false, context_.cullingResults);
  context_.visibleLights = context_.cullingResults.VisibleLights();

  // With three cameras and index 1, remaining holds flags 1 and 2: the current need is flag 1 and
  // the later need is flag 2. For the last camera the later need stays None.
  const auto remaining = std::span(attributeFlags_).subspan(context_.cameraRenderIndex);
  context_.curCameraAtrributeFlag = remaining.front();
  context_.nextCamerasAttributeFlag = AttributeFlag::None;
  for (const AttributeFlag later : remaining.subspan(1)) context_.nextCamerasAttributeFlag |= later;
  context_.camerasAttributeFlag = context_.curCameraAtrributeFlag | context_.nextCamerasAttributeFlag;

  depthMap_.CalcDepthDrawMode(context_);
  Run(ProcessStep::CamerRender);
  earlyDrawPass_.OnCameraRenderExecuteComplete(context_);
}

void ForwardRender::Dispose() {
  // Steps get their last phase while the context's shared materials still exist.
  Run(ProcessStep::PipelineDispose);
  context_.OnPipelineDispose();
}

}  // namespace Quorvel
