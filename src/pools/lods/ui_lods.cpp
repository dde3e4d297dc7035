/*
 * Loads packs of low-detail textures and atlases and answers lookups from them. Initialize copies
 * the setting into one state record and hooks the prefab calls into RGUIPrefabPools. Packs are
 * requested by TryLoadPrefabLod, or one at a time by Update once StartSteal has been called; they
 * are read at once or, with the Steal priority, over several frames. Both ways fill the same two
 * maps, whose measured size decides whether further prefab packs may load. OnGameStop destroys the
 * contents and drops the token that pending downloads watch.
 */
#include "pools/lods/ui_lods.h"

#include <algorithm>
#include <deque>

#include "entity/creation/game_objects.h"
#include "entity/runtime/rgui_engine.h"
#include "entity/runtime/rgui_prefab_pools.h"
#include "foundation/tables/system_infos.h"
#include "foundation/text/string_map.h"
#include "loading/download/load_utility.h"
#include "loading/packs/lzma_bundles.h"
#include "loading/residency/bundle_cache.h"
#include "loading/residency/memory.h"
#include "loading/tables/string_pool.h"
#include "platform/assets/archive/archive.h"
#include "platform/assets/fields/fields.h"
#include "platform/canvas/sprite.h"
#include "platform/graphics/resources/texture.h"
#include "platform/objects/log.h"
#include "pools/classic/ui_data_attach.h"
#include "pools/core/asset_holds.h"
#include "pools/lods/lod_packs.h"

namespace Quorvel {
namespace {

using Name = std::string_view;

constexpr int64_t kMebibyte = 1024 * 1024;
constexpr size_t kUsualPackCount = 4;
// Spent anew in each Update. Loading an asset costs 5 and dropping an entry whose bundle is gone
// costs 1, so a frame loads at most 4 assets or drops at most 20 entries.
constexpr int kLoadBudget = 20;
constexpr int kLoadAssetCost = 5;
constexpr int64_t kReportedPixelCount = 1024 * 512;

struct PrefabLodItem {
  std::vector<std::string> packs;
  // Tells a prefab whose packs have all been answered from one that was never asked for, since
  // both have a count of zero.
  bool isRequested = false;
  int loadingPackCount = 0;
};

struct SpriteAtlasItem {
  Ref<SpriteAtlas> spriteAtlas;
  /// Also remembers the names that the atlas lacks.
  StringMap<Ref<Sprite>> spriteDic;
  // Set with the first sprite that has a texture, so the atlas adds to the totals once and not
  // once per sprite.
  bool isCounted = false;
};

struct LoadABAssetsItem {
  std::string abName;
  std::deque<std::string> waitLoadQueue;
};

struct Lods {
  /// Download callbacks watch this. Null until the service has started.
  std::shared_ptr<bool> running;
  bool isUse = false;
  int totalTextureCount = 0;
  int64_t totalTextureSize = 0;
  int64_t maxMemSizeLimit = 0;

  // By bundle name, then asset name. Download callbacks keep references to the items, so entries
  // must stay in place while packs are loading.
  StringMap<StringMap<PrefabLodItem>> prefabABDic;
  // Packs requested for prefabs, entered before their download has succeeded.
  StringSet loadedPackage;
  // Packs on their way with a priority above UIRenderSync, over all prefabs.
  int syncLoadingCount = 0;
  StringMap<Ref<Texture>> textureDic;
  StringMap<SpriteAtlasItem> spriteAtlasDic;
  std::deque<LoadABAssetsItem> waitLoadAbAssetsQueue;

  std::deque<std::string> waitStealLodLzma;
  bool isStartSteal = false;
  bool isStealLoading = false;

  StringSet collectWarmedNameSet;
  std::vector<std::string> excludeCollectRawimagePrefixList;
  StringSet excludeAbSet;
  StringSet excludePrefabAbSet;
};

Lods lods;

// Gives null while the service is switched off, so callers see that as a prefab without packs.
PrefabLodItem* FindPrefab(Name bundleName, Name assetName) {
  const auto bundle = lods.isUse ? lods.prefabABDic.find(bundleName) : lods.prefabABDic.end();
  if (bundle == lods.prefabABDic.end()) return nullptr;
  const auto prefab = bundle->second.find(assetName);
  return prefab == bundle->second.end() ? nullptr : &prefab->second;
}

void AddPrefab(const UILodsSetting::PrefabItem& prefab) {
  const Name assetName = StringPool::GetString(prefab.assetNameStrId);
  PrefabLodItem item;
  for (const int32_t id : prefab.packageStrIdList) item.packs.emplace_back(StringPool::GetString(id));
  if (SystemInfos::GetIsDebugMode() && item.packs.size() > kUsualPackCount) {
    Log::Error("[UILods] {}依赖了过多LOD包,  {}个", assetName, item.packs.size());
    for (const std::string& pack : item.packs) Log::Error("[UILods] {}依赖LOD包{}", assetName, pack);
  }
  // If the setting lists a prefab twice, the first entry stays.
  lods.prefabABDic[std::string(StringPool::GetString(prefab.abNameStrId))].emplace(assetName, std::move(item));
}

int64_t BudgetOfDevice(const UILodsSetting& setting) {
  switch (WebGLMemory::memoryCapacity) {
    case MemoryCapacity::Big: return setting.bigMemSizeLimit * kMebibyte;
    case MemoryCapacity::Normal: return setting.normalMemSizeLimit * kMebibyte;
    // Covers every capacity not named above. A limit of 50 becomes 52428800 bytes.
    default: return setting.lowMemSizeLimit * kMebibyte;
  }
}

// Adds the same size to the service's own total and to the global one. OnGameStop subtracts the
// former from the latter, so the two must grow together.
void CountTexture(const Texture& texture) {
  const int64_t size = WebGLMemory::CalcAssetMemSize(&texture);
  ++lods.totalTextureCount;
  lods.totalTextureSize += size;
  WebGLMemory::graphicMem += size;
}

bool TryLoadTexture(Archive& bundle, const std::string& assetName) {
  // Keyed by asset name alone, so the first texture of a name serves all bundles. True also keeps
  // LoadAsset from trying the name as an atlas.
  if (lods.textureDic.contains(assetName)) return true;
  Texture* texture = bundle.Load<Texture>(assetName);
  if (!texture) return false;
  lods.textureDic[assetName] = texture;
  CountTexture(*texture);
  return true;
}

void TryLoadSpriteAtlas(Archive& bundle, Name abName, Name assetName) {
  // Filed under the bundle it stands in for, because TryGetLodSprite is asked with that name.
  std::string key = RealBundleName(abName, UILods::kLodFolder);
  if (lods.spriteAtlasDic.contains(key)) return;
  if (auto* atlas = bundle.Load<SpriteAtlas>(assetName)) lods.spriteAtlasDic[std::move(key)].spriteAtlas = atlas;
}

void LoadAsset(Archive& bundle, Name abName, const std::string& assetName) {
  if (!TryLoadTexture(bundle, assetName)) TryLoadSpriteAtlas(bundle, abName, assetName);
}

/// Calls `use(name, Archive&)` for those of the pack's bundles that are in the cache.
template <class Use>
void ForEachBundle(Name packName, Use use) {
  const std::vector<std::string>* names = WebGLLzmaBundles::GetAllABName(packName);
  if (!names) return;
  for (const std::string& name : *names) {
    if (Archive* bundle = WebGLBundleCache::PeekAssetBundle(name)) use(name, *bundle);
  }
}

void ReadAtOnce(const LodPack& pack, SharedBufferPtr buffer) {
  WebGLLzmaBundles::ReadLzmaAndLoadAB(pack.name, pack.md5, std::move(buffer), pack.Path());
  ForEachBundle(pack.name, [](const std::string& abName, Archive& bundle) {
    for (const std::string& assetName : bundle.AssetNames()) LoadAsset(bundle, abName, assetName);
    // Comes after the loop, as the loads above still need the archive.
    WebGLBundleCache::TryAssetBundleUnloadFalse(abName);
  });
}

void ReadOverFrames(const LodPack& pack, SharedBufferPtr buffer) {
  // Copies the pack's name, since `pack` is a reference that may be gone when the read ends. The
  // weak token turns the callback into nothing once the game has stopped.
  const auto queueAssets = [packName = pack.name, running = std::weak_ptr(lods.running)](bool) {
    if (running.expired()) return;
    ForEachBundle(packName, [](const std::string& abName, Archive& bundle) {
      const std::vector<std::string> names = bundle.AssetNames();
      // An empty list must not be queued: UpdateLoadAbAssets takes the front name without a check.
      if (!names.empty()) lods.waitLoadAbAssetsQueue.push_back({abName, {names.begin(), names.end()}});
    });
  };
  WebGLLzmaBundles::AsyncReadLzmaAndLoadAB(pack.name, pack.md5, std::move(buffer), pack.Path(), queueAssets);
}

/// `done` is called unless the game stops first.
void RequestPack(Name name, LoadPriority priority, bool mayUseHostCache, std::function<void()> done) {
  const LodPack pack(name);
  pack.Request(mayUseHostCache, lods.running, [=](SharedBufferPtr buffer) {
    // After a failure the read is skipped but `done` still runs, so the callers' counts and flags
    // come back down. With the Steal priority it runs when the read has begun, not when the assets
    // are in.
    if (buffer) (priority == LoadPriority::Steal ? ReadOverFrames : ReadAtOnce)(pack, std::move(buffer));
    done();
  });
}

/// Returns what the step cost.
int UpdateLoadAbAssets() {
  // The queue must not be empty. An entry stays at the front until its last name is done, so a
  // bundle with three assets takes three steps and costs 15.
  LoadABAssetsItem& item = lods.waitLoadAbAssetsQueue.front();
  Archive* bundle = WebGLBundleCache::PeekAssetBundle(item.abName);
  if (bundle) {
    LoadAsset(*bundle, item.abName, item.waitLoadQueue.front());
    item.waitLoadQueue.pop_front();
    if (!item.waitLoadQueue.empty()) return kLoadAssetCost;
    // Must come before the pop, which destroys the item that holds the name.
    WebGLBundleCache::TryAssetBundleUnloadFalse(item.abName);
  }
  // Also reached when the bundle has left the cache; the names still waiting are then dropped with
  // the entry.
  lods.waitLoadAbAssetsQueue.pop_front();
  return bundle ? kLoadAssetCost : 1;
}

bool IsExemptFromCollection(Name textureBundle, Name windowBundle) {
  const auto isPrefix = [&](const std::string& prefix) { return textureBundle.starts_with(prefix); };
  return std::ranges::any_of(lods.excludeCollectRawimagePrefixList, isPrefix) ||
         lods.excludeAbSet.contains(textureBundle) || lods.excludePrefabAbSet.contains(windowBundle);
}

}  // namespace

void UILodsSetting::PrefabItem::Describe(Fields& f) {
  f.Field("abNameStrId", abNameStrId);
  f.Field("assetNameStrId", assetNameStrId);
  f.Field("packageStrIdList", packageStrIdList);
}

void UILodsSetting::Describe(Fields& f) {
  f.Field("isUse", isUse);
  f.Field("lowMemSizeLimit", lowMemSizeLimit);
  f.Field("normalMemSizeLimit", normalMemSizeLimit);
  f.Field("bigMemSizeLimit", bigMemSizeLimit);
  f.Field("stealLoadPackage", stealLoadPackage);
  f.Field("prefabs", prefabs);
  f.Field("excludeCollectRawimagePrefixList", excludeCollectRawimagePrefixList);
  f.Field("excludeAbList", excludeAbList);
  f.Field("excludePrefabAbList", excludePrefabAbList);
}

void UILods::Initialize(const UILodsSetting* setting) {
  // Ends the previous run first, so its memory is subtracted and its callbacks are cut off. With a
  // null setting the service stays unstarted, and neither StartSteal nor SetIsUse can then turn it
  // on.
  OnGameStop();
  if (!setting) return;
  lods.running = std::make_shared<bool>();
  lods.isUse = setting->isUse;
  lods.maxMemSizeLimit = BudgetOfDevice(*setting);
  lods.waitStealLodLzma = {setting->stealLoadPackage.begin(), setting->stealLoadPackage.end()};
  lods.excludeCollectRawimagePrefixList = setting->excludeCollectRawimagePrefixList;
  lods.excludeAbSet.insert(setting->excludeAbList.begin(), setting->excludeAbList.end());
  lods.excludePrefabAbSet.insert(setting->excludePrefabAbList.begin(), setting->excludePrefabAbList.end());
  for (const UILodsSetting::PrefabItem& prefab : setting->prefabs) AddPrefab(prefab);

  RGUIPrefabPools::lodPackages = {&IsNeedLoadPrefabLod, &TryLoadPrefabLod, &IsPrefabLodLoadComplete};
  WebGLLoadUtility::isPassHeld = [] { return RGUIEngine::IsOpen() && IsUILodSyncLoading(); };
}

void UILods::Update() {
  // Runs before the check of isUse, so assets already queued are still loaded after the service is
  // switched off.
  for (int budget = kLoadBudget; budget > 0 && !lods.waitLoadAbAssetsQueue.empty();) budget -= UpdateLoadAbAssets();
  if (!lods.isUse || !lods.isStartSteal || lods.isStealLoading || lods.waitStealLodLzma.empty()) return;
  const std::string packName = std::move(lods.waitStealLodLzma.front());
  // Taken off before the download, so a pack that fails is not tried again.
  lods.waitStealLodLzma.pop_front();
  lods.isStealLoading = true;
  // The flag is cleared on failure too, or the rest of the queue would never be requested.
  RequestPack(packName, LoadPriority::Steal, false, [] { lods.isStealLoading = false; });
}

void UILods::OnGameStop() {
  if (!lods.running) return;
  for (const auto& [name, texture] : lods.textureDic) DestroyImmediate(texture);
  for (const auto& [name, item] : lods.spriteAtlasDic) {
    for (const auto& [spriteName, sprite] : item.spriteDic) DestroyImmediate(sprite);
    AssetHolds::DestroyUnheld(item.spriteAtlas);
  }
  // Needs the total, so it must come before the reset. The reset also frees the token, after which
  // late downloads only release their buffers.
  WebGLMemory::graphicMem -= lods.totalTextureSize;
  lods = {};
}

void UILods::StartSteal() { lods.isStartSteal = lods.running != nullptr; }

void UILods::SetIsUse(bool isUse) { lods.isUse = isUse && lods.running; }

bool UILods::IsNeedLoadPrefabLod(Name bundleName, Name assetName) {
  // Tested before a load and not during one, so the total can pass the limit: at 99 of 100 MiB a
  // prefab may still load all its packs.
  return lods.totalTextureSize < lods.maxMemSizeLimit && FindPrefab(bundleName, assetName);
}

void UILods::TryLoadPrefabLod(Name bundleName, Name assetName, LoadPriority loadPriority) {
  if (!IsNeedLoadPrefabLod(bundleName, assetName)) return;
  PrefabLodItem& item = *FindPrefab(bundleName, assetName);
  item.isRequested = true;
  // The callback captures this value, so it takes off exactly what was added here.
  const int syncCount = loadPriority > LoadPriority::UIRenderSync ? 1 : 0;
  for (const std::string& pack : item.packs) {
    // Whichever prefab comes first requests a pack. If A needs p and q and B needs q and r, then
    // B, coming second, requests and counts only r.
    if (!lods.loadedPackage.insert(pack).second) continue;
    // Both counts rise before the request, so an answer that came at once would still balance.
    ++item.loadingPackCount;
    lods.syncLoadingCount += syncCount;
    RequestPack(pack, loadPriority, RGUIEngine::IsOpen(), [&item, syncCount] {
      --item.loadingPackCount;
      lods.syncLoadingCount -= syncCount;
    });
  }
}

bool UILods::IsPrefabLodLoadComplete(Name bundleName, Name assetName) {
  // Switched off while a template waited. It would wait for ever, and so would all that are queued behind it.
  if (!lods.isUse) return true;
  const PrefabLodItem* item = FindPrefab(bundleName, assetName);
  // False for a prefab that is not in the table or was not requested, so TryLoadPrefabLod must
  // have accepted it first.
  return item && item->isRequested && item->loadingPackCount == 0;
}

bool UILods::IsUILodSyncLoading() { return lods.syncLoadingCount > 0; }

Sprite* UILods::TryGetLodSprite(Name bundleName, Name spriteName) {
  const auto atlas = lods.isUse ? lods.spriteAtlasDic.find(bundleName) : lods.spriteAtlasDic.end();
  if (atlas == lods.spriteAtlasDic.end() || !atlas->second.spriteAtlas) return nullptr;
  SpriteAtlasItem& item = atlas->second;
  // A name the atlas lacks is found here as null, which spares asking the atlas again.
  if (const auto known = item.spriteDic.find(spriteName); known != item.spriteDic.end()) return known->second.Get();

  Sprite* sprite = item.spriteAtlas->GetSprite(spriteName);
  item.spriteDic.emplace(spriteName, sprite);
  // The exchange comes last, so a sprite without a texture leaves the atlas uncounted for the next
  // one.
  if (sprite && sprite->GetTexture() && !std::exchange(item.isCounted, true)) CountTexture(*sprite->GetTexture());
  return sprite;
}

Texture* UILods::TryGetLodTexture(Name assetName) {
  const auto found = lods.isUse ? lods.textureDic.find(assetName) : lods.textureDic.end();
  return found == lods.textureDic.end() ? nullptr : found->second.Get();
}

// In debug mode, logs an error for a large texture that is shown in a window but has no low-detail
// version loaded.
void UILods::OnCollectLoadTexture(const Component& attachment, Name bundleName, Name assetName,
                                  const Texture* texture) {
  if (!lods.isUse || !SystemInfos::s_isAssetBundle || !SystemInfos::GetIsDebugMode()) return;
  // The name is entered before the size is checked, so it is examined once whatever the outcome.
  if (lods.textureDic.contains(assetName) || !lods.collectWarmedNameSet.emplace(assetName).second) return;
  // Widened to 64 bits before multiplying, so large sides can't overflow. 1024 by 512 is reported,
  // 1023 by 512 is not.
  if (!texture || int64_t{texture->Width()} * texture->Height() < kReportedPixelCount) return;

  const auto* data = attachment.GetObject().GetComponentInParent<UIDataAttach>(true);
  // The window is the nearest parent with a UIDataAttach; an attachment outside any window is not
  // reported.
  const std::optional<AssetPath> window = GameObjects::TryGetGoAbAssetName(data ? &data->GetObject() : nullptr);
  if (!window || IsExemptFromCollection(bundleName, window->bundleName)) return;
  Log::Error("[UILod] 动态加载的LodRawimage漏收集:{} {} {}", window->bundleName, window->assetName, bundleName);
}

int UILods::TotalTextureCount() { return lods.totalTextureCount; }
int64_t UILods::TotalTextureSize() { return lods.totalTextureSize; }

}  // namespace Quorvel
