/*
 * Reads a line-based texture atlas into pages and regions, and finds regions by name. Parse walks
 * the text once, with inPage and region recording what the next line belongs to: a line without a
 * colon opens a page or a region, and a line with one sets a value on whichever is open. A second
 * pass over the regions then checks them against their pages and derives the texture coordinates.
 * It has to wait for the end of the text, since a region's box depends on several lines.
 */
#include "platform/skeleton2d/texture_atlas.h"

#include <array>
#include <charconv>

namespace Engine {
namespace {

// Carriage returns are cut only at the end, which is where lines ending in `\r\n` leave them.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

/// Up to four comma-separated integers; false if any is not one.
bool ReadInts(std::string_view text, std::array<int, 4>& out, int& count) {
  count = 0;
  while (!text.empty() && count < 4) {
    const size_t comma = text.find(',');
    const std::string_view part = Trim(text.substr(0, comma));
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), out[count]);
    // The number must fill the whole part, so `12px` is refused, while `2, 4` passes because each
    // part is trimmed first.
    if (error != std::errc() || end != part.data() + part.size() || part.empty()) return false;
    ++count;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return true;
}

}  // namespace

Result<TextureAtlas> TextureAtlas::Parse(std::string_view text) {
  TextureAtlas atlas;
  bool inPage = false;
  Region* region = nullptr;
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t newline = text.find('\n');
    const std::string_view raw = text.substr(0, newline);
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    ++lineNumber;
    const std::string_view line = Trim(raw);
    // A blank line closes the page, so the next line without a colon names a new one.
    if (line.empty()) {
      inPage = false;
      region = nullptr;
      continue;
    }
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      if (!inPage) {
        atlas.pages_.push_back({std::string(line)});
        inPage = true;
        region = nullptr;
      } else {
        // Points into a growing vector, which may move its elements. That is harmless because the
        // pointer is replaced each time a region is added.
        region = &atlas.regions_.emplace_back();
        region->name = line;
        region->page = static_cast<int>(atlas.pages_.size()) - 1;
      }
      continue;
    }
    if (!inPage) return Fail("texture atlas, line {}: a value before any page", lineNumber);
    const std::string_view key = Trim(line.substr(0, colon));
    const std::string_view value = Trim(line.substr(colon + 1));
    std::array<int, 4> ints{};
    int count = 0;
    // Tried for every key, but a failure counts only where `need` is called, so a value such as
    // `Linear` does no harm on other keys.
    const bool isNumbers = ReadInts(value, ints, count);
    auto need = [&](int wanted) -> Result<> {
      if (!isNumbers || count != wanted)
        return Fail("texture atlas, line {}: {} needs {} numbers", lineNumber, key, wanted);
      return {};
    };
    if (!region) {
      if (key == "size") {
        if (auto ok = need(2); !ok) return Failure{ok.Error()};
        if (ints[0] <= 0 || ints[1] <= 0) return Fail("texture atlas, line {}: a page has no size", lineNumber);
        atlas.pages_.back().width = ints[0];
        atlas.pages_.back().height = ints[1];
      }
      continue;  // format, filter, repeat and the like are the texture's own business
    }
    if (key == "rotate") {
      // Any other value, such as `false`, leaves the region unrotated.
      region->rotate = value == "true" || value == "90";
    } else if (key == "xy" || key == "size" || key == "orig" || key == "offset") {
      if (auto ok = need(2); !ok) return Failure{ok.Error()};
      if (key == "xy") region->x = ints[0], region->y = ints[1];
      if (key == "size") region->width = ints[0], region->height = ints[1];
      if (key == "orig")
        region->originalWidth = static_cast<float>(ints[0]), region->originalHeight = static_cast<float>(ints[1]);
      if (key == "offset") region->offsetX = static_cast<float>(ints[0]), region->offsetY = static_cast<float>(ints[1]);
    } else if (key == "bounds" || key == "offsets") {
      if (auto ok = need(4); !ok) return Failure{ok.Error()};
      if (key == "bounds") {
        // `bounds` carries in one line what `xy` and `size` carry in two, as `offsets` does for
        // `offset` and `orig`.
        region->x = ints[0], region->y = ints[1], region->width = ints[2], region->height = ints[3];
      } else {
        region->offsetX = static_cast<float>(ints[0]), region->offsetY = static_cast<float>(ints[1]);
        region->originalWidth = static_cast<float>(ints[2]), region->originalHeight = static_cast<float>(ints[3]);
      }
    }
  }

  for (Region& region : atlas.regions_) {
    const Page& page = atlas.pages_[static_cast<size_t>(region.page)];
    // Comes before the divisions below, which need a width and height above zero.
    if (page.width <= 0 || page.height <= 0) return Fail("texture atlas: page {} has no size", page.name);
    if (region.width < 0 || region.height < 0) return Fail("texture atlas: region {} has a negative size", region.name);
    // A rotated region is stored turned, so its packed box has width and height swapped.
    const int packedWidth = region.rotate ? region.height : region.width;
    // A 30 by 10 region that is rotated takes up 10 across and 30 down on the page.
    const int packedHeight = region.rotate ? region.width : region.height;
    if (region.x < 0 || region.y < 0 || region.x + packedWidth > page.width || region.y + packedHeight > page.height)
      return Fail("texture atlas: region {} lies outside its page", region.name);
    // Without an original size the region counts as untrimmed, and its own unswapped size is used.
    if (region.originalWidth == 0 && region.originalHeight == 0) {
      region.originalWidth = static_cast<float>(region.width);
      region.originalHeight = static_cast<float>(region.height);
    }
    const auto w = static_cast<float>(page.width);
    const auto h = static_cast<float>(page.height);
    // Pixel rows count from the top but v runs upwards, so the upper edge gets v2. On a 100 by 200
    // page, an unrotated 30 by 40 region at (10, 20) gets u 0.1, u2 0.4, v2 0.9 and v 0.7.
    region.u = static_cast<float>(region.x) / w;
    region.u2 = static_cast<float>(region.x + packedWidth) / w;
    region.v2 = 1 - static_cast<float>(region.y) / h;
    region.v = 1 - static_cast<float>(region.y + packedHeight) / h;
  }
  return atlas;
}

// The search is linear and the first region of that name wins; null means none has it. The pointer
// leads into the atlas's own list, so it must not outlive the atlas.
const TextureAtlas::Region* TextureAtlas::FindRegion(std::string_view name) const {
  for (const Region& region : regions_) {
    if (region.name == name) return &region;
  }
  return nullptr;
}

}  // namespace Engine
