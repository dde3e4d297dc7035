#include "platform/canvas/text/glyph_atlas.h"

#include <algorithm>
#include <utility>

namespace Engine {
namespace {

/// Blank pixels around each glyph, which keep filtering from picking up a neighbour.
constexpr int kGap = 1;
constexpr int kSolidSide = 2;
/// Shelf heights are multiples of this, so that glyphs of nearly equal height share a shelf.
constexpr int kShelfStep = 4;
/// The last rows of the largest atlas are closed to tall glyphs, so that those cannot crowd out ordinary text.
constexpr int kTallShelf = 96;
constexpr int kTallLimit = GlyphAtlas::kLargestSide - 512;

}  // namespace

std::optional<Vector2Int> GlyphAtlas::Add(const GlyphBitmap& bitmap) {
  Shelf* shelf = ShelfFor(bitmap.width + 2 * kGap, bitmap.height + 2 * kGap);
  if (!shelf) return std::nullopt;
  const Vector2Int at{shelf->used + kGap, shelf->y + kGap};
  shelf->used += bitmap.width + 2 * kGap;

  for (int row = 0; row < bitmap.height; ++row) {
    std::ranges::copy(bitmap.pixels.subspan(row * bitmap.width, bitmap.width), &pixels_[(at.y + row) * width_ + at.x]);
  }
  const Rows written{at.y, at.y + bitmap.height};
  const bool isFirstChange = changed_.first == changed_.end;
  changed_ =
      isFirstChange ? written : Rows{std::min(changed_.first, written.first), std::max(changed_.end, written.end)};
  return at;
}

GlyphAtlas::Shelf* GlyphAtlas::ShelfFor(int cellWidth, int cellHeight) {
  const int shelfHeight = (cellHeight + kShelfStep - 1) / kShelfStep * kShelfStep;
  for (Shelf& shelf : shelves_) {
    if (shelf.height == shelfHeight && shelf.used + cellWidth <= width_) return &shelf;
  }
  const int top = shelves_.back().y + shelves_.back().height;
  const int limit = shelfHeight >= kTallShelf ? std::min(height_, kTallLimit) : height_;
  if (cellWidth > width_ || top + shelfHeight > limit) return nullptr;
  return &shelves_.emplace_back(Shelf{top, shelfHeight, 0});
}

bool GlyphAtlas::Grow() {
  if (height_ == kLargestSide && width_ == kLargestSide) return false;
  const int oldWidth = width_;
  const int oldHeight = height_;
  (height_ <= width_ ? height_ : width_) *= 2;

  const std::vector<uint8_t> old = std::exchange(pixels_, std::vector<uint8_t>(static_cast<size_t>(width_) * height_));
  for (int row = 0; row < oldHeight; ++row) std::copy_n(&old[row * oldWidth], oldWidth, &pixels_[row * width_]);
  changed_ = {0, height_};
  return true;
}

void GlyphAtlas::Clear() {
  pixels_.assign(static_cast<size_t>(width_) * height_, 0);
  for (int row = 0; row < kSolidSide; ++row) std::fill_n(&pixels_[row * width_], kSolidSide, 255);
  shelves_.assign(1, Shelf{0, kShelfStep, kSolidSide + kGap});
  changed_ = {0, height_};
}

GlyphAtlas::Rows GlyphAtlas::TakeChangedRows() { return std::exchange(changed_, {}); }

}  // namespace Engine
