#include "classic/ui/ui_bindings.h"

#include "classic/ui/ui3d_model.h"
#include "platform/script/script_module.h"
#include "scene_components/models/model_bindings.h"

namespace Quorvel {

void BindClassicUI(ScriptModule& globals) {
  auto model = globals.Class<UI3DModel>("UI3DModel");
  BindUI3DModelCore(model);
  model.Method("GetTarget", &UI3DModel::GetTarget)
      .Method("SetIsGrey", &UI3DModel::SetIsGrey)
      .Method("SetUI3DOverrideOrder", &UI3DModel::SetUI3DOverrideOrder);
}

}  // namespace Quorvel
