/*
 * Turns caret indices into places in a laid-out text and back, with y growing upwards. Vertical
 * moves find the line through LineOf and then the first character there that is not left of the
 * old place. FitOneLine and FitLines choose which part of a text to show, while CaretAt and
 * ForEachRun give the rectangles for a caret and for a range of units.
 */
#include "widgets/text_entry/text_geometry.h"

namespace Engine {

int TextGeometry::LineOf(int index) const {
  int line = 0;
  while (line + 1 < LineCount() && LineStart(line + 1) <= index) ++line;
  return line;
}

float TextGeometry::LineBottom(int line) const {
  // Only the last line gets its leading back, so that FitLines does not count it against the
  // height.
  return lines_[line].topY - lines_[line].height + (line + 1 == LineCount() ? lines_[line].leading : 0);
}

float TextGeometry::LeftOf(int index) const {
  return index < std::ssize(characters_) ? characters_[index].cursorPos.x : 0;
}

int TextGeometry::FirstNotLeftOf(float x, int line) const {
  int index = LineStart(line);
  while (index < LineEnd(line) && LeftOf(index) < x) ++index;
  return index;
}

int TextGeometry::LineUp(int index) const {
  const int line = LineOf(index);
  return line == 0 || index >= std::ssize(characters_) ? 0 : FirstNotLeftOf(LeftOf(index), line - 1);
}

int TextGeometry::LineDown(int index, int textLength) const {
  const int line = LineOf(index);
  return line + 1 == LineCount() || index >= visible_ ? textLength : FirstNotLeftOf(LeftOf(index), line + 1);
}

int TextGeometry::GetCharacterIndexFromPosition(Vector2 point, bool multiLine) const {
  int line = 0;
  if (multiLine) {
    // A first line whose top is below zero gets a margin: with topY -10, a point must be above -5
    // to give the text's start.
    if (point.y > std::max(lines_[0].topY, lines_[0].topY / 2)) return 0;
    while (line < LineCount() && point.y <= lines_[line].topY - lines_[line].height) ++line;
    if (line == LineCount()) return visible_;
  }
  int index = LineStart(line);
  // A point at or past a character's middle belongs behind it: with characters 10 wide from 0, x =
  // 14 gives index 1.
  while (index < std::min(LineEnd(line), visible_) && point.x >= LeftOf(index) + characters_[index].charWidth / 2)
    ++index;
  return index;
}

DrawRange TextGeometry::FitOneLine(DrawRange range, int caret) const {
  float width = 0;
  const auto takes = [&](int index) {
    const bool fits = width + characters_[index].charWidth <= extents_.width;
    if (fits) width += characters_[index].charWidth;
    return fits;
  };
  caret = std::min(caret, visible_);
  range.end = std::min(range.end, visible_);
  // A caret past the shown end becomes the new end, and the range grows left from it. With room
  // for three equal characters, {0, 3} and caret 5 become {2, 5}, while {2, 5} and caret 1 become
  // {1, 4}.
  if (caret > range.end || (caret == range.end && range.start > 0)) {
    range = {caret, caret};
    while (range.start > 0 && takes(range.start - 1)) --range.start;
  } else {
    range.end = range.start = std::min(range.start, caret);
  }
  while (range.end < visible_ && takes(range.end)) ++range.end;
  return range;
}

DrawRange TextGeometry::FitLines(DrawRange range, int caret) const {
  const auto fit = [this](int top, int bottom) { return lines_[top].topY - LineBottom(bottom) <= extents_.height; };
  int first = LineOf(caret > range.end ? caret : std::min(caret, range.start));
  int last = first;
  bool roomAbove = true;
  if (caret <= range.end) {
    while (last + 1 < LineCount() && fit(first, last + 1)) ++last;
    // Lines above are added only once the last line is shown; otherwise the view would move up
    // without need.
    roomAbove = last + 1 == LineCount();
  }
  while (roomAbove && first > 0 && fit(first - 1, last)) --first;
  return {LineStart(first), LineEnd(last)};
}

Rect TextGeometry::CaretAt(int index) const {
  const UILineInfo& line = lines_[LineOf(index)];
  return {std::min(LeftOf(index), extents_.XMax()), line.topY - line.height, 0, line.height};
}

void TextGeometry::ForEachRun(int start, int end, const std::function<void(Rect)>& visit) const {
  end = std::min(end, static_cast<int>(characters_.size()));
  for (int line = LineOf(start); start < end && line < LineCount(); ++line) {
    // `end` is exclusive: with a second line from 5, the range from 3 to 8 gives one run over 3
    // and 4 and another over 5 to 7.
    const int last = std::min(LineEnd(line), end - 1);
    float right = LeftOf(last) + characters_[last].charWidth;
    if (right > extents_.XMax() || right < extents_.XMin()) right = extents_.XMax();
    visit(Rect::MinMax(LeftOf(start), lines_[line].topY - lines_[line].height, right, lines_[line].topY));
    start = last + 1;
  }
}

}  // namespace Engine
