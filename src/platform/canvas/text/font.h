#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/canvas/text/glyph.h"
#include "platform/objects/callbacks/listeners.h"

namespace Engine {

class FontFace;
class GlyphAtlas;
class Material;
class Texture;

/// One character of a bitmap font.
struct BitmapCharacter {
  uint32_t code = 0;
  /// In pixels from the pen on the baseline.
  Rect quad;
  Rect uv;
  float advance = 0;

  void Describe(Fields& f);
};

/// A dynamic font rasterizes an outline file into a texture of its own, at whatever sizes are asked for. A bitmap font
/// has a fixed table of characters at one size, and draws them from its material's main texture.
class Font : public Asset {
  ENGINE_OBJECT(Font, Asset);

 public:
  /// Larger glyphs are drawn at this many pixels.
  static constexpr int kLargestSize = 500;

  Font();
  ~Font() override;

  /// Makes this a dynamic font. False, with nothing changed, when the bytes are no TrueType or OpenType font.
  bool LoadOutlines(std::vector<uint8_t> file);
  /// Makes this a bitmap font.
  void SetBitmapCharacters(int size, LineMetrics metrics, std::vector<BitmapCharacter> characters, Material* material);

  bool IsDynamic() const { return face_ != nullptr; }
  /// The size of a bitmap font's pictures; for a dynamic font, the size of texts that name none.
  int FontSize() const { return fontSize_; }
  /// A dynamic font's material and texture stay the same objects for its whole life.
  Material* GetMaterial();
  Texture* MainTexture();

  // Sizes are pixels. A bitmap font ignores size and style.
  bool HasCharacter(char32_t code) const;
  LineMetrics Metrics(int size) const;
  float Advance(char32_t code, int size, FontStyle style) const;
  /// Puts the glyph into the texture if it is not there. Safe inside a mesh build.
  /// The glyph is blank if this frame has asked for more than the largest texture holds.
  Glyph RequestGlyph(char32_t code, int size, FontStyle style);

  /// Changes whenever the texture coordinates handed out so far go stale.
  uint32_t TextureVersion() const { return textureVersion_; }
  /// Tells of that: after the canvases' pre-draw event and before they draw, never inside a mesh build.
  /// Listeners must rebuild their meshes at once.
  static Listeners<Font&>& TextureRebuilt();
  /// Raises that event where it is due and uploads new glyphs. The canvases call this every frame.
  static void SettleTextures();

  int64_t ByteSize() const override;
  void Describe(Fields& f) override;

 protected:
  void OnDestroy() override { DropOutlines(); }

 private:
  /// A glyph in the atlas, whose pixel position outlasts the atlas's growing.
  struct PlacedGlyph {
    Rect ink;
    Vector2 position;
    float advance = 0;
  };

  const BitmapCharacter* FindBitmapCharacter(char32_t code) const;
  /// Nothing when there is no room.
  std::optional<PlacedGlyph> Place(char32_t code, int size, FontStyle style);
  void DropGlyphs();
  void DropOutlines();
  void QueueSettling();
  void UploadAtlas();

  int fontSize_ = 16;
  Ref<Material> material_;

  std::unique_ptr<FontFace> face_;
  std::unique_ptr<GlyphAtlas> atlas_;
  std::unordered_map<uint64_t, PlacedGlyph> placed_;
  Ref<Texture> texture_;
  uint32_t textureVersion_ = 0;
  uint32_t announcedVersion_ = 0;
  bool isQueued_ = false;
  // Until the textures settle: whether the atlas has started over, and the least size that still found no room.
  bool hasStartedOver_ = false;
  std::optional<int> refusedSize_;

  LineMetrics bitmapMetrics_;
  std::vector<BitmapCharacter> bitmapCharacters_;  ///< In order of code.
};

}  // namespace Engine
