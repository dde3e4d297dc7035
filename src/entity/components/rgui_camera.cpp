/*
 * Carries camera settings from a record, or from a new item's defaults, onto a camera. Describe
 * reads the fields, and both the pooled component and the classic node go through ApplyTo, so they
 * set the same values.
 */
#include "entity/components/rgui_camera.h"

#include "entity/data/classic_node.h"
#include "entity/nodes/rgui_node_tree.h"

namespace Quorvel {

void CameraItem::Describe(RecordFields& f) {
  f.StringId("tag", tag);
  f.Enum("clearFlags", clearFlags, {"", "Skybox", "SolidColor", "Depth", "Nothing"});
  // Anything below Skybox fails the record; the list above leaves its first name empty.
  if (clearFlags < CameraClearFlags::Skybox) f.Fail("a camera needs a way to clear");
  f.ColorId("backgroundColor", backgroundColor);
  f.Field("cullingMask", cullingMask);
  f.Field("fieldOfView", fieldOfView);
  f.Field("nearClipPlane", nearClipPlane);
  f.Field("farClipPlane", farClipPlane);
  f.Field("depth", depth);
}

void CameraItem::ApplyTo(Camera& camera) const {
  camera.GetObject().SetTag(tag);
  camera.clearFlags = clearFlags;
  camera.backgroundColor = backgroundColor;
  camera.cullingMask = cullingMask;
  camera.fieldOfView = fieldOfView;
  camera.nearClipPlane = nearClipPlane;
  camera.farClipPlane = farClipPlane;
  camera.depth = depth;
}

void CameraItem::ToClassic(ClassicNode& node) const { ApplyTo(node.Add<Camera>()); }

// Without a record the camera is put back as a new one is, switched on whatever the block says.
void RGUICamera::NoneReadInPool() {
  // With the flag set, the camera keeps the settings it has.
  if (!RGUINodeTree::donotResetEngineComponent) Apply({}, true);
}

void RGUICamera::Apply(const CameraItem& item, bool enabled) {
  const Ref<Camera> camera = GetComponent();
  camera->SetEnabled(enabled);
  item.ApplyTo(*camera);
}

void RGUICamera::ClearTarget() {
  // Release and the destroy hook both come here, so this must bear being called twice and finding
  // no camera.
  if (Camera* camera = GetComponent()) camera->targetTexture = nullptr;
}

}  // namespace Quorvel
