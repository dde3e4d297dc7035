/*
 * Moves the finished glyph quads of a text, four vertices each, without adding or removing any.
 * Spacing by line or column numbers only the characters that take a place, whereas SpaceCharacters
 * numbers all drawn ones and SpaceQuads ignores the layout. The offset follows from that number,
 * and QuadOf leads from a character to its quad. Where the text is read, its indices must match
 * those of the generator's characters.
 */
#include "widgets/mesh/glyph_spacing.h"

#include <algorithm>

namespace Engine {
namespace {

constexpr int kCorners = 4;

/// Empty if there is no such quad.
std::span<Vector3> CornersOf(VertexWriter& stream, int quad) {
  if (quad < 0 || quad >= stream.VertexCount() / kCorners) return {};
  return std::span(stream.positions).subspan(static_cast<size_t>(quad) * kCorners, kCorners);
}

void MoveQuad(VertexWriter& stream, int quad, Vector3 offset) {
  for (Vector3& corner : CornersOf(stream, quad)) corner += offset;
}

int QuadOf(const TextLayout& laidOut, int index) { return laidOut.generator.Characters()[index].quad; }

/// A tab has no quad but still takes its place in a line.
bool TakesPlace(const TextLayout& laidOut, int index) {
  return QuadOf(laidOut, index) >= 0 || laidOut.text[index] == u'\t';
}

int CountPlaces(const TextLayout& laidOut, int begin, int end) {
  int places = 0;
  for (int i = begin; i < end; ++i) places += TakesPlace(laidOut, i);
  return places;
}

/// The place in a row of `count` that stays where it is.
float FixedPlace(TextAlignMode mode, int count) {
  // Of 5 places, Left keeps place 0, Mid place 2 and Right place 4. With 4 places Mid is 1.5,
  // between two characters.
  return mode == TextAlignMode::Left ? 0 : static_cast<float>(count - 1) * (mode == TextAlignMode::Mid ? 0.5f : 1);
}

bool IsAlignMode(TextAlignMode mode) { return mode >= TextAlignMode::Left && mode <= TextAlignMode::Right; }

}  // namespace

void SpaceLetters(VertexWriter& stream, const TextLayout& laidOut, float gap) {
  const std::span<const UILineInfo> lines = laidOut.generator.Lines();
  for (size_t line = 0; line < lines.size(); ++line) {
    const int begin = lines[line].startCharIdx;
    const int end = line + 1 < lines.size() ? lines[line + 1].startCharIdx : laidOut.generator.CharacterCountVisible();
    // A space at the line's end is left out of the alignment, or centred and right-aligned lines
    // would sit too far to the left.
    const bool endsWithSpace = end > begin && laidOut.text[end - 1] == u' ';
    // Three letters with a gap of 10 and a pivot of 0.5 give 0.5 * 10 * 2 = 10, so they move by
    // -10, 0 and 10.
    const float lineOffset =
        AnchorPivot(laidOut.anchor).x * gap * (CountPlaces(laidOut, begin, end) - 1 - endsWithSpace);
    for (int i = begin, place = 0; i < end; ++i) {
      if (TakesPlace(laidOut, i)) MoveQuad(stream, QuadOf(laidOut, i), {gap * place++ - lineOffset, 0, 0});
    }
  }
}

void SpaceQuads(VertexWriter& stream, float gap, TextAlignMode mode) {
  if (!IsAlignMode(mode)) return;
  const int count = stream.VertexCount() / kCorners;
  const float fixed = FixedPlace(mode, count);
  for (int quad = 0; quad < count; ++quad) MoveQuad(stream, quad, {gap * (quad - fixed), 0, 0});
}

void SpaceCharacters(VertexWriter& stream, const TextLayout& laidOut, float gap, TextAlignMode mode) {
  if (!IsAlignMode(mode)) return;
  const int drawn = laidOut.generator.CharacterCountVisible();
  int textQuads = 0;
  for (int i = 0; i < drawn; ++i) textQuads = std::max(textQuads, QuadOf(laidOut, i) + 1);
  // Quads past the highest one that a character uses count as added. If "a\nb" has two quads and
  // the stream three, the row has 3 + 1 = 4 places.
  const int added = std::max(0, stream.VertexCount() / kCorners - textQuads);
  const float fixed = FixedPlace(mode, drawn + added);
  for (int i = 0; i < drawn; ++i) MoveQuad(stream, QuadOf(laidOut, i), {gap * (i - fixed), 0, 0});
  for (int i = 0; i < added; ++i) MoveQuad(stream, textQuads + i, {gap * (drawn + i - fixed), 0, 0});
}

void ExpandText(VertexWriter& stream, const TextLayout& laidOut, float slack, std::span<const int32_t> skips) {
  const int size = static_cast<int>(laidOut.text.size());
  if (slack < 0 || laidOut.generator.CharacterCountVisible() < size) return;
  // The slack is divided as if the text were one row in which a line feed fills a place too:
  // "ab\ncd" gives 4 + 1 - 1 = 4, so a slack of 40 makes each gap 10.
  const auto gaps = CountPlaces(laidOut, 0, size) + std::ranges::count(laidOut.text, u'\n') - 1 - std::ssize(skips);
  if (gaps <= 0) return;
  const float gap = slack / static_cast<float>(gaps);

  for (int begin = 0; begin < size;) {
    const int end = static_cast<int>(std::min<size_t>(laidOut.text.find(u'\n', begin), size));
    const int last = CountPlaces(laidOut, begin, end) - 1;
    const float lineOffset = AnchorPivot(laidOut.anchor).x * gap * last;
    for (int i = begin, place = 0, widened = 0; i < end; ++i) {
      if (!TakesPlace(laidOut, i)) continue;
      MoveQuad(stream, QuadOf(laidOut, i), {gap * widened - lineOffset, 0, 0});
      // With 4 places `last` is 3, so a skip of -1 means place 2, the gap before the last
      // character. The character after a skipped gap moves as far as the one before it.
      widened += std::ranges::none_of(skips, [&](int skip) { return place == (skip < 0 ? skip + last : skip); });
      ++place;
    }
    begin = end + 1;
  }
}

void SetInColumns(VertexWriter& stream, const TextLayout& laidOut, const TextColumns& columns) {
  const float fitting = columns.height / columns.rowStep;
  // A row step of 0 gives infinity or NaN, and a height below one row could make `perColumn` 0, by
  // which the loop divides.
  if (!std::isfinite(fitting) || fitting < 1) return;
  const int perColumn = Math::ToInt(fitting);

  int firstColumn = 0;
  int row = 0;  // Counted from the top of `firstColumn`, on through the columns that it has wrapped into.
  for (int i = 0; i < laidOut.generator.CharacterCountVisible(); ++i) {
    if (laidOut.text[i] == u'\n') {
      // A column that has just been filled opens the next one by itself.
      const bool isJustFilled = row > 0 && row % perColumn == 0 && laidOut.text[i - 1] != u'\n';
      // With 3 to a column, "abcd" ends at row 4, so a line feed adds 1 + 4 / 3 = 2 columns. After
      // "abc" the row stays 3, which already is the top of the next column; a second line feed
      // then adds 1 + 3 / 3 = 2 and leaves that column empty.
      if (!isJustFilled) firstColumn += 1 + std::exchange(row, 0) / perColumn;
    } else if (TakesPlace(laidOut, i)) {
      const Vector2 centre = columns.start + Vector2{columns.columnStep * (firstColumn + row / perColumn),
                                                     -columns.rowStep * (row % perColumn)};
      if (const std::span<Vector3> corners = CornersOf(stream, QuadOf(laidOut, i)); !corners.empty()) {
        // Half the sum of two opposite corners is the glyph's present centre. A tab has no corners
        // to move, but still advances the row below.
        MoveQuad(stream, QuadOf(laidOut, i), ToVector3(centre) - (corners[0] + corners[2]) / 2);
      }
      ++row;
    }
  }
}

}  // namespace Engine
