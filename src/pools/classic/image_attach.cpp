#include "pools/classic/image_attach.h"

#include "platform/assets/fields/fields.h"
#include "platform/objects/scene_object.h"
#include "widgets/graphics/image.h"

namespace Quorvel {

// A script may have it load a sprite without its ever being active, so it needs the destroy hook in any case.
ImageAttach::ImageAttach() : ImageAttachLogic(*this, AttachShell::Classic) { CountAsCreated(); }

void ImageAttach::Describe(Fields& f) {
  f.Field("bundleName", bundleName_);
  f.Field("assetName", assetName_);
  names_.Describe(f);
  f.Enum("useAliasAtlasType", useAliasAtlasType_, {"None", "MainUI", "MainUITask"});
}

void ImageAttach::FindTarget(TargetSearch) { image_ = GetObject().GetComponent<Image>(); }

void ImageAttach::SetTargetHidden(bool hidden) { image_->SetIsForceRenderingOff(hidden); }

void ImageAttach::SetTargetEnabled(bool enabled) { image_->SetEnabled(enabled); }

Sprite* ImageAttach::TargetSprite() const { return image_->GetSprite(); }

void ImageAttach::SetTargetSprite(Sprite* sprite) { image_->SetSprite(sprite); }

void ImageAttach::SetTargetNativeSize() { image_->SetNativeSize(); }

}  // namespace Quorvel
