#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/canvas/text/rich_text.h"
#include "platform/canvas/text/text_settings.h"

namespace Engine {

/// The measuring half of text layout: styles, advances and line breaks, without a glyph being rasterized.
class TextFlow {
 public:
  enum class Kind : uint8_t {
    Glyph,
    /// Has a quad of no width: a no-break space, a control character or the second half of a pair.
    Blank,
    /// A blank after which a line may break, and which may hang beyond the line's end.
    Space,
    Tab,
    LineFeed,
    Label,
  };

  /// One UTF-16 unit.
  struct Cell {
    char32_t code = 0;
    Kind kind = Kind::Glyph;
    TextStyle style;
    int pixelSize = 0;
    float advance = 0;
  };

  struct Line {
    int begin = 0, end = 0;
    /// Without the spaces at which it wrapped.
    float width = 0;
    LineMetrics metrics;
    float leading = 0;
  };

  /// Starts on a new text. `settings` must have a font.
  void Read(std::u16string_view text, const TextGenerationSettings& settings);
  /// Breaks the text into lines no wider than `width`, its plain characters being `pixelSize` large.
  void Break(int pixelSize, float width);
  /// A size in units as the font's pixels; 0 stands for the font's own size.
  int PixelSize(int size) const;

  std::span<const Cell> Cells() const { return cells_; }
  /// Never empty.
  std::span<const Line> Lines() const { return lines_; }
  float Width() const;
  /// From the top of the first line to the bottom of the last of `lineCount` lines.
  float Height(size_t lineCount) const;
  float Height() const { return Height(lines_.size()); }
  /// How many lines fit whole into `height`; at least one.
  size_t LinesWithin(float height) const;
  bool FitsInto(Vector2 size) const;

 private:
  void ApplyLabels(std::u16string_view text, uint8_t textAlpha);
  void Measure(int pixelSize);
  /// Where the line that starts at `begin` ends.
  int FindLineEnd(int begin, float width);
  void AddLine(int begin, int end, int pixelSize);

  Font* font_ = nullptr;
  float scaleFactor_ = 1;
  float lineSpacing_ = 1;
  float tabWidth_ = 0;
  std::vector<Cell> cells_;
  std::vector<Line> lines_;
  std::vector<RichLabel> labels_;
  std::vector<TextStyle> outerStyles_;
};

}  // namespace Engine
