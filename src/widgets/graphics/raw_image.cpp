/*
 * Draws a chosen part of a texture as one quad, passing the texture, native size and mesh to the
 * graphic base.
 */
#include "widgets/graphics/raw_image.h"

#include "platform/assets/fields/fields.h"
#include "platform/graphics/resources/texture.h"
#include "widgets/mesh/image_mesh.h"

namespace Engine {

Texture* RawImage::GetTexture() const { return texture_.Get(); }

void RawImage::SetTexture(Texture* texture) {
  if (SetShape(texture_, Ref(texture))) SetMaterialDirty();
}

Texture* RawImage::MainTexture() const { return texture_ ? texture_.Get() : Super::MainTexture(); }

void RawImage::SetNativeSize() {
  if (!texture_) return;
  // Only the visible part counts: a 256 by 128 texture with a uvRect 0.5 wide and 1 high gives 128
  // by 128.
  ApplyNativeSize(GetRectTransform(),
                  {Math::Round(texture_->Width() * uvRect_.width), Math::Round(texture_->Height() * uvRect_.height)});
}

void RawImage::OnPopulateMesh(VertexWriter& stream) {
  WriteRawImageMesh(stream, GetPixelAdjustedRect(), ToColor32(GetColor()), uvRect_);
}

void RawImage::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("texture", texture_);
  f.Field("uvRect", uvRect_);
}

}  // namespace Engine
