/*
 * Gives texts their fonts, downloading what is not there yet. TryLoadFont puts a text on the
 * waiting list of its font type, hides it where it has nothing to show, and starts a download
 * unless one is under way; the callback takes the font out of its bundle and Serve hands it to the
 * waiting texts. The art font instead swaps the texture of one material, first a reduced atlas,
 * then the full one. The title font is counted by its texts and destroyed with the last release.
 * OnGameStop resets all this and makes earlier downloads void.
 */
#include "pools/interface/font_loader.h"

#include "foundation/profile_hooks.h"
#include "foundation/tables/system_infos.h"
#include "loading/download/load_utility.h"
#include "loading/residency/bundle_cache.h"
#include "loading/residency/memory.h"
#include "platform/assets/archive/archive.h"
#include "platform/assets/resources.h"
#include "platform/canvas/text/font.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/texture.h"
#include "platform/objects/log.h"

namespace Quorvel {
namespace {

constexpr std::string_view kDefaultFontBundle = "font_ttfs";
constexpr std::string_view kTitleFontBundle = "title_ttfs";
constexpr std::string_view kTitleFont = "title_ttf.ttf";
constexpr std::string_view kArtMaterial = "fontatlas.mat";
constexpr std::string_view kReducedAtlasBundle = "uis/fonts_texture_lod1";
constexpr std::string_view kReducedAtlas = "fontatlas_lod1.png";
constexpr std::string_view kFullAtlasBundle = "uis/fonts_texture";
constexpr std::string_view kFullAtlas = "fontatlas.png";

/// Keeps the font and lets the bundle go. Null if there is no bundle, or no such font in it.
Font* TakeFont(Archive* bundle, std::string_view bundleName, std::string_view assetName) {
  if (!bundle) return nullptr;
  Font* font = bundle->Load<Font>(assetName);
  if (font) {
    WebGLBundleCache::TryAssetBundleUnloadFalse(bundleName);
  } else {
    WebGLBundleCache::ReleaseAssetBundle(bundleName);
  }
  return font;
}

std::string_view NameOrNull(const Object* object) { return object ? std::string_view(object->Name()) : "null"; }

}  // namespace

void FontLoader::TryLoadFont(FontType fontType, Object& text) {
  // Needs no asset bundles and starts no download: without a default font the text waits, still
  // visible, until LoadDefaultFont serves it.
  if (fontType == FontType::MainSceneDefaultTTF) {
    Font* font = DefaultFont().Get();
    return font ? SetFont(text, font) : Wait(fontType, text);
  }
  if (!SystemInfos::s_isAssetBundle) return;

  switch (fontType) {
    case FontType::BuildinMinTTF: return SetFont(text, Resources::Load<Font>("TTF/" + builitinMinTTFName));
    case FontType::TitleTTF:
      ++titleFontRef_;
      SetHidden(text, true);
      // Must come before LoadTitleFont, which serves the list at once if the font is loaded; a
      // text added afterwards would stay hidden.
      Wait(fontType, text);
      return LoadTitleFont();
    case FontType::DefaultTTF:
    case FontType::ArtFont: {
      const LoadState state = KindOf(fontType).state;
      if (state == LoadState::Loaded) return;
      // In LODLoaded the reduced atlas can already be shown, so the text stays visible and waits
      // only for the full one.
      if (state != LoadState::LODLoaded) SetHidden(text, true);
      Wait(fontType, text);
      // Only None starts a download. A failed one returns to None, so the next text that asks
      // tries again.
      if (state != LoadState::None) return;
      return fontType == FontType::ArtFont ? LoadArtFont() : LoadDefaultFont();
    }
    default: return;
  }
}

void FontLoader::TryReleaseFont(FontType fontType, Ref<Object> text) {
  if (fontType != FontType::TitleTTF || !SystemInfos::s_isAssetBundle) return;
  Kind& title = KindOf(fontType);
  title.waitingTexts.RemoveValue(text);
  // Taken off the text first, since the font may be destroyed below.
  if (text) SetFont(*text, nullptr);
  // Texts from before a restart are no longer counted.
  titleFontRef_ = std::max(titleFontRef_ - 1, 0);
  // With two texts the first release leaves 1 and the font stays; the second leaves 0 and destroys
  // it. If it is still loading, the callback of LoadTitleFont finds the 0 and gives the bundle
  // back.
  if (titleFontRef_ > 0 || title.state != LoadState::Loaded) return;
  DestroyImmediate(titleFont_);
  title.state = LoadState::None;
}

void FontLoader::UntrackFontDirty(Object& text) {
  for (Kind& kind : kinds_) kind.waitingTexts.RemoveValue(&text);
}

void FontLoader::OnGameStop() {
  // Downloads under way carry the old count, so their callbacks no longer touch the state reset
  // here.
  ++restartCount_;
  for (Kind& kind : kinds_) {
    kind.state = LoadState::None;
    kind.waitingTexts.Clear();
  }
  DestroyImmediate(loadedDefaultFont_);
  DestroyImmediate(titleFont_);
  DestroyImmediate(artFonTextureLod1_);
  DestroyImmediate(artFonTexture_);
  titleFontRef_ = 0;
}

void FontLoader::Wait(FontType fontType, Object& text) {
  auto& texts = KindOf(fontType).waitingTexts;
  // A text that asks twice is still listed once.
  if (!texts.ContainsValue(&text)) texts.AddLast(&text);
}

void FontLoader::Serve(FontType fontType, Font& font) {
  auto& texts = KindOf(fontType).waitingTexts;
  while (const auto* first = texts.First()) {
    Object* text = first->Value.Get();
    // Removed before the null check, so that a text that is gone cannot keep the loop going.
    texts.RemoveFirst();
    if (!text) continue;
    SetFont(*text, &font);
    SetHidden(*text, false);
  }
}

// Calls `done` with null on failure, and not at all if the game was restarted meanwhile; the
// bundle is then just released. The callback keeps only a view of the name, so the name must
// outlive the download, as the constants above do.
void FontLoader::Download(std::string_view bundleName, LoadPriority priority, std::function<void(Archive*)> done) {
  const auto complete = [this, bundleName, done, askedIn = restartCount_](Archive* bundle, LoadResult) {
    if (askedIn == restartCount_) return done(bundle);
    if (bundle) WebGLBundleCache::ReleaseAssetBundle(bundleName);
  };
  WebGLLoadUtility::DownloadAssetBundle(bundleName, complete, priority);
}

void FontLoader::LoadDefaultFont() {
  // Set before the download is asked for, so that it cannot overwrite the result of a callback
  // that runs at once.
  KindOf(FontType::DefaultTTF).state = LoadState::Loading;
  Download(kDefaultFontBundle, LoadPriority::Sync, [this](Archive* bundle) {
    Font* font = TakeFont(bundle, kDefaultFontBundle, defaultTTFAssetName);
    // After a failure the texts keep waiting, and a later successful attempt serves them too.
    KindOf(FontType::DefaultTTF).state = font ? LoadState::Loaded : LoadState::None;
    if (!font) return Log::Error("[FontAttachs] LoadDefaultFont：Fail");
    DefaultFont() = loadedDefaultFont_ = font;
    Serve(FontType::DefaultTTF, *font);
    Serve(FontType::MainSceneDefaultTTF, *font);
    RebuildForFont(*font);
  });
}

void FontLoader::LoadTitleFont() {
  Kind& title = KindOf(FontType::TitleTTF);
  if (title.state == LoadState::Loaded && titleFont_) return Serve(FontType::TitleTTF, *titleFont_);
  // Marks the font as loading and, if it already was, leaves the texts to the download under way.
  if (std::exchange(title.state, LoadState::Loading) == LoadState::Loading) return;

  Download(kTitleFontBundle, LoadPriority::SceneLow, [this, &title](Archive* bundle) {
    // Reset first, so that each early return below leaves the next request free to download again.
    title.state = LoadState::None;
    // Every text was released during the download, so the font is not even loaded.
    if (bundle && titleFontRef_ == 0) return WebGLBundleCache::ReleaseAssetBundle(kTitleFontBundle);
    titleFont_ = TakeFont(bundle, kTitleFontBundle, kTitleFont);
    if (!titleFont_) return Log::Error("[FontAttachs] LoadTitleTTF：Fail");
    title.state = LoadState::Loaded;
    Serve(FontType::TitleTTF, *titleFont_);
  });
}

void FontLoader::LoadArtFont() {
  // The reference is kept for the whole run.
  const Ref<Archive> fonts = WebGLBundleCache::GetAssetBundle(kFontsBundle);
  // Returns before the state changes, so the next text tries again.
  if (!fonts) return Log::Error("[FontAttachs] LoadArtFont Error!!!!!, fonts_bundle不存在");

  KindOf(FontType::ArtFont).state = LoadState::Loading;
  Download(kReducedAtlasBundle, LoadPriority::WxSync, [this, fonts](Archive* bundle) {
    KindOf(FontType::ArtFont).state = bundle ? LoadState::LODLoaded : LoadState::None;
    if (!bundle) return Log::Error("[FontAttachs] LoadArtFont：Fail. {}", kReducedAtlasBundle);
    Material* material = fonts ? fonts->Load<Material>(kArtMaterial) : nullptr;
    Texture* atlas = TakeArtAtlas("LoadArtFont", *bundle, kReducedAtlasBundle, kReducedAtlas, material);
    if (!atlas) return;
    // An earlier attempt, whose full atlas never came, has left its own behind.
    if (artFonTextureLod1_ != atlas) DestroyImmediate(artFonTextureLod1_);
    artFonTextureLod1_ = atlas;
    // The full atlas is requested only once the reduced one is on the material, so texts have
    // something to show meanwhile.
    LoadHDArtFont(material);
  });
}

void FontLoader::LoadHDArtFont(Ref<Material> material) {
  Download(kFullAtlasBundle, LoadPriority::UISprite, [this, material](Archive* bundle) {
    Kind& art = KindOf(FontType::ArtFont);
    // On failure the reduced atlas stays in use, and the next text that asks starts again from
    // LoadArtFont.
    art.state = bundle ? LoadState::Loaded : LoadState::None;
    if (!bundle) return Log::Error("[FontAttachs] LoadHDArtFont：Fail, {}", kFullAtlasBundle);
    artFonTexture_ = TakeArtAtlas("LoadHDArtFont", *bundle, kFullAtlasBundle, kFullAtlas, material.Get());
    // TakeArtAtlas leaves the texts listed, so those given the reduced atlas get the full one too.
    // Only now is their wait over.
    art.waitingTexts.Clear();
    // The material has the full atlas by now, so nothing is drawn from the reduced one through it.
    // If the full one could not be taken, the reduced one is kept.
    if (artFonTexture_) DestroyImmediate(artFonTextureLod1_);
  });
}

Texture* FontLoader::TakeArtAtlas(std::string_view caller, Archive& bundle, std::string_view bundleName,
                                  std::string_view assetName, Material* material) {
  auto& texts = KindOf(FontType::ArtFont).waitingTexts;
  Texture* atlas = bundle.Load<Texture>(assetName);
  if (!material || !atlas) {
    // Drops the waiting texts without showing them, and the bundle goes back below.
    texts.Clear();
    Log::Error("[FontAttachs] {}：BigBug!!!! mat或者texture不存在, {}, {}", caller, NameOrNull(material),
               NameOrNull(atlas));
    WebGLBundleCache::ReleaseAssetBundle(bundleName);
    return nullptr;
  }

  material->SetMainTexture(atlas);
  texts.Walk([&](const auto* node) {
    Object* text = node->Value.Get();
    if (!text) return;
    SetHidden(*text, false);
    SetArtAtlas(*text, *atlas);
  });
  if (auto* profile = ProfileHooks::listener) {
    profile->OnLoadAsset(bundleName, assetName, atlas, WebGLMemory::CalcAssetMemSize(atlas));
  }
  // Comes after the load: the archive may close, while the atlas stays in memory for the material.
  WebGLBundleCache::TryAssetBundleUnloadFalse(bundleName);
  return atlas;
}

}  // namespace Quorvel
