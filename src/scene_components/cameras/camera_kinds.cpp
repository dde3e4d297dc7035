/*
 * Ties the component types of the scene cameras to the classes that run them and to the pool items
 * that hold their data, so each ComType, component and item must stay matched.
 */
#include "scene_components/cameras/camera_kinds.h"

#include "entity/data/com_kinds.h"
#include "scene_components/cameras/followers/rgui_attach_transform.h"
#include "scene_components/cameras/rgui_camera_follow.h"
#include "scene_components/cameras/rgui_camera_shake.h"

namespace Quorvel {

void RegisterSceneCameraKinds() {
  ComKinds::Add<RGUICameraFollow, CameraFollowItem>(ComType::CameraFollow);
  ComKinds::Add<RGUICameraShake, CameraShakeItem>(ComType::CameraShake);
  ComKinds::Add<RGUIAttachTransform, AttachTransformItem>(ComType::AttachTransform);
  ComKinds::Add<RGUIUIAttachName, UIAttachNameItem>(ComType::UIAttachName);
}

}  // namespace Quorvel
