/*
 * Ties an image to the sprite atlas pool, while the base class decides when a sprite is asked for,
 * shown and given back. Enabling or a script's load only settles the names and joins the update
 * set; a later Step calls the pool hooks here and then ShowPicture. UseNames may put an alias
 * atlas's names in place of the sprite's own, and the pool is then asked by the alias. Attachments
 * on the novice alias atlas are also listed with the pool, which calls ReloadAliasAtlas on them.
 */
#include "pools/interface/image_attach_logic.h"

#include "foundation/tables/system_infos.h"
#include "loading/tables/string_pool.h"
#include "platform/canvas/sprite.h"
#include "pools/lods/ui_lods.h"
#include "pools/lods/ui_min_lods.h"

namespace Quorvel {
namespace {

SpriteAtlasPools& Pool() { return SpriteAtlasPools::Instance(); }

}  // namespace

AttachUpdateSet& ImageAttachLogic::UpdateSet(AttachShell shell) {
  static AttachUpdateSet classic, entity;
  return shell == AttachShell::Classic ? classic : entity;
}

// The pool's novice list holds a bare pointer to this attachment, which must be gone before the
// memory is.
ImageAttachLogic::~ImageAttachLogic() { Pool().TryRemoveXinshou0AliasAtlasImageAttach(*this); }

void ImageAttachLogic::Activate() {
  ReadNames();
  if (!HasTarget()) {
    FindTarget(TargetSearch::OnEnable);
    // Empty originals mean that no alias is in force. Otherwise bundleName_ already holds the
    // alias, which must not be looked up as if it were the sprite's own name.
    if (aliasOrignalAbName_.empty()) UseNames(bundleName_, assetName_);
  }
  if (HasTarget() && (HasNames() || HidesWithoutNames())) {
    const Sprite* sprite = TargetSprite();
    SetTargetHidden(!sprite || !sprite->GetTexture());
  }
  isActive_ = true;
  JoinUpdateSet();
  Pool().TryAddXinshou0AliasAtlasImageAttach(*this, bundleName_);
}

void ImageAttachLogic::Dispose() {
  DisposePicture();
  Pool().TryRemoveXinshou0AliasAtlasImageAttach(*this);
}

void ImageAttachLogic::Reset() {
  Dispose();
  ResetPicture();
  useAliasAtlasType_ = AliasAtlasType::None;
  aliasOrignalAbName_.clear();
  aliasOrignalAssetName_.clear();
  isUseNativeSize_ = isHadSetImageEnableState_ = false;
}

void ImageAttachLogic::UseNames(std::string_view bundleName, std::string_view assetName) {
  if (const auto alias = WebGLAliasAtlas::TryGetAliasName(bundleName, assetName, useAliasAtlasType_)) {
    // The originals are copied first, because Activate passes views of bundleName_ and assetName_,
    // which SetNames overwrites.
    aliasOrignalAbName_ = bundleName;
    aliasOrignalAssetName_ = assetName;
    SetNames(alias->bundleName, alias->assetName);
  } else {
    // Here the names are used before the clearing, because ReloadAliasAtlas passes views of the
    // two strings that are cleared below.
    SetNames(bundleName, assetName);
    aliasOrignalAbName_.clear();
    aliasOrignalAssetName_.clear();
  }
}

void ImageAttachLogic::LoadSprite(std::string_view bundleName, std::string_view assetName, Completion loadComplete) {
  ReadNames();
  // Runs while the old names are still in place: the comparison needs them, and so does the
  // release of the old sprite inside.
  const bool restarts = BeginScriptLoad(bundleName != bundleName_ || assetName != assetName_, std::move(loadComplete));
  UseNames(bundleName, assetName);
  if (restarts) Pool().TryAddXinshou0AliasAtlasImageAttach(*this, bundleName_);
  // Only hidden, never shown here: an image that was hidden for a sprite without a texture stays so until the new
  // sprite comes, and one that still shows its old sprite goes on showing it.
  if (HasTarget() && HasNames() && !TargetSprite()) SetTargetHidden(true);
}

void ImageAttachLogic::LoadSpriteInId(int32_t bundleNameId, int32_t assetNameId, Completion loadComplete) {
  isUseNativeSize_ = false;
  LoadSprite(StringPool::IdToLuaString(bundleNameId), StringPool::IdToLuaString(assetNameId), std::move(loadComplete));
}

void ImageAttachLogic::LoadNativeSizeSpriteInId(int32_t bundleNameId, int32_t assetNameId, Completion loadComplete) {
  LoadSpriteInId(bundleNameId, assetNameId, std::move(loadComplete));
  // Set after the call, which clears the flag. That is early enough, since the sprite is shown
  // only in a later step.
  isUseNativeSize_ = true;
}

void ImageAttachLogic::SetImageEnabled(bool enabled) {
  isHadSetImageEnableState_ = true;
  if (HasTarget()) SetTargetEnabled(enabled);
}

void ImageAttachLogic::ReloadAliasAtlas() {
  if (!HasInterfaceData() || !SystemInfos::s_isAssetBundle) return;
  if (aliasOrignalAbName_.empty() || aliasOrignalAssetName_.empty()) return;
  UseNames(aliasOrignalAbName_, aliasOrignalAssetName_);
  // Joined whatever Step returns. An unfinished load goes on in later runs, and a sprite that Step
  // has just shown makes the next step return true at once, so the attachment drops out.
  JoinUpdateSet();
  Step();
}

Object* ImageAttachLogic::TryGetPicture() { return Pool().TryGetSprite(bundleName_, assetName_); }

Object* ImageAttachLogic::TryGetOrLoadPicture() {
  return Pool().TryGetOrLoadSprite(bundleName_, assetName_, useAliasAtlasType_, LoadPriority::UISprite, false);
}

bool ImageAttachLogic::IsPictureInPool() const { return Pool().IsExistsSprite(bundleName_, assetName_); }

bool ImageAttachLogic::TryLoadPicture() {
  return Pool().TryLoadSprite(bundleName_, assetName_, useAliasAtlasType_, LoadPriority::UISprite, false);
}

void ImageAttachLogic::CountRequest() { Pool().IncReqLoadCount(bundleName_); }

void ImageAttachLogic::WithdrawRequest() { Pool().TryCancleLoadAsset(bundleName_, assetName_); }

void ImageAttachLogic::ReleasePicture() { Pool().ReleaseSprite(bundleName_, assetName_); }

bool ImageAttachLogic::TryShowInterimPicture() {
  const std::string& bundleName = aliasOrignalAbName_.empty() ? bundleName_ : aliasOrignalAbName_;
  const std::string& spriteName = aliasOrignalAssetName_.empty() ? assetName_ : aliasOrignalAssetName_;
  Sprite* sprite = UILods::TryGetLodSprite(bundleName, spriteName);
  if (!sprite && shell_ == AttachShell::Entity) sprite = UIMinLods::TryGetSprite(bundleName, spriteName);
  if (sprite) SetTargetSprite(sprite);
  return sprite != nullptr;
}

void ImageAttachLogic::ShowPicture(Object& picture, bool isHeld) {
  SetTargetSprite(static_cast<Sprite*>(&picture));
  if (isUseNativeSize_) SetTargetNativeSize();
  // Only a script's load switches the image on, and not once SetImageEnabled has been called; that
  // choice holds until Reset.
  if (isHeld && isDynamicLoad_ && !isHadSetImageEnableState_ && HasTarget()) SetTargetEnabled(true);
}

}  // namespace Quorvel
