#pragma once

#include "platform/math/curve.h"
#include "platform/math/rect.h"
#include "widgets/mesh/vertex_stream.h"

// The mesh modifiers that work on any stream.
namespace Engine {

/// How a shadow or an outline looks.
struct ShadowStyle {
  Color effectColor = Color::Black().WithAlpha(0.5f);
  Vector2 effectDistance{1, -1};
  /// Fades the copies along with the graphic.
  bool useGraphicAlpha = true;

  bool operator==(const ShadowStyle&) const = default;
};

/// Puts one moved and recoloured copy of the mesh under it.
void AddShadow(VertexWriter& stream, const ShadowStyle& style);
/// Four copies, one towards each corner.
void AddOutline(VertexWriter& stream, const ShadowStyle& style);

/// An outer bevel: three copies in the shadow colour and two in the highlight colour, offset by parts of the depth.
struct OuterBevelStyle {
  Color highlightColor = Color::White();
  Color shadowColor = Color::Black();
  Vector2 bevelDirectionAndDepth{1, 1};
  bool useGraphicAlpha = true;
};
void AddOuterBevel(VertexWriter& stream, const OuterBevelStyle& style);

/// Four copies in one colour, at a quarter, a half, three quarters and all of `directionAndDepth`, which make the
/// graphic look extruded. A perspective strength spreads deeper copies apart towards the edges of the graphic.
struct DepthStyle {
  Color effectColor = Color::Black();
  Vector2 directionAndDepth{-1, 1};
  Vector2 depthPerspectiveStrength{0, 0};
  bool useGraphicAlpha = true;
};
/// Extrudes the last `sourceVertices` vertices of the stream, which must be whole quads. The layers come first, then
/// the stream as it was, so that it is drawn on top. Returns how many vertices the layers take.
size_t AddDepthLayers(VertexWriter& stream, const DepthStyle& style, size_t sourceVertices);

/// Gives every quad the directions in texture space of its left edge upwards and its top edge leftwards, as the
/// tangent (left.x, left.y, top.x, top.y), which an inner bevel samples along; and marks every vertex without a second
/// coordinate as one to bevel, (1, 1, 0, 0).
void WriteInnerBevelDirections(VertexWriter& stream);

struct GradientStyle {
  /// What the gradient stretches over: the rectangle, each quad by itself, or the box around all vertices.
  enum class GradientModeEnum : int32_t { GlobalFullRect, Local, GlobalTextArea };
  enum class GradientDirectionEnum : int32_t { Vertical, Horizontal };
  enum class ColorModeEnum : int32_t { Override, Additive, Multiply };

  GradientModeEnum gradientMode = GradientModeEnum::GlobalFullRect;
  GradientDirectionEnum gradientDirection = GradientDirectionEnum::Vertical;
  ColorModeEnum colorMode = ColorModeEnum::Override;
  /// At the top or left, and at the bottom or right.
  Color vertex1 = Color::Black();
  Color vertex2 = Color::Black();
  bool useGraphicAlpha = true;
};

/// The corner order of a stream's quads, which the local gradient goes by: a text's glyphs run from the top left
/// corner clockwise, the quads of images and every other graphic from the bottom left.
enum class QuadCorners { Glyph, Image };

void ApplyGradient(VertexWriter& stream, const GradientStyle& style, const Rect& rect, QuadCorners corners);

void Mirror(VertexWriter& stream, Vector2 centre, bool horizontal, bool vertical);

/// The box around all vertices of the stream; an empty rectangle for an empty stream.
Rect VertexBounds(const VertexWriter& stream);

/// How far the four corners of a box move; every vertex inside moves by the blend of the four.
struct SkewCorners {
  Vector2 lowerLeft;
  Vector2 lowerRight;
  Vector2 upperLeft;
  Vector2 upperRight;
};
/// A box without width or height counts as its left or bottom edge.
void Skew(VertexWriter& stream, const SkewCorners& corners, const Rect& box);

/// Raises every vertex by `curve(frequency * (share of the way across [xMin, xMin + width] + phase)) * strength`.
struct CurveStyle {
  float strength = 1;
  float frequency = 1;
  float phase = 0;
};
void BendAlongCurve(VertexWriter& stream, const AnimationCurve& curve, const CurveStyle& style, float xMin,
                    float width);

/// Fits the mesh, laid out over a rectangle of `size`, into its top left half or quarter, and fills the rest with
/// mirrored copies. The stream must hold quads.
enum class MirrorModeType : int32_t { Horizontal, Vertical, Quad };
void AddMirroredCopies(VertexWriter& stream, MirrorModeType mode, Vector2 size);

/// Wraps the stream round an upright cylinder of `radius` whose axis stands `radius` behind x = 0.
void WrapRoundCylinder(VertexWriter& stream, float radius);

}  // namespace Engine
