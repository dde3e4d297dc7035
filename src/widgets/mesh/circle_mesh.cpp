/*
 * Writes a disc, or a part of one, as quads that each join two neighbouring rim points to the
 * centre, which fills the other two corners.
 */
#include "widgets/mesh/circle_mesh.h"

#include <array>
#include <utility>

namespace Engine {

void WriteCircleMesh(VertexWriter& stream, CircleFan fan, const Rect& rect, Color32 color, const Rect& uvRect) {
  const auto perUnit = [](float uvLength, float length) { return length != 0 ? uvLength / length : 0; };
  const Vector2 uvCentre = uvRect.Center();
  const Vector2 uvScale{perUnit(uvRect.width, rect.width), perUnit(uvRect.height, rect.height)};
  const auto vertexAt = [&](Vector2 point) {
    return SimpleUIVertex{.position = ToVector3(point),
                          .color = color,
                          .uv0 = {uvCentre.x + point.x * uvScale.x, uvCentre.y + point.y * uvScale.y, 0, 0}};
  };

  // 36 segments at 50 percent give steps of 5 degrees.
  const float step = fan.segmentCount > 0 ? fan.fillPercent / 100.f * (2 * Math::kPi) / fan.segmentCount : 0;
  const SimpleUIVertex centre = vertexAt({});
  std::array quad{centre, centre, centre, centre};
  float angle = 0;
  for (int i = 0; i <= fan.segmentCount; ++i, angle += step) {
    // `rect.x` is negative if the pivot lies right of the left edge, so angle 0 points left and
    // growing angles turn downwards first. In the first round quad[1] is still the centre, hence
    // the quad without area.
    quad[0] = std::exchange(quad[1], vertexAt(Vector2{std::cos(angle), std::sin(angle)} * rect.x));
    stream.WriteUIVertexQuadPosColorUV0(quad);
  }
}

}  // namespace Engine
