/*
 * Ties the shared raw image loading logic to the RawImage widget of classic windows. The overrides
 * let that logic find the target, hide it and exchange its texture. Once a texture is applied, the
 * picture is fitted to this object's rectangle if asked, and the texture is reported to UILods.
 */
#include "pools/classic/raw_image_attach.h"

#include "platform/assets/fields/fields.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"
#include "pools/lods/ui_lods.h"
#include "widgets/graphics/raw_image.h"

namespace Quorvel {

// A script may have it load a texture without its ever being active, so it needs the destroy hook in any case.
RawImageAttach::RawImageAttach() : RawImageAttachLogic(*this, AttachShell::Classic) { CountAsCreated(); }

void RawImageAttach::Describe(Fields& f) {
  f.Field("bundleName", bundleName_);
  f.Field("assetName", assetName_);
  names_.Describe(f);
  f.Field("isSyncLoad", isSyncLoad_);
  f.Field("isResolutionImageAdapter", isResolutionImageAdapter);
  f.Field("isLimitScale", isLimitScale);
  f.Field("rawImage", rawImage);
}

void RawImageAttach::FindTarget(TargetSearch) { rawImage = GetObject().GetComponent<RawImage>(); }

void RawImageAttach::SetTargetHidden(bool hidden) { rawImage->SetIsForceRenderingOff(hidden); }

void RawImageAttach::SetTargetEnabled(bool enabled) { rawImage->SetEnabled(enabled); }

Texture* RawImageAttach::TargetTexture() const { return rawImage->GetTexture(); }

void RawImageAttach::SetTargetTexture(Texture* texture) { rawImage->SetTexture(texture); }

// The default materials are shared by other graphics, so they are reported as null and not as this
// image's own.
Material* RawImageAttach::TargetOwnMaterial() const {
  Material* material = rawImage->GetMaterial();
  const bool isShared =
      material == &Graphic::DefaultGraphicMaterial() || material == &Graphic::DefaultGraphicWhiteMaterial();
  return isShared ? nullptr : material;
}

void RawImageAttach::OnTextureApplied(Texture& texture) {
  TryAdaptResolution();
  UILods::OnCollectLoadTexture(*this, bundleName_, assetName_, &texture);
}

void RawImageAttach::TryAdaptResolution() {
  const RectTransform* frame = GetTransform().AsRect();
  if (!isResolutionImageAdapter || !rawImage || !frame) return;
  // Brings the picture to its native size first, so that the scale below is worked out from that
  // and not from an earlier layout.
  rawImage->SetNativeSize();

  RectTransform& picture = rawImage->GetRectTransform();
  const Vector2 room = frame->Size();
  const Vector2 size = picture.Size();
  // Guards the divisions below and avoids scaling to zero.
  if (room.x == 0 || room.y == 0 || size.x == 0 || size.y == 0) return;
  // The larger ratio covers the whole rectangle: a room of 200 x 100 and a picture of 100 x 100
  // give 2, so the height overflows to 200.
  float scale = std::max(room.x / size.x, room.y / size.y);
  // A room of 50 x 50 and a picture of 100 x 100 give 0.5, which is raised to 1 here unless
  // isLimitScale is set.
  if (!isLimitScale) scale = std::max(scale, 1.0f);
  if (picture.LocalScale().XY() != Vector2{scale, scale}) picture.SetLocalScale({scale, scale, scale});
}

}  // namespace Quorvel
