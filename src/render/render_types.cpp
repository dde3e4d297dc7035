/*
 * Installs the graphics layer and then enters the render layer's types in StoredTypes, all from
 * one function. The types are named only as template arguments, grouped by area, so a new one
 * needs both its header above and a place in one of the lists.
 */
#include "render/render_types.h"

#include "platform/assets/fields/stored_types.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/scene/projector.h"
#include "render/core/settings/lens_flare_asset.h"
#include "render/core/settings/pipeline_asset.h"
#include "render/features/height_fog.h"
#include "render/features/reflections/planar_reflections.h"
#include "render/features/scriptable_passes.h"
#include "render/features/ssao.h"
#include "render/features/water_tool.h"
#include "render/modules/gpu_instances.h"
#include "render/modules/keyword_table.h"
#include "render/modules/srp_effect.h"
#include "render/particles/mesh_particle_renderer.h"
#include "render/post/volume_components.h"
#include "render/tools/fly_camera.h"
#include "render/tools/scene_lods_data.h"
#include "render/tools/terrain_tools.h"

namespace Quorvel {

void RegisterRenderTypes() {
  Graphics::Install();
  // Things that play or show effects: the particle types, the timeline player and SRPEffect.
  StoredTypes::Add<Particle::MeshParticleRenderer, Particle::GPUParticle, Particle::TimelineEffectPlayer, SRPEffect>();
  StoredTypes::Add<QuorvelRenderPipelineAsset, PipelineResources, PipelineOptimizeSetting, TerrainSetting,
                   ClusterSetting, LodSetting, LensFlareAsset, FeaturesSettings, SrpFeaturesProfile,
                   SrpFeaturesComponent, ModulesSetting, CullingSetting, OptimizeShaderKeywordAsset>();
  // Holds the volume, its profile and every component class of volume_components.h, including
  // those that the pipeline itself doesn't read. A new component class has to be added here too.
  StoredTypes::Add<Volume, VolumeProfile, Bloom, ColorAdjustments, ColorLookup, Tonemapping, WhiteBalance, DepthOfField,
                   Distortion, AmbientOcclusion>();
  // Features stand next to their settings types, which need entries of their own.
  StoredTypes::Add<ScriptableRenderFeature, ScriptableRenderObjects, SSAO, SrpMatHeightFog, SrpMatHeightFogSetting,
                   WaterToolFeature, WaterToolSetting, SRPScenePlanarReflections, SRPSceneReflectionSetting, Projector,
                   SRPScene>();
  StoredTypes::Add<FlyCamera, SRPBatcherProfiler, SceneLODsData, TerrainLayerObjectProxy, TerrainDebugDraw>();
}

}  // namespace Quorvel
