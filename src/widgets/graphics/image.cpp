/*
 * Keeps an image widget's sprites, type and fill settings and turns them into the texture, native
 * size, layout request and mesh that the graphic base asks for. Texture, sizes and mesh all go
 * through ActiveSprite, so an override sprite replaces the widget's own in all of them at once.
 * Setters mark the widget for rebuilding only when a value really changes, and the geometry itself
 * is left to WriteImageMesh.
 */
#include "widgets/graphics/image.h"

#include "platform/assets/fields/fields.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/sprite.h"

namespace Engine {

Sprite* Image::GetSprite() const { return sprite_.Get(); }
Sprite* Image::OverrideSprite() const { return overrideSprite_.Get(); }
Sprite* Image::ActiveSprite() const { return overrideSprite_ ? overrideSprite_.Get() : sprite_.Get(); }

// The exchange stores the new sprite and returns the old one for the comparison, so setting the
// same sprite again costs no rebuild.
void Image::SetSprite(Sprite* sprite) {
  if (std::exchange(sprite_, sprite) != Ref(sprite)) SetAllDirty();
}

void Image::SetOverrideSprite(Sprite* sprite) {
  if (std::exchange(overrideSprite_, sprite) != Ref(sprite)) SetAllDirty();
}

// The preferred size depends on the type, so layout is marked as well as the shape.
void Image::SetImageType(ImageType type) {
  if (SetShape(type_, type)) SetLayoutDirty();
}

void Image::SetFillMethod(FillMethod method) {
  if (SetShape(fill_.method, method)) fill_.origin = 0;
}

// A sprite of 200 pixels per unit on a canvas whose reference is 100 gives 2, so 400 sprite pixels
// take 200 units. Without sprite and canvas the result is 1.
float Image::PixelsPerUnit() const {
  constexpr float kUsual = 100;
  const Sprite* sprite = ActiveSprite();
  const Canvas* canvas = GetCanvas();
  return (sprite ? sprite->PixelsPerUnit() : kUsual) / (canvas ? canvas->ReferencePixelsPerUnit() : kUsual);
}

Texture* Image::MainTexture() const {
  const Sprite* sprite = ActiveSprite();
  Texture* texture = sprite ? sprite->GetTexture() : nullptr;
  return texture ? texture : Super::MainTexture();
}

void Image::SetNativeSize() {
  if (const Sprite* sprite = ActiveSprite()) ApplyNativeSize(GetRectTransform(), sprite->Size() / PixelsPerUnit());
}

LayoutRequest Image::GetLayoutRequest(int axis) {
  return {.preferred = PreferredImageSize(ActiveSprite(), type_)[axis]};
}

void Image::OnPopulateMesh(VertexWriter& stream) {
  const RectTransform& rect = GetRectTransform();
  WriteImageMesh(stream, {.sprite = ActiveSprite(),
                          .type = type_,
                          .preserveAspect = preserveAspect_,
                          .fill = fill_,
                          .color = ToColor32(GetColor()),
                          .rect = GetPixelAdjustedRect(),
                          .unadjustedSize = rect.Size(),
                          .pivot = rect.Pivot(),
                          .name = Name()});
}

void Image::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("sprite", sprite_);
  f.Enum("imageType", type_, {"Simple", "Sliced", "Tiled", "Filled"});
  f.Field("preserveAspect", preserveAspect_);
  f.Enum("fillMethod", fill_.method, {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"});
  f.Field("fillAmount", fill_.amount);
  f.Field("fillOrigin", fill_.origin);
  f.Field("fillClockwise", fill_.clockwise);
  // Describe hands out the member itself, past the clamp in SetFillAmount, so the range is
  // restored here: 1.4 becomes 1.
  fill_.amount = Math::Clamp01(fill_.amount);
}

}  // namespace Engine
