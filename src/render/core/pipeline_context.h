#pragma once

#include <span>
#include <vector>

#include "platform/graphics/pipeline/render_context.h"
#include "platform/graphics/scene/camera.h"
#include "render/core/camera_tag.h"
#include "render/core/execute.h"
#include "render/core/settings/pipeline_asset.h"

namespace Quorvel {

/// What every step is handed: the settings of the frame and the state of the camera being drawn.
struct PipelineContext {
  explicit PipelineContext(QuorvelRenderPipelineAsset& asset) : setting(&asset) {}

  void OnMonitorRenderBegin() { cameraRenderIndex = -1; }
  void OnCameraRenderBegin();
  /// Takes this frame's settings from the asset.
  void AssemblySetting();
  void OnPipelineDispose();

  /// Sets the camera, its tag and the flags that follow from it.
  void SetCamera(Camera& next);
  /// The one material of a shader, shared by all steps and features until the pipeline is disposed. Never destroy it.
  Material* TryGetSharedMaterial(Shader* shader);

  Ref<QuorvelRenderPipelineAsset> setting;

  // From the asset. `resources`, `optimize` and `modulesSetting` are never null during a frame.
  Ref<PipelineResources> resources;
  Ref<PipelineOptimizeSetting> optimize;
  Ref<SrpFeaturesProfile> srpFeaturesSettings;
  Ref<FeaturesSettings> featuresSetting;
  Ref<TerrainSetting> terrainSetting;
  Ref<ClusterSetting> clusterSetting;
  Ref<LodSetting> lodSetting;
  Ref<CullingSetting> cullingSetting;
  Ref<ModulesSetting> modulesSetting;
  PipelineQualitySetting quality;
  PipelineShadowSetting shadowSetting;
  PipelinePostProcessingSetting postProcessing;
  PipelineAnalyzeSetting analyzeSetting;
  DepthMapOption depthMapOption = DepthMapOption::Auto;
  int32_t gpuDrivenFlag = 0;

  RenderContext* context = nullptr;
  Ref<Camera> camera;
  /// -1 before the first camera.
  int cameraRenderIndex = -1;
  CameraTag cameraTag = CameraTag::Untagged;
  bool isMainCamera = false;
  bool isEditModeCamera = false;
  bool isUIcamera = false;
  bool isUISceneCamera = false;
  int32_t calcedFlag = CameraCalcedFlag::None;

  CullingResults cullingResults;
  std::span<const VisibleLight> visibleLights;
  int mainLightIndex = -1;
  int additionalLightCount = 0;

  /// The needs of this camera; of it and all later ones; of the later ones alone.
  AttributeFlag curCameraAtrributeFlag = AttributeFlag::None;
  AttributeFlag camerasAttributeFlag = AttributeFlag::None;
  AttributeFlag nextCamerasAttributeFlag = AttributeFlag::None;

  /// Carried from frame to frame for occlusion culling.
  Ref<RenderTexture> lastHizMipmap;
  Matrix4x4 lastVpMatrix;

 private:
  std::vector<std::pair<Ref<Shader>, Ref<Material>>> sharedMaterials_;
};

}  // namespace Quorvel
