/*
 * Lets any code shake the scene's cameras through static calls, which go to the one current
 * instance and on to its shaker. The cameras come from the record's links, with the node's own
 * camera and then the main camera as fallbacks on enabling. Stopping the shaker comes first both
 * on destroying and on release, while it still has its cameras.
 */
#include "scene_components/cameras/rgui_camera_shake.h"

#include "entity/components/inspector_rows.h"
#include "platform/graphics/scene/camera.h"
#include "platform/objects/log.h"

namespace Quorvel {

void CameraShakeItem::Describe(RecordFields& f) {
  f.Links<uint8_t, int16_t>("cameraLinkIds", cameraLinkIds);
  // Read as one byte, so a record can ask for 0 to 255 shakes.
  f.As<uint8_t>("numberOfShakes", settings.numberOfShakes);
  f.VectorId<int32_t>("shakeAmount", settings.shakeAmount);
  f.VectorId<int32_t>("rotationAmount", settings.rotationAmount);
  f.Field("distance", settings.distance);
  f.Field("speed", settings.speed);
  f.Field("decay", settings.decay);
  f.Field("guiShakeModifier", settings.guiShakeModifier);
  f.Field("multiplyByTimeScale", settings.multiplyByTimeScale);
}

// Uses the settings of the instance's record. Without an instance nothing happens and onEnd is not
// called, so callers must not depend on it to continue.
void RGUICameraShake::Shake(const std::function<void()>& onEnd) {
  if (RGUICameraShake* shake = Instance()) shake->shaker_.Shake(shake->item_.settings, onEnd);
}

// The given settings serve this call alone; the record's stay as they are.
void RGUICameraShake::Shake(const ShakeSettings& settings, const std::function<void()>& onEnd) {
  if (RGUICameraShake* shake = Instance()) shake->shaker_.Shake(settings, onEnd);
}

void RGUICameraShake::CancelShake() {
  if (RGUICameraShake* shake = Instance()) shake->shaker_.CancelShake();
}

void RGUICameraShake::CancelShake(float seconds) {
  if (RGUICameraShake* shake = Instance()) shake->shaker_.CancelShake(seconds);
}

// Links without a node, an object or a camera are skipped. The cameras are appended, so linking
// again without a Release between would list them twice.
void RGUICameraShake::OnLinkInNodeTree() {
  for (const LinkId link : item_.cameraLinkIds) {
    const RGUINode* linked = Linked(link);
    const SceneObject* object = linked ? linked->GetGameObject() : nullptr;
    if (Camera* camera = object ? object->GetComponent<Camera>() : nullptr) shaker_.cameras.emplace_back(camera);
  }
}

// A fallback is tried only while the list is empty, so linking has to come first for linked
// cameras to win. The choice stays until Release: after falling back to the main camera, a later
// enabling does not look for a new one.
void RGUICameraShake::OnEnableInNodeTree() {
  auto& cameras = shaker_.cameras;
  if (cameras.empty()) {
    if (Camera* own = GetGameObject()->GetComponent<Camera>()) cameras.emplace_back(own);
  }
  if (cameras.empty()) {
    if (Camera* main = Camera::Main()) cameras.emplace_back(main);
  }
  if (cameras.empty()) Log::Error("Camera Shake: No cameras assigned in the inspector!");
}

void RGUICameraShake::OnDestroyInNodeTree() {
  // A shake under way would leave its cameras with a frozen view.
  shaker_.StopAndReset();
  // Only its own place: an older shake that goes after a newer one woke leaves that one serving.
  if (instance_.Get() == this) instance_ = nullptr;
}

void RGUICameraShake::Release() {
  // Must come before the list is cleared, since the shaker can only reset cameras it still holds.
  shaker_.StopAndReset();
  shaker_.cameras.clear();
  item_ = {};
}

void RGUICameraShake::GetInspectorInfo(InspectorRows& rows) const {
  for (size_t i = 0; i < shaker_.cameras.size(); ++i)
    rows.Object("Camera" + std::to_string(i), shaker_.cameras[i].Get());
  // These are the record's settings, not those passed to a Shake call.
  const ShakeSettings& s = item_.settings;
  rows.Int("numberOfShakes", s.numberOfShakes);
  rows.Vector3("shakeAmount", s.shakeAmount);
  rows.Vector3("rotationAmount", s.rotationAmount);
  rows.Float("distance", s.distance);
  rows.Float("speed", s.speed);
  rows.Float("decay", s.decay);
  rows.Float("guiShakeModifier", s.guiShakeModifier);
  rows.Toggle("multiplyByTimeScale", s.multiplyByTimeScale);
}

}  // namespace Quorvel
