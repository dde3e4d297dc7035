#pragma once

#include "pools/interface/picture_attach_logic.h"
#include "pools/interface/sprite_atlas_pools.h"

namespace Quorvel {

/// Gives an image a sprite of an atlas, or its copy in an alias atlas.
class ImageAttachLogic : public PictureAttachLogic, public IRGUIImageAttach {
 public:
  static AttachUpdateSet& UpdateSet(AttachShell shell);

  /// The image keeps its old sprite until the new one is there. A completion that was still pending is dropped.
  void LoadSprite(std::string_view bundleName, std::string_view assetName, Completion loadComplete);
  /// The same by ids of the string pool.
  void LoadSpriteInId(int32_t bundleNameId, int32_t assetNameId, Completion loadComplete);
  void LoadNativeSizeSpriteInId(int32_t bundleNameId, int32_t assetNameId, Completion loadComplete);
  /// Takes effect at the next load.
  void SetUseAliasType(AliasAtlasType type) { useAliasAtlasType_ = type; }
  /// From now on, loads leave the image's enabled state alone.
  void SetImageEnabled(bool enabled);
  /// Does nothing; scripts call it on every kind of attachment.
  void Clear() {}

  void ReloadAliasAtlas() override;

 protected:
  using PictureAttachLogic::PictureAttachLogic;
  ~ImageAttachLogic();

  /// For the enable hook, once the names are filled in.
  void Activate();
  /// For the destroy hook.
  void Dispose();
  /// Back to the state of a new one, for a pooled component.
  void Reset();

  virtual Sprite* TargetSprite() const = 0;
  virtual void SetTargetSprite(Sprite* sprite) = 0;
  virtual void SetTargetNativeSize() = 0;
  /// Whether the window's interface data is there. Only then does the image go back to its own atlas when the novice
  /// alias atlas is reloaded; one that a script named alone keeps showing the alias.
  virtual bool HasInterfaceData() const { return true; }
  /// Whether the image is hidden for lack of a sprite even though there are no names to load one by.
  virtual bool HidesWithoutNames() const { return false; }

  AliasAtlasType useAliasAtlasType_ = AliasAtlasType::None;

 private:
  AttachUpdateSet& GetUpdateSet() const final { return UpdateSet(shell_); }
  Object* TryGetPicture() final;
  Object* TryGetOrLoadPicture() final;
  bool IsPictureInPool() const final;
  bool TryLoadPicture() final;
  void CountRequest() final;
  void WithdrawRequest() final;
  void ReleasePicture() final;
  bool TryShowInterimPicture() final;
  void ShowPicture(Object& picture, bool isHeld) final;

  /// Goes by these names, or by those of the sprite's copy in an alias atlas.
  void UseNames(std::string_view bundleName, std::string_view assetName);

  /// The sprite's own names while an alias stands in for them, and otherwise empty.
  std::string aliasOrignalAbName_;
  std::string aliasOrignalAssetName_;
  bool isUseNativeSize_ = false;
  bool isHadSetImageEnableState_ = false;
};

}  // namespace Quorvel
