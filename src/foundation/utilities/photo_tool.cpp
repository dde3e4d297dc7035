/*
 * Pads a photo with an opaque white margin and blends a border over it, leaving the centre alone.
 * Each axis is cut into a low, a middle and a high band, which also translate photo lines into
 * frame lines. Eight pairings of those bands then go through one blending loop; middle with middle
 * is left out.
 */
#include "foundation/utilities/photo_tool.h"

#include <algorithm>

namespace Quorvel {
namespace {

using Engine::Color32;
using Engine::Picture;

constexpr int kMargin = 10;
constexpr int kCorner = 100;
constexpr int kStretchedLine = 101;

/// A stretch of the photo along one axis, and the line of the frame that each of its lines takes.
struct Band {
  int FrameLine(int line) const { return stretched ? kStretchedLine : line + frameOffset; }

  int begin;
  int end;
  int frameOffset = 0;
  bool stretched = false;
};

struct Bands {
  Bands(int size, int frameSize)
      : low{0, std::min(kCorner, size)},
        middle{kCorner, size - kCorner, 0, true},
        high{std::max(size - kCorner, 0), size, frameSize - size} {}

  Band low, middle, high;
};

Color32 Blend(Color32 over, Color32 under) {
  const auto mix = [a = over.a](int top, int bottom) {
    // Adding 127 rounds to the nearest value: 200 over 100 at alpha 128 gives (25600 + 12700 +
    // 127) / 255 = 150.
    return static_cast<uint8_t>((top * a + bottom * (255 - a) + 127) / 255);
  };
  return {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b), mix(over.a, under.a)};
}

void BlendRegion(Picture& photo, const Picture& frame, const Band& columns, const Band& rows) {
  for (int y = rows.begin; y < rows.end; ++y) {
    for (int x = columns.begin; x < columns.end; ++x) {
      photo.At(x, y) = Blend(frame.At(columns.FrameLine(x), rows.FrameLine(y)), photo.At(x, y));
    }
  }
}

}  // namespace

Picture PhotoTool::PhotoAddFrame(Picture source, const Picture& frame) {
  if (frame.width < 2 * kCorner || frame.height < 2 * kCorner) return source;

  Picture photo = Picture::Filled(source.width + 2 * kMargin, source.height + 2 * kMargin, {255, 255, 255, 255});
  for (int y = 0; y < source.height; ++y) std::copy_n(&source.At(0, y), source.width, &photo.At(kMargin, y + kMargin));

  // On a small photo the corners overlap, so their order shows.
  const Bands x(photo.width, frame.width);
  const Bands y(photo.height, frame.height);
  const std::pair<Band, Band> regions[] = {{x.low, y.low},    {x.high, y.low},   {x.high, y.high},
                                           {x.low, y.high},   {x.low, y.middle}, {x.high, y.middle},
                                           {x.middle, y.low}, {x.middle, y.high}};
  for (const auto& [columns, rows] : regions) BlendRegion(photo, frame, columns, rows);
  return photo;
}

}  // namespace Quorvel
