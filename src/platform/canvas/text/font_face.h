#pragma once

#include <array>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/canvas/text/glyph.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace Engine {

/// The coverage of one rasterized character, a byte a pixel.
struct GlyphBitmap {
  int width = 0, height = 0;
  /// From the pen to the bitmap's bottom left corner.
  int left = 0, bottom = 0;
  /// Row 0 is the bottom one.
  std::span<const uint8_t> pixels;
};

/// An outline font file. Sizes are pixels to the em; bold and italic are derived from the plain outlines.
class FontFace {
 public:
  /// Null when `file` is no scalable font. Of a collection, the first face is used.
  static std::unique_ptr<FontFace> Open(std::vector<uint8_t> file);
  ~FontFace();

  std::span<const uint8_t> File() const { return file_; }
  bool HasCharacter(char32_t code) { return Lookup(code).index != 0; }
  LineMetrics Metrics(int size) const;
  /// In whole pixels. Rasterizes nothing, so measuring text at many sizes is cheap.
  float Advance(char32_t code, int size, FontStyle style);
  /// A character that the font lacks gives its missing-glyph box. The pixels last until the next call.
  GlyphBitmap Rasterize(char32_t code, int size, FontStyle style);

 private:
  struct Character {
    uint32_t index = 0;
    /// As a share of the size; negative until looked up.
    float advance = -1;
  };

  explicit FontFace(std::vector<uint8_t> bytes) : file_(std::move(bytes)) {}
  const Character& Lookup(char32_t code);

  std::vector<uint8_t> file_;
  FT_LibraryRec_* library_ = nullptr;
  FT_FaceRec_* face_ = nullptr;
  int currentSize_ = 0;
  std::array<Character, 256> latinCharacters_;
  std::unordered_map<char32_t, Character> otherCharacters_;
  std::vector<uint8_t> pixels_;
};

}  // namespace Engine
