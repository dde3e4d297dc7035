#pragma once

#include <vector>

#include "platform/io/bytes.h"
#include "platform/io/result.h"
#include "platform/math/color.h"

namespace Engine {

/// Pixels in memory, row 0 at the bottom.
struct Picture {
  /// Files that claim more are refused before anything is allocated.
  static constexpr int kMaxSide = 8192;

  int width = 0;
  int height = 0;
  std::vector<Color32> pixels;

  static Picture Filled(int width, int height, Color32 color) {
    return {width, height, std::vector<Color32>(static_cast<size_t>(width) * height, color)};
  }

  Color32& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  Color32 At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

/// Reads a PNG or JPEG file, whichever the bytes are.
Result<Picture> DecodePicture(ByteSpan file);

/// Both give no bytes for an empty picture.
Bytes EncodePng(const Picture& picture);
/// `quality` runs from 1 to 100. Alpha is dropped.
Bytes EncodeJpeg(const Picture& picture, int quality = 75);

}  // namespace Engine
