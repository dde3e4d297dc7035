/*
 * Turns a text into styled cells and breaks them into measured lines, without asking for glyph
 * pictures. Read comes first and stores the font and scale that PixelSize and Break depend on;
 * Break then replaces the advances and lines, and may run again at another size on the same cells.
 * Width, Height and LinesWithin report on the latest Break, which leaves at least one line. Cell
 * indexes equal UTF-16 indexes in the text, and labels and lines refer to cells by them.
 */
#include "platform/canvas/text/text_flow.h"

#include <algorithm>

#include "platform/canvas/text/font.h"
#include "platform/canvas/text/utf16.h"

namespace Engine {
namespace {

using Kind = TextFlow::Kind;

constexpr int kSpacesPerTab = 4;
/// A rectangle sized from a preferred size comes back a rounding error smaller, and must still hold its text.
constexpr float kFitTolerance = 0.05f;

// The zero-width space counts as a Space so that a line can break there although it has no
// advance.
Kind KindOf(char32_t code) {
  switch (code) {
    case U'\n': return Kind::LineFeed;
    case U'\t': return Kind::Tab;
    case U' ':
    case U'\u200B':
    case U'\u3000': return Kind::Space;
    default: return code < U' ' || code == U'\u00A0' || code == U'\uFEFF' ? Kind::Blank : Kind::Glyph;
  }
}

bool IsIdeographic(char32_t code) {
  return (code >= 0x2E80 && code <= 0xD7AF) || (code >= 0xF900 && code <= 0xFAFF) ||
         (code >= 0xFF00 && code <= 0xFFEF) || (code >= 0x20000 && code <= 0x3FFFF);
}

// A space or tab allows a break after it whatever follows. Otherwise one side must be ideographic,
// and the punctuation lists keep a comma from starting a line and an opening bracket from ending
// one.
bool MayBreakBetween(const TextFlow::Cell& before, const TextFlow::Cell& after) {
  constexpr std::u32string_view kNeverFirst = U"，。、；：！？）》」』】”’…,.;:!?)]%";
  constexpr std::u32string_view kNeverLast = U"（《「『【“‘([";
  if (before.kind == Kind::Space || before.kind == Kind::Tab) return true;
  if (!IsIdeographic(before.code) && !IsIdeographic(after.code)) return false;
  return after.kind == Kind::Glyph && kNeverFirst.find(after.code) == kNeverFirst.npos &&
         kNeverLast.find(before.code) == kNeverLast.npos;
}

}  // namespace

void TextFlow::Read(std::u16string_view text, const TextGenerationSettings& settings) {
  font_ = settings.font.Get();
  scaleFactor_ = settings.scaleFactor;
  lineSpacing_ = settings.lineSpacing;

  const TextStyle plain{.fontStyle = settings.fontStyle, .color = ToColor32(settings.color)};
  cells_.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t code = CodePointAt(text, i);
    cells_.push_back({.code = code, .kind = KindOf(code), .style = plain});
    if (code > 0xFFFF) {
      // The second half of a surrogate pair gets its own cell, with code 0 and so no advance, to
      // keep cell and text indexes equal.
      cells_.push_back({.kind = Kind::Blank, .style = plain});
      ++i;
    }
  }
  if (settings.richText) ApplyLabels(text, plain.color.a);
}

void TextFlow::ApplyLabels(std::u16string_view text, uint8_t textAlpha) {
  FindRichLabels(text, labels_);
  if (labels_.empty()) return;

  outerStyles_.clear();
  TextStyle style = cells_.front().style;
  int next = 0;
  // Pairs nest, so the stack holds an outer style at each closing label, and after the last one
  // the style is plain again, which the remaining cells already have. A closing label that is
  // drawn does not advance next, so its cells take the restored style like ordinary text.
  for (const RichLabel& label : labels_) {
    for (; next < label.begin; ++next) cells_[next].style = style;
    if (label.isClosing) {
      style = outerStyles_.back();
      outerStyles_.pop_back();
    } else {
      outerStyles_.push_back(style);
      style = ApplyRichLabel(label.Content(text), style, textAlpha);
    }
    for (; label.isHidden && next < label.end; ++next) cells_[next].kind = Kind::Label;
  }
}

int TextFlow::PixelSize(int size) const {
  if (!font_->IsDynamic()) return font_->FontSize();
  const double scaled = static_cast<double>(size > 0 ? size : font_->FontSize()) * scaleFactor_;
  return Math::Clamp(Math::RoundToInt(scaled), 1, Font::kLargestSize);
}

void TextFlow::Break(int pixelSize, float width) {
  Measure(pixelSize);
  lines_.clear();
  const int count = static_cast<int>(cells_.size());
  // FindLineEnd returns an index beyond begin, even when one character is wider than the line, so
  // this loop ends.
  for (int begin = 0; begin < count; begin = lines_.back().end) AddLine(begin, FindLineEnd(begin, width), pixelSize);
  // Empty text gets one line, and a text ending in a line feed gets an empty last line, where a
  // caret can stand.
  if (cells_.empty() || cells_.back().kind == Kind::LineFeed) AddLine(count, count, pixelSize);
}

void TextFlow::Measure(int pixelSize) {
  // The minimum of 1 keeps FindLineEnd from taking a remainder by zero when the font's space has
  // no width.
  tabWidth_ = std::max(1.f, kSpacesPerTab * font_->Advance(U' ', pixelSize, FontStyle::Normal));
  for (Cell& cell : cells_) {
    cell.pixelSize = cell.style.size ? PixelSize(*cell.style.size) : pixelSize;
    const bool takesRoom =
        cell.kind != Kind::Label && cell.code >= U' ' && cell.code != U'\u200B' && cell.code != U'\uFEFF';
    const char32_t code = cell.code == U'\u00A0' ? U' ' : cell.code;
    cell.advance = takesRoom ? font_->Advance(code, cell.pixelSize, cell.style.fontStyle) : 0;
  }
}

int TextFlow::FindLineEnd(int begin, float width) {
  const Cell* previous = nullptr;
  int lastBreak = begin;
  float x = 0;
  for (int i = begin; i < std::ssize(cells_); ++i) {
    Cell& cell = cells_[i];
    if (cell.kind == Kind::LineFeed) return i + 1;
    // A tab reaches to the next stop, so its advance depends on the line's x: with stops 40 apart,
    // x = 50 gives 40 - 10 = 30, and x = 80 gives a full 40.
    if (cell.kind == Kind::Tab) cell.advance = tabWidth_ - std::fmod(x, tabWidth_);
    // What takes no room, such as a combining mark, stays with the character before it.
    if (cell.advance == 0 && cell.kind != Kind::Space) continue;

    if (previous && cell.kind != Kind::Space) {
      // The break is noted before the width test, so a line can end right before the character
      // that overflows. Spaces skip both steps and hang over the edge. With no break found, the
      // word is split at i.
      if (MayBreakBetween(*previous, cell)) lastBreak = i;
      if (x + cell.advance > width + kFitTolerance) return lastBreak > begin ? lastBreak : i;
    }
    x += cell.advance;
    previous = &cell;
  }
  return static_cast<int>(cells_.size());
}

void TextFlow::AddLine(int begin, int end, int pixelSize) {
  float width = 0;
  float widthWithoutSpaces = 0;
  int largest = 0;
  for (const Cell& cell : std::span(cells_).subspan(begin, end - begin)) {
    if (cell.kind == Kind::Label || cell.kind == Kind::LineFeed) continue;
    width += cell.advance;
    if (cell.kind != Kind::Space) widthWithoutSpaces = width;
    largest = std::max(largest, cell.pixelSize);
  }
  // A wrapped line drops its trailing spaces from the width, so that they do not disturb
  // alignment. The last line, or one ended by a line feed, keeps them.
  const bool isWrapped = end < std::ssize(cells_) && cells_[end - 1].kind != Kind::LineFeed;
  const LineMetrics metrics = font_->Metrics(largest > 0 ? largest : pixelSize);
  const float leading = Math::Round(metrics.height * (lineSpacing_ - 1));
  lines_.push_back({begin, end, isWrapped ? widthWithoutSpaces : width, metrics, leading});
}

float TextFlow::Width() const { return std::ranges::max(lines_, {}, &Line::width).width; }

float TextFlow::Height(size_t lineCount) const {
  float height = 0;
  for (const Line& line : Lines().first(lineCount)) height += line.metrics.height + line.leading;
  // Leading lies between lines, so the last one's is taken off. Two lines of height 20 and leading
  // 10 measure 50. The count must be at least 1.
  return height - lines_[lineCount - 1].leading;
}

size_t TextFlow::LinesWithin(float height) const {
  float top = 0;
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0 && top + lines_[i].metrics.height > height + kFitTolerance) return i;
    top += lines_[i].metrics.height + lines_[i].leading;
  }
  return lines_.size();
}

bool TextFlow::FitsInto(Vector2 size) const {
  return Width() <= size.x + kFitTolerance && Height() <= size.y + kFitTolerance;
}

}  // namespace Engine
