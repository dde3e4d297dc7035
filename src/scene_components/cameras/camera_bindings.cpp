/*
 * Exposes the scene cameras to scripts. BindSceneCameras is the one entry point: it passes the
 * same script module through the taps, the followers and the cut-scenes, then through the two
 * local helpers. Each helper opens a script class and hands it to a shared binder, which adds to
 * that class rather than making one of its own.
 */
#include "scene_components/cameras/camera_bindings.h"

#include "foundation/cameras/camera_shaker_bindings.h"
#include "foundation/cameras/orbit_follow_bindings.h"
#include "scene_components/cameras/cut_scenes/cut_scene_bindings.h"
#include "scene_components/cameras/followers/follower_bindings.h"
#include "scene_components/cameras/rgui_camera_follow.h"
#include "scene_components/cameras/rgui_camera_shake.h"
#include "scene_components/cameras/taps/tap_bindings.h"

namespace Quorvel {
namespace {

void BindCameraFollow(ScriptModule& globals) {
  using F = RGUICameraFollow;
  auto follow = globals.Class<F>("RGUICameraFollow");
  BindOrbitFollow(follow);
  // Up to three more numbers, which change nothing.
  follow.Method("Swipe", [](F& self, float x, float y, std::optional<float>, std::optional<float>,
                            std::optional<float>) { self.Swipe(x, y); });
  follow.Method("SyncFieldOfView", &F::SyncFieldOfView);
  // ChangeAngle(Vector2(pitch, yaw)).
  follow.Method("ChangeAngle", [](F& self, Vector2 angle) { self.ChangeAngle(angle); });
}

void BindCameraShake(ScriptModule& globals) {
  auto shake = globals.Class<RGUICameraShake>("RGUICameraShake");
  // BindCameraShaker is given this class handle, so what it binds shows up in scripts under
  // RGUICameraShake.
  BindCameraShaker(shake);
}

}  // namespace

void BindSceneCameras(ScriptModule& globals) {
  BindTaps(globals);
  BindFollowers(globals);
  BindCutSceneComponents(globals);
  BindCameraFollow(globals);
  BindCameraShake(globals);
}

}  // namespace Quorvel
