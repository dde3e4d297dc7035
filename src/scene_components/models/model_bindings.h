#pragma once

#include "platform/script/script_module.h"

namespace Quorvel {

/// The script members that both 3D models in a window have.
template <class Shell>
void BindUI3DModelCore(ScriptClass<Shell>& c) {
  c.Method("OnAddGameobject", &Shell::OnAddGameobject)
      .Method("OnRemoveGameObject", &Shell::OnRemoveGameObject)
      .Method("SetIsSupportClip", &Shell::SetIsSupportClip);
}

/// The entity 3D model in a window.
void BindSceneModels(Engine::ScriptModule& globals);

}  // namespace Quorvel
