/*
 * Puts loose sprites and atlas sprites behind one interface, so that a caller can fetch, release
 * or cancel without knowing where a sprite lies. A fetch that gave a sprite is matched by a
 * release, and one that is still pending by a cancel, under the same two names.
 */
#pragma once

#include "foundation/containers/singleton.h"
#include "loading/tables/alias_atlas.h"
#include "pools/core/typed_pool.h"

namespace Engine {
class Sprite;
}

namespace Quorvel {

/// A source of sprites, loose or from atlases.
class ISpritePools {
 public:
  /// A sprite carries one reference.
  virtual Sprite* TryGetOrLoadSprite(std::string_view bundleName, std::string_view assetName, AliasAtlasType aliasType,
                                     LoadPriority loadPriority, bool isRetryDownloadAgain) = 0;
  virtual void ReleaseSprite(std::string_view bundleName, std::string_view assetName) = 0;
  virtual void TryCancleLoadAsset(std::string_view bundleName, std::string_view assetName) = 0;

 protected:
  // Protected and not virtual: a pool can't be deleted through this interface, which does not own
  // it.
  ~ISpritePools() = default;
};

/// The pool of the sprites that lie in no atlas.
class SpritePools final : public TypedPool<Sprite>, public ISpritePools, public Singleton<SpritePools> {
 public:
  void Initialize();

  Sprite* TryGetOrLoadSprite(Name bundleName, Name assetName, AliasAtlasType aliasType, LoadPriority loadPriority,
                             bool isRetryDownloadAgain) override;
  void ReleaseSprite(Name bundleName, Name assetName) override { pools.ReleaseAsset(bundleName, assetName); }
  void TryCancleLoadAsset(Name bundleName, Name assetName) override { pools.TryCancleLoadAsset(bundleName, assetName); }

  int GetSpriteCount() const { return pools.AssetCount(); }
  int64_t GetTextureSize() const { return pools.AssetSize(); }
  int64_t GetTotalLoadTextureSize() const { return pools.TotalLoadAssetSize(); }
};

}  // namespace Quorvel
