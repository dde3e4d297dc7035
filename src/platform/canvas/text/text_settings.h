#pragma once

#include "platform/canvas/text/glyph.h"
#include "platform/math/color.h"
#include "platform/objects/object.h"

namespace Engine {

class Font;

enum class TextAnchor : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

/// The anchor as a point of the unit square, (0, 0) being the lower left corner.
constexpr Vector2 AnchorPivot(TextAnchor anchor) {
  const int index = Math::Clamp(static_cast<int>(anchor), 0, static_cast<int>(TextAnchor::LowerRight));
  return {static_cast<float>(index % 3) / 2, 1 - static_cast<float>(index / 3) / 2};
}

enum class HorizontalWrapMode : uint8_t { Wrap = 0, Overflow = 1 };
/// Truncate drops the lines that do not fit whole, but never the first.
enum class VerticalWrapMode : uint8_t { Truncate = 0, Overflow = 1 };

/// Everything but the string that decides a layout. Sizes are in interface units.
struct TextGenerationSettings {
  Ref<Font> font;
  Color color = Color::White();
  /// 0 means the font's own size. A bitmap font is always laid out at its own size.
  int fontSize = 0;
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1;
  bool richText = false;
  TextAnchor textAnchor = TextAnchor::UpperLeft;
  /// Aligns the glyphs' ink instead of their advances and line heights.
  bool alignByGeometry = false;
  /// Uses the largest size between the two limits at which the text fits the extents.
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 0;
  int resizeTextMaxSize = 0;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  /// Pixels to a unit.
  float scaleFactor = 1;
  /// Makes RectExtents report the text's own box instead of the extents.
  bool updateBounds = false;
  Vector2 generationExtents;
  /// The point of the extents that is the origin of the result.
  Vector2 pivot;
  /// Keeps the lines that truncation would drop.
  bool generateOutOfBounds = false;

  bool operator==(const TextGenerationSettings&) const = default;
};

/// Like `==`, but floats need only be approximately equal.
bool Near(const TextGenerationSettings& a, const TextGenerationSettings& b);

}  // namespace Engine
