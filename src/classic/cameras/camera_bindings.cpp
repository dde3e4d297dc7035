/*
 * Makes the classic camera, click and cut-scene components known to the stored-type registry and
 * to the script module. RegisterClassicCameraTypes also installs the converters that turn stored
 * records into components on a ClassicNode, so a record with a converter here needs its component
 * type in the registration list as well. BindClassicCameras attaches script names to C++ methods
 * and to fields, some of them reached through small lambdas. The two entry points do not call each
 * other and keep no state beyond what they register.
 */
#include "classic/cameras/camera_bindings.h"

#include "classic/cameras/camera_follow.h"
#include "classic/cameras/camera_helpers.h"
#include "classic/cameras/camera_shake.h"
#include "classic/cameras/click_manager.h"
#include "classic/cameras/cut_scene_bindings.h"
#include "classic/cameras/ui_camera_snapshot.h"
#include "entity/data/classic_node.h"
#include "entity/data/com_kinds.h"
#include "foundation/cameras/camera_shaker_bindings.h"
#include "foundation/cameras/orbit_follow_bindings.h"
#include "platform/assets/fields/stored_types.h"
#include "platform/objects/scene_object.h"
#include "scene_components/cameras/cut_scenes/camera_fade.h"
#include "scene_components/cameras/followers/attach_transform.h"
#include "scene_components/cameras/taps/rgui_click_manager.h"
#include "scene_components/cameras/taps/tap_bindings.h"
#include "ui/controls/pointer/rgui_clickable.h"
#include "ui/graphics/rgui_camera_snapshot.h"
#include "widgets/graphics/raw_image.h"

namespace Quorvel {

void RegisterClassicCameraTypes() {
  RegisterCutSceneTypes();
  // The attach transform and the fade live beside the entity cameras, but only the classic runtime adds them.
  StoredTypes::Add<ClickManager, ClickableObject, Clickable, CameraFollow, CameraShake, AttachTransform,
                   UICameraSnapshotF4, CameraFollow2, CameraCullingDistance, CameraFadeInAndOut>();
  // This record and the next carry nothing into their components: the converter ignores everything
  // but the node, so each component starts with its constructed defaults.
  ClassicFormOnly<RGUIClickManager>::toClassic = [](ClassicNode& node) { node.Add<ClickManager>(); };
  ClassicFormOnly<RGUIClickableObject>::toClassic = [](ClassicNode& node) { node.Add<ClickableObject>(); };
  // The entity record has no switch for drawing straight into the snapshot: the classic one keeps its default.
  UICameraSnapshotF4Item::toClassic = [](const UICameraSnapshotF4Item& item, ClassicNode& node) {
    node.Add<UICameraSnapshotF4>().SetSettings(item);
  };
  ClickableItem::toClassic = [](const ClickableItem& item, ClassicNode& node) {
    // The part is added first and held by a Ref, because its owner may sit on another node and is
    // handed over through a callback. SetOwner only stores the reference; Clickable::OnCreate is
    // what enters the part in the owner's list, and it does so only if the owner is set by then.
    const Ref<Clickable> part = &node.Add<Clickable>();
    node.WithLinked<ClickableObject>(item.owner, [part](ClickableObject& owner) { part->SetOwner(&owner); });
  };
}

namespace {

using F = CameraFollow;
using S = CameraShake;

// BindOrbitFollow adds the members shared by orbit cameras, and the calls after it add those
// particular to this class. The script function Bind tests its object first, because F::Bind takes
// a reference; a null object gives null back.
void BindCameraFollow(ScriptModule& globals) {
  auto follow = globals.Class<F>("CameraFollow");
  BindOrbitFollow(follow);
  follow.Method("Swipe", [](F& self, float x, float y) { self.Swipe(x, y); })
      .Method(
          "ChangeAngle", [](F& self, Vector2 angle) { self.ChangeAngle(angle); },
          [](F& self, float pitch, float yaw) {
            // The first number becomes angle.x, the pitch that is held between the pitch limits,
            // and the second becomes angle.y, the yaw. Swapping them would turn the camera
            // sideways where a script asked for a tilt.
            self.ChangeAngle({pitch, yaw});
          })
      .Field("ZoomSmoothing", &OrbitFollow::zoomSmoothing)
      .Field("AutoRotationAngle", &OrbitFollow::autoRotationAngle)
      .Function("Bind", [](SceneObject* object) { return object ? F::Bind(*object) : nullptr; });
}

void BindCameraShake(ScriptModule& globals) {
  auto shake = globals.Class<S>("CameraShake");
  BindCameraShaker(shake);
  // These properties edit the component's own settings, which a Shake call without settings uses.
  // A Shake call that brings its own settings ignores them.
  shake
      .StaticProperty(
          "instance", [] { return S::Instance(); }, [](S* value) { S::SetInstance(value); })
      .Property(
          "numberOfShakes", [](S& self) { return self.settings.numberOfShakes; },
          [](S& self, int value) { self.settings.numberOfShakes = value; })
      .Property(
          "distance", [](S& self) { return self.settings.distance; },
          [](S& self, float value) { self.settings.distance = value; })
      .Property(
          "speed", [](S& self) { return self.settings.speed; },
          [](S& self, float value) { self.settings.speed = value; })
      .Property(
          "decay", [](S& self) { return self.settings.decay; },
          [](S& self, float value) { self.settings.decay = value; });
}

}  // namespace

void BindClassicCameras(ScriptModule& globals) {
  BindCameraFollow(globals);
  BindCameraShake(globals);
  using U = UICameraSnapshotF4;
  globals.Class<U>("UICameraSnapshotF4")
      .Method("SetCloseMainCameraFunc", &U::SetCloseMainCameraFunc)
      .Method("SetIsUseOverrideIntermediate", &U::SetIsUseOverrideIntermediate)
      .Method("SnapShot", &U::SnapShot)
      .Method("DelSnapShotImg", &U::DelSnapShotImg)
      .Method("SetSceneVolumeEnable", &U::SetSceneVolumeEnable);
  auto clicks = globals.Class<ClickManager>("ClickManager");
  BindClickGround(clicks);
  globals.Class<ClickableObject>("ClickableObject")
      .Method("SetClickListener", &ClickableObject::SetClickListener)
      .Method("SetClickable", &ClickableObject::SetClickable);
  BindCutScenes(globals);
}

}  // namespace Quorvel
