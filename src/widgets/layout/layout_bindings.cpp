/*
 * Publishes the padding struct, layout components, layout rebuilder and prefab list classes to
 * scripts, spread over the modules Engine, Engine.UI and Velmora and the module passed in. Members
 * shared with the entity components come from the With... templates in the header, which take a
 * class and hand it back. The strings are the names that scripts use, so renaming one breaks its
 * callers.
 */
#include "widgets/layout/layout_bindings.h"

#include "platform/objects/scene_object.h"
#include "widgets/layout/classic_layout.h"
#include "widgets/layout/node_prefab_list.h"
#include "widgets/layout/safe_area_adpater.h"

namespace Engine {

void BindLayout(ScriptModule& globals) {
  globals.Module("Engine")
      .Class<Padding>("Padding")
      .Constructor([] { return Padding{}; },
                   [](int left, int right, int top, int bottom) {
                     // Padding is an aggregate, so the arguments must follow its declaration
                     // order. All four are integers, so a swap would still compile and exchange
                     // two sides.
                     return Padding{left, right, top, bottom};
                   })
      .Field("left", &Padding::left)
      .Field("right", &Padding::right)
      .Field("top", &Padding::top)
      .Field("bottom", &Padding::bottom);

  ScriptModule ui = globals.Module("Engine.UI");
  WithLayoutGroupMembers(ui.Class<LayoutGroup>("LayoutGroup"));
  // The flags come from DirectionLayout::kFlags, so a flag missing from that table is not
  // registered here.
  WithDirectionMembers(ui.Class<DirectionLayoutGroup>("DirectionLayoutGroup"));
  ui.Class<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  ui.Class<VerticalLayoutGroup>("VerticalLayoutGroup");
  WithGridMembers(ui.Class<GridLayoutGroup>("GridLayoutGroup"));
  // Setting one of these sizes goes through SetLayoutSize, which calls SetDirty only if the value
  // differs. Flexible sizes get a tween but no property.
  WithLayoutElementMembers(ui.Class<LayoutElement>("LayoutElement"));
  ui.Class<ContentSizeFitter>("ContentSizeFitter");
  globals.Module("Velmora")
      .Class<FlowLayoutGroup2>("FlowLayoutGroup2")
      .Field("Spacing", &FlowLayoutGroup2::spacing)
      .Field("WorkingRowWidth", &FlowLayoutGroup2::workingRowWidth)
      .Field("LastRowWidth", &FlowLayoutGroup2::lastRowWidth);
  ui.Module("LayoutRebuilder")
      .Function("MarkLayoutForRebuild", &LayoutRebuilder::MarkLayoutForRebuild)
      .Function("ForceRebuildLayoutImmediate", &LayoutRebuilder::ForceRebuildLayoutImmediate);

  globals.Class<SafeAreaAdpater>("SafeAreaAdpater")
      .Function("Bind", &SafeAreaAdpater::Bind)
      .Function("IsHasSafeArea", &SafeAreaAdpater::IsHasSafeArea);

  globals.Class<NodePrefabList>("NodePrefabList")
      .Method("RegisterEnableCallback", &NodePrefabList::RegisterEnableCallback)
      .Method("UnRegisterEnableCallback", &NodePrefabList::UnRegisterEnableCallback)
      .Function("OnGameStop", &NodePrefabList::OnGameStop)
      .Function("ResetNode", &NodePrefabList::ResetNode)
      .Field("nodeList", &NodePrefabList::nodeList);
  globals.Class<NodePrefabElement>("NodePrefabElement")
      .Constructor([] { return NodePrefabElement{}; })
      .Field("prefab", &NodePrefabElement::prefab);
}

}  // namespace Engine
