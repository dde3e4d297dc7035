#pragma once

#include <string>

#include "platform/objects/object.h"

namespace Engine {
class Sprite;
}

namespace Quorvel {

class ISpritePools;

/// Fetches the sprite of an asset identifier, loose or from an atlas. The component that derives from it calls
/// Activate when enabled, TryGetSprite(false) every frame and TryReleaseSprite when disabled, and sees to its material.
class SpriteAttachLogic {
 public:
  enum class LoadState { None, Loading, Loaded };

  const std::string& BundleName() const { return abName_; }
  const std::string& AssetName() const { return assetName_; }
  /// The sprite it holds, if any.
  Sprite* HeldSprite() const;
  LoadState GetLoadState() const { return loadState_; }
  ISpritePools& GetPools() const;
  /// For stored data, before it is first enabled. It loads nothing.
  void SetStoredSprite(int32_t guidStrId, bool useAtlas) {
    guidStrId_ = guidStrId;
    useAtlas_ = useAtlas;
  }

 protected:
  ~SpriteAttachLogic() = default;

  void Activate();
  void TryGetSprite(bool isRetryDownloadAgain);
  /// What shows the sprite goes on showing it.
  void TryReleaseSprite();
  /// Lets the sprite go and takes other names. False, and nothing happens, if they are the present ones.
  bool Rename(std::string_view bundleName, std::string_view assetName, bool useAtlas);
  /// Back to the state of a new one, for a pooled component.
  void Reset();

  /// Null while the sprite is on its way: the image or renderer is then hidden.
  virtual void ShowSprite(Sprite* sprite) = 0;

  // The component fills these in from its stored data.
  int32_t guidStrId_ = 0;
  bool useAtlas_ = false;

 private:
  void TryResolveNames();
  void TryUseAliasAtlasName();

  Ref<Sprite> sprite_;
  std::string abName_;
  std::string assetName_;
  LoadState loadState_ = LoadState::None;
};

}  // namespace Quorvel
