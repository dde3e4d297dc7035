#pragma once

#include "widgets/mesh/vertex_stream.h"

namespace Engine {

class Canvas;
class Font;
class Transform;

/// The pixels of a text generator's output to one unit. A dynamic font is rasterized at the canvas's scale; a bitmap
/// font is laid out at its own size and scaled to `fontSize`.
float TextPixelsPerUnit(const Canvas* canvas, const Font* font, int fontSize);

/// What to add to a text so that it stands on whole pixels; zero unless the canvas is pixel-perfect.
Vector2 TextRoundingOffset(std::span<const SimpleUIVertex> vertices, float unitsPerPixel, const Transform& transform,
                           const Canvas* canvas);

/// Appends a generator's quads to the stream, in units. With `dropsPoints`, a quad whose last corner lies on its first,
/// such as that of a space, is left out.
void WriteTextMesh(VertexWriter& stream, std::span<const SimpleUIVertex> vertices, float unitsPerPixel,
                   Vector2 roundingOffset, bool dropsPoints = false);

}  // namespace Engine
