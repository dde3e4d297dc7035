/*
 * Hands a component's stored settings and the scripts' requests to a CameraSnapshot, which
 * OnCreate wakes with the owning object and those settings.
 */
#include "classic/cameras/ui_camera_snapshot.h"

#include "platform/assets/fields/fields.h"
#include "platform/graphics/resources/render_texture.h"
#include "platform/objects/scene_object.h"
#include "widgets/graphics/raw_image.h"

namespace Quorvel {

void UICameraSnapshotF4::Describe(Fields& f) {
  f.Field("isUseOverrideIntermediate", isUseOverrideIntermediate_);
  f.Field("gaussianMaxRadius", settings_.gaussianMaxRadius);
  f.Field("iteration", settings_.iteration);
  // Field gets an integer local instead of the enum; writing it back afterwards lets a value that
  // was read reach settings_.
  auto percent = static_cast<int32_t>(settings_.rtSise);  // of the screen's size
  f.Field("rtSise", percent);
  settings_.rtSise = static_cast<RtDimensionSize>(percent);
}

void UICameraSnapshotF4::OnCreate() {
  snapshot_.Awake(GetObject(), settings_);
  snapshot_.SetIsUseOverrideIntermediate(isUseOverrideIntermediate_);
}

void UICameraSnapshotF4::SetIsUseOverrideIntermediate(bool value) {
  // Kept here as well, because OnCreate passes this value on when the component wakes.
  isUseOverrideIntermediate_ = value;
  snapshot_.SetIsUseOverrideIntermediate(value);
}

void UICameraSnapshotF4::SnapShot(RawImage& rawImage) {
  // A null texture leaves the image as it was.
  if (RenderTexture* texture = snapshot_.SnapShot()) rawImage.SetTexture(texture);
}

}  // namespace Quorvel
