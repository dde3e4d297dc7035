/*
 * Binds the script classes of the scene components into one module, area by area: actors, cameras,
 * effects, models and mirrors. A new area reaches scripts through here only once its call is
 * added.
 */
#include "scene_components/scene_component_bindings.h"

#include "platform/script/script_module.h"
#include "scene_components/actors/actor_bindings.h"
#include "scene_components/cameras/camera_bindings.h"
#include "scene_components/effects/effect_bindings.h"
#include "scene_components/mirrors/mirror_bindings.h"
#include "scene_components/models/model_bindings.h"

namespace Quorvel {

void BindSceneComponents(ScriptModule& globals) {
  BindSceneActors(globals);
  BindSceneCameras(globals);
  BindSceneEffects(globals);
  BindSceneModels(globals);
  BindSceneMirrors(globals);
}

}  // namespace Quorvel
