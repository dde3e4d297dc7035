#pragma once

#include "foundation/containers/singleton.h"
#include "platform/animation/animation_clip.h"
#include "pools/core/typed_pool.h"

namespace Quorvel {

/// The pool of animation clips, downloaded on demand and shared by reference count.
class AnimationClipPools : public TypedPool<AnimationClip>, public Singleton<AnimationClipPools> {
 public:
  void Initialize();

  /// A clip that it gives carries one reference; an asset of another type is answered as null.
  AnimationClip* TryGetOrLoadClip(Name bundleName, Name assetName, LoadPriority loadPriority,
                                  bool isRetryDownloadAgain) {
    return GetOrLoad(bundleName, assetName, loadPriority, isRetryDownloadAgain, MemoryTag::Defualt);
  }
  /// A loaded clip with one more reference; never starts a load.
  AnimationClip* TryGetClip(Name bundleName, Name assetName) { return Get(bundleName, assetName); }
  /// Takes no reference.
  void TryLoadClip(Name bundleName, Name assetName, LoadPriority loadPriority, bool isRetryDownloadAgain) {
    pools.TryLoadAsset(bundleName, assetName, loadPriority, isRetryDownloadAgain, MemoryTag::Defualt);
  }
  void ReleaseClip(Name bundleName, Name assetName) { pools.ReleaseAsset(bundleName, assetName); }
  void TryCancleLoadAsset(Name bundleName, Name assetName) { pools.TryCancleLoadAsset(bundleName, assetName); }
  void TryChangeLoadPriority(Name bundleName, Name assetName, LoadPriority loadPriority) {
    pools.TryChangeLoadPriority(bundleName, assetName, loadPriority);
  }
  int GetClipCount() const { return pools.AssetCount(); }
};

}  // namespace Quorvel
