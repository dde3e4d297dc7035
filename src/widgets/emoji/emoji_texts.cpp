/*
 * Keeps the emoji state that all texts share and moves the atlas through None, Loading and Loaded.
 * A request goes out through the function lent in Services. The texture that comes back is put on
 * the material and into the shader globals, and then the registered texts are marked dirty.
 * Initialize must run before the first request, because without a fetch function a request is
 * dropped.
 */
#include "widgets/emoji/emoji_texts.h"

#include "foundation/containers/linked_list.h"
#include "foundation/tables/system_infos.h"
#include "platform/assets/archive/archive.h"
#include "platform/assets/fields/fields.h"
#include "platform/canvas/text/utf16.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/texture.h"
#include "platform/objects/log.h"
#include "widgets/emoji/emoji_text.h"

namespace Engine {
namespace {

enum class LoadState { None, Loading, Loaded };

EmojiTexts::Services services;
std::optional<EmojiTable> emojiLookup;
Ref<Material> emojiMat;
Ref<Texture> atlas;
LoadState loadState = LoadState::None;
Quorvel::RLinkedList<Ref<EmojiText>> allEmojiTextSet;
/// A request made before a restart finds this changed, and lets its atlas go.
int restartCount = 0;

// A null texture puts the state back to None instead of leaving it at Loading, so that a later
// request can go out.
void OnAtlas(Texture* texture) {
  atlas = texture;
  loadState = atlas ? LoadState::Loaded : LoadState::None;
  if (!atlas) return Log::Error("[EmojiTexts] TryLoadEmoj 失败: {}", EmojiTexts::kAtlasBundle);

  const PropertyId property = "_EmojiTex";
  if (emojiMat) emojiMat->SetTexture(property, atlas);
  // For the copies of the material that stencil masks have made meanwhile.
  Shader::Globals().SetTexture(property, atlas);
  allEmojiTextSet.Walk([](const auto* entry) {
    if (entry->Value) entry->Value->ForceSetAllDirty();
  });
  if (services.rebuildOtherTexts) services.rebuildOtherTexts();
}

}  // namespace

void EmojiTableObject::Entry::Describe(Fields& f) {
  f.Field("key", key);
  f.Field("x", info.x);
  f.Field("y", info.y);
  f.Field("size_x", info.size_x);
  f.Field("size_y", info.size_y);
  f.Field("emojiCount", info.emojiCount);
  f.Field("advanced", info.advanced);
}

void EmojiTableObject::Describe(Fields& f) {
  f.Field("emojiCount", emojiCount);
  f.Field("emojiInfoTabs", emojiInfoTabs);
}

EmojiTable EmojiTableObject::ToTable(std::span<const Entry> entries) {
  EmojiTable table;
  for (const Entry& entry : entries) {
    if (!table.emplace(ToUtf16(entry.key), entry.info).second) {
      Log::Error("[EmojiTexts] the emoji table names \"{}\" twice; the first one counts", entry.key);
    }
  }
  return table;
}

void EmojiTexts::Initialize(const Services& given) { services = given; }

void EmojiTexts::LoadAndBuildEmojiSetting(Archive& bundle) {
  SetEmojiMat(bundle.Load<Material>(kMaterial));
  // Without the table asset an earlier table stays in force, while the material above has already
  // been replaced by whatever the load gave.
  if (const auto* table = bundle.Load<EmojiTableObject>(kTableAsset)) BuildEmojiLookUp(table->ToTable());
}

void EmojiTexts::OnGameStop() {
  ++restartCount;
  loadState = LoadState::None;
  allEmojiTextSet.Clear();
  DestroyImmediate(emojiMat);
  DestroyImmediate(atlas);
}

void EmojiTexts::BuildEmojiLookUp(EmojiTable table) { emojiLookup = std::move(table); }

const EmojiTable* EmojiTexts::EmojiLookup() { return emojiLookup ? &*emojiLookup : nullptr; }

Material* EmojiTexts::TryGetEmojiMat() { return emojiMat.Get(); }

void EmojiTexts::SetEmojiMat(Material* material) { emojiMat = material; }

void EmojiTexts::TryLoadEmojiTexture() {
  if (!Quorvel::SystemInfos::s_isAssetBundle || loadState != LoadState::None || !services.fetchAtlas) return;
  // Set before the fetch, which may answer at once: set afterwards, it would overwrite the Loaded
  // that OnAtlas has written.
  loadState = LoadState::Loading;
  services.fetchAtlas([askedIn = restartCount](Texture* texture) {
    // A request made at count 0 that is answered at count 1 returns here, so the state and the
    // atlas of the new run stay untouched.
    if (askedIn != restartCount) return false;
    OnAtlas(texture);
    // A failed load also answers false, since no texture was kept.
    return texture != nullptr;
  });
}

bool EmojiTexts::HasTexture() { return loadState == LoadState::Loaded; }

void EmojiTexts::AddEmojiText(EmojiText& text) { allEmojiTextSet.AddLast(&text); }

void EmojiTexts::RemoveEmojiText(EmojiText& text) { allEmojiTextSet.RemoveValue(&text); }

}  // namespace Engine
