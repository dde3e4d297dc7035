/*
 * Shares sprite atlases among attachments, with one record for each bundle and one reference count
 * for all of its sprites. TryLoadSprite takes hold of the atlas in the generic pool and makes the
 * sprite, TryGetSprite hands it out with a reference, and ReleaseSprite lets the atlas go when the
 * count reaches zero. The record outlives that until OnUnloadAsset, which queues its sprites for
 * Update to destroy. Beside this, the pool lists the attachments on the novice alias atlas and
 * reloads them from Update after the role has outgrown it.
 */
#include "pools/interface/sprite_atlas_pools.h"

#include <algorithm>

#include "foundation/log/logs.h"
#include "foundation/tables/system_infos.h"
#include "platform/canvas/sprite.h"
#include "platform/graphics/resources/texture.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

// Spreads the work after an unload: 50 sprites take 25 updates.
constexpr int kSpritesDestroyedPerUpdate = 2;

/// The first screens' atlases go before everything, and those that whole views are made of go before icons.
LoadPriority AtlasPriority(std::string_view bundleName, LoadPriority asked) {
  if (asked != LoadPriority::UISprite) return asked;
  // Exact names are tried before the folders, so a listed atlas that also lies in one of the
  // folders below still gets WxSync.
  for (const std::string_view name :
       {WebGLAliasAtlas::aliasAtlasAbName_Xinshou0, WebGLAliasAtlas::aliasAtlasAbName_MainUI,
        WebGLAliasAtlas::atlasABName_MainUI, WebGLAliasAtlas::aliasAtlasAbName_MainUITask}) {
    if (bundleName == name) return LoadPriority::WxSync;
  }
  for (const std::string_view folder : {"uis/view/", "uis/imagesv20/", "uis/icons/aliasatlas/"}) {
    if (bundleName.starts_with(folder)) return LoadPriority::UIRenderSync;
  }
  return asked;
}

}  // namespace

void SpriteAtlasPools::Initialize() {
  Start({.maxLoadCountInFrames = {1, 1, 3, 5, 8},
         .maxTotalLoadCountInFrame = 7,
         .loadRequester = LoadRequester::SpriteAtlasPool,
         .assetPool = this});
  WebGLAliasAtlas::isExistsAtlas = [](Name bundleName) { return Instance().IsExistsAtlas(bundleName); };
}

void SpriteAtlasPools::Update() {
  TypedPool::Update();
  UpdateDestroySprites();
  if (noviceState_ == NoviceState::ReloadDue) ReloadXinshuo0AliasAtalsImageAttach();
}

void SpriteAtlasPools::OnGameStop() {
  TypedPool::OnGameStop();
  // The sprites are made here, so no archive takes them along.
  for (const auto& [bundleName, item] : std::exchange(spriteAtlasDic_, {})) {
    for (const auto& [spriteName, sprite] : item.sprites) DestroyImmediate(sprite);
  }
  for (const Ref<Sprite> sprite : std::exchange(waitDestroySprites_, {})) DestroyImmediate(sprite);
  atlasCount_ = 0;
  atlasMemSize_ = 0;
  noviceAttachs_.Clear();
  noviceState_ = NoviceState::None;
  isNeedCheckAliasAtlasWarm_ = true;
}

SpriteAtlasPools::SpriteAtlasItem* SpriteAtlasPools::Find(Name bundleName) {
  const auto found = spriteAtlasDic_.find(bundleName);
  return found == spriteAtlasDic_.end() ? nullptr : &found->second;
}

SpriteAtlasPools::SpriteAtlasItem& SpriteAtlasPools::FindOrAdd(Name bundleName, LoadPriority loadPriority) {
  // The first request settles the priority and the memory tag for as long as the record lives; a
  // later one with another priority changes neither.
  if (SpriteAtlasItem* known = Find(bundleName)) return *known;
  SpriteAtlasItem& item = spriteAtlasDic_[std::string(bundleName)];
  item.loadPriority = AtlasPriority(bundleName, loadPriority);
  if (item.loadPriority == LoadPriority::UISprite) item.memoryTag = MemoryTag::UIIconSpriteAtlas;
  return item;
}

// Takes no reference. The state has to be checked too, because the sprites stay in the record
// after LetAtlasGo.
bool SpriteAtlasPools::IsExistsSprite(Name bundleName, Name spriteName) const {
  const auto found = spriteAtlasDic_.find(bundleName);
  return found != spriteAtlasDic_.end() && found->second.loadState == LoadState::Loaded &&
         found->second.sprites.contains(spriteName);
}

// Goes by the atlas and not by the state, so an atlas that has been let go still counts until it
// is unloaded.
bool SpriteAtlasPools::IsExistsAtlas(Name bundleName) const {
  const auto found = spriteAtlasDic_.find(bundleName);
  return found != spriteAtlasDic_.end() && found->second.atlas;
}

// Takes one hold on the generic pool, however many sprites are asked for, and LetAtlasGo gives
// that one back. False while the atlas is not there yet; the caller asks again.
bool SpriteAtlasPools::TryHoldAtlas(SpriteAtlasItem& item, Name bundleName, bool isRetryDownloadAgain) {
  if (item.loadState == LoadState::Loaded) return true;
  item.loadState = LoadState::Loading;
  SpriteAtlas* atlas = GetOrLoad(bundleName, imageAtlasName, item.loadPriority, isRetryDownloadAgain, item.memoryTag);
  if (!atlas) return false;
  item.atlas = atlas;
  item.loadState = LoadState::Loaded;
  return true;
}

void SpriteAtlasPools::LetAtlasGo(SpriteAtlasItem& item, Name bundleName) {
  // The state changes first, so a second call releases nothing. The item is not touched after the
  // release, as OnUnloadAsset erases it. Until then its sprites stay, and TryHoldAtlas can take
  // the atlas up again with them.
  if (std::exchange(item.loadState, LoadState::None) == LoadState::Loaded) {
    pools.ReleaseAsset(bundleName, imageAtlasName);
  }
}

bool SpriteAtlasPools::TryLoadSprite(Name bundleName, Name spriteName, AliasAtlasType aliasType,
                                     LoadPriority loadPriority, bool isRetryDownloadAgain) {
  SpriteAtlasItem& item = FindOrAdd(bundleName, loadPriority);
  if (!TryHoldAtlas(item, bundleName, isRetryDownloadAgain)) return false;
  if (item.sprites.contains(spriteName)) return true;
  // A missing sprite is logged once and then fails quietly until the record goes.
  if (item.errorSprite.contains(spriteName)) return false;

  Sprite* sprite = item.atlas ? item.atlas->GetSprite(spriteName) : nullptr;
  if (!sprite) {
    item.errorSprite.emplace(spriteName);
    WebGLLogs::LogError(WebGLLogType::Error_One,
                        fmt::format("[SpriteAtlasPools] TryLoadSprite，不存在Sprite {} {}", bundleName, spriteName));
    return false;
  }
  item.sprites.emplace(spriteName, sprite);
  if (SystemInfos::s_isAssetBundle) {
    AddSpriteAtlasTexture(item, sprite->GetTexture(), bundleName);
    // Not from here: the caller may be one of the attachments, in the middle of its own load.
    const bool isNoviceNoMore = GameFlags::roleLevel > WebGLAliasAtlas::aliasAtlasName_Xinshou0_MaxLevel;
    // Reached only when a sprite has just been made, as known ones return above. WaitReload means
    // that at least one attachment has been listed since the start.
    if (noviceState_ == NoviceState::WaitReload && isNoviceNoMore) noviceState_ = NoviceState::ReloadDue;
  }
  if (isNeedCheckAliasAtlasWarm_) WebGLAliasAtlas::TryCheckAliasAtlasWarm(bundleName, spriteName, aliasType);
  return true;
}

Sprite* SpriteAtlasPools::TryGetSprite(Name bundleName, Name spriteName) {
  SpriteAtlasItem* item = Find(bundleName);
  if (!item || item->loadState != LoadState::Loaded) return nullptr;
  const auto found = item->sprites.find(spriteName);
  if (found == item->sprites.end() || !found->second) return nullptr;
  // Counts users of the whole atlas: three images showing two of its sprites make 3, and the atlas
  // goes with the third release.
  ++item->refCount;
  return found->second.Get();
}

Sprite* SpriteAtlasPools::TryGetOrLoadSprite(Name bundleName, Name spriteName, AliasAtlasType aliasType,
                                             LoadPriority loadPriority, bool isRetryDownloadAgain) {
  // Exactly one reference is taken on success, by this call or by the last one; TryLoadSprite
  // takes none.
  if (Sprite* sprite = TryGetSprite(bundleName, spriteName)) return sprite;
  if (!TryLoadSprite(bundleName, spriteName, aliasType, loadPriority, isRetryDownloadAgain)) return nullptr;
  return TryGetSprite(bundleName, spriteName);
}

void SpriteAtlasPools::ReleaseSprite(Name bundleName, Name spriteName) {
  SpriteAtlasItem* item = Find(bundleName);
  if (!item) return;
  if (--item->refCount < 0) Log::Error("[SpriteAtlasPools] ReleaseSprite!!! {} {}，引用小于0", bundleName, spriteName);
  if (item->refCount == 0) LetAtlasGo(*item, bundleName);
}

void SpriteAtlasPools::IncReqLoadCount(Name bundleName) {
  if (SpriteAtlasItem* item = Find(bundleName)) ++item->reqLoadCount;
}

int SpriteAtlasPools::GetReqLoadCount(Name bundleName) const {
  const auto found = spriteAtlasDic_.find(bundleName);
  return found == spriteAtlasDic_.end() ? 0 : found->second.reqLoadCount;
}

void SpriteAtlasPools::TryCancleLoadAsset(Name bundleName, Name spriteName) {
  SpriteAtlasItem* item = Find(bundleName);
  if (!item) return;
  if (--item->reqLoadCount < 0) {
    Log::Error("[SpriteAtlasPools] TryCancleLoadAsset BigBug, 引用计数小于0, {}, {}, {}", bundleName, spriteName,
               item->reqLoadCount);
  }
  // The download stops only with its last request: with two images waiting, the first withdrawal
  // leaves 1 and it goes on, the second leaves 0 and it is cancelled. The state stays Loading,
  // which does not block a later request, since TryHoldAtlas asks the generic pool again.
  if (item->loadState == LoadState::Loading && item->reqLoadCount == 0) {
    pools.TryCancleLoadAsset(bundleName, imageAtlasName);
  }
  // An atlas that was loaded for a sprite that it lacks has no release to look forward to.
  if (item->loadState == LoadState::Loaded && item->refCount == 0) LetAtlasGo(*item, bundleName);
}

void SpriteAtlasPools::AddSpriteAtlasTexture(SpriteAtlasItem& item, Texture* texture, Name bundleName) {
  // Called for each new sprite, but sprites share textures, so each texture is measured once. An
  // atlas of several textures is counted bit by bit, as sprites from them are asked for.
  if (!texture || std::ranges::count(item.atlasTextures, Ref(texture)) > 0) return;
  const int64_t size = WebGLMemory::CalcAssetMemSize(texture);
  item.atlasTextures.push_back(texture);
  item.textureMemSize += size;
  ++atlasCount_;
  atlasMemSize_ += size;
  totalLoadAssetSize_ += size;
  WebGLMemory::graphicMem += size;
  WebGLMemory::IncMemoryTagSize(item.memoryTag, size);

  if (!SystemInfos::GetIsDebugMode()) return;
  texture->SetName(bundleName);
  if (item.atlasTextures.size() > 1) {
    Log::Error("[SpriteAtlasPools] 为了加载速度和内存释放，不建议使用1张以上2048图集，请拆分: {}, {}张2048", bundleName,
               item.atlasTextures.size());
  }
}

// The generic pool unloads the textures together with the atlas.
void SpriteAtlasPools::OnUnloadAsset(Name bundleName, Name assetName, Asset*) {
  const auto found = spriteAtlasDic_.find(bundleName);
  if (found == spriteAtlasDic_.end()) return;
  const SpriteAtlasItem& item = found->second;
  if (item.refCount != 0) {
    Log::Error("[SpriteAtlasPools] OnUnloadAsset BigBug!!! {} {} {}，引于不为0", bundleName, assetName, item.refCount);
  }
  // The queue is separate from the record, so the bundle can be loaded afresh, with new sprites,
  // while the old ones still wait to be destroyed.
  for (const auto& [spriteName, sprite] : item.sprites) waitDestroySprites_.push_back(sprite);
  atlasCount_ -= static_cast<int>(item.atlasTextures.size());
  // Takes off the sum that AddSpriteAtlasTexture gathered, under the same tag, so the totals match
  // even if not every texture was counted.
  atlasMemSize_ -= item.textureMemSize;
  WebGLMemory::graphicMem -= item.textureMemSize;
  WebGLMemory::DecMemoryTagSize(item.memoryTag, item.textureMemSize);
  spriteAtlasDic_.erase(found);
}

void SpriteAtlasPools::UpdateDestroySprites() {
  for (int i = 0; i < kSpritesDestroyedPerUpdate && !waitDestroySprites_.empty(); ++i) {
    DestroyImmediate(waitDestroySprites_.back());
    waitDestroySprites_.pop_back();
  }
}

void SpriteAtlasPools::TryAddXinshou0AliasAtlasImageAttach(IRGUIImageAttach& attach, Name bundleName) {
  // The state goes from None to WaitReload here, to ReloadDue in TryLoadSprite and to Reload in
  // the reload itself. It stays there until OnGameStop, and nothing is listed any more.
  if (noviceState_ == NoviceState::Reload || bundleName != WebGLAliasAtlas::aliasAtlasAbName_Xinshou0) return;
  if (noviceState_ == NoviceState::None) noviceState_ = NoviceState::WaitReload;
  if (!noviceAttachs_.ContainsValue(&attach)) noviceAttachs_.AddLast(&attach);
}

void SpriteAtlasPools::TryRemoveXinshou0AliasAtlasImageAttach(IRGUIImageAttach& attach) {
  noviceAttachs_.RemoveValue(&attach);
}

void SpriteAtlasPools::ReloadXinshuo0AliasAtalsImageAttach() {
  // Set before the loop, so that an attachment which starts a load during its reload cannot list
  // itself again and keep the loop going.
  noviceState_ = NoviceState::Reload;
  // The reloads load sprites through TryLoadSprite, which leaves out the alias check meanwhile.
  isNeedCheckAliasAtlasWarm_ = false;
  while (const auto* first = noviceAttachs_.First()) {
    IRGUIImageAttach* attach = first->Value;
    // Taken off before its reload, which may run hooks that remove this attachment or others; the
    // loop then simply starts from the new first one.
    noviceAttachs_.RemoveFirst();
    Guarded([attach] { attach->ReloadAliasAtlas(); });
  }
  isNeedCheckAliasAtlasWarm_ = true;
}

}  // namespace Quorvel
