#pragma once

#include "foundation/containers/singleton.h"
#include "platform/skeleton2d/skeleton_data_asset.h"
#include "pools/core/typed_pool.h"

namespace Quorvel {

/// The pool of skeleton data assets, which entity skeleton graphics load by name. Unloading one also unloads its
/// skeleton text, its atlas text and the atlas's material.
class SkeletonDataAssetPools : public TypedPool<SkeletonDataAsset>,
                               public Singleton<SkeletonDataAssetPools>,
                               public WebGLAssetPools::IAssetPool {
 public:
  void Initialize();

  /// Takes no reference.
  void TryLoadSkeleton(Name bundleName, Name assetName, LoadPriority loadPriority, bool isRetryDownloadAgain) {
    pools.TryLoadAsset(bundleName, assetName, loadPriority, isRetryDownloadAgain, MemoryTag::Defualt);
  }
  /// A loaded one, with one more reference; never starts a load.
  SkeletonDataAsset* TryGetSkeleton(Name bundleName, Name assetName) { return Get(bundleName, assetName); }
  void ReleaseSkeleton(Name bundleName, Name assetName) { pools.ReleaseAsset(bundleName, assetName); }
  void TryCancleLoadSkeleton(Name bundleName, Name assetName) { pools.TryCancleLoadAsset(bundleName, assetName); }

  /// For the frame-rate display.
  int GetSkeletonCount() const { return pools.AssetCount(); }

  /// Also unloads the skeleton text, and the atlas text and material of its one atlas.
  void OnUnloadAsset(Name bundleName, Name assetName, Asset* asset) override;
};

}  // namespace Quorvel
