/*
 * Downloads one pack of small archives, keeps it in memory and serves sprites and textures from it
 * by the real bundle's name. Initialize resets the shared state and decides whether the pack is
 * wanted; StartLoadLzmas requests it, and the callback has Read check the file and UnSerialize
 * index its archives. The lookups open an archive on first demand and cache what they get from it.
 * Until the index is filled they return null. OnGameStop destroys the sprites, unloads the
 * archives and clears the state.
 */
#include "pools/lods/ui_min_lods.h"

#include "foundation/text/string_map.h"
#include "loading/packs/downloaded_pack.h"
#include "loading/tables/string_pool.h"
#include "platform/assets/archive/archive.h"
#include "platform/assets/fields/fields.h"
#include "platform/canvas/sprite.h"
#include "platform/graphics/resources/texture.h"
#include "platform/objects/log.h"
#include "pools/lods/lod_packs.h"

namespace Quorvel {
namespace {

using Name = std::string_view;
using LoadState = UIMinLods::LoadState;

// A table record holds the name's string id, the archive's offset and its size, 12 bytes together.
constexpr size_t kHeaderItemSize = 3 * sizeof(int32_t);

/// Its maps also remember the names that it lacks.
struct ABItem {
  /// In the payload. Emptied by the one attempt to open it.
  ByteSpan bytes;
  Ref<Archive> assetBundle;
  StringMap<Ref<Sprite>> spriteDic;
  StringMap<Ref<Texture>> textureDic;
};

struct MinLods {
  /// The download's callback watches this. Null until the service has started.
  std::shared_ptr<bool> running;
  bool isUse = false;
  LoadState loadState = LoadState::None;
  // The spans in abDic point into this buffer, so it must stay in place while any entry still
  // holds unopened bytes.
  Bytes payload;
  StringMap<ABItem> abDic;
};

MinLods lods;

// Offsets count from the end of the record table: with 2 records, offset 0 is the byte 24 past the
// start of the first record. A range outside the data fails the table, which ends the loop and
// discards the entries already made.
bool UnSerialize(ByteSpan payload) {
  lods.payload = ToBytes(payload);
  ByteReader table(lods.payload);
  const size_t count = table.Count(kHeaderItemSize);
  const ByteSpan data = ByteSpan(lods.payload).subspan(table.Position() + count * kHeaderItemSize);
  for (size_t i = 0; i < count && table.Ok(); ++i) {
    const Name name = StringPool::GetString(table.Int32());
    ByteReader archive(data);
    archive.Skip(static_cast<size_t>(table.Int32()));
    const ByteSpan bytes = archive.Take(static_cast<size_t>(table.Int32()));
    if (!archive.Ok()) table.Fail();
    // The key is the real bundle's name, which is what the lookups are given. If a name comes
    // twice, the first entry stays.
    lods.abDic.try_emplace(RealBundleName(name, UIMinLods::kFolder), ABItem{bytes});
  }
  if (table.Ok()) return true;

  Log::Error("[UIMinLods] UnSerialize，反序列化失败! {}, {}, 个数：{}", MemoryStreamUtility::LzmaHeadByteSize,
             payload.size(), count);
  lods.abDic.clear();
  lods.payload = {};
  return false;
}

// LoadError means that a buffer came but was refused, by its header or by its table. A download
// without a buffer never gets here and ends as LoadFail.
LoadState Read(const LodPack& source, SharedBufferPtr buffer) {
  DownloadedPack pack(source.name, source.md5, std::move(buffer), source.Path(), false);
  if (!pack.HasSoundHeader() || !pack.Open({"UIMinLodBuffer", PackEncoding::Stored})) {
    Log::Error("[UIMinLods] StartLoadLzmas Fail, 大小不一致， {}, {}", pack.FileLength(), pack.ClaimedLength());
  } else if (UnSerialize(pack.Payload())) {
    return LoadState::LoadSucc;
  }
  pack.Reject();
  return LoadState::LoadError;
}

/// Null unless the archive is there and can be opened.
ABItem* LoadAssetBundle(Name name) {
  const auto found = lods.abDic.find(name);
  if (found == lods.abDic.end()) return nullptr;
  ABItem& item = found->second;
  if (!item.bytes.empty()) {
    // The bytes are taken out whether or not the open succeeds, so a broken archive is logged once
    // and later calls just return null.
    item.assetBundle = Archive::Open(std::exchange(item.bytes, {})).ValueOr(nullptr);
    if (!item.assetBundle) Log::Error("[UIMinLods] LoadAssetBundle, 加载AB失败: {}", name);
  }
  return item.assetBundle ? &item : nullptr;
}

// Needs an item that LoadAssetBundle returned, since assetBundle is used unchecked.
Texture* TextureOf(ABItem& item, Name assetName) {
  auto found = item.textureDic.find(assetName);
  if (found == item.textureDic.end()) {
    found = item.textureDic.emplace(assetName, item.assetBundle->Load<Texture>(assetName)).first;
  }
  return found->second.Get();
}

// A 64 by 32 texture gives a sprite with the rectangle {0, 0, 64, 32}.
Sprite* NewSprite(Texture* texture) {
  if (!texture) return nullptr;
  const Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  return New<Sprite>(SpriteData{.texture = texture, .textureRect = whole, .pivot = {0, 0}});
}

}  // namespace

void UIMinLodsSetting::Describe(Fields& f) { f.Field("isUse", isUse); }

void UIMinLods::Initialize(const UIMinLodsSetting* setting) {
  // The reset must come first, or it would wipe the new running token and isUse.
  OnGameStop();
  lods.running = std::make_shared<bool>();
  lods.isUse = setting && setting->isUse;
}

void UIMinLods::OnGameStop() {
  for (const auto& [name, item] : lods.abDic) {
    // These sprites were made by NewSprite, not loaded from the archive, so they are destroyed one
    // by one, before the textures they show are unloaded.
    for (const auto& [spriteName, sprite] : item.spriteDic) DestroyImmediate(sprite);
    if (item.assetBundle) item.assetBundle->Unload(true);
  }
  lods = {};
}

void UIMinLods::StartLoadLzmas() {
  if (!lods.isUse || lods.loadState != LoadState::None) return;
  // Set before the request, so that a callback that ran at once would not have its result
  // overwritten.
  lods.loadState = LoadState::Loading;
  const LodPack pack(lzmaName);
  pack.Request(true, lods.running, [pack, url = pack.Url()](SharedBufferPtr buffer) {
    if (!buffer) Log::Error("[UIMinLods] StartLoadLzmas 加载失败 {}", url);
    lods.loadState = buffer ? Read(pack, std::move(buffer)) : LoadState::LoadFail;
  });
}

bool UIMinLods::IsUse() { return lods.isUse; }

LoadState UIMinLods::GetLoadState() { return lods.loadState; }

// The sprite "icon" is built from the texture "icon.png". A call made before the pack is in caches
// nothing, so a later one can still succeed. OnGameStop destroys the returned sprite.
Sprite* UIMinLods::TryGetSprite(Name bundleName, Name spriteName) {
  ABItem* item = LoadAssetBundle(bundleName);
  if (!item) return nullptr;
  auto found = item->spriteDic.find(spriteName);
  if (found == item->spriteDic.end()) {
    found = item->spriteDic.emplace(spriteName, NewSprite(TextureOf(*item, std::string(spriteName) + ".png"))).first;
  }
  return found->second.Get();
}

Texture* UIMinLods::TryGetTexture(Name /*bundleName*/, Name assetName) {
  // The caller's bundle does not matter here. Unlike a sprite's name, assetName is used as it
  // comes, with no ending added.
  ABItem* item = LoadAssetBundle(rawimagesAbName);
  return item ? TextureOf(*item, assetName) : nullptr;
}

}  // namespace Quorvel
