#pragma once

#include "platform/math/rect.h"
#include "widgets/mesh/vertex_stream.h"

namespace Engine {

/// How much of a disc is drawn, and how finely.
struct CircleFan {
  int16_t segmentCount = 36;
  /// Of a full turn, counter-clockwise from the left.
  int16_t fillPercent = 100;
};

/// Appends a fan around the pivot that reaches to the left edge of `rect`, which is in the pivot's space. The picture
/// within `uvRect` is centred on the pivot at the rectangle's size. Every segment is a quad, after a degenerate first.
void WriteCircleMesh(VertexWriter& stream, CircleFan fan, const Rect& rect, Color32 color,
                     const Rect& uvRect = {0, 0, 1, 1});

}  // namespace Engine
