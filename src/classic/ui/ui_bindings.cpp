/*
 * Registers the window model and its shadow as stored types and binds the model's methods for
 * scripts.
 */
#include "classic/ui/ui_bindings.h"

#include "classic/ui/ui3d_model.h"
#include "classic/ui/ui3d_shadow.h"
#include "entity/data/classic_node.h"
#include "entity/data/com_kinds.h"
#include "platform/assets/fields/stored_types.h"
#include "platform/script/script_module.h"
#include "scene_components/models/model_bindings.h"
#include "scene_components/models/rgui_ui3d_model.h"

namespace Quorvel {

void RegisterClassicUITypes() {
  StoredTypes::Add<UI3DModel, UI3DShadow>();
  // A node that holds the other form of the model gets a UI3DModel when it is turned into its
  // classic form.
  ClassicFormOnly<RGUIUI3DModel>::toClassic = [](ClassicNode& node) { node.Add<UI3DModel>(); };
}

void BindClassicUI(ScriptModule& globals) {
  auto model = globals.Class<UI3DModel>("UI3DModel");
  // Adds the shared model methods first; the calls below add those taken from UI3DModel itself.
  BindUI3DModelCore(model);
  model.Method("GetTarget", &UI3DModel::GetTarget)
      .Method("SetIsGrey", &UI3DModel::SetIsGrey)
      .Method("SetUI3DOverrideOrder", &UI3DModel::SetUI3DOverrideOrder);
}

}  // namespace Quorvel
