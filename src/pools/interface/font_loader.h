#pragma once

#include <string>

#include "platform/objects/object.h"

namespace Engine {
class Font;
class Texture;
}  // namespace Engine

namespace Quorvel {

/// Entity data knows the first four.
enum class FontType : int32_t { DefaultTTF, ArtFont, BuildinMinTTF, MainSceneDefaultTTF, TitleTTF, MaxCount };

/// Downloads each kind of font once, hides the texts that wait for it, and hands it to them all on arrival. A failed
/// download is tried again for the next text. Each kind of window has one loader, which says how to reach its texts.
class FontLoader {
 public:
  /// The font in the bundle "font_ttfs", and the one under "TTF/" in the package.
  static inline std::string defaultTTFAssetName = "default_ttf.ttf";
  static inline std::string builitinMinTTFName = "min_ttf";

  void TryLoadFont(FontType fontType, Object& text);
  /// Only the title font is counted, and unloaded with its last text.
  void TryReleaseFont(FontType fontType, Object& text);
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
};

}  // namespace Quorvel
