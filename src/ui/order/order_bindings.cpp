/*
 * Announces the order components to the type registries and opens them, with both group managers,
 * to the scripts. The quoted names are what scripts refer to, so changing one means changing the
 * scripts that use it, while the C++ member behind it can be renamed freely.
 */
#include "ui/order/order_bindings.h"

#include "entity/components/canvas_components.h"
#include "entity/data/com_kinds.h"
#include "platform/assets/fields/stored_types.h"
#include "platform/script/script_module.h"
#include "ui/effects/ui_effect.h"
#include "ui/order/rgui_override_order.h"
#include "ui/order/ui_override_order.h"

namespace Quorvel {

void RegisterOrderKinds() {
  StoredTypes::Add<UIOverrideOrder, UIEffect>();
  ComKinds::Add<RGUIOverrideOrder, RGUIOverrideOrderItem>(ComType::UIOverrideOrder);
}

void BindOrderGroups(ScriptModule& globals) {
  globals.Class<OverrideOrderGroupMgr>("OverrideOrderGroupMgr")
      .Singleton()
      .Method("OnGameStop", &OverrideOrderGroupMgr::OnGameStop)
      .Method("SetGroupCanvasOrderInterval", &OverrideOrderGroupMgr::SetGroupCanvasOrderInterval)
      .Method("SetIsUseNodeTreeOptimize", &OverrideOrderGroupMgr::SetIsUseNodeTreeOptimize)
      .Method("Update", &OverrideOrderGroupMgr::Update);
  // The getter hands out the address of the one instance, not a copy, so settings made through
  // this module reach the manager that native code uses.
  globals.Module("Velmora.Singleton_OverrideOrderGroupMgr").StaticProperty("Instance", [] {
    return Borrowed<OverrideOrderGroupMgr>{&OverrideOrderGroupMgr::Instance()};
  });
  globals.Class<UIOverrideOrder>("UIOverrideOrder")
      .Method("GetTarget", &UIOverrideOrder::GetTarget)
      .Method("ResetRootCanvas", &UIOverrideOrder::ResetRootCanvas);

  // Scripts get only the interval of this manager; Update and OnGameStop are bound here for the
  // classic one alone.
  globals.Class<RGUIOverrideOrderGroupMgr>("RGUIOverrideOrderGroupMgr")
      .Singleton()
      .Method("SetGroupCanvasOrderInterval", &RGUIOverrideOrderGroupMgr::SetGroupCanvasOrderInterval);
  // rectTransform is read through the component's node, so it can be had only while the component
  // has one.
  globals.Class<RGUIOverrideOrder>("RGUIOverrideOrder")
      .Method("Release", &RGUIOverrideOrder::Release)
      .Method("OnRender", &RGUIOverrideOrder::OnRender)
      .Method("GetTarget", &RGUIOverrideOrder::GetTarget)
      .Method("GetRGUINode", &RGUIOverrideOrder::GetRGUINode)
      .Method("GetCanvasScalerInParent", &RGUIOverrideOrder::GetCanvasScalerInParent)
      .Field("isSupportClip", &RGUIOverrideOrder::isSupportClip)
      .Field("incOrder", &RGUIOverrideOrder::incOrder)
      .Field("forceOrder", &RGUIOverrideOrder::forceOrder)
      .Property("rectTransform", [](RGUIOverrideOrder& self) { return self.node->rectTransform; });
}

}  // namespace Quorvel
