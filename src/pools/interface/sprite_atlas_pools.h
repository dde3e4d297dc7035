#pragma once

#include "pools/interface/sprite_pools.h"

namespace Engine {
class SpriteAtlas;
class Texture;
}  // namespace Engine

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
  /// The requests counted on an atlas and not withdrawn; 0 for one that has no record.
  int GetReqLoadCount(Name bundleName) const;

  /// Remembers an attachment that shows a sprite of the novice atlas, to reload it when the novice phase ends.
  void TryAddXinshou0AliasAtlasImageAttach(IRGUIImageAttach& attach, Name bundleName);
  void TryRemoveXinshou0AliasAtlasImageAttach(IRGUIImageAttach& attach);

  // Of the atlases' textures.
  int GetSpriteAtlasCount() const { return atlasCount_; }
  int64_t GetSpriteAtlasMemSize() const { return atlasMemSize_; }
  int64_t GetTotalLoadTextureSize() const { return totalLoadAssetSize_; }

 private:
  enum class LoadState { None, Loading, Loaded };
  enum class NoviceState { None, WaitReload, ReloadDue, Reload };

  struct SpriteAtlasItem {
    Ref<SpriteAtlas> atlas;
    /// Loaded while it holds a reference of the generic pool.
    LoadState loadState = LoadState::None;
    LoadPriority loadPriority = LoadPriority::UISprite;
    MemoryTag memoryTag = MemoryTag::Defualt;
    StringMap<Ref<Sprite>> sprites;
    StringSet errorSprite;
    std::vector<Ref<Texture>> atlasTextures;
    int64_t textureMemSize = 0;
    int refCount = 0;
    int reqLoadCount = 0;
  };

  void OnUnloadAsset(Name bundleName, Name assetName, Asset* asset) override;

  SpriteAtlasItem* Find(Name bundleName);
  SpriteAtlasItem& FindOrAdd(Name bundleName, LoadPriority loadPriority);
  bool TryHoldAtlas(SpriteAtlasItem& item, Name bundleName, bool isRetryDownloadAgain);
  void LetAtlasGo(SpriteAtlasItem& item, Name bundleName);
  void AddSpriteAtlasTexture(SpriteAtlasItem& item, Texture* texture, Name bundleName);
  void UpdateDestroySprites();
  void ReloadXinshuo0AliasAtalsImageAttach();

  StringMap<SpriteAtlasItem> spriteAtlasDic_;
  std::vector<Ref<Sprite>> waitDestroySprites_;
  RLinkedList<IRGUIImageAttach*> noviceAttachs_;
  NoviceState noviceState_ = NoviceState::None;
  bool isNeedCheckAliasAtlasWarm_ = true;
  int atlasCount_ = 0;
  int64_t atlasMemSize_ = 0;
  int64_t totalLoadAssetSize_ = 0;
};

}  // namespace Quorvel
