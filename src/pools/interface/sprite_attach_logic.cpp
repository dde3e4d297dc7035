/*
 * Keeps one sprite reference for a component and moves it through None, Loading and Loaded. The
 * names come from the identifier or from Rename, pass through the alias table when an atlas is
 * used, and then key the fetch as well as the later release or cancel, so they must not change
 * while anything is owed to the pool.
 */
#include "pools/interface/sprite_attach_logic.h"

#include "foundation/tables/system_infos.h"
#include "platform/canvas/sprite.h"
#include "pools/interface/sprite_atlas_pools.h"

namespace Quorvel {

ISpritePools& SpriteAttachLogic::GetPools() const {
  if (useAtlas_) return SpriteAtlasPools::Instance();
  return SpritePools::Instance();
}

void SpriteAttachLogic::Activate() {
  if (!SystemInfos::s_isAssetBundle) return;
  TryResolveNames();
  TryGetSprite(true);
}

void SpriteAttachLogic::TryResolveNames() {
  // Names that are already set win over the identifier.
  if (!abName_.empty() || guidStrId_ == 0) return;
  const auto path = WebGLDatabase::GuidToPath(guidStrId_);
  if (!path) return;
  abName_ = path->bundleName;
  assetName_ = path->assetName;
  TryUseAliasAtlasName();
}

void SpriteAttachLogic::TryUseAliasAtlasName() {
  if (!useAtlas_) return;
  if (const auto alias = WebGLAliasAtlas::TryGetAliasName(abName_, assetName_, AliasAtlasType::None)) {
    abName_ = alias->bundleName;
    assetName_ = alias->assetName;
  }
}

void SpriteAttachLogic::TryGetSprite(bool isRetryDownloadAgain) {
  if (loadState_ == LoadState::Loaded || !SystemInfos::s_isAssetBundle) return;
  // Names given through Rename are not enough; a positive identifier is needed too.
  if (guidStrId_ < 1 || abName_.empty() || assetName_.empty()) return;

  // An atlas knows its sprites without their files' extensions.
  if (const size_t dot = assetName_.find('.'); useAtlas_ && dot != std::string::npos) assetName_.resize(dot);
  sprite_ = GetPools().TryGetOrLoadSprite(abName_, assetName_, AliasAtlasType::None, LoadPriority::UISprite,
                                          isRetryDownloadAgain);
  // Only the move out of None counts a request, however many frames the polling then lasts.
  if (useAtlas_ && loadState_ == LoadState::None) SpriteAtlasPools::Instance().IncReqLoadCount(abName_);
  loadState_ = sprite_ ? LoadState::Loaded : LoadState::Loading;
  ShowSprite(sprite_.Get());
}

void SpriteAttachLogic::TryReleaseSprite() {
  sprite_ = nullptr;
  // The old state decides what is owed: a request to withdraw or a reference to return.
  const LoadState state = std::exchange(loadState_, LoadState::None);
  if (state == LoadState::Loading) GetPools().TryCancleLoadAsset(abName_, assetName_);
  if (state == LoadState::Loaded) GetPools().ReleaseSprite(abName_, assetName_);
}

// Compares with the names as stored now, after any alias and the cut of the extension.
bool SpriteAttachLogic::Rename(std::string_view bundleName, std::string_view assetName, bool useAtlas) {
  if (bundleName == abName_ && assetName == assetName_ && useAtlas == useAtlas_) return false;
  // Must come before the assignments, since it needs the old names and the old choice of pool.
  TryReleaseSprite();
  abName_ = bundleName;
  assetName_ = assetName;
  useAtlas_ = useAtlas;
  TryUseAliasAtlasName();
  return true;
}

void SpriteAttachLogic::Reset() {
  Rename({}, {}, false);
  // Otherwise the next Activate would resolve the old names again.
  guidStrId_ = 0;
}

Sprite* SpriteAttachLogic::HeldSprite() const { return sprite_.Get(); }

}  // namespace Quorvel
