/*
 * Draws an image and a raw image as circle fans, with the mesh itself written by WriteCircleMesh.
 * Both classes keep a CircleFan, and their setters mark the vertices dirty so that OnPopulateMesh
 * runs again with the new shape. They differ in the texture rectangle they pass on.
 */
#include "velmora/ui/circle_image.h"

#include "platform/assets/fields/fields.h"
#include "platform/canvas/sprite.h"
#include "platform/objects/rect_transform.h"

namespace Velmora {
namespace {

// Shared by both classes, so their fans are stored under the same field names.
void DescribeFan(Fields& f, CircleFan& fan) {
  f.Field("segmentCount", fan.segmentCount);
  f.Field("fillPercent", fan.fillPercent);
}

// Limits the count to -1 through 32767 before narrowing: 40000 becomes 32767, where a bare cast
// would wrap to -25536, and -5 becomes -1.
int16_t ToSegments(int count) { return static_cast<int16_t>(std::clamp(count, -1, int{INT16_MAX})); }

}  // namespace

void CircleImage::SetSegmentCount(int count) {
  // Compares the limited value, so asking for 40000 when the fan already has 32767 causes no
  // rebuild.
  if (ToSegments(count) == fan_.segmentCount) return;
  fan_.segmentCount = ToSegments(count);
  SetVerticesDirty();
}

void CircleImage::SetFan(CircleFan fan) {
  // Taken as given, without the limits of SetSegmentCount, and the mesh is rebuilt even for an
  // equal fan.
  fan_ = fan;
  SetVerticesDirty();
}

void CircleImage::Describe(Fields& f) {
  Super::Describe(f);
  DescribeFan(f, fan_);
}

void CircleImage::OnPopulateMesh(VertexWriter& stream) {
  const Sprite* sprite = ActiveSprite();
  const Vector4 uv = sprite ? sprite->OuterUV() : Vector4{};
  // The sprite's outer UV holds the minimum corner in x and y and the maximum in z and w, which
  // keeps the disc within the sprite's part of an atlas.
  WriteCircleMesh(stream, fan_, GetRectTransform().GetRect(), ToColor32(GetColor()),
                  Rect::MinMax(uv.x, uv.y, uv.z, uv.w));
}

void CircleRawImage::SetSegmentCount(int count) {
  if (ToSegments(count) == fan_.segmentCount) return;
  fan_.segmentCount = ToSegments(count);
  SetVerticesDirty();
}

void CircleRawImage::SetFan(CircleFan fan) {
  fan_ = fan;
  SetVerticesDirty();
}

void CircleRawImage::Describe(Fields& f) {
  Super::Describe(f);
  DescribeFan(f, fan_);
}

void CircleRawImage::OnPopulateMesh(VertexWriter& stream) {
  // No texture rectangle is passed, so the default of WriteCircleMesh applies.
  WriteCircleMesh(stream, fan_, GetRectTransform().GetRect(), ToColor32(GetColor()));
}

}  // namespace Velmora
