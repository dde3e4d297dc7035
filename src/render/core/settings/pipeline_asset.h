#pragma once

#include <array>
#include <vector>

#include "platform/graphics/pipeline/render_pipeline.h"
#include "render/core/settings/cluster_setting.h"
#include "render/core/settings/lod_setting.h"
#include "render/core/settings/pipeline_resources.h"
#include "render/core/settings/quality_setting.h"
#include "render/core/settings/terrain_setting.h"
#include "render/features/features_profile.h"
#include "render/features/scriptable_render.h"
#include "render/modules/modules_setting.h"
#include "render/occlusion/culling_setting.h"
#include "render/post/post_setting.h"
#include "render/shadows/shadow_setting.h"

namespace Quorvel {

/// How a depth texture is made: as the camera's needs say, in a pass of its own, or by a copy after the opaque passes.
enum class DepthMapOption : int32_t { Auto, PerDraw, DelayBlit };

namespace GPUDrivenFlag {
inline constexpr int32_t GenDepthMap = 1, Revrse = 2;
}

/// Every setting of the pipeline. Its values are read at the start of each frame, so they may be changed at any time.
class QuorvelRenderPipelineAsset : public RenderPipelineAsset {
  ENGINE_OBJECT(QuorvelRenderPipelineAsset, RenderPipelineAsset);

 public:
  using LayerNames = std::array<std::string, 32>;

  std::unique_ptr<RenderPipeline> CreatePipeline() override;
  /// Has the configured features registered again in the next frame.
  void MarkDirty();
  /// Hands the settings to the context. Missing resources and optimise settings are made with their defaults.
  void GetSetting(PipelineContext& context);
  void TryAddConfigureFeatures();
  /// For when its pipeline ends: they must not run on under the next asset.
  void StopConfigureFeatures();
  /// `modulesSetting`, made with its defaults if it is missing.
  ModulesSetting& Modules();

  /// From the user's resources, or else from the built-in ones.
  Material* DefaultMaterial() const { return Pick(&BasePipelineResources::DefaultMaterial); }
  Material* DefaultParticleMaterial() const { return Pick(&BasePipelineResources::DefaultParticleMaterial); }
  Material* DefaultTerrainMaterial() const { return Pick(&BasePipelineResources::DefaultTerrainMaterial); }
  Material* DefaultUIMaterial() const { return Pick(&BasePipelineResources::DefaultUIMaterial); }
  Shader* DefaultShader() const { return Pick(&BasePipelineResources::DefaultShader); }
  Shader* TerrainDetailGrassShader() const { return Pick(&BasePipelineResources::TerrainDetailGrassShader); }
  LayerNames RenderingLayerMaskNames() const;
  /// The same names: the layers here carry no prefix of their own.
  LayerNames PrefixedRenderingLayerMaskNames() const { return RenderingLayerMaskNames(); }

  void Describe(Fields& f) override;

  Ref<PipelineResources> builtinResources;
  Ref<BasePipelineResources> userResources;
  Ref<SrpFeaturesProfile> srpFeaturesSetting;
  Ref<FeaturesSettings> featuresSetting;
  Ref<TerrainSetting> terrainSetting;
  Ref<ClusterSetting> clusterSetting;
  Ref<CullingSetting> cullingSetting;
  Ref<ModulesSetting> modulesSetting;
  Ref<LodSetting> lodSetting;
  Ref<PipelineOptimizeSetting> optimizeSetting;
  int32_t gpuDrivenFlag = 0;
  /// Carried only: runs of one material always share their uniforms.
  bool useSRPBatch = true;
  DepthMapOption depthmap = DepthMapOption::Auto;
  PipelineQualitySetting quality;
  PipelineShadowSetting shadow;
  PipelinePostProcessingSetting postProcessing;
  PipelineAnalyzeSetting analyzeSetting;
  std::vector<Ref<BaseScriptableRender>> renderFeatures;
  bool isDirty = true;
  /// Lets bloom run at a lower rate than the frames.
  bool enableLimitFrameRate = true;
  float resetFrameTime = 0.1f;

 private:
  template <class T>
  T* Pick(T* (BasePipelineResources::*query)() const) const {
    T* own = userResources ? (*userResources.*query)() : nullptr;
    return own || !builtinResources ? own : (*builtinResources.*query)();
  }

  void OnDestroy() override;

  std::vector<Ref<BaseScriptableRender>> lastRenderFeautes_;
  std::vector<Ref<Asset>> madeDefaults_;
};

}  // namespace Quorvel
