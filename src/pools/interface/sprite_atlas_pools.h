#pragma once

#include "pools/interface/sprite_pools.h"

namespace Engine {
class SpriteAtlas;
}

namespace Quorvel {

/// An image attachment, of either kind, as the atlas pool sees it.
class IRGUIImageAttach {
 public:
  /// The novice phase is over: go back to the sprite's own names, and look for an alias again.
  virtual void ReloadAliasAtlas() = 0;

 protected:
  ~IRGUIImageAttach() = default;
};

/// Hands out the sprites of atlases, one atlas to a bundle. An atlas is held while any of its sprites is, and its load
/// is withdrawn with the last request that was counted for it.
class SpriteAtlasPools final : public TypedPool<SpriteAtlas>,
                               public ISpritePools,
                               public Singleton<SpriteAtlasPools>,
                               private WebGLAssetPools::IAssetPool {
 public:
  using Name = std::string_view;

  /// The asset in every atlas bundle.
  static constexpr Name imageAtlasName = "images_atlas.spriteatlas";

  void Initialize();
  void Update();
  void OnGameStop();

  bool IsExistsSprite(Name bundleName, Name spriteName) const;
  bool IsExistsAtlas(Name bundleName) const;

  /// Takes no reference. True if the sprite is there.
  bool TryLoadSprite(Name bundleName, Name spriteName, AliasAtlasType aliasType, LoadPriority loadPriority,
                     bool isRetryDownloadAgain);
  // A sprite from either of these carries one reference.
  Sprite* TryGetSprite(Name bundleName, Name spriteName);
  Sprite* TryGetOrLoadSprite(Name bundleName, Name spriteName, AliasAtlasType aliasType, LoadPriority loadPriority,
                             bool isRetryDownloadAgain) override;
  void ReleaseSprite(Name bundleName, Name spriteName) override;

  /// Counts a request, after its first TryLoadSprite or TryGetOrLoadSprite.
  void IncReqLoadCount(Name bundleName);
  /// Withdraws a counted request.
  void TryCancleLoadAsset(Name bundleName, Name spriteName) override;

  /// Remembers an attachment that shows a sprite of the novice atlas, to reload it when the novice phase ends.
  void TryAddXinshou0AliasAtlasImageAttach(IRGUIImageAttach& attach, Name bundleName);
  void TryRemoveXinshou0AliasAtlasImageAttach(IRGUIImageAttach& attach);

  // Of the atlases' textures.
  int GetSpriteAtlasCount() const { return atlasCount_; }
  int64_t GetSpriteAtlasMemSize() const { return atlasMemSize_; }
  int64_t GetTotalLoadTextureSize() const { return totalLoadAssetSize_; }

 private:
  int atlasCount_ = 0;
  int64_t atlasMemSize_ = 0;
  int64_t totalLoadAssetSize_ = 0;
};

}  // namespace Quorvel
