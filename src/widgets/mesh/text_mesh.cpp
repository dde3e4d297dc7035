/*
 * Scales a text generator's quads from pixels to units and appends them to the stream.
 * TextPixelsPerUnit gives the ratio, and the other two functions multiply by its inverse. The
 * rounding offset is measured on the first scaled vertex and added to the corners of the quads, so
 * the text shifts as a whole.
 */
#include "widgets/mesh/text_mesh.h"

#include <array>

#include "platform/canvas/canvas.h"
#include "platform/canvas/rect_transform_utility.h"
#include "platform/canvas/text/font.h"

namespace Engine {

float TextPixelsPerUnit(const Canvas* canvas, const Font* font, int fontSize) {
  if (!canvas) return 1;
  if (!font || font->IsDynamic()) return canvas->ScaleFactor();
  // A bitmap font of size 32 shown at 16 gives 2. A size of zero or less on either side gives 1,
  // which avoids a division by zero.
  return fontSize > 0 && font->FontSize() > 0 ? static_cast<float>(font->FontSize()) / fontSize : 1;
}

Vector2 TextRoundingOffset(std::span<const SimpleUIVertex> vertices, float unitsPerPixel, const Transform& transform,
                           const Canvas* canvas) {
  if (vertices.empty()) return {};
  const Vector2 first = vertices.front().position.XY() * unitsPerPixel;
  return RectTransformUtility::PixelAdjustPoint(first, transform, canvas) - first;
}

void WriteTextMesh(VertexWriter& stream, std::span<const SimpleUIVertex> vertices, float unitsPerPixel,
                   Vector2 roundingOffset, bool dropsPoints) {
  constexpr float kSamePlace = 1e-10f;
  std::array<SimpleUIVertex, 4> quad;
  // Trailing vertices short of a full quad are ignored.
  for (size_t i = 0; i + quad.size() <= vertices.size(); i += quad.size()) {
    if (dropsPoints && SquaredLength(vertices[i + 3].position - vertices[i].position) < kSamePlace) continue;
    for (size_t k = 0; k < quad.size(); ++k) {
      quad[k] = vertices[i + k];
      quad[k].position = quad[k].position * unitsPerPixel + ToVector3(roundingOffset);
    }
    stream.WriteUIVertexQuadPosColorUV0(quad);
  }
}

}  // namespace Engine
