/*
 * Lays out text as quads, character positions and line records, and answers preferred sizes.
 * Populate reads the text into the shared flow, settles the pixel size, and has a Writer fill the
 * generator's tables. It keeps its input, so that an unchanged request returns at once. The
 * preferred sizes use the same flow but leave the generator's tables alone. Since flow is shared,
 * its contents hold only until the next layout or measurement, whichever generator asks for it.
 */
#include "platform/canvas/text/text_generator.h"

#include <algorithm>

#include "platform/canvas/text/font.h"
#include "platform/canvas/text/text_flow.h"
#include "platform/canvas/text/utf16.h"

namespace Engine {
namespace {

using Kind = TextFlow::Kind;

constexpr int kQuadCorners = 4;

// Layouts never nest, so all generators share their working room.
TextFlow flow;

// The view points into a static buffer that the next call overwrites, so it must be used up before
// then.
std::u16string_view Widened(std::string_view text) {
  static std::u16string units;
  ToUtf16(text, units);
  return units;
}

Vector2 PixelExtents(const TextGenerationSettings& settings) {
  return settings.generationExtents * settings.scaleFactor;
}

// An infinite width means that no character overflows, so lines end at line feeds alone.
float WrapWidth(const TextGenerationSettings& settings) {
  return settings.horizontalOverflow == HorizontalWrapMode::Wrap ? PixelExtents(settings).x : Math::kInfinity;
}

int LargestPixelSize(const TextGenerationSettings& settings) {
  return flow.PixelSize(settings.resizeTextForBestFit ? settings.resizeTextMaxSize : settings.fontSize);
}

/// Leaves the flow broken into lines at the size that the settings ask for, and returns that size.
int BreakLines(const TextGenerationSettings& settings) {
  int high = LargestPixelSize(settings);
  if (settings.resizeTextForBestFit) {
    // The minimum is raised to 1 because PixelSize takes 0 for the font's own size. Capping it at
    // high keeps the range valid when the minimum exceeds the maximum.
    int low = std::min(flow.PixelSize(std::max(settings.resizeTextMinSize, 1)), high);
    while (low < high) {
      // Rounds up so that the range shrinks each time: from 10 and 11 the middle is 11, while 10
      // would repeat forever if it fitted. The lower bound itself is not tried, so it is the
      // result when nothing larger fits.
      const int middle = (low + high + 1) / 2;
      flow.Break(middle, WrapWidth(settings));
      if (flow.FitsInto(PixelExtents(settings))) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
  }
  // The last size tried may not be the one chosen, so the lines are broken once more.
  flow.Break(high, WrapWidth(settings));
  return high;
}

}  // namespace

// Moves each float of b that is nearly equal to a's onto a's value and then compares whole
// settings, so fields that are not snapped here must match exactly.
bool Near(const TextGenerationSettings& a, const TextGenerationSettings& b) {
  TextGenerationSettings snapped = b;
  const auto snap = [](float& value, float to) { value = Math::Approximately(value, to) ? to : value; };
  for (int channel = 0; channel < 4; ++channel) snap(snapped.color[channel], a.color[channel]);
  for (int axis = 0; axis < 2; ++axis) {
    snap(snapped.generationExtents[axis], a.generationExtents[axis]);
    snap(snapped.pivot[axis], a.pivot[axis]);
  }
  snap(snapped.scaleFactor, a.scaleFactor);
  snap(snapped.lineSpacing, a.lineSpacing);
  return snapped == a;
}

/// Turns the flow's lines into a generator's quads and tables. Lines are written downwards from the origin and then
/// moved into place, since aligning by geometry needs the glyphs first.
class TextGenerator::Writer {
 public:
  Writer(TextGenerator& generator, const TextGenerationSettings& settings)
      : out_(generator), settings_(settings), font_(*settings_.font), anchor_(AnchorPivot(settings_.textAnchor)) {}

  void Write() {
    out_.vertices_.clear();
    out_.lines_.clear();
    out_.characters_.clear();
    const Vector2 size = PixelExtents(settings_);
    // Places the pivot at the origin: a width of 200 with pivot 0.5 runs from -100 to 100.
    extents_ = {-settings_.pivot.x * size.x, -settings_.pivot.y * size.y, size.x, size.y};

    const bool truncates = settings_.verticalOverflow == VerticalWrapMode::Truncate && !settings_.generateOutOfBounds;
    const size_t lineCount = truncates ? flow.LinesWithin(size.y) : flow.Lines().size();
    for (const TextFlow::Line& line : flow.Lines().first(lineCount)) WriteLine(line);

    out_.visibleCount_ = static_cast<int>(out_.characters_.size());
    // Characters of truncated lines, and one extra entry past the end of the text, get the cursor
    // position at the end of the last written line. This must follow the visible count and precede
    // the vertical shift, which moves these entries too.
    out_.characters_.resize(flow.Cells().size() + 1, {.cursorPos = {lineEndX_, out_.lines_.back().topY}});
    AlignVertically(flow.Height(lineCount));
  }

 private:
  /// The stretch of one axis that something covers.
  struct Reach {
    // The inverted infinite range is the empty one, so the first Add replaces both ends.
    float min = Math::kInfinity, max = -Math::kInfinity;

    void Add(float from, float to) { *this = {std::min(min, from), std::max(max, to)}; }
    bool IsEmpty() const { return min > max; }
  };

  /// How far to move something so that it sits at the anchor. Whole pixels from the extents' edge keep glyphs sharp.
  float AlignmentShift(int axis, Reach box, Reach ink) const {
    const Reach content = settings_.alignByGeometry && !ink.IsEmpty() ? ink : box;
    const float slack = extents_.Size()[axis] - (content.max - content.min);
    // For extents from -100 to 100, content from 0 to 50 and anchor 0.5, the slack is 150 and the
    // shift -100 + 75 - 0 = -25, which leaves the content at -25 to 25. Rounding applies to the
    // offset from the edge, not to the edge itself.
    return extents_.Min()[axis] + Math::Round(slack * anchor_[axis]) - content.min;
  }

  void WriteLine(const TextFlow::Line& line) {
    const size_t firstVertex = out_.vertices_.size();
    Vector2 pen{0, top_ - line.metrics.ascent};
    Reach inkX;
    for (const TextFlow::Cell& cell : flow.Cells().subspan(line.begin, line.end - line.begin)) {
      const bool hasQuad = cell.kind == Kind::Glyph || cell.kind == Kind::Blank || cell.kind == Kind::Space;
      const int quad = hasQuad ? static_cast<int>(out_.vertices_.size()) / kQuadCorners : -1;
      // One entry is added for each cell, labels included, so entries can be found by text index.
      // Cells without a quad store -1.
      out_.characters_.push_back({{pen.x, top_}, cell.advance, quad});
      if (hasQuad) WriteQuad(cell, pen, inkX);
      pen.x += cell.advance;
    }

    const float shift = AlignmentShift(0, {0, line.width}, inkX);
    // The line's width and ink are complete only now, so its vertices and characters are moved
    // afterwards. Both spans run to the end because later lines are not written yet.
    for (SimpleUIVertex& vertex : std::span(out_.vertices_).subspan(firstVertex)) vertex.position.x += shift;
    for (UICharInfo& character : std::span(out_.characters_).subspan(line.begin)) character.cursorPos.x += shift;
    lineEndX_ = pen.x + shift;
    textX_.Add(shift, shift + line.width);

    out_.lines_.push_back({line.begin, top_, line.metrics.height + line.leading, line.leading});
    top_ -= out_.lines_.back().height;
  }

  void WriteQuad(const TextFlow::Cell& cell, Vector2 pen, Reach& inkX) {
    const Glyph glyph =
        cell.kind == Kind::Glyph ? font_.RequestGlyph(cell.code, cell.pixelSize, cell.style.fontStyle) : Glyph{};
    // Blanks and empty glyphs do not widen the ink, so they have no say in alignment by geometry.
    // They still get four vertices, which keeps the quad index equal to the vertex count divided
    // by 4.
    if (glyph.ink.width > 0) {
      inkX.Add(pen.x + glyph.ink.XMin(), pen.x + glyph.ink.XMax());
      inkY_.Add(pen.y + glyph.ink.YMin(), pen.y + glyph.ink.YMax());
    }
    const Vector2 min = pen + glyph.quad.Min();
    const Vector2 max = pen + glyph.quad.Max();
    const Rect& uv = glyph.uv;
    const Color32 color = cell.style.color;
    out_.vertices_.push_back({{min.x, max.y}, color, {uv.XMin(), uv.YMax()}});
    out_.vertices_.push_back({{max.x, max.y}, color, {uv.XMax(), uv.YMax()}});
    out_.vertices_.push_back({{max.x, min.y}, color, {uv.XMax(), uv.YMin()}});
    out_.vertices_.push_back({{min.x, min.y}, color, {uv.XMin(), uv.YMin()}});
  }

  void AlignVertically(float height) {
    // Lines were written downwards from 0, so the box of the text is -height to 0 before the
    // shift.
    const float shift = AlignmentShift(1, {-height, 0}, inkY_);
    for (SimpleUIVertex& vertex : out_.vertices_) vertex.position.y += shift;
    for (UICharInfo& character : out_.characters_) character.cursorPos.y += shift;
    for (UILineInfo& line : out_.lines_) line.topY += shift;
    out_.rectExtents_ = settings_.updateBounds ? Rect::MinMax(textX_.min, shift - height, textX_.max, shift) : extents_;
  }

  TextGenerator& out_;
  const TextGenerationSettings& settings_;
  Font& font_;
  const Vector2 anchor_;
  Rect extents_;
  float top_ = 0;
  float lineEndX_ = 0;
  Reach textX_;
  Reach inkY_;
};

bool TextGenerator::Populate(std::u16string_view text, const TextGenerationSettings& settings) {
  const Font* font = settings.font.Get();
  if (!font) {
    *this = {};
    return false;
  }
  // The texture version is part of the test because stored texture coordinates go stale when the
  // font's texture changes, even if text and settings do not.
  if (isValid_ && keptTextureVersion_ == font->TextureVersion() && text == keptText_ && settings == keptSettings_) {
    return true;
  }

  flow.Read(text, settings);
  fontSizeUsed_ = BreakLines(settings);
  // A texture that grows under the layout spoils the quads written so far.
  do {
    // The version is noted before writing, so a change caused by any glyph request in this pass is
    // noticed and the pass repeated. A new Writer starts again at the top, and Write clears the
    // tables, so nothing is left of the spoiled pass.
    keptTextureVersion_ = font->TextureVersion();
    Writer(*this, settings).Write();
  } while (keptTextureVersion_ != font->TextureVersion());
  keptText_ = text;
  keptSettings_ = settings;
  isValid_ = true;
  return true;
}

bool TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings) {
  return Populate(Widened(text), settings);
}

// Ignores the wrap mode and measures unwrapped lines. With best fit on, the size is the largest
// allowed, not the one Populate would choose. The result is in pixels, scale factor included, and
// is 0 without a font.
float TextGenerator::GetPreferredWidth(std::u16string_view text, const TextGenerationSettings& settings) {
  if (!settings.font) return 0;
  flow.Read(text, settings);
  flow.Break(LargestPixelSize(settings), Math::kInfinity);
  return flow.Width();
}

// Unlike the width, the height depends on the extents: in wrap mode the text is broken at their
// width first.
float TextGenerator::GetPreferredHeight(std::u16string_view text, const TextGenerationSettings& settings) {
  if (!settings.font) return 0;
  flow.Read(text, settings);
  flow.Break(LargestPixelSize(settings), WrapWidth(settings));
  return flow.Height();
}

float TextGenerator::GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
  return GetPreferredWidth(Widened(text), settings);
}

float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings) {
  return GetPreferredHeight(Widened(text), settings);
}

}  // namespace Engine
