/*
 * Fans type registration and script binding out to the actor, fight, camera, scene and UI groups,
 * in the same order for both. Each binding group receives the one ScriptModule the caller passed
 * in.
 */
#include "classic/classic_bindings.h"

#include "classic/actors/actor_bindings.h"
#include "classic/cameras/camera_bindings.h"
#include "classic/fight/fight_bindings.h"
#include "classic/scene/scene_optimize_bindings.h"
#include "classic/ui/ui_bindings.h"
#include "platform/script/script_module.h"

namespace Quorvel {

void RegisterClassicTypes() {
  RegisterClassicActorTypes();
  RegisterClassicFightTypes();
  RegisterClassicCameraTypes();
  RegisterClassicSceneTypes();
  RegisterClassicUITypes();
}

void BindClassicGameplay(ScriptModule& globals) {
  BindClassicActors(globals);
  BindClassicFight(globals);
  BindClassicCameras(globals);
  BindClassicScenes(globals);
  BindClassicUI(globals);
}

}  // namespace Quorvel
