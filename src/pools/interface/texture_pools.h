#pragma once

#include "foundation/containers/singleton.h"
#include "pools/core/typed_pool.h"

namespace Engine {
class Texture;
}

namespace Quorvel {

/// The pool of loose textures: those of raw images and materials, lightmaps and skies.
class TexturePools : public TypedPool<Texture>, public Singleton<TexturePools> {
 public:
  void Initialize();

  // A texture from either of these carries one reference.
  Texture* TryGetOrLoadTexture(Name bundleName, Name assetName, LoadPriority loadPriority, bool isRetryDownloadAgain,
                               MemoryTag memoryTag = MemoryTag::Defualt);
  Texture* TryGetTexture(Name bundleName, Name assetName);
  /// Takes no reference. True if the texture is loaded.
  bool TryLoadTexture(Name bundleName, Name assetName, LoadPriority loadPriority, bool isRetryDownloadAgain,
                      MemoryTag memoryTag = MemoryTag::Defualt);

  bool IsExistsTexture(Name bundleName, Name assetName) const { return pools.IsExistsAsset(bundleName, assetName); }
  bool IsLoadTextureFail(Name bundleName, Name assetName) const { return pools.IsLoadAssetFail(bundleName, assetName); }
  void ReleaseTexture(Name bundleName, Name assetName) { pools.ReleaseAsset(bundleName, assetName); }
  void TryCancleLoadTexture(Name bundleName, Name assetName) { pools.TryCancleLoadAsset(bundleName, assetName); }
  void TryChangeLoadPriority(Name bundleName, Name assetName, LoadPriority loadPriority) {
    pools.TryChangeLoadPriority(bundleName, assetName, loadPriority);
  }

  int GetTextureCount() const { return pools.AssetCount(); }
  int64_t GetTextureSize() const { return pools.AssetSize(); }
  int64_t GetTotalLoadTextureSize() const { return pools.TotalLoadAssetSize(); }
};

}  // namespace Quorvel
