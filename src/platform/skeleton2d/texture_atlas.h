#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/io/result.h"

namespace Engine {

/// The pages and regions of a texture atlas in its plain text form: a page's file name on a line of its own, followed
/// by its `key: values` lines; then each region's name and its indented lines (`bounds` or `xy` and `size`, `offsets`
/// or `offset` and `orig`, `rotate`). A blank line ends a page's regions.
class TextureAtlas {
 public:
  struct Page {
    std::string name;
    int width = 0;
    int height = 0;
  };

  struct Region {
    std::string name;
    int page = 0;
    /// In pixels of the page, from its top left, as packed (width and height are swapped when rotated).
    int x = 0, y = 0, width = 0, height = 0;
    /// Texture coordinates counted from the bottom left: (u, v) at the region's bottom left as drawn, (u2, v2) at
    /// its top right.
    float u = 0, v = 0, u2 = 0, v2 = 0;
    /// Turned 90 degrees clockwise in the page.
    bool rotate = false;
    /// The trimmed picture's place in its original size, from the bottom left.
    float offsetX = 0, offsetY = 0;
    float originalWidth = 0, originalHeight = 0;
  };

  static Result<TextureAtlas> Parse(std::string_view text);

  const std::vector<Page>& Pages() const { return pages_; }
  const std::vector<Region>& Regions() const { return regions_; }
  /// Null when there is none of that name.
  const Region* FindRegion(std::string_view name) const;

 private:
  std::vector<Page> pages_;
  std::vector<Region> regions_;
};

}  // namespace Engine
