#pragma once

#include "widgets/mesh/image_mesh.h"

namespace Engine {

/// Below this amount a fill draws nothing.
inline constexpr float kLeastFill = 0.001f;

/// Appends the part of the quad that a radial fill shows. Both boxes are (left, bottom, right, top).
void WriteRadialFill(VertexWriter& stream, Vector4 positions, Vector4 uvs, Color32 color, const ImageFill& fill);

}  // namespace Engine
