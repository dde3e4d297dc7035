#pragma once

#include <functional>

#include "platform/canvas/text/text_generator.h"

namespace Engine {

/// The units of a text that a field has room to show.
struct DrawRange {
  int start = 0;
  int end = 0;
};

/// Where the characters of a laid-out text are, for a caret. Everything is in the generator's pixels.
/// The layout must have at least one line.
class TextGeometry {
 public:
  explicit TextGeometry(const TextGenerator& layout)
      : lines_(layout.Lines()),
        characters_(layout.Characters()),
        visible_(layout.CharacterCountVisible()),
        extents_(layout.RectExtents()) {}

  /// The place above or below `index`. Beyond the first or the last line, that is the text's start or `textLength`.
  int LineUp(int index) const;
  int LineDown(int index, int textLength) const;
  /// The caret place nearest to a point.
  int GetCharacterIndexFromPosition(Vector2 point, bool multiLine) const;

  /// Moves the range as little as it takes to contain the caret, and fills the extents with it.
  DrawRange FitOneLine(DrawRange range, int caret) const;
  DrawRange FitLines(DrawRange range, int caret) const;

  /// As high as its line, and of no width.
  Rect CaretAt(int index) const;
  /// One rectangle for each line that the units from `start` to `end` touch.
  void ForEachRun(int start, int end, const std::function<void(Rect)>& visit) const;

 private:
  int LineCount() const { return static_cast<int>(lines_.size()); }
  int LineOf(int index) const;
  int LineStart(int line) const { return lines_[line].startCharIdx; }
  int LineEnd(int line) const { return line + 1 < LineCount() ? LineStart(line + 1) - 1 : visible_; }
  float LineBottom(int line) const;
  float LeftOf(int index) const;
  int FirstNotLeftOf(float x, int line) const;

  std::span<const UILineInfo> lines_;
  std::span<const UICharInfo> characters_;
  int visible_;
  Rect extents_;
};

}  // namespace Engine
