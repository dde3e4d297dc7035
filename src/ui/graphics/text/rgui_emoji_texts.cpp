/*
 * Links the emoji state shared through EmojiTexts with the entity runtime. It feeds in the
 * material and the parsed table, passes queries on, downloads the atlas, and keeps the list of
 * entity texts that RebuildAll goes through.
 */
#include "ui/graphics/text/rgui_emoji_texts.h"

#include "foundation/containers/linked_list.h"
#include "loading/download/load_utility.h"
#include "loading/residency/bundle_cache.h"
#include "platform/assets/archive/archive.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/texture.h"
#include "ui/graphics/text/rgui_emoji_text.h"

namespace Quorvel {
namespace {

// Texts join on awake and leave on destroy or release. The list is shared by the whole runtime and
// emptied when the game stops.
RLinkedList<Ref<RGUIEmojiText>> allEmojiTextSet;

}  // namespace

void RGUIEmojiTexts::LoadAndBuildEmojiSetting(Archive& bundle) {
  EmojiTexts::SetEmojiMat(bundle.Load<Material>(kMaterial));
  // Without a table in the bundle, the lookup stays as it was.
  if (const auto* table = bundle.Load<TextAsset>(kTable)) BuildEmojiLookUp(table->text);
}

void RGUIEmojiTexts::BuildEmojiLookUp(std::string_view text) { EmojiTexts::BuildEmojiLookUp(ReadEmojiTable(text)); }

// The root's stop order resets the shared state too; doing it twice does no harm.
void RGUIEmojiTexts::OnGameStop() {
  EmojiTexts::OnGameStop();
  allEmojiTextSet.Clear();
}

const EmojiTable* RGUIEmojiTexts::EmojiLookup() { return EmojiTexts::EmojiLookup(); }

Material* RGUIEmojiTexts::TryGetEmojiMat() { return EmojiTexts::TryGetEmojiMat(); }

void RGUIEmojiTexts::TryLoadEmojiTexture() { EmojiTexts::TryLoadEmojiTexture(); }

bool RGUIEmojiTexts::HasTexture() { return EmojiTexts::HasTexture(); }

void RGUIEmojiTexts::FetchAtlas(EmojiTexts::AtlasArrived arrived) {
  const auto complete = [arrived = std::move(arrived)](Archive* bundle, LoadResult) {
    Texture* texture = bundle ? bundle->Load<Texture>(kAtlas) : nullptr;
    // Also called with null when the download or the load fails, so that the requester learns the
    // outcome. False means that the texture was not taken, and then the whole bundle is given
    // back.
    if (!arrived(texture)) {
      if (bundle) WebGLBundleCache::ReleaseAssetBundle(kAtlasBundle);
      return;
    }
    // Its texture stays, the rest of it goes.
    WebGLBundleCache::TryAssetBundleUnloadFalse(kAtlasBundle);
  };
  WebGLLoadUtility::DownloadAssetBundle(kAtlasBundle, complete, LoadPriority::UISprite);
}

void RGUIEmojiTexts::RebuildAll() {
  allEmojiTextSet.Walk([](const auto* entry) {
    // An entry may have lost its text; it is skipped and stays on the list.
    if (entry->Value) entry->Value->ForceSetAllDirty();
  });
}

void RGUIEmojiTexts::AddEmojiText(RGUIEmojiText& text) { allEmojiTextSet.AddLast(&text); }

void RGUIEmojiTexts::RemoveEmojiText(RGUIEmojiText& text) { allEmojiTextSet.RemoveValue(&text); }

}  // namespace Quorvel
