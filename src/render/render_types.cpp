#include "render/render_types.h"

#include "platform/assets/stored_types.h"
#include "platform/graphics/graphics.h"
#include "render/core/settings/lens_flare_asset.h"
#include "render/core/settings/pipeline_asset.h"

namespace Quorvel {

void RegisterRenderTypes() {
  Graphics::Install();
  StoredTypes::Add<QuorvelRenderPipelineAsset, PipelineResources, PipelineOptimizeSetting, TerrainSetting,
                   ClusterSetting, LodSetting, LensFlareAsset, FeaturesSettings, SrpFeaturesProfile,
                   SrpFeaturesComponent>();
}

}  // namespace Quorvel
