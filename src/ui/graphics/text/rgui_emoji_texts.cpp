#include "ui/graphics/text/rgui_emoji_texts.h"

#include "foundation/containers/linked_list.h"
#include "foundation/tables/system_infos.h"
#include "loading/download/load_utility.h"
#include "loading/residency/bundle_cache.h"
#include "platform/assets/archive/archive.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/texture.h"
#include "ui/graphics/text/rgui_emoji_text.h"

namespace Quorvel {
namespace {

enum class LoadState { None, Loading, Loaded };

std::optional<EmojiTable> emojiLookup;
Ref<Material> emojiMat;
Ref<Texture> atlas;
LoadState loadState = LoadState::None;
RLinkedList<Ref<RGUIEmojiText>> allEmojiTextSet;
int restartCount = 0;

void OnAtlasBundle(Archive* bundle) {
  constexpr std::string_view kBundle = RGUIEmojiTexts::kAtlasBundle;
  atlas = bundle ? bundle->Load<Texture>(RGUIEmojiTexts::kAtlas) : nullptr;
  loadState = atlas ? LoadState::Loaded : LoadState::None;
  if (!atlas) {
    if (bundle) WebGLBundleCache::ReleaseAssetBundle(kBundle);
    return Log::Error("[EmojiTexts] TryLoadEmoj 失败: {}", kBundle);
  }

  const PropertyId property = "_EmojiTex";
  if (emojiMat) emojiMat->SetTexture(property, atlas);
  // For the copies of the material that stencil masks have made meanwhile.
  Shader::Globals().SetTexture(property, atlas);
  allEmojiTextSet.Walk([](const auto* entry) {
    if (entry->Value) entry->Value->ForceSetAllDirty();
  });
  WebGLBundleCache::TryAssetBundleUnloadFalse(kBundle);
}

}  // namespace

void RGUIEmojiTexts::LoadAndBuildEmojiSetting(Archive& bundle) {
  emojiMat = bundle.Load<Material>(kMaterial);
  if (const auto* table = bundle.Load<TextAsset>(kTable)) BuildEmojiLookUp(table->text);
}

void RGUIEmojiTexts::BuildEmojiLookUp(std::string_view text) { emojiLookup = ReadEmojiTable(text); }

void RGUIEmojiTexts::OnGameStop() {
  ++restartCount;
  loadState = LoadState::None;
  allEmojiTextSet.Clear();
  DestroyImmediate(emojiMat);
  DestroyImmediate(atlas);
}

const EmojiTable* RGUIEmojiTexts::EmojiLookup() { return emojiLookup ? &*emojiLookup : nullptr; }

Material* RGUIEmojiTexts::TryGetEmojiMat() { return emojiMat.Get(); }

void RGUIEmojiTexts::TryLoadEmojiTexture() {
  if (!SystemInfos::s_isAssetBundle || loadState != LoadState::None) return;
  loadState = LoadState::Loading;
  const auto complete = [askedIn = restartCount](Archive* bundle, LoadResult) {
    if (askedIn == restartCount) return OnAtlasBundle(bundle);
    if (bundle) WebGLBundleCache::ReleaseAssetBundle(kAtlasBundle);
  };
  WebGLLoadUtility::DownloadAssetBundle(kAtlasBundle, complete, LoadPriority::UISprite);
}

bool RGUIEmojiTexts::HasTexture() { return loadState == LoadState::Loaded; }

void RGUIEmojiTexts::AddEmojiText(RGUIEmojiText& text) { allEmojiTextSet.AddLast(&text); }

void RGUIEmojiTexts::RemoveEmojiText(RGUIEmojiText& text) { allEmojiTextSet.RemoveValue(&text); }

}  // namespace Quorvel
