/*
 * Converts between world positions and minimap coordinates through a projection that Refresh
 * copies from the camera. The conversions use that copy, so a camera moved or resized later needs
 * another Refresh.
 */
#include "velmora/scene/minimap_camera.h"

#include "platform/assets/fields/fields.h"
#include "platform/graphics/resources/texture.h"
#include "platform/graphics/scene/camera.h"
#include "platform/objects/scene_object.h"

namespace Velmora {
namespace {

Ref<MinimapCamera> instance;

}  // namespace

Vector2 MinimapProjection::WorldToUV(Vector3 position) const {
  // The negative yaw undoes the camera's turn. With a half size of 50 and no yaw, a point 25 along
  // x from the center gives 0.25, which a ratio of 0.5 narrows to 0.125.
  const Vector3 turned = Quaternion::Euler(0, -yaw, 0) * ((position - center) / (2 * halfSize));
  return {turned.x * ratio, turned.z};
}

Vector3 MinimapProjection::UVToWorld(Vector2 uv) const {
  const Vector3 offset = Quaternion::Euler(0, yaw, 0) * Vector3{uv.x / ratio, 0, uv.y} * (2 * halfSize);
  return {center.x + offset.x, 0, center.z + offset.z};
}

MinimapCamera* MinimapCamera::Instance() { return instance.Get(); }

void MinimapCamera::Refresh() {
  const Camera* camera = GetObject().GetComponent<Camera>();
  if (!camera) return;
  // The yaw is stored in the field, so once it is not 0, later calls keep it even if the object
  // has turned.
  if (SnapEulerAnglesY == 0) SnapEulerAnglesY = GetTransform().EulerAngles().y;
  projection_ = {GetTransform().Position(), camera->orthographicSize,
                 static_cast<float>(MapTextureHeight) / static_cast<float>(MapTextureWidth), SnapEulerAnglesY};
}

void MinimapCamera::Describe(Fields& f) {
  f.Field("mapTexture", MapTexture);
  f.Field("mapTextureWidth", MapTextureWidth);
  f.Field("mapTextureHeight", MapTextureHeight);
  f.Field("snapEulerAnglesY", SnapEulerAnglesY);
}

void MinimapCamera::OnCreate() {
  instance = this;
  if (auto* camera = GetObject().GetComponent<Camera>()) camera->SetEnabled(false);
  Refresh();
}

// Maps reuse their objects, so the camera of a new map may have been created long ago.
void MinimapCamera::OnEnable() { instance = this; }

void MinimapCamera::OnDestroy() { instance = nullptr; }

}  // namespace Velmora
