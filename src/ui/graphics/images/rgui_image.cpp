#include "ui/graphics/images/rgui_image.h"

#include "entity/components/inspector_rows.h"
#include "entity/data/classic_node.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/sprite.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/texture.h"
#include "velmora/ui/circle_image.h"
#include "widgets/graphics/image.h"

namespace Quorvel {

void ImageItem::DescribeStart(RecordFields& f) {
  DescribeColorAndMaterial(f);
  f.OpenEnum("imageType", type, {"Simple", "Sliced", "Tiled", "Filled"});
  DescribeSwitches(f);
  f.Field("fillAmount", fill.amount);
  f.OpenEnum("fillMethod", fill.method, {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"});
  f.Field("useOverrideCanvas", useOverrideCanvas);
}

void ImageItem::Describe(RecordFields& f) {
  DescribeStart(f);
  DescribeOverrideCanvasOrder(f);
  f.Field("preserveAspect", preserveAspect);
}

void ImageItem::ToClassic(ClassicNode& node) const { ApplyImageTo(node.Add<Image>(), node); }

void ImageItem::ApplyImageTo(Image& image, ClassicNode& node) const {
  ApplyTo(image, node);
  image.SetImageType(type);
  image.SetFillAmount(fill.amount);
  image.SetFillMethod(fill.method);
  image.SetPreserveAspect(preserveAspect);
}

void RGUIImage::ReadImage(const ImageItem& item) {
  ReadGraphic(item);
  static_cast<ImageSettings&>(*this) = item;
  fill.amount = Math::Clamp01(fill.amount);
}

Sprite* RGUIImage::GetSprite() const { return sprite_.Get(); }

void RGUIImage::SetSprite(Sprite* value) {
  if (std::exchange(sprite_, value) == Ref(value)) return;
  texture = value ? value->GetTexture() : nullptr;
  SetVertexDirty();
  SetMaterialDirty();
  SetLayoutDirty();
}

void RGUIImage::SetFillAmount(float value) {
  value = Math::Clamp01(value);
  if (std::exchange(fill.amount, value) != value) SetVertexDirty();
}

void RGUIImage::SetFillMethod(FillMethod value) {
  if (std::exchange(fill.method, value) != value) SetVertexDirty();
}

float RGUIImage::GetPixelsPerUnit() {
  if (node->canvas) cachedReferencePixelsPerUnit_ = node->canvas->ReferencePixelsPerUnit();
  return (sprite_ ? sprite_->PixelsPerUnit() : RGUICore::pixelPixelsPerUnit) / cachedReferencePixelsPerUnit_;
}

void RGUIImage::SetNativeSize() {
  if (sprite_) ApplyNativeSize(*node->rectTransform, sprite_->Size() / GetPixelsPerUnit());
}

LayoutRequest RGUIImage::GetLayoutElementSize(int axis) {
  return {.preferred = PreferredImageSize(GetSprite(), type)[axis]};
}

bool RGUIImage::UpdateMesh() {
  // Mesh builds never nest, so one stream serves all images.
  static VertexWriter stream;
  stream.BeginWrite();
  WriteMesh(stream);
  stream.Flush(TryCreateGraphicMesh());
  return true;
}

void RGUIImage::WriteMesh(VertexWriter& stream) const {
  const RectTransform& rect = *node->rectTransform;
  WriteImageMesh(stream, {.sprite = GetSprite(),
                          .type = type,
                          .preserveAspect = preserveAspect,
                          .fill = fill,
                          .color = ToColor32(color),
                          .rect = GetPixelAdjustedRect(),
                          .unadjustedSize = rect.Size(),
                          .pivot = rect.Pivot(),
                          .name = Name()});
}

void RGUIImage::UpdateMaterial() {
  Super::UpdateMaterial();
  if (sprite_) texture = sprite_->GetTexture();
}

void RGUIImage::Release() {
  Super::Release();
  sprite_ = nullptr;
  static_cast<ImageSettings&>(*this) = {};
  cachedReferencePixelsPerUnit_ = RGUICore::pixelPixelsPerUnit;
}

void CircleImageItem::Describe(RecordFields& f) {
  DescribeStart(f);
  f.Field("segmentCount", fan.segmentCount);
  f.Field("fillPercent", fan.fillPercent);
  DescribeOverrideCanvasOrder(f);
}

void CircleImageItem::ToClassic(ClassicNode& node) const {
  auto& image = node.Add<Velmora::CircleImage>();
  ApplyImageTo(image, node);
  image.SetFan(fan);
}

void RGUICircleImage::ReadInPool(int index) {
  const auto& item = Record<CircleImageItem>(index);
  ReadImage(item);
  fan_ = item.fan;
}

void RGUICircleImage::WriteMesh(VertexWriter& stream) const {
  const Vector4 uv = GetSprite() ? GetSprite()->OuterUV() : Vector4{};
  WriteCircleMesh(stream, fan_, node->rectTransform->GetRect(), ToColor32(color), Rect::MinMax(uv.x, uv.y, uv.z, uv.w));
}

void RGUICircleImage::Release() {
  fan_ = {0, 0};
  Super::Release();
}

void RGUIImage::GetInspectorInfo(InspectorRows& rows) const {
  constexpr std::string_view kTypes[] = {"Simple", "Sliced", "Tiled", "Filled"};
  constexpr std::string_view kMethods[] = {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};
  const bool isCircle = IsA(RGUICircleImage::kType);
  rows.Toggle("maskable", maskable);
  rows.Object(GetMaterial());
  rows.Toggle("maskStencilable", maskStencilable);
  rows.Toggle("raycastTarget", RaycastTarget());
  rows.Color("Color", GetColor());
  rows.Object(GetSprite());
  rows.Enum("type", EnumName(kTypes, static_cast<int>(type)));
  if (isCircle) {
    const CircleFan fan = static_cast<const RGUICircleImage*>(this)->Fan();
    rows.Int("segmentCount", fan.segmentCount);
    rows.Int("fillPercent", fan.fillPercent);
  }
  if (type == ImageType::Filled) {
    rows.Float("fillAmount", fill.amount);
    rows.Enum("fillMethod", EnumName(kMethods, static_cast<int>(fill.method)));
  }
  if (isCircle) return;
  OverrideCanvasRows(rows);
}

}  // namespace Quorvel
