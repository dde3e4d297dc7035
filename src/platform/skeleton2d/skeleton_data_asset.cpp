/*
 * Turns stored text into shared skeleton data through a chain of lazy steps: the animation state
 * data asks for the skeleton data, which asks the first atlas asset for its parsed atlas. Each
 * step keeps its result, so the fields it reads must be set before its first call; later changes
 * have no effect. Failures to parse or read are remembered too, and reach the caller as null.
 */
#include "platform/skeleton2d/skeleton_data_asset.h"

#include "platform/assets/fields/fields.h"
#include "platform/assets/fields/stored_types.h"
#include "platform/graphics/resources/material.h"
#include "platform/objects/log.h"
#include "platform/skeleton2d/animation_state.h"
#include "platform/skeleton2d/texture_atlas.h"

namespace Engine {

void SkeletonAtlasAsset::Describe(Fields& f) {
  f.Field("atlasFile", atlasFile);
  f.Field("materials", materials);
}

const TextureAtlas* SkeletonAtlasAsset::GetAtlas() {
  if (atlas_ || hasFailed_) return atlas_.get();
  Result<TextureAtlas> atlas =
      atlasFile ? TextureAtlas::Parse(atlasFile->text) : Result<TextureAtlas>(Fail("it has no atlas text"));
  if (!atlas) {
    hasFailed_ = true;
    Log::Error("[SkeletonAtlasAsset] {}: {}", Name(), atlas.Error());
    return nullptr;
  }
  atlas_ = std::make_shared<const TextureAtlas>(std::move(*atlas));
  return atlas_.get();
}

void SkeletonDataAsset::Describe(Fields& f) {
  f.Field("skeletonJSON", skeletonJSON);
  f.Field("atlasAssets", atlasAssets);
  f.Field("scale", scale);
  f.Field("defaultMix", defaultMix);
}

std::shared_ptr<const SkeletonData> SkeletonDataAsset::GetSkeletonData() {
  if (data_ || hasFailed_) return data_;
  // Asked for even when the skeleton text is missing, so a broken atlas logs its own reason before
  // this asset logs one.
  const TextureAtlas* atlas = atlasAssets.empty() || !atlasAssets[0] ? nullptr : atlasAssets[0]->GetAtlas();
  Result<std::shared_ptr<const SkeletonData>> data = !skeletonJSON ? Fail("it has no skeleton text")
                                                     : !atlas      ? Fail("it has no usable atlas")
                                                              : SkeletonData::Read(skeletonJSON->text, *atlas, scale);
  if (!data) {
    hasFailed_ = true;
    Log::Error("[SkeletonDataAsset] {}: {}", Name(), data.Error());
    return nullptr;
  }
  data_ = std::move(*data);
  return data_;
}

std::shared_ptr<const AnimationStateData> SkeletonDataAsset::GetAnimationStateData() {
  if (stateData_) return stateData_;
  std::shared_ptr<const SkeletonData> data = GetSkeletonData();
  // Needs no failure flag here: after a failure, GetSkeletonData returns null at once without
  // logging again.
  if (!data) return nullptr;
  auto stateData = std::make_shared<AnimationStateData>(std::move(data));
  // Set while the object is still mutable, since stateData_ only gives const access.
  stateData->defaultMix = defaultMix;
  stateData_ = std::move(stateData);
  return stateData_;
}

void InstallSkeletonTypes() { StoredTypes::Add<SkeletonAtlasAsset, SkeletonDataAsset>(); }

}  // namespace Engine
