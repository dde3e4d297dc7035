#include "ui/graphics/images/rgui_raw_image.h"

#include "entity/components/inspector_rows.h"
#include "entity/data/classic_node.h"
#include "platform/canvas/sprite.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/texture.h"
#include "velmora/ui/circle_image.h"
#include "widgets/graphics/raw_image.h"
#include "widgets/mesh/image_mesh.h"

namespace Quorvel {

void RawImageItem::Describe(RecordFields& f) {
  DescribeColorAndMaterial(f);
  DescribeSwitches(f);
}

void RawImageItem::ToClassic(ClassicNode& node) const { ApplyTo(node.Add<RawImage>(), node); }

Texture* RGUIRawImage::GetTexture() const { return texture.Get(); }

void RGUIRawImage::SetTexture(Texture* value) {
  if (std::exchange(texture, value) == Ref(value)) return;
  SetVertexDirty();
  SetMaterialDirty();
}

void RGUIRawImage::SetNativeSize() {
  if (!texture) return;
  ApplyNativeSize(*node->rectTransform, {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())});
}

bool RGUIRawImage::UpdateMesh() {
  if (!texture) return false;
  // Mesh builds never nest, so one stream serves all raw images.
  static VertexWriter stream;
  stream.BeginWrite();
  WriteMesh(stream);
  stream.Flush(TryCreateGraphicMesh());
  return true;
}

void RGUIRawImage::WriteMesh(VertexWriter& stream) const {
  WriteRawImageMesh(stream, GetPixelAdjustedRect(), ToColor32(color));
}

void CircleRawImageItem::Describe(RecordFields& f) {
  RawImageItem::Describe(f);
  f.Field("segmentCount", fan.segmentCount);
  f.Field("fillPercent", fan.fillPercent);
}

void CircleRawImageItem::ToClassic(ClassicNode& node) const {
  auto& image = node.Add<Velmora::CircleRawImage>();
  ApplyTo(image, node);
  image.SetFan(fan);
}

void RGUICircleRawImage::ReadInPool(int index) {
  const auto& item = Record<CircleRawImageItem>(index);
  ReadGraphic(item);
  fan_ = item.fan;
}

void RGUICircleRawImage::WriteMesh(VertexWriter& stream) const {
  WriteCircleMesh(stream, fan_, node->rectTransform->GetRect(), ToColor32(color));
}

void RGUICircleRawImage::Release() {
  fan_ = {0, 0};
  Super::Release();
}

void RGUIRawImage::GetInspectorInfo(InspectorRows& rows) const {
  rows.Object(GetTexture());
  rows.Color("Color", GetColor());
  rows.Object(GetMaterial());
  if (const auto* circle = Cast<RGUICircleRawImage>(this)) {
    rows.Int("segmentCount", circle->Fan().segmentCount);
    rows.Int("fillPercent", circle->Fan().fillPercent);
  }
}

}  // namespace Quorvel
