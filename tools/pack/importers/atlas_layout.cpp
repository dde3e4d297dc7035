/*
 * Packs boxes onto atlas pages in rows, tallest box first, each on the first row with room.
 * LayOutAtlas sorts the indexes once and lets OnShelves try page widths from 2048 down by halves.
 * CostOf ranks the results by the number of pages, then by their area.
 */
#include "tools/pack/importers/atlas_layout.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <tuple>

namespace Quorvel::Pack {
namespace {

/// A row of boxes, as high as the first.
struct Shelf {
  size_t page;
  int y;
  int usedWidth;
};

/// `order` is tallest first, so each box fits under every shelf that is open.
AtlasLayout OnShelves(std::span<const PixelSize> boxes, std::span<const size_t> order, int pageWidth) {
  AtlasLayout layout{std::vector<AtlasLayout::Place>(boxes.size())};
  std::vector<Shelf> shelves;
  for (const size_t index : order) {
    const auto [width, height] = boxes[index];
    // At page width 100, boxes of 60x40, 50x30 and 40x20 give a shelf at y 0, a second at y 40,
    // and then x 60 on the first again.
    auto shelf = std::ranges::find_if(shelves, [&](const Shelf& row) { return row.usedWidth + width <= pageWidth; });
    if (shelf == shelves.end()) {
      if (layout.pages.empty() || layout.pages.back().height + height > AtlasLayout::kMaxPageSide) {
        layout.pages.emplace_back();
      }
      shelf = shelves.insert(shelves.end(), {layout.pages.size() - 1, layout.pages.back().height, 0});
      layout.pages.back().height += height;
    }
    layout.places[index] = {shelf->page, shelf->usedWidth, shelf->y};
    shelf->usedWidth += width;
    layout.pages[shelf->page].width = std::max(layout.pages[shelf->page].width, shelf->usedWidth);
  }
  return layout;
}

auto CostOf(const AtlasLayout& layout) {
  int64_t area = 0;
  // The sum has 64 bits, since 512 full pages would already overflow a 32-bit int.
  for (const PixelSize page : layout.pages) area += int64_t{page.width} * page.height;
  return std::tuple(layout.pages.size(), area);
}

}  // namespace

AtlasLayout LayOutAtlas(std::span<const PixelSize> boxes) {
  if (boxes.empty()) return {};
  std::vector<size_t> order(boxes.size());
  std::iota(order.begin(), order.end(), 0);
  std::ranges::stable_sort(order, std::greater{}, [&](size_t index) { return boxes[index].height; });

  const int widest = std::ranges::max(boxes, {}, &PixelSize::width).width;
  AtlasLayout best = OnShelves(boxes, order, AtlasLayout::kMaxPageSide);
  // For a widest box of 300 this tries 1024 and 512. The lower limit of 1 ends the loop for boxes
  // without width, as halving reaches 0 and stays there.
  for (int width = AtlasLayout::kMaxPageSide / 2; width >= std::max(widest, 1); width /= 2) {
    if (AtlasLayout layout = OnShelves(boxes, order, width); CostOf(layout) < CostOf(best)) best = std::move(layout);
  }
  return best;
}

}  // namespace Quorvel::Pack
