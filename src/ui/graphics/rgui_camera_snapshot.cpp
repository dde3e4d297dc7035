/*
 * Forwards a component's life cycle and script calls to a CameraSnapshot, which does the work with
 * settings read from the record. Enabling queues the component for updates; disabling takes it off
 * the queue first and then disables the snapshot.
 */
#include "ui/graphics/rgui_camera_snapshot.h"

#include "entity/components/inspector_rows.h"
#include "entity/nodes/rgui_runners.h"
#include "ui/graphics/images/rgui_raw_image.h"

namespace Quorvel {

void UICameraSnapshotF4Item::Describe(RecordFields& f) {
  f.Field("gaussianMaxRadius", gaussianMaxRadius);
  f.Field("iteration", iteration);
  f.As<uint8_t>("rtSise", rtSise);
}

void RGUIUICameraSnapshotF4::OnAwakeInNodeTree() { snapshot_.Awake(*GetGameObject(), item_); }

void RGUIUICameraSnapshotF4::SnapShot(RGUIRawImage& rawImage) {
  // Without a texture the raw image keeps what it shows.
  if (RenderTexture* texture = snapshot_.SnapShot()) rawImage.SetTexture(texture);
}

void RGUIUICameraSnapshotF4::DelSnapShotImg() { snapshot_.DelSnapShotImg(); }

void RGUIUICameraSnapshotF4::OnEnableInNodeTree() { RGUIRunners::AddUpdate(this); }

void RGUIUICameraSnapshotF4::OnDisableInNodeTree() {
  RGUIRunners::RemoveUpdate(this);
  snapshot_.Disable();
}

void RGUIUICameraSnapshotF4::OnDestroyInNodeTree() { snapshot_.Destroy(); }

void RGUIUICameraSnapshotF4::Release() {
  snapshot_.Reset();
  // Back to the defaults, so that the settings of this use do not reach the next.
  item_ = {};
}

void RGUIUICameraSnapshotF4::GetInspectorInfo(InspectorRows& rows) const {
  rows.Float("gaussianMaxRadius", item_.gaussianMaxRadius);
  rows.Int("iteration", item_.iteration);
  rows.Enum("rtSise", RtDimensionSizeName(item_.rtSise));
}

}  // namespace Quorvel
