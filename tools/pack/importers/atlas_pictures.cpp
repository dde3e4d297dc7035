/*
 * Prepares pictures for an atlas page: decodes them, adds a margin to their size and copies them
 * in. The layout reserves the size from SizeWithMargin, and PasteWithMargin fills just that box,
 * so both must use the same margin.
 */
#include "tools/pack/importers/atlas_pictures.h"

#include <algorithm>

#include "platform/assets/archive/archive_format.h"
#include "tools/pack/context.h"

namespace Quorvel::Pack {
namespace {

constexpr int kMargin = 2;

}  // namespace

bool IsPictureFile(std::string_view file) {
  const std::string name = ArchiveFormat::LowerCase(file);
  return name.ends_with(".png") || name.ends_with(".jpg") || name.ends_with(".jpeg");
}

Picture ReadAtlasPicture(Context& context, const std::string& file) {
  // 2048 less 2 on either side leaves 2044.
  constexpr int kLargest = AtlasLayout::kMaxPageSide - 2 * kMargin;
  Result<Picture> picture = DecodePicture(context.tree.Read(file));
  if (!picture) throw SourceError(file, picture.Error());
  if (std::max(picture->width, picture->height) > kLargest) {
    throw SourceError(file, fmt::format("a picture in an atlas may have {} pixels a side at most", kLargest));
  }
  return *std::move(picture);
}

PixelSize SizeWithMargin(const Picture& picture) { return {picture.width + 2 * kMargin, picture.height + 2 * kMargin}; }

Rect PasteWithMargin(Picture& page, const Picture& picture, AtlasLayout::Place place) {
  for (int y = -kMargin; y < picture.height + kMargin; ++y) {
    for (int x = -kMargin; x < picture.width + kMargin; ++x) {
      // An 8x8 picture at (10, 20) fills x 10 to 21 and y 20 to 31, and the result is (12, 22, 8,
      // 8). Clamping repeats the edge pixels and needs a picture of at least one pixel.
      page.At(place.x + kMargin + x, place.y + kMargin + y) =
          picture.At(std::clamp(x, 0, picture.width - 1), std::clamp(y, 0, picture.height - 1));
    }
  }
  return {static_cast<float>(place.x + kMargin), static_cast<float>(place.y + kMargin),
          static_cast<float>(picture.width), static_cast<float>(picture.height)};
}

}  // namespace Quorvel::Pack
