#pragma once

#include <optional>
#include <vector>

#include "platform/canvas/text/font_face.h"

namespace Engine {

/// Packs glyph bitmaps onto the shelves of one picture, a byte a pixel with row 0 at the bottom.
/// The corner at (0, 0) is opaque, so a quad with no texture coordinates draws solid: an underline or a caret.
class GlyphAtlas {
 public:
  static constexpr int kFirstSide = 512;
  static constexpr int kLargestSide = 4096;

  GlyphAtlas() { Clear(); }

  /// Where the bitmap's bottom left corner went; nothing when there is no room.
  std::optional<Vector2Int> Add(const GlyphBitmap& bitmap);
  /// Doubles the area; every glyph keeps its pixel position. False at the largest size.
  bool Grow();
  /// Drops every glyph and keeps the size.
  void Clear();

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::span<const uint8_t> Pixels() const { return pixels_; }

  struct Rows {
    int first = 0, end = 0;
  };
  /// The rows written since the last call.
  Rows TakeChangedRows();

 private:
  struct Shelf {
    int y = 0, height = 0, used = 0;
  };

  Shelf* ShelfFor(int cellWidth, int cellHeight);

  int width_ = kFirstSide;
  int height_ = kFirstSide;
  std::vector<uint8_t> pixels_;
  std::vector<Shelf> shelves_;
  Rows changed_;
};

}  // namespace Engine
