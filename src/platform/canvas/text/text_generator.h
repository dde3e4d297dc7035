#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/canvas/text/text_settings.h"
#include "platform/canvas/ui_vertex.h"

namespace Engine {

struct UILineInfo {
  /// In UTF-16 units of the laid-out string.
  int startCharIdx = 0;
  float topY = 0;
  /// Down to the top of the next line, so it includes the leading.
  float height = 0;
  /// What the line spacing adds below the line.
  float leading = 0;
};

struct UICharInfo {
  /// The top of a caret standing before the character.
  Vector2 cursorPos;
  float charWidth = 0;
  /// Which quad draws the character; -1 when it has none.
  int quad = -1;
};

/// Lays a string out and keeps the result. Results are in pixels (units times the scale factor) around the pivot.
///
/// Every UTF-16 unit gets one quad, in string order, except line feeds, tabs, rich labels that pair up and truncated
/// lines. Blanks and the second half of a surrogate pair get a quad of no width. Lines break after a space and around
/// Chinese, Japanese and Korean characters; a word longer than a line breaks anywhere. Main thread only.
class TextGenerator {
 public:
  /// Costs only a comparison while the string, the settings and the font's texture are what they were.
  /// False, with an empty result, when there is no font.
  bool Populate(std::u16string_view text, const TextGenerationSettings& settings);
  bool Populate(std::string_view text, const TextGenerationSettings& settings);
  /// Makes the next Populate lay out again.
  void Invalidate() { isValid_ = false; }

  /// The widest line without wrapping, and the height when wrapped at the extents. Both leave every kept layout
  /// alone and add nothing to the font's texture. With best fit they measure at the largest size.
  static float GetPreferredWidth(std::u16string_view text, const TextGenerationSettings& settings);
  static float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
  static float GetPreferredHeight(std::u16string_view text, const TextGenerationSettings& settings);
  static float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);

  /// Four to a quad: top left, top right, bottom right, bottom left.
  std::span<const SimpleUIVertex> Vertices() const { return vertices_; }
  /// The visible lines. An empty string has one, and so has the place after a final line feed.
  std::span<const UILineInfo> Lines() const { return lines_; }
  /// One for each unit of the string and one more for a caret at its end. Truncated ones stand at the visible end.
  std::span<const UICharInfo> Characters() const { return characters_; }
  /// How many units of the string lie on visible lines.
  int CharacterCountVisible() const { return visibleCount_; }
  /// The extents around the pivot, in pixels.
  Rect RectExtents() const { return rectExtents_; }
  /// The size that the text was laid out at, in pixels.
  int FontSizeUsed() const { return fontSizeUsed_; }

 private:
  class Writer;

  std::u16string keptText_;
  TextGenerationSettings keptSettings_;
  uint32_t keptTextureVersion_ = 0;
  bool isValid_ = false;

  std::vector<SimpleUIVertex> vertices_;
  std::vector<UILineInfo> lines_;
  std::vector<UICharInfo> characters_;
  int visibleCount_ = 0;
  Rect rectExtents_;
  int fontSizeUsed_ = 0;
};

}  // namespace Engine
