/*
 * Reworks a mesh held in a vertex stream, in place: it puts recoloured copies behind the graphic,
 * tints it, or moves its vertices. Shadow, outline and outer bevel differ only in the list of
 * copies they hand to one shared helper, while depth layers and mirrored blocks do their own
 * copying. Vertex attributes grow along with the positions, and an empty attribute list stays
 * empty there. Triangles are drawn in index order, so layers meant to lie behind must come first
 * in the indices. Several functions tell a corner by the vertex index modulo 4 and so rely on
 * whole quads.
 */
#include "widgets/mesh/mesh_effects.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {
namespace {

using Mode = GradientStyle::GradientModeEnum;
using ColorMode = GradientStyle::ColorModeEnum;

// Scales the colour's own alpha by `alpha` in integers, rounding down: 128 and 128 give 16384 /
// 255 = 64. An alpha of 255 changes nothing.
Color32 Faded(Color32 color, uint8_t alpha) {
  color.a = static_cast<uint8_t>(color.a * alpha / 255);
  return color;
}

template <class T>
void AppendCopies(std::vector<T>& list, size_t copies) {
  // An empty list stays empty, so attributes that the stream lacks are not invented.
  const size_t count = list.size();
  list.resize(count * (copies + 1));
  for (size_t copy = 1; copy <= copies; ++copy) std::copy_n(list.data(), count, list.data() + copy * count);
}

/// One moved and recoloured copy of the mesh.
struct MeshCopy {
  Vector2 offset;
  Color color;
};

/// The copies come first, in order, and the unchanged mesh ends up last, so that it is drawn on top.
void AddCopies(VertexWriter& stream, std::initializer_list<MeshCopy> copies, bool useGraphicAlpha) {
  const size_t vertexCount = stream.positions.size();
  const size_t indexCount = stream.indices.size();
  AppendCopies(stream.positions, copies.size());
  AppendCopies(stream.colors, copies.size());
  AppendCopies(stream.uv0s, copies.size());
  AppendCopies(stream.uv1s, copies.size());
  AppendCopies(stream.tangents, copies.size());
  stream.indices.resize(indexCount * (copies.size() + 1));
  for (size_t i = indexCount; i < stream.indices.size(); ++i) {
    // Reading from the block before makes the shift add up: with 4 vertices, index 1 becomes 5 in
    // the second block and 9 in the third.
    stream.indices[i] = stream.indices[i - indexCount] + static_cast<uint32_t>(vertexCount);
  }

  // `vertex` runs on from one copy to the next and stops before the last block, which therefore
  // keeps its place and colours.
  size_t vertex = 0;
  for (const MeshCopy& copy : copies) {
    const Color32 shade = ToColor32(copy.color);
    for (size_t end = vertex + vertexCount; vertex < end; ++vertex) {
      stream.positions[vertex] += ToVector3(copy.offset);
      if (vertex < stream.colors.size()) {
        // The colour still holds the graphic's own alpha here, since the block is a plain copy
        // until this line overwrites it.
        stream.colors[vertex] = useGraphicAlpha ? Faded(shade, stream.colors[vertex].a) : shade;
      }
    }
  }
}

Rect BoxAround(std::span<const Vector3> positions) {
  if (positions.empty()) return {};
  // Starts from a real vertex, not from zero, so that the box does not stretch to the origin.
  Vector2 min = positions.front().XY();
  Vector2 max = min;
  for (const Vector3 position : positions) {
    min = Min(min, position.XY());
    max = Max(max, position.XY());
  }
  return Rect::MinMax(min, max);
}

Color32 Blend(Color32 vertex, Color gradient, const GradientStyle& style) {
  // Override matches neither test and keeps the gradient colour as it came.
  if (style.colorMode == ColorMode::Additive) gradient = ToColor(vertex) + gradient;
  if (style.colorMode == ColorMode::Multiply) gradient = ToColor(vertex) * gradient;
  return style.useGraphicAlpha ? Faded(ToColor32(gradient), vertex.a) : ToColor32(gradient);
}

/// Appends a copy of the vertices [start, start + count) and of the original triangles, moved onto the copy. Every
/// block that the mirror makes is as long as the original mesh.
void AppendBlock(VertexWriter& stream, size_t start, size_t count, size_t triangleIndices) {
  const auto append = [&](auto& list) {
    // Skips an attribute that does not cover the block.
    if (list.size() < start + count) return;
    // Reserving before the iterators are taken keeps the insertion from reallocating the storage
    // it reads from.
    list.reserve(list.size() + count);
    list.insert(list.end(), list.begin() + static_cast<ptrdiff_t>(start),
                list.begin() + static_cast<ptrdiff_t>(start + count));
  };
  // Must be taken before the positions grow. The original triangles count from vertex 0, so the
  // number of vertices so far is exactly the shift to the new block.
  const uint32_t shift = static_cast<uint32_t>(stream.positions.size());
  append(stream.positions);
  append(stream.colors);
  append(stream.uv0s);
  append(stream.uv1s);
  append(stream.tangents);
  for (size_t i = 0; i < triangleIndices; ++i) stream.indices.push_back(stream.indices[i] + shift);
}

/// Moves the vertices [start, start + count): the right corners of each quad by `right`, the others by `left`, the top
/// ones by `top` and the others by `bottom`.
void MoveCorners(VertexWriter& stream, size_t start, size_t count, Vector2 leftTop, Vector2 rightBottom) {
  for (size_t i = start; i < start + count; ++i) {
    // Corners run from the bottom left clockwise: 0 bottom left, 1 top left, 2 top right, 3 bottom
    // right. `start` has to be a multiple of 4 for this to hold.
    const size_t corner = i % 4;
    stream.positions[i].x += corner == 2 || corner == 3 ? rightBottom.x : leftTop.x;
    stream.positions[i].y += corner == 1 || corner == 2 ? leftTop.y : rightBottom.y;
  }
}

}  // namespace

void AddShadow(VertexWriter& stream, const ShadowStyle& style) {
  AddCopies(stream, {{style.effectDistance, style.effectColor}}, style.useGraphicAlpha);
}

// The signs of the distance only change the order of the four copies. A single quad grows from 4
// to 20 vertices.
void AddOutline(VertexWriter& stream, const ShadowStyle& style) {
  const auto [x, y] = style.effectDistance;
  const Color c = style.effectColor;
  AddCopies(stream, {{{x, y}, c}, {{x, -y}, c}, {{-x, y}, c}, {{-x, -y}, c}}, style.useGraphicAlpha);
}

// The highlights follow the shadows and so cover them where they overlap. A depth of (4, 4) puts
// the first shadow at (3, -3) and the last highlight at (-2, 4).
void AddOuterBevel(VertexWriter& stream, const OuterBevelStyle& style) {
  const auto [x, y] = style.bevelDirectionAndDepth;
  const Color shadow = style.shadowColor, light = style.highlightColor;
  AddCopies(stream,
            {{{0.75f * x, -0.75f * y}, shadow},
             {{x, 0.5f * y}, shadow},
             {{-0.5f * x, -y}, shadow},
             {{-x, 0.5f * y}, light},
             {{-0.5f * x, y}, light}},
            style.useGraphicAlpha);
}

size_t AddDepthLayers(VertexWriter& stream, const DepthStyle& style, size_t sourceVertices) {
  constexpr std::array kFactors{0.25f, 0.5f, 0.75f, 1.f};
  const size_t count = stream.positions.size();
  // Rounds down to whole quads: 10 source vertices count as 8, with 12 indices.
  const size_t source = std::min(sourceVertices, count) / 4 * 4;
  const size_t sourceIndices = source / 4 * 6;
  if (source == 0 || stream.indices.size() < sourceIndices) return 0;
  const size_t layers = kFactors.size() * source;

  // The stream moves up behind the layers; each layer starts as a copy of its source vertices.
  const auto spread = [&](auto& list) {
    if (list.size() != count) return;
    list.resize(count + layers);
    // The old and new ranges can overlap, and the move goes towards the end, so it has to copy
    // from the back.
    std::copy_backward(list.begin(), list.begin() + static_cast<ptrdiff_t>(count), list.end());
    for (size_t layer = 0; layer < kFactors.size(); ++layer) {
      std::copy_n(list.end() - static_cast<ptrdiff_t>(source), source,
                  list.begin() + static_cast<ptrdiff_t>(layer * source));
    }
  };
  spread(stream.positions);
  spread(stream.colors);
  spread(stream.uv0s);
  spread(stream.uv1s);
  spread(stream.tangents);
  const size_t indexCount = stream.indices.size();
  stream.indices.resize(indexCount + kFactors.size() * sourceIndices);
  std::copy_backward(stream.indices.begin(), stream.indices.begin() + static_cast<ptrdiff_t>(indexCount),
                     stream.indices.end());
  // With 12 vertices of which the last 8 are extruded, the layers take 32, the old stream starts
  // at 32 and the source at 36.
  const uint32_t shift = static_cast<uint32_t>(layers), sourceStart = static_cast<uint32_t>(layers + count - source);
  for (size_t i = kFactors.size() * sourceIndices; i < stream.indices.size(); ++i) stream.indices[i] += shift;
  for (size_t layer = 0; layer < kFactors.size(); ++layer) {
    for (size_t i = 0; i < sourceIndices; ++i) {
      // The last indices must belong to the source vertices, or the subtraction below would wrap.
      // In the example, index 36 becomes 0 in the first layer and 8 in the second.
      const uint32_t original = stream.indices[stream.indices.size() - sourceIndices + i];
      stream.indices[layer * sourceIndices + i] = original - sourceStart + static_cast<uint32_t>(layer * source);
    }
  }

  // Measured on the first layer before anything moves, while it still matches the source. All
  // layers share this box.
  const Rect box = BoxAround(std::span(stream.positions).subspan(0, source));
  const Vector2 topLeft{box.XMin(), box.YMax()};
  const Vector2 strength = style.depthPerspectiveStrength;
  const Color32 shade = ToColor32(style.effectColor);
  for (size_t layer = 0; layer < kFactors.size(); ++layer) {
    const float factor = kFactors[layer];
    for (size_t vertex = layer * source; vertex < (layer + 1) * source; ++vertex) {
      Vector3& p = stream.positions[vertex];
      // The offset goes first, so the shares below are measured from the shifted position. Leaving
      // that shift aside, a strength of 10 at factor 1 moves the left edge 5 to the right and the
      // right edge 5 to the left: positive values narrow the deeper layers, negative ones widen
      // them.
      p += ToVector3(style.directionAndDepth * factor);
      // A box without width or height gives no spread along that axis.
      if (strength.x != 0 && box.width != 0) p.x -= strength.x * factor * ((p.x - topLeft.x) / box.width - 0.5f);
      if (strength.y != 0 && box.height != 0) p.y += strength.y * factor * ((topLeft.y - p.y) / box.height - 0.5f);
      if (vertex < stream.colors.size()) {
        stream.colors[vertex] = style.useGraphicAlpha ? Faded(shade, stream.colors[vertex].a) : shade;
      }
    }
  }
  return layers;
}

void ApplyGradient(VertexWriter& stream, const GradientStyle& style, const Rect& rect, QuadCorners corners) {
  if (stream.colors.empty()) return;
  const bool isHorizontal = style.gradientDirection == GradientStyle::GradientDirectionEnum::Horizontal;
  // The box is taken once, before the loop; only colours change afterwards.
  const Rect box = style.gradientMode == Mode::GlobalTextArea ? BoxAround(stream.positions) : rect;
  // Which corners of a quad lie on its right and on its bottom edge.
  const bool isGlyph = corners == QuadCorners::Glyph;
  const auto isRight = [isGlyph](size_t corner) { return isGlyph ? corner == 1 || corner == 2 : corner >= 2; };
  const auto isBottom = [isGlyph](size_t corner) { return isGlyph ? corner >= 2 : corner == 0 || corner == 3; };
  const auto progress = [&](size_t vertex) -> float {
    const size_t corner = vertex % 4;
    // The flag turns into 0 or 1, so each vertex gets one of the two end colours unmixed.
    if (style.gradientMode == Mode::Local) return isHorizontal ? isRight(corner) : isBottom(corner);
    // The vertical range runs from top to bottom, which puts `vertex1` at the top.
    return isHorizontal ? Math::InverseLerp(box.XMin(), box.XMax(), stream.positions[vertex].x)
                        : Math::InverseLerp(box.YMax(), box.YMin(), stream.positions[vertex].y);
  };
  for (size_t i = 0; i < stream.colors.size(); ++i) {
    stream.colors[i] = Blend(stream.colors[i], Lerp(style.vertex1, style.vertex2, progress(i)), style);
  }
}

void Mirror(VertexWriter& stream, Vector2 centre, bool horizontal, bool vertical) {
  for (Vector3& position : stream.positions) {
    // Equals 2 * centre - x: with the centre at 10, x = 3 lands on 17. Indices stay as they are,
    // so mirroring a single axis reverses the winding of the triangles.
    if (horizontal) position.x += 2 * (centre.x - position.x);
    if (vertical) position.y += 2 * (centre.y - position.y);
  }
}

Rect VertexBounds(const VertexWriter& stream) { return BoxAround(stream.positions); }

void Skew(VertexWriter& stream, const SkewCorners& corners, const Rect& box) {
  // Unclamped: a vertex outside the box follows the blend further.
  const auto share = [](float from, float size, float value) { return size != 0 ? (value - from) / size : 0; };
  for (Vector3& position : stream.positions) {
    const float u = share(box.XMin(), box.width, position.x);
    const float v = share(box.YMin(), box.height, position.y);
    // Blends along the bottom and top edges first, then between them. With u = 1.5, a lower right
    // offset of 10 and a lower left one of 0 give 15.
    const Vector2 lower = corners.lowerLeft * (1 - u) + corners.lowerRight * u;
    const Vector2 upper = corners.upperLeft * (1 - u) + corners.upperRight * u;
    position += ToVector3(lower * (1 - v) + upper * v);
  }
}

void BendAlongCurve(VertexWriter& stream, const AnimationCurve& curve, const CurveStyle& style, float xMin,
                    float width) {
  if (width == 0) return;
  for (Vector3& position : stream.positions) {
    // The phase is scaled by the frequency too: a quarter of the way across, with phase 0.25 and
    // frequency 2, the curve is read at 1.
    position.y += curve.Evaluate(style.frequency * ((position.x - xMin) / width + style.phase)) * style.strength;
  }
}

void WrapRoundCylinder(VertexWriter& stream, float radius) {
  if (radius == 0) return;
  for (Vector3& position : stream.positions) {
    // Treats x as arc length, so widths along the surface are kept. x = 0 lands at z = -radius,
    // and a quarter of the circumference lands at x = radius, z = 0. The old z is discarded.
    const float angle = position.x / radius;
    position.x = radius * std::sin(angle);
    position.z = -radius * std::cos(angle);
  }
}

void AddMirroredCopies(VertexWriter& stream, MirrorModeType mode, Vector2 size) {
  struct Step {
    Vector2 leftTop;
    Vector2 rightBottom;
  };
  const size_t count = stream.positions.size();
  if (count == 0 || count % 4 != 0) return;
  const size_t triangleIndices = stream.indices.size();
  const auto [w, h] = size;
  // Each block is first copied, unless it is the last, then moved: the copy becomes the next block.
  const auto run = [&](std::initializer_list<Step> steps) {
    const size_t blocks = steps.size();
    stream.positions.reserve(count * blocks);
    size_t block = 0;
    for (const Step& step : steps) {
      if (block + 1 < blocks) AppendBlock(stream, block * count, count, triangleIndices);
      MoveCorners(stream, block * count, count, step.leftTop, step.rightBottom);
      ++block;
    }
  };
  switch (mode) {
    // For a quad from 0 to w, the first block shrinks to 0..w/2. In the second the left edge goes
    // to w and the right edge to w/2, which flips the picture, as the texture coordinates stay.
    case MirrorModeType::Horizontal: return run({{{0, 0}, {-w / 2, 0}}, {{w, 0}, {-w / 2, 0}}});
    case MirrorModeType::Vertical: return run({{{0, 0}, {0, h / 2}}, {{0, -h}, {0, h / 2}}});
    case MirrorModeType::Quad:
      return run({{{0, 0}, {-w / 2, h / 2}},
                  {{w, 0}, {-w / 2, h / 2}},
                  {{0, -h}, {-w / 2, h / 2}},
                  {{w, -h}, {-w / 2, h / 2}}});
  }
}

void WriteInnerBevelDirections(VertexWriter& stream) {
  const size_t count = stream.positions.size();
  if (count == 0 || stream.uv0s.size() != count) return;
  const auto direction = [](Vector4 from, Vector4 to) {
    const Vector4 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w);
    // Corners that share a texture coordinate give a zero direction instead of a division by
    // almost zero.
    return length > 1e-5f ? d * (1 / length) : Vector4{};
  };
  stream.tangents.resize(count);
  for (size_t quad = 0; quad + 3 < count; quad += 4) {
    const Vector4 a = direction(stream.uv0s[quad], stream.uv0s[quad + 1]);
    const Vector4 b = direction(stream.uv0s[quad + 2], stream.uv0s[quad + 1]);
    std::fill_n(stream.tangents.begin() + static_cast<ptrdiff_t>(quad), 4, Vector4{a.x, a.y, b.x, b.y});
  }
  // Zeros are filled in first so that the loop below marks these vertices as well; coordinates
  // already set are kept.
  if (!stream.HasUV1()) stream.uv1s.assign(count, Vector4{});
  for (Vector4& uv1 : stream.uv1s) {
    if (Near(uv1, Vector4{})) uv1 = {1, 1, 0, 0};
  }
}

}  // namespace Engine
