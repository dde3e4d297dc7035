#pragma once

#include <memory>
#include <vector>

#include "platform/assets/asset.h"

namespace Engine {

class AnimationStateData;
class Material;
class SkeletonData;
class TextureAtlas;

/// An atlas of skeleton pictures: its text form and one material for each of its pages.
class SkeletonAtlasAsset : public Asset {
  ENGINE_OBJECT(SkeletonAtlasAsset, Asset);

 public:
  Ref<TextAsset> atlasFile;
  std::vector<Ref<Material>> materials;

  /// Parsed on first use and kept; null, with the reason logged once, when the text is missing or broken.
  const TextureAtlas* GetAtlas();

  void Describe(Fields& f) override;

 private:
  std::shared_ptr<const TextureAtlas> atlas_;
  bool hasFailed_ = false;
};

/// The skeleton data of one kind of skeleton, in its JSON form, with the atlases that its attachments name.
class SkeletonDataAsset : public Asset {
  ENGINE_OBJECT(SkeletonDataAsset, Asset);

 public:
  Ref<TextAsset> skeletonJSON;
  std::vector<Ref<SkeletonAtlasAsset>> atlasAssets;
  /// Multiplies every length of the data as it is read.
  float scale = 0.01f;
  /// Seconds over which an animation gives way to the next by default.
  float defaultMix = 0.2f;

  /// Read on first use, from the JSON and the first atlas, and kept; null, with the reason logged once, when either
  /// is missing or broken.
  std::shared_ptr<const SkeletonData> GetSkeletonData();
  std::shared_ptr<const AnimationStateData> GetAnimationStateData();

  void Describe(Fields& f) override;

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::shared_ptr<const AnimationStateData> stateData_;
  bool hasFailed_ = false;
};

/// Makes the skeleton assets known to the archives.
void InstallSkeletonTypes();

}  // namespace Engine
