/*
 * Builds the mesh of an image in the way that its type asks for, with WriteImageMesh as the
 * switch. Simple and Filled lay the sprite over the box from GetDrawingDimensions, while Sliced
 * and Tiled divide the rectangle along the borders from GetAdjustedBorders. The parts go to the
 * stream as quads with matching texture coordinates, except that partial fills around a point are
 * left to WriteRadialFill. Where both axes follow one rule, the code runs once for each axis
 * index.
 */
#include "widgets/mesh/image_mesh.h"

#include <algorithm>

#include "platform/canvas/sprite.h"
#include "platform/graphics/resources/texture.h"
#include "platform/objects/log.h"
#include "platform/objects/rect_transform.h"
#include "widgets/mesh/radial_fill.h"

namespace Engine {
namespace {

// Boxes and borders are (left, bottom, right, top), so the two sides on an axis are [axis] and [axis + 2].
Vector2 Low(Vector4 box) { return {box.x, box.y}; }
Vector2 High(Vector4 box) { return {box.z, box.w}; }

// Shortens the side that is too long and shares the spare length out by the pivot: a square sprite
// in 200 x 100 becomes 100 x 100, and a pivot of 0.5 puts it 50 from the left.
Rect PreserveSpriteAspectRatio(Rect rect, Vector2 spriteSize, Vector2 pivot) {
  const float aspect = spriteSize.x / spriteSize.y;
  const Vector2 size = aspect > rect.width / rect.height ? Vector2{rect.width, rect.width / aspect}
                                                         : Vector2{rect.height * aspect, rect.height};
  return Rect::At(rect.Position() + Scale(rect.Size() - size, pivot), size);
}

/// The box that the sprite's stored pixels cover.
Vector4 GetDrawingDimensions(const ImageShape& shape) {
  const Vector2 size = shape.sprite->Size();
  const Vector4 padding = shape.sprite->Padding();
  const bool keepsAspect = shape.preserveAspect && SquaredLength(size) > 0;
  const Rect rect = keepsAspect ? PreserveSpriteAspectRatio(shape.rect, size, shape.pivot) : shape.rect;

  Vector4 box;
  for (int axis = 0; axis < 2; ++axis) {
    // At least 1, because it divides below. With 100 pixels, paddings of 10 and 20 and a rectangle
    // 200 wide that starts at 0, the box runs from 20 to 160.
    const float pixels = std::max(Math::Round(size[axis]), 1.f);
    box[axis] = rect.Position()[axis] + rect.Size()[axis] * (padding[axis] / pixels);
    box[axis + 2] = rect.Position()[axis] + rect.Size()[axis] * ((pixels - padding[axis + 2]) / pixels);
  }
  return box;
}

/// The sprite's borders, following the pixel adjustment and shrunk where they would overlap.
Vector4 GetAdjustedBorders(const ImageShape& shape) {
  Vector4 border = shape.sprite->Border();
  for (int axis = 0; axis < 2; ++axis) {
    const auto scaleBy = [&](float factor) {
      border[axis] *= factor;
      border[axis + 2] *= factor;
    };
    const float size = shape.rect.Size()[axis];
    // Comes first, so that the overlap test below sees the borders at their adjusted widths.
    if (shape.unadjustedSize[axis] != 0) scaleBy(size / shape.unadjustedSize[axis]);
    const float both = border[axis] + border[axis + 2];
    // Borders of 30 and 30 on a length of 40 are scaled by 40 / 60 to 20 each, which leaves no
    // middle.
    if (both != 0 && size < both) scaleBy(size / both);
  }
  return border;
}

void WriteSimple(VertexWriter& stream, const ImageShape& shape) {
  const Vector4 box = GetDrawingDimensions(shape);
  const Vector4 uv = shape.sprite->OuterUV();
  stream.WriteQuad(Low(box), High(box), shape.color, Low(uv), High(uv));
}

void WriteSliced(VertexWriter& stream, const ImageShape& shape) {
  const Vector4 border = GetAdjustedBorders(shape);
  const Vector4 padding = shape.sprite->Padding();
  const Vector4 outer = shape.sprite->OuterUV();
  const Vector4 inner = shape.sprite->InnerUV();
  const Vector2 corner = shape.rect.Position();
  const Vector2 size = shape.rect.Size();
  // Four stops on an axis bound three stretches. The outermost ones lie at the padding, where the
  // stored pixels begin, and `uvs` holds the texture coordinates for the same index.
  const Vector2 stops[] = {corner + Low(padding), corner + Low(border), corner + (size - High(border)),
                           corner + (size - High(padding))};
  const Vector2 uvs[] = {Low(outer), Low(inner), High(inner), High(outer)};

  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) {
      stream.WriteQuad({stops[x].x, stops[y].y}, {stops[x + 1].x, stops[y + 1].y}, shape.color, {uvs[x].x, uvs[y].y},
                       {uvs[x + 1].x, uvs[y + 1].y});
    }
  }
}

/// A stretch of a tiled image along one axis.
struct Span {
  float from, to, uvFrom, uvTo;
};

/// One axis of a tiled image: its two borders and the tiles between them.
struct TiledAxis {
  Span low, middle, high;
  float tileSize;
  int64_t count;

  TiledAxis(const ImageShape& shape, Vector4 border, int axis) {
    const Vector4 outer = shape.sprite->OuterUV();
    const Vector4 inner = shape.sprite->InnerUV();
    const float start = shape.rect.Position()[axis];
    const float size = shape.rect.Size()[axis];
    middle = {start + border[axis], start + (size - border[axis + 2]), inner[axis], inner[axis + 2]};
    low = {start, middle.from, outer[axis], inner[axis]};
    high = {middle.to, start + size, inner[axis + 2], outer[axis + 2]};
    length_ = size - border[axis + 2] - border[axis];
    tileSize = shape.sprite->Size()[axis] - shape.sprite->MinSize()[axis];
    // Nothing is left of the sprite to repeat, so a single tile fills the middle.
    if (tileSize <= 0) tileSize = length_;
    // A length of 250 with tiles of 100 repeats 2.5 times and needs 3 tiles.
    count = std::max(Math::CeilToInt(Repeats()), 0);
  }

  float Repeats() const { return tileSize != 0 ? length_ / tileSize : 0; }

  void SetCount(int64_t tiles) {
    count = tiles;
    tileSize = length_ / static_cast<float>(std::max<int64_t>(tiles, 1));
  }

  /// The last tile is cut off where the middle ends.
  Span Tile(int64_t index) const {
    const float from = middle.from + static_cast<float>(index) * tileSize;
    const float to = middle.from + static_cast<float>(index + 1) * tileSize;
    if (to <= middle.to) return {from, to, middle.uvFrom, middle.uvTo};
    // In that example the third tile would run from 200 to 300, but the middle ends at 250. Its
    // texture coordinates end halfway too, so the picture is cut and not squeezed.
    return {from, middle.to, middle.uvFrom, Math::Lerp(middle.uvFrom, middle.uvTo, (middle.to - from) / (to - from))};
  }

 private:
  float length_;
};

/// Enlarges the tiles until the mesh stays within the vertex limit.
void LimitTiles(TiledAxis& x, TiledAxis& y, const ImageShape& shape) {
  constexpr int64_t kMostQuads = 65000 / 4;
  // The two border strips of an axis count as further columns or rows, since they need quads as
  // well; `fewer` takes them off again.
  const int64_t borders = shape.sprite->HasBorder() ? 2 : 0;
  const int64_t columns = x.count + borders;
  const int64_t rows = y.count + borders;
  if (columns * rows <= kMostQuads) return;
  Log::Error(
      "Too many sprite tiles on Image \"{}\". The tile size will be increased. To remove the limit on the number of "
      "tiles, set the Wrap mode to Repeat in the Image Import Settings",
      shape.name);

  // Tiles keep their shape, but even the thinnest strip keeps one tile across.
  const double shrink = std::sqrt(static_cast<double>(kMostQuads) / static_cast<double>(columns * rows));
  const auto fewer = [&](int64_t count) {
    // 200 x 200 tiles shrink by about 0.637 to 127 x 127. For a strip of 20000 x 1 the lower bound
    // keeps the one row, and the upper bound allows the 16250 columns that then fit. With borders
    // the bounds are 3 and 5416, whose product stays within the limit.
    return Math::Clamp<int64_t>(Math::FloorToInt(count * shrink), borders + 1, kMostQuads / (borders + 1)) - borders;
  };
  x.SetCount(fewer(columns));
  y.SetCount(fewer(rows));
}

void WriteTiled(VertexWriter& stream, const ImageShape& shape) {
  const Vector4 border = GetAdjustedBorders(shape);
  TiledAxis x(shape, border, 0);
  TiledAxis y(shape, border, 1);
  const auto write = [&](const Span& across, const Span& up) {
    stream.WriteQuad({across.from, up.from}, {across.to, up.to}, shape.color, {across.uvFrom, up.uvFrom},
                     {across.uvTo, up.uvTo});
  };

  const Sprite& sprite = *shape.sprite;
  const Texture* texture = sprite.GetTexture();
  // A texture that repeats by itself needs one quad, whose coordinates run from 0 to 2.5 for 2.5
  // repeats. In an atlas they would run into neighbouring sprites, and borders would be repeated
  // with the middle, so those cases take a quad for each tile.
  if (!sprite.HasBorder() && !sprite.IsPacked() && texture && texture->wrapMode == TextureWrapMode::Repeat) {
    const auto repeated = [](const TiledAxis& axis) {
      const Span& span = axis.middle;
      return Span{span.from, span.to, span.uvFrom * axis.Repeats(), span.uvTo * axis.Repeats()};
    };
    return write(repeated(x), repeated(y));
  }
  if (!sprite.HasBorder() && x.count * y.count == 0) return;

  // Has to precede the loops, because the middle and the edges share the counts and tile sizes
  // that it changes.
  LimitTiles(x, y, shape);
  for (int64_t row = 0; row < y.count; ++row) {
    for (int64_t column = 0; column < x.count; ++column) write(x.Tile(column), y.Tile(row));
  }
  if (!sprite.HasBorder()) return;

  for (int64_t row = 0; row < y.count; ++row) {
    for (const Span& side : {x.low, x.high}) write(side, y.Tile(row));
  }
  for (int64_t column = 0; column < x.count; ++column) {
    for (const Span& side : {y.low, y.high}) write(x.Tile(column), side);
  }
  // The corners don't depend on the tile counts, so they are drawn even if the borders leave no
  // middle.
  for (const Span& up : {y.low, y.high}) {
    for (const Span& across : {x.low, x.high}) write(across, up);
  }
}

void WriteFilled(VertexWriter& stream, const ImageShape& shape) {
  const ImageFill& fill = shape.fill;
  if (fill.amount < kLeastFill) return;
  Vector4 box = GetDrawingDimensions(shape);
  Vector4 uv = shape.sprite->OuterUV();

  if (fill.method == FillMethod::Horizontal || fill.method == FillMethod::Vertical) {
    const int axis = fill.method == FillMethod::Horizontal ? 0 : 1;
    // Origin 1 fills from the high side. For a box from 0 to 200 and an amount of 0.25, origin 0
    // keeps 0 to 50 and origin 1 keeps 150 to 200.
    const int start = fill.origin == 1 ? axis + 2 : axis;
    const int end = fill.origin == 1 ? axis : axis + 2;
    box[end] = Math::Lerp(box[start], box[end], fill.amount);
    // Cut by the same share as the box, so that the fill uncovers the picture instead of squeezing
    // it.
    uv[end] = Math::Lerp(uv[start], uv[end], fill.amount);
  } else if (fill.amount < 1) {
    // A full radial fill doesn't get here, as the single quad below already covers the whole box.
    return WriteRadialFill(stream, box, uv, shape.color, fill);
  }
  stream.WriteQuad(Low(box), High(box), shape.color, Low(uv), High(uv));
}

}  // namespace

void WriteImageMesh(VertexWriter& stream, const ImageShape& shape) {
  // Without a sprite the type and the fill have no effect, and one plain quad covers the
  // rectangle.
  if (!shape.sprite) return WriteRawImageMesh(stream, shape.rect, shape.color);
  switch (shape.type) {
    case ImageType::Simple: return WriteSimple(stream, shape);
    case ImageType::Sliced: return shape.sprite->HasBorder() ? WriteSliced(stream, shape) : WriteSimple(stream, shape);
    case ImageType::Tiled: return WriteTiled(stream, shape);
    case ImageType::Filled: return WriteFilled(stream, shape);
  }
}

void WriteRawImageMesh(VertexWriter& stream, const Rect& rect, Color32 color, const Rect& uvRect) {
  stream.WriteQuad(rect.Min(), rect.Max(), color, uvRect.Min(), uvRect.Max());
}

Vector2 PreferredImageSize(const Sprite* sprite, ImageType type) {
  if (!sprite) return {};
  // The middle of a sliced or tiled image can stretch or repeat, so these types ask only for the
  // sprite's minimum size.
  return type == ImageType::Sliced || type == ImageType::Tiled ? sprite->MinSize() : sprite->Size();
}

void ApplyNativeSize(RectTransform& rect, Vector2 size) {
  RectTransform::Layout layout = rect.GetLayout();
  // Anchors that lie apart stretch the rectangle with its parent. Once they meet, `sizeDelta` is
  // the whole size.
  layout.anchorMax = layout.anchorMin;
  layout.sizeDelta = size;
  rect.SetLayout(layout);
}

}  // namespace Engine
