#include "entity/entity_bindings.h"

#include "entity/components/rgui_name_table.h"
#include "entity/components/rgui_node_prefab_list.h"
#include "entity/nodes/rgui_signal.h"
#include "platform/animation/animator.h"
#include "platform/script/script_function.h"
#include "platform/script/script_module.h"

namespace Quorvel {
namespace {

/// Stores what it is given. A script can name no signal's list or list node, so the handle keeps its place in a list
/// it was added to and is called there with its new callback, but a later Dispose no longer reaches that list.
void InitHandle(RGUISignalHandle& handle, const ScriptValue& /*list*/, const ScriptValue& /*node*/,
                const ScriptFunction& callback, bool autoDispose) {
  handle.Init(
      {},
      [callback](std::string_view param, const AnimatorStateInfo* info) {
        info ? callback(param, *info) : callback(param);
      },
      autoDispose);
}

}  // namespace

void BindEntityCore(ScriptModule& globals) {
  globals.Module("Quorvel.WebGL")
      .Class<RGUICom>("RGUICom")
      .Property("enabled", &RGUICom::IsEnabled, [](RGUICom& com, bool value) { com.SetIsEnabled(value); })
      .Property("gameObject", &RGUICom::GetGameObject)
      .Property("transform", [](RGUICom& com) { return com.node->transform; });

  globals.Class<RGUINameTable>("RGUINameTable")
      .Method("GetCount", &RGUINameTable::GetCount)
      .Method("GetLinkNodeName", &RGUINameTable::GetLinkNodeName)
      .Method("GetLinkNodeGo", &RGUINameTable::GetLinkNodeGo);

  globals.Class<RGUINodePrefabList>("RGUINodePrefabList")
      .Method("RegisterEnableCallback", &RGUINodePrefabList::RegisterEnableCallback)
      .Method("UnRegisterEnableCallback", &RGUINodePrefabList::UnRegisterEnableCallback);

  globals.Class<RGUISignalHandle>("RGUISignalHandle")
      .Function("GetHandle", &RGUISignalHandle::GetHandle)
      .Method("Init", &InitHandle)
      .Method("TryAutoDispose", &RGUISignalHandle::TryAutoDispose)
      .Method("Dispose", &RGUISignalHandle::Dispose)
      .Method("Clear", &RGUISignalHandle::Clear);
}

}  // namespace Quorvel
