/*
 * Checks what goes with a skeleton asset when SkeletonDataAssetPools is told of its unloading.
 * With one atlas the skeleton text, the atlas text and the material are destroyed; with two, only
 * the skeleton text. The tests take Refs before the call, run frames, and then see which have
 * turned false.
 */
#include "platform/graphics/resources/material.h"
#include "pools/animation/skeleton_data_asset_pools.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

using SkeletonPoolsTest = EngineTest;

/// Skeleton data with its text and `atlasCount` atlases, each with its text and a material.
SkeletonDataAsset& Data(int atlasCount) {
  auto& data = *New<SkeletonDataAsset>();
  data.SetName("hero");
  data.skeletonJSON = New<TextAsset>();
  for (int i = 0; i < atlasCount; ++i) {
    auto* atlas = New<SkeletonAtlasAsset>();
    atlas->atlasFile = New<TextAsset>();
    atlas->materials.push_back(New<Material>());
    data.atlasAssets.push_back(atlas);
  }
  return data;
}

TEST_F(SkeletonPoolsTest, UnloadingTakesTheTextsAndTheMaterialWithIt) {
  SkeletonDataAsset& data = Data(1);
  const Ref<TextAsset> text = data.skeletonJSON;
  const Ref<TextAsset> atlasText = data.atlasAssets[0]->atlasFile;
  const Ref<Material> material = data.atlasAssets[0]->materials[0];
  SkeletonDataAssetPools::Instance().OnUnloadAsset("skeletons", "hero", &data);
  // The objects are looked at only after frames have run, as destruction need not be complete when
  // the call returns.
  RunFrames();
  EXPECT_FALSE(text);
  EXPECT_FALSE(atlasText);
  EXPECT_FALSE(material);
}

TEST_F(SkeletonPoolsTest, DataWithTwoAtlasesLosesOnlyItsTextAndSaysSo) {
  SkeletonDataAsset& data = Data(2);
  const Ref<TextAsset> text = data.skeletonJSON;
  // The log ends with the asset's name and its number of atlases, here 2.
  ExpectLog("[SkeletonDataAssetPools]OnUnloadAsset  Error! hero  2");
  SkeletonDataAssetPools::Instance().OnUnloadAsset("skeletons", "hero", &data);
  RunFrames();
  EXPECT_FALSE(text);
  for (const Ref<SkeletonAtlasAsset>& atlas : data.atlasAssets) {
    EXPECT_TRUE(atlas->atlasFile);
    EXPECT_TRUE(atlas->materials[0]);
  }
  // Another kind of asset is none of its business.
  const Ref<TextAsset> stranger = New<TextAsset>();
  // The call takes other kinds of asset too, so it has to tell by the type and leave this text
  // alone.
  SkeletonDataAssetPools::Instance().OnUnloadAsset("skeletons", "stranger", stranger.Get());
  RunFrames();
  EXPECT_TRUE(stranger);
}

}  // namespace
}  // namespace Quorvel
