#pragma once

#include <array>
#include <functional>
#include <string>

#include "foundation/containers/linked_list.h"
#include "loading/download/load_priority.h"
#include "platform/objects/object.h"

namespace Engine {
class Archive;
class Font;
class Material;
class Texture;
}  // namespace Engine

namespace Quorvel {

/// Entity data knows the first four.
enum class FontType : int32_t { DefaultTTF, ArtFont, BuildinMinTTF, MainSceneDefaultTTF, TitleTTF, MaxCount };

/// Downloads each kind of font once, hides the texts that wait for it, and hands it to them all on arrival. A failed
/// download is tried again for the next text. Each kind of window has one loader, which says how to reach its texts.
class FontLoader {
 public:
  /// The fonts that texts name, and the art font's material. It comes with the start-up pack.
  static constexpr std::string_view kFontsBundle = "uis/fonts_bundle";

  /// The font in the bundle "font_ttfs", and the one under "TTF/" in the package.
  static inline std::string defaultTTFAssetName = "default_ttf.ttf";
  static inline std::string builitinMinTTFName = "min_ttf";

  void TryLoadFont(FontType fontType, Object& text);
  /// Only the title font is counted, and unloaded with its last text.
  void TryReleaseFont(FontType fontType, Ref<Object> text);
  /// The text waits for nothing any more. One that is destroyed or recycled drops out by itself.
  void UntrackFontDirty(Object& text);
  void OnGameStop();

 protected:
  ~FontLoader() = default;

  /// Also marks the text dirty.
  virtual void SetFont(Object& text, Font* font) = 0;
  virtual void SetHidden(Object& text, bool hidden) = 0;
  /// The art font's material has a new atlas.
  virtual void SetArtAtlas(Object& text, Texture& atlas) = 0;
  /// The font of the texts that have none of their own.
  virtual Ref<Font>& DefaultFont() = 0;
  virtual void RebuildForFont(Font& font) = 0;

 private:
  enum class LoadState { None, Loading, LODLoaded, Loaded };

  struct Kind {
    LoadState state = LoadState::None;
    RLinkedList<Ref<Object>> waitingTexts;
  };

  Kind& KindOf(FontType fontType) { return kinds_[static_cast<size_t>(fontType)]; }
  void Wait(FontType fontType, Object& text);
  void Serve(FontType fontType, Font& font);
  /// `done` gets null on failure, and is not called after a restart.
  void Download(std::string_view bundleName, LoadPriority priority, std::function<void(Archive*)> done);

  void LoadDefaultFont();
  void LoadTitleFont();
  void LoadArtFont();
  void LoadHDArtFont(Ref<Material> material);
  Texture* TakeArtAtlas(std::string_view caller, Archive& bundle, std::string_view bundleName,
                        std::string_view assetName, Material* material);

  std::array<Kind, static_cast<size_t>(FontType::MaxCount)> kinds_;
  Ref<Font> loadedDefaultFont_;
  Ref<Font> titleFont_;
  Ref<Texture> artFonTextureLod1_;
  Ref<Texture> artFonTexture_;
  int titleFontRef_ = 0;
  int restartCount_ = 0;
};

}  // namespace Quorvel
