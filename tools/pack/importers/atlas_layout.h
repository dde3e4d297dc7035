#pragma once

#include <span>
#include <vector>

namespace Quorvel::Pack {

struct PixelSize {
  int width = 0;
  int height = 0;
};

/// Where boxes go on the pages of an atlas.
struct AtlasLayout {
  static constexpr int kMaxPageSide = 2048;

  struct Place {
    size_t page = 0;
    int x = 0;
    int y = 0;
  };

  /// One for each box, in the order given.
  std::vector<Place> places;
  std::vector<PixelSize> pages;
};

/// Uses as few pages as it can, and keeps them small. No box may be larger than a page.
AtlasLayout LayOutAtlas(std::span<const PixelSize> boxes);

}  // namespace Quorvel::Pack
