/*
 * Registers the script class RGUIUI3DModel and fills it through the shared BindUI3DModelCore
 * template.
 */
#include "scene_components/models/model_bindings.h"

#include "scene_components/models/rgui_ui3d_model.h"

namespace Quorvel {

void BindSceneModels(ScriptModule& globals) {
  auto model = globals.Class<RGUIUI3DModel>("RGUIUI3DModel");
  BindUI3DModelCore(model);
}

}  // namespace Quorvel
