/*
 * Registers itself as the asset pool behind the shared loader, so that unloading a skeleton
 * reaches OnUnloadAsset and takes its dependent assets along.
 */
#include "pools/animation/skeleton_data_asset_pools.h"

#include "platform/graphics/resources/material.h"
#include "platform/objects/log.h"

namespace Quorvel {

void SkeletonDataAssetPools::Initialize() { Start({.loadRequester = LoadRequester::SkeletonPool, .assetPool = this}); }

void SkeletonDataAssetPools::OnUnloadAsset(Name /*bundleName*/, Name assetName, Asset* asset) {
  auto* data = Cast<SkeletonDataAsset>(asset);
  if (!data) return;
  // Comes before the atlas check, so the skeleton text goes even when the atlas count is not one
  // and the rest is left alone.
  Destroy(data->skeletonJSON.Get());
  if (data->atlasAssets.size() != 1) {
    Engine::Log::Error("[SkeletonDataAssetPools]OnUnloadAsset  Error! {0}  {1}", assetName, data->atlasAssets.size());
    return;
  }
  SkeletonAtlasAsset* atlas = data->atlasAssets[0].Get();
  if (!atlas) return;
  Destroy(atlas->atlasFile.Get());
  if (!atlas->materials.empty()) Destroy(atlas->materials[0].Get());
}

}  // namespace Quorvel
