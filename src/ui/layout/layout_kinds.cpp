/*
 * Registers the layout components twice over: with the table of kinds, which pairs each ComType
 * with its class and record, and with the scripts, which see only part of them. The flow and
 * radial groups, the fitter and the two resolution adapters get no script class of their own here.
 */
#include "ui/layout/layout_kinds.h"

#include "entity/data/com_kinds.h"
#include "ui/layout/rgui_layout_element.h"
#include "ui/layout/rgui_layout_groups.h"
#include "ui/layout/rgui_screen_adapters.h"
#include "widgets/layout/layout_bindings.h"

namespace Quorvel {

void RegisterLayoutKinds() {
  ComKinds::Add<RGUIDirectionLayoutGroup, DirectionLayoutGroupItem>(ComType::DirectionLayoutGroup);
  ComKinds::Add<RGUIGridLayoutGroup, GridLayoutGroupItem>(ComType::GridLayoutGroup);
  ComKinds::Add<RGUIFlowLayoutGroup2, FlowLayoutGroup2Item>(ComType::FlowLayoutGroup2);
  ComKinds::Add<RGUIRadialLayoutGroup, RadialLayoutGroupItem>(ComType::RadialLayoutGroup);
  ComKinds::Add<RGUILayoutElement, LayoutElementItem>(ComType::LayoutElement);
  ComKinds::Add<RGUIContentSizeFitter, ContentSizeFitterItem>(ComType::ContentSizeFitter);
  ComKinds::Add<RGUIResolutionAdapter, ResolutionAdapterItem>(ComType::ResolutionAdapter);
  ComKinds::Add<RGUIResolutionImageAdapter, ResolutionImageAdapterItem>(ComType::ResolutionImageAdapter);
  // The one kind here without a record: it has no settings to read and works from the state
  // SafeAreaLayout keeps.
  ComKinds::Add<RGUISafeAreaAdpater>(ComType::SafeAreaAdpater);
}

void BindEntityLayout(ScriptModule& globals) {
  WithLayoutGroupMembers(globals.Class<RGUILayoutGroup>("RGUILayoutGroup"));
  // The spacing and three of the flags; the group's record sets the rest.
  using Direction = RGUIDirectionLayoutGroup;
  // These are bare data members with no setter behind them, so a write does not reach
  // OnLayoutChange by itself.
  globals.Class<Direction>("RGUIDirectionLayoutGroup")
      .Field("spacing", &Direction::spacing)
      .Field("childControlHeight", &Direction::childControlHeight)
      .Field("childControlWidth", &Direction::childControlWidth)
      .Field("childForceExpandHeight", &Direction::childForceExpandHeight);
  WithGridMembers(globals.Class<RGUIGridLayoutGroup>("RGUIGridLayoutGroup"));
  // Of the preferred sizes only the height.
  WithLayoutElementMembers(globals.Class<RGUILayoutElement>("RGUILayoutElement"), false);
  // Bind creates the node if the object has none, so scripts can use it on a plain scene object.
  globals.Class<RGUISafeAreaAdpater>("RGUISafeAreaAdpater").Function("Bind", &RGUISafeAreaAdpater::Bind);
}

}  // namespace Quorvel
