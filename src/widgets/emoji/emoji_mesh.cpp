#include "widgets/emoji/emoji_mesh.h"

#include <algorithm>
#include <array>
#include <ranges>
#include <utility>

#include "platform/canvas/text/font.h"

namespace Engine {
namespace {

constexpr size_t kCorners = 4;
constexpr size_t kTopLeft = 0, kBottomRight = 2;
constexpr Vector4 kFlashUV{-1, -1, 0, 0};
/// Keeps the filter off the neighbours in the atlas, as a fraction of the picture's width.
constexpr float kEmojiInset = 1.f / 64;

using Quad = std::array<SimpleUIVertex, kCorners>;

/// A character that has a quad.
struct DrawnGlyph {
  const CharInfo& info;
  VertexWriter::Quad corners;
  int line;

  Rect Box() const {
    const Vector3 topLeft = corners[kTopLeft].position, bottomRight = corners[kBottomRight].position;
    return Rect::MinMax(topLeft.x, bottomRight.y, bottomRight.x, topLeft.y);
  }
};

template <class Visit>
void ForEachGlyph(const EmojiLayout& layout, Visit&& visit) {
  const TextGenerator& generator = layout.generator;
  const std::span<const UILineInfo> lines = generator.Lines();
  for (int i = 0, line = 0; i < generator.CharacterCountVisible(); ++i) {
    while (line + 1 < std::ssize(lines) && lines[line + 1].startCharIdx <= i) ++line;
    const int quad = generator.Characters()[i].quad;
    if (quad < 0) continue;
    visit(DrawnGlyph{layout.parsed.Chars()[i], generator.Vertices().subspan(quad * kCorners).first<kCorners>(), line});
  }
}

/// A run of glyphs reaches to the last one's right edge, and is as high as the tallest.
void Extend(Rect& run, const Rect& glyph) {
  run.width = glyph.XMax() - run.x;
  if (glyph.height <= run.height) return;
  run.y = glyph.y;
  run.height = glyph.height;
}

void MakeEmoji(Quad& quad, const EmojiInfo& emoji, float paddingY, bool hasAtlas) {
  const float inset = emoji.size_x * kEmojiInset;
  const float left = emoji.x + inset, right = emoji.x + emoji.size_x - inset;
  const float bottom = emoji.y + inset, top = emoji.y + emoji.size_y - inset;
  const std::array<Vector4, kCorners> uvs{{{left, bottom}, {right, bottom}, {right, top}, {left, top}}};
  std::ranges::reverse(quad);
  for (size_t i = 0; i < kCorners; ++i) {
    quad[i].position.y -= paddingY;
    quad[i].uv1 = uvs[i];
    if (!hasAtlas) quad[i].color = Color32::Clear();
  }
}

/// Draws one line for each underlined range on each line of text, in the colour of the range's first glyph. It runs on
/// across an emoji that keeps the range, as in entity texts, though the emoji counts for neither its length nor its
/// place; an emoji that the parse took out of the range, as classic texts do, ends the line on either side.
class UnderLineBuilder {
 public:
  UnderLineBuilder(VertexWriter& stream, const EmojiMeshStyle& style, const TextGenerationSettings& settings,
                   float lift, float unitsPerPixel)
      : stream_(stream), style_(style), settings_(settings), lift_(lift), unitsPerPixel_(unitsPerPixel) {}

  void Add(const DrawnGlyph& glyph) {
    if (glyph.info.lineIndex != lineIndex_ || glyph.line != line_) EndRun();
    if (glyph.info.lineIndex != lineIndex_) color_.reset();
    lineIndex_ = glyph.info.lineIndex;
    line_ = glyph.line;
    if (!glyph.info.Has(underLineLayer) || glyph.info.Has(emojiLayer)) return;

    if (!color_) color_ = glyph.corners[kTopLeft].color;
    if (!run_) run_ = glyph.Box();
    Extend(*run_, glyph.Box());
  }

  void EndRun() {
    if (run_) CreateLine(*run_);
    run_.reset();
  }

 private:
  void CreateLine(const Rect& run) {
    Font& font = *settings_.font;
    if (!font.HasCharacter(U'_')) return;
    const int size = Math::Clamp(settings_.fontSize > 0 ? settings_.fontSize : font.FontSize(), 1, Font::kLargestSize);
    const float thickness = style_.lineScale * font.RequestGlyph(U'_', size, settings_.fontStyle).quad.height;
    const float top = lift_ + run.YMax() - run.height * static_cast<float>(style_.lineMode) / 2;
    const auto corner = [&](float x, float y) { return SimpleUIVertex{Vector3{x, y, 0} * unitsPerPixel_, *color_}; };
    stream_.WriteUIVertexQuadPosColorUV1(Quad{corner(run.XMin(), top), corner(run.XMax(), top),
                                              corner(run.XMax(), top - thickness),
                                              corner(run.XMin(), top - thickness)});
  }

  VertexWriter& stream_;
  const EmojiMeshStyle& style_;
  const TextGenerationSettings& settings_;
  const float lift_;
  const float unitsPerPixel_;
  std::optional<Rect> run_;
  std::optional<Color32> color_;
  int32_t lineIndex_ = -1;
  int line_ = 0;
};

}  // namespace

void WriteEmojiMesh(VertexWriter& stream, const EmojiLayout& layout, const EmojiMeshStyle& style,
                    const TextGenerationSettings& settings, bool hasAtlas) {
  bool showsEmoji = false;
  ForEachGlyph(layout, [&](const DrawnGlyph& glyph) { showsEmoji = showsEmoji || glyph.info.Has(emojiLayer); });

  const Vector3 lift{0, showsEmoji ? style.textOffect : 0, 0};
  // Which placeholder of a long emoji this is: strips are drawn once, from the first.
  int longCell = 0;
  ForEachGlyph(layout, [&](const DrawnGlyph& glyph) {
    const bool isEmoji = glyph.info.Has(emojiLayer);
    const EmojiInfo& emoji = glyph.info.emoji;
    const bool isLong = isEmoji && emoji.IsLongEmoji();
    const int cell = isLong ? std::exchange(longCell, (longCell + 1) % emoji.PlaceholderCount()) : 0;
    if (!isLong) longCell = 0;
    if (isLong && style.longEmojiAsStrips) {
      if (cell > 0) return;
      const Vector3 down{0, style.longEmojiPaddingY, 0};
      const Color32 color = hasAtlas ? glyph.corners[kTopLeft].color : Color32::Clear();
      return WriteLongEmoji(stream, emoji, glyph.corners[kTopLeft].position * layout.unitsPerPixel - down,
                            glyph.corners[kBottomRight].position * layout.unitsPerPixel - down, color);
    }
    Quad quad;
    std::ranges::copy(glyph.corners, quad.begin());
    if (isEmoji) MakeEmoji(quad, emoji, style.emojiPaddingY, hasAtlas);
    for (SimpleUIVertex& corner : quad) {
      corner.position = corner.position * layout.unitsPerPixel + lift;
      if (!isEmoji && glyph.info.Has(flashLayer)) corner.uv1 = kFlashUV;
    }
    stream.WriteUIVertexQuadPosColorUV1(quad);
  });

  UnderLineBuilder underLines(stream, style, settings, style.lineOffset + (showsEmoji ? style.textOffectLine : 0),
                              layout.unitsPerPixel);
  ForEachGlyph(layout, [&](const DrawnGlyph& glyph) { underLines.Add(glyph); });
  underLines.EndRun();
}

void WriteLongEmoji(VertexWriter& stream, const EmojiInfo& emoji, Vector3 topLeft, Vector3 bottomRight, Color32 color) {
  const float cellWidth = bottomRight.x - topLeft.x;
  if (cellWidth <= 0) return;
  const float size = emoji.size_x;
  const float inset = size * kEmojiInset;
  const Vector4 marksLong{1, 1, 0, 0};
  float left = topLeft.x;
  // One strip for each row of the atlas that the cells run through; the grid walk is the table's own.
  for (int k = 0, count = emoji.PlaceholderCount(); k < count;) {
    const std::optional<EmojiInfo> cell = emoji.Cell(k);
    if (!cell) return;
    const int run = std::min(Math::FloorToInt(1 / size) - Math::FloorToInt(cell->x / size), count - k);
    const float u = cell->x, v = cell->y;
    const float right = left + cellWidth * static_cast<float>(run);
    const float uRight = u - inset + size * static_cast<float>(run);
    const auto corner = [&](float x, float y, float cu, float cv) {
      return SimpleUIVertex{{x, y, topLeft.z}, color, marksLong, {cu, cv, 0, 0}};
    };
    stream.WriteUIVertexQuadPosColorUV1(
        Quad{corner(left, topLeft.y, u + inset, v + size - inset), corner(right, topLeft.y, uRight, v + size - inset),
             corner(right, bottomRight.y, uRight, v + inset), corner(left, bottomRight.y, u + inset, v + inset)});
    k += run;
    left = right;
  }
}

void EmojiButtonRects::Build(const EmojiLayout& layout) {
  Clear();
  ForEachGlyph(layout, [&](const DrawnGlyph& glyph) {
    const Rect box = Rect::At(glyph.Box().Position() * layout.unitsPerPixel, glyph.Box().Size() * layout.unitsPerPixel);
    if (!glyph.info.Has(buttonLayer) || box.width <= 0) return;

    // Searched from the end, where the index almost always is. Each index needs a dozen characters of markup, so even
    // hostile text keeps this search short, and a rebuild allocates nothing once the list has its room.
    const auto last = std::ranges::find(areas_ | std::views::reverse, glyph.info.buttonIndex, &Area::buttonIndex);
    const bool isNewIndex = last == areas_.rend();
    if (!isNewIndex && last->line == glyph.line) return Extend(last->rect, box);
    const size_t rank = isNewIndex ? areas_.size() : last->rank;
    areas_.push_back({glyph.info.buttonIndex, box, glyph.line, rank});
  });
}

std::optional<int32_t> EmojiButtonRects::Hit(Vector2 point, Vector2 scale) const {
  const Area* hit = nullptr;
  for (const Area& area : areas_) {
    const Vector2 offset = point - area.rect.Center();
    const bool isInside =
        std::abs(offset.x) <= area.rect.width * scale.x / 2 && std::abs(offset.y) <= area.rect.height * scale.y / 2;
    if (isInside && (!hit || area.rank < hit->rank)) hit = &area;
  }
  return hit ? std::optional(hit->buttonIndex) : std::nullopt;
}

}  // namespace Engine
