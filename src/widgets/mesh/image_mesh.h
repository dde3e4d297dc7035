#pragma once

#include <string_view>

#include "platform/math/rect.h"
#include "widgets/mesh/vertex_stream.h"

namespace Engine {

class RectTransform;
class Sprite;
class Texture;

enum class ImageType : uint8_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod : uint8_t { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

struct ImageFill {
  FillMethod method = FillMethod::Radial360;
  float amount = 1;
  /// The side or corner at which the fill starts. For the straight fills, 1 is the right or the top.
  int origin = 0;
  bool clockwise = true;
};

/// Everything that shapes an image's mesh. Sprite pixels count as interface units.
struct ImageShape {
  /// Without one the mesh is a plain quad.
  const Sprite* sprite = nullptr;
  ImageType type = ImageType::Simple;
  bool preserveAspect = false;
  ImageFill fill;
  Color32 color = Color32::White();
  /// The rectangle to draw into, pixel-adjusted; and the size and pivot of the transform that it came from.
  Rect rect;
  Vector2 unadjustedSize;
  Vector2 pivot{0.5f, 0.5f};
  /// Names the image in the error about too many tiles.
  std::string_view name;
};

/// These append to the stream.
void WriteImageMesh(VertexWriter& stream, const ImageShape& shape);
void WriteRawImageMesh(VertexWriter& stream, const Rect& rect, Color32 color, const Rect& uvRect = {0, 0, 1, 1});

/// What an image asks of a layout, in sprite pixels.
Vector2 PreferredImageSize(const Sprite* sprite, ImageType type);
/// Collapses the anchors onto the minimum one and gives the rectangle a fixed size.
void ApplyNativeSize(RectTransform& rect, Vector2 size);

}  // namespace Engine
