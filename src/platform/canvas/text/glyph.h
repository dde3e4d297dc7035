#pragma once

#include <cstdint>

#include "platform/math/rect.h"

namespace Engine {

enum class FontStyle : uint8_t { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

constexpr FontStyle operator|(FontStyle a, FontStyle b) {
  return static_cast<FontStyle>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool IsBold(FontStyle style) { return (style | FontStyle::Bold) == style; }
constexpr bool IsItalic(FontStyle style) { return (style | FontStyle::Italic) == style; }

/// The picture of one character at one size. Lengths are pixels, from the pen on the baseline with y up.
struct Glyph {
  /// The box that the character's strokes fill; empty for a blank.
  Rect ink;
  /// The box to draw: the ink and the fringe that filtering spreads it into.
  Rect quad;
  /// Where `quad` lies in the font's texture.
  Rect uv;
  float advance = 0;
};

/// The height of a line of one size, in pixels.
struct LineMetrics {
  /// From the top of the line down to the baseline.
  float ascent = 0;
  float height = 0;
};

}  // namespace Engine
