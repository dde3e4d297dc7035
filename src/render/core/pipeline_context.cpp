/*
 * Resets, fills and tears down the state that the pipeline steps share, from the frame's settings
 * to the camera's role flags and the cache of materials by shader.
 */
#include "render/core/pipeline_context.h"

#include "render/core/cameras.h"
#include "render/core/targets/render_buffer_action.h"

namespace Quorvel {

void PipelineContext::OnCameraRenderBegin() {
  camera = nullptr;
  mainLightIndex = -1;
  additionalLightCount = 0;
  calcedFlag = CameraCalcedFlag::None;
}

void PipelineContext::AssemblySetting() {
  setting->GetSetting(*this);
  Shader::SetGlobalMaximumLod(static_cast<int>(quality.shaderQuality));
  RenderBufferAction::isEnableOptimize = optimize->useRenderBuffAction;
}

void PipelineContext::OnPipelineDispose() {
  if (setting) setting->StopConfigureFeatures();
  // The list is emptied first, so a later TryGetSharedMaterial makes a new material instead of
  // finding a destroyed one.
  for (const auto& [shader, material] : std::exchange(sharedMaterials_, {})) DestroyImmediate(material);
  camera = nullptr;
}

// Leaves calcedFlag alone; OnCameraRenderBegin is what discards values worked out for the previous
// camera.
void PipelineContext::SetCamera(Camera& next) {
  camera = &next;
  cameraTag = Cameras::GetCameraTag(&next);
  isMainCamera = cameraTag == CameraTag::MainCamera;
  isEditModeCamera = cameraTag == CameraTag::SceneCamera;
  isUIcamera = cameraTag == CameraTag::UICamera;
  isUISceneCamera = cameraTag == CameraTag::UISceneCamera;
}

Material* PipelineContext::TryGetSharedMaterial(Shader* shader) {
  for (const auto& [known, material] : sharedMaterials_) {
    if (known == shader) return material.Get();
  }
  return sharedMaterials_.emplace_back(shader, New<Material>(shader)).second.Get();
}

}  // namespace Quorvel
