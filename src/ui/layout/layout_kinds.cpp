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
  ComKinds::Add<RGUISafeAreaAdpater>(ComType::SafeAreaAdpater);
}

void BindEntityLayout(ScriptModule& globals) {
  WithLayoutGroupMembers(globals.Class<RGUILayoutGroup>("RGUILayoutGroup"));
  WithDirectionMembers(globals.Class<RGUIDirectionLayoutGroup>("RGUIDirectionLayoutGroup"));
  WithGridMembers(globals.Class<RGUIGridLayoutGroup>("RGUIGridLayoutGroup"));
  WithLayoutElementMembers(globals.Class<RGUILayoutElement>("RGUILayoutElement"));
  globals.Class<RGUISafeAreaAdpater>("RGUISafeAreaAdpater").Function("Bind", &RGUISafeAreaAdpater::Bind);
}

}  // namespace Quorvel
