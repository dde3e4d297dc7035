#include "widgets/mesh/radial_fill.h"

#include <algorithm>
#include <array>

namespace Engine {
namespace {

/// Clockwise from the bottom left.
using Corners = std::array<Vector3, 4>;

/// The corners of the share `part` of `box`.
Corners PartOf(Vector4 box, const Rect& part) {
  const float left = Math::Lerp(box.x, box.z, part.XMin());
  const float right = Math::Lerp(box.x, box.z, part.XMax());
  const float bottom = Math::Lerp(box.y, box.w, part.YMin());
  const float top = Math::Lerp(box.y, box.w, part.YMax());
  return {{{left, bottom}, {left, top}, {right, top}, {right, bottom}}};
}

/// Cuts the quad along the ray that leaves `corner` in `direction`, and keeps one side of it.
void CutCorners(Corners& quad, Vector2 direction, bool invert, int corner) {
  // The ray leaves through one of the two far sides. This is where, as a share of the way across on each axis.
  const Vector2 exit = direction / std::max(direction.x, direction.y);
  const Vector3 from = quad[corner];
  Vector3& opposite = quad[(corner + 2) % 4];
  const Vector2 cut{Math::Lerp(from.x, opposite.x, exit.x), Math::Lerp(from.y, opposite.y, exit.y)};

  // The neighbours of `corner`: the one beside it and the one above or below it.
  const bool isOdd = corner % 2 == 1;
  Vector3& beside = quad[(corner + (isOdd ? 1 : 3)) % 4];
  Vector3& across = quad[(corner + (isOdd ? 3 : 1)) % 4];
  if (invert) {
    if (exit.x < 1) opposite.x = beside.x = cut.x;
    beside.y = cut.y;
  } else {
    if (exit.y < 1) opposite.y = across.y = cut.y;
    across.x = cut.x;
  }
}

struct RadialWriter {
  VertexWriter& stream;
  Vector4 positions;
  Vector4 uvs;
  Color32 color;
  bool clockwise;

  /// Writes a quarter turn around `corner` of the share `part` of the image, `amount` of it filled.
  void WriteSector(const Rect& part, float amount, int corner) const {
    constexpr float kQuarterTurn = Math::kPi / 2;
    if (amount < kLeastFill) return;
    Corners quad = PartOf(positions, part);
    Corners quadUVs = PartOf(uvs, part);
    const bool invert = clockwise != (corner % 2 == 1);
    if (invert || amount <= 1 - kLeastFill) {
      const float share = Math::Clamp01(amount);
      const float angle = (invert ? 1 - share : share) * kQuarterTurn;
      const Vector2 direction{std::cos(angle), std::sin(angle)};
      CutCorners(quad, direction, invert, corner);
      CutCorners(quadUVs, direction, invert, corner);
    }
    stream.WriteQuad(quad, color, quadUVs);
  }

  /// How much of the sector that comes `place`th of `count` in clockwise order is filled.
  float SectorAmount(float amount, int place, int count) const {
    return amount * count - (clockwise ? place : count - 1 - place);
  }
};

}  // namespace

void WriteRadialFill(VertexWriter& stream, Vector4 positions, Vector4 uvs, Color32 color, const ImageFill& fill) {
  const RadialWriter writer{stream, positions, uvs, color, fill.clockwise};
  const int origin = fill.origin & 3;
  if (fill.method == FillMethod::Radial90) {
    writer.WriteSector({0, 0, 1, 1}, fill.amount, origin);
  } else if (fill.method == FillMethod::Radial180) {
    // Left, top, right, bottom. The fill starts in the half that has the origin's number.
    constexpr Rect kHalves[] = {{0, 0, 0.5f, 1}, {0, 0.5f, 1, 0.5f}, {0.5f, 0, 0.5f, 1}, {0, 0, 1, 0.5f}};
    for (int side = 0; side < 2; ++side) {
      const Rect& half = kHalves[(origin + 2 * side) % 4];
      writer.WriteSector(half, writer.SectorAmount(fill.amount, side, 2), (side + origin + 3) % 4);
    }
  } else {
    constexpr Vector2 kQuarters[] = {{0, 0}, {0, 0.5f}, {0.5f, 0.5f}, {0.5f, 0}};
    for (int corner = 0; corner < 4; ++corner) {
      const Rect quarter = Rect::At(kQuarters[corner], {0.5f, 0.5f});
      writer.WriteSector(quarter, writer.SectorAmount(fill.amount, (corner + origin) % 4, 4), (corner + 2) % 4);
    }
  }
}

}  // namespace Engine
