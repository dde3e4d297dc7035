/*
 * Creates the pipeline from this asset, hands the settings to the frame's context and keeps the
 * configured features running. GetSetting fills in missing parts first, then passes everything on,
 * and last restarts the features if something is dirty. Parts that the asset had to make itself
 * are recorded, so that it can destroy them along with itself.
 */
#include "render/core/settings/pipeline_asset.h"

#include <algorithm>

#include "platform/assets/fields/fields.h"
#include "render/core/pipeline_context.h"
#include "render/core/render_pipeline.h"

namespace Quorvel {

std::unique_ptr<RenderPipeline> QuorvelRenderPipelineAsset::CreatePipeline() {
  // Makes the new pipeline's first GetSetting start the features, even if this asset was in use
  // before and its flag had been cleared.
  MarkDirty();
  return std::make_unique<QuorvelRenderPipeline>(*this);
}

void QuorvelRenderPipelineAsset::MarkDirty() {
  isDirty = true;
  if (terrainSetting) terrainSetting->MarkDirty();
  if (clusterSetting) clusterSetting->MarkDirty();
  if (lodSetting) lodSetting->MarkDirty();
  Modules().MarkDirty();
}

ModulesSetting& QuorvelRenderPipelineAsset::Modules() {
  // The new object goes into the field and into madeDefaults_. An object that was assigned from
  // outside is not recorded there, so OnDestroy leaves it alone.
  if (!modulesSetting) madeDefaults_.push_back(modulesSetting = New<ModulesSetting>());
  return *modulesSetting;
}

void QuorvelRenderPipelineAsset::GetSetting(PipelineContext& context) {
  if (!builtinResources) madeDefaults_.push_back(builtinResources = New<PipelineResources>());
  if (!optimizeSetting) madeDefaults_.push_back(optimizeSetting = New<PipelineOptimizeSetting>());
  builtinResources->UseBuiltInsWhereEmpty();
  // Has to run before the shadow settings are handed to the context below.
  shadow.Update();

  context.resources = builtinResources;
  context.quality = quality;
  context.shadowSetting = shadow;
  context.postProcessing = postProcessing;
  context.cullingSetting = cullingSetting;
  context.modulesSetting = &Modules();
  context.optimize = optimizeSetting;
  context.featuresSetting = featuresSetting;
  context.srpFeaturesSettings = srpFeaturesSetting;
  context.terrainSetting = terrainSetting;
  context.clusterSetting = clusterSetting;
  context.lodSetting = lodSetting;
  context.depthMapOption = depthmap;
  context.analyzeSetting = analyzeSetting;
  context.gpuDrivenFlag = gpuDrivenFlag;

  TryAddConfigureFeatures();
  // Cleared only after TryAddConfigureFeatures, which reads the flag and would otherwise skip the
  // restart.
  isDirty = false;
}

void QuorvelRenderPipelineAsset::StopConfigureFeatures() {
  // Goes through the list that was last started, not renderFeatures, which may have been edited
  // since. A feature removed from there still gets its Stop.
  for (const auto feature : lastRenderFeautes_) {
    if (feature) feature->Stop();
  }
}

void QuorvelRenderPipelineAsset::TryAddConfigureFeatures() {
  // One dirty feature restarts them all: if one of three is dirty, all three stop and then the
  // current list starts.
  isDirty |= std::ranges::any_of(lastRenderFeautes_, [](auto feature) { return feature && feature->isDirty; });
  if (!isDirty) return;
  StopConfigureFeatures();
  lastRenderFeautes_ = renderFeatures;
  for (const auto feature : lastRenderFeautes_) {
    if (feature) feature->Startup();
  }
}

QuorvelRenderPipelineAsset::LayerNames QuorvelRenderPipelineAsset::RenderingLayerMaskNames() const {
  LayerNames names;
  if (builtinResources) builtinResources->GetRenderingLayerMaskNames(names);
  // The user's names are written second and win. If the built-in resources fill slots 0 to 3 and
  // the user's fill 0 and 1, slots 2 and 3 keep the built-in names. Slots that neither writes stay
  // empty.
  if (userResources) userResources->GetRenderingLayerMaskNames(names);
  return names;
}

void QuorvelRenderPipelineAsset::OnDestroy() {
  Super::OnDestroy();
  for (const Ref<Asset> asset : madeDefaults_) DestroyImmediate(asset);
}

void QuorvelRenderPipelineAsset::Describe(Fields& f) {
  f.Field("builtinResources", builtinResources);
  f.Field("userResources", userResources);
  f.Field("srpFeaturesSetting", srpFeaturesSetting);
  f.Field("featuresSetting", featuresSetting);
  f.Field("terrainSetting", terrainSetting);
  f.Field("clusterSetting", clusterSetting);
  f.Field("cullingSetting", cullingSetting);
  f.Field("modulesSetting", modulesSetting);
  f.Field("lodSetting", lodSetting);
  f.Field("optimizeSetting", optimizeSetting);
  f.Field("gpuDrivenFlag", gpuDrivenFlag);
  f.Field("useSRPBatch", useSRPBatch);
  f.Enum("depthmap", depthmap, {"Auto", "PerDraw", "DelayBlit"});
  f.Field("quality", quality);
  f.Field("shadow", shadow);
  f.Field("postProcessing", postProcessing);
  f.Field("analyzeSetting", analyzeSetting);
  f.Field("renderFeatures", renderFeatures);
  f.Field("enableLimitFrameRate", enableLimitFrameRate);
  f.Field("resetFrameTime", resetFrameTime);
}

}  // namespace Quorvel
