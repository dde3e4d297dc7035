/*
 * Copies the two settings of a pooled record into either kind of toggle group, and times the
 * entity group's validity check. Enabling queues the group for the pre-render pass, which takes it
 * off again and settles its toggles; disabling before then cancels the check.
 */
#include "ui/controls/values/rgui_toggle_group.h"

#include "entity/components/inspector_rows.h"
#include "entity/data/classic_node.h"
#include "entity/nodes/rgui_runners.h"
#include "widgets/controls/toggle.h"

namespace Quorvel {

void ToggleGroupItem::Describe(RecordFields& f) {
  f.Field("needDefaultSelectNotify", needDefaultSelectNotify);
  f.Field("allowSwitchOff", allowSwitchOff);
}

void ToggleGroupItem::ToClassic(ClassicNode& node) const { ApplyTo(node.Add<ToggleGroup>()); }

void ToggleGroupItem::ApplyTo(ToggleGroupLogic& group) const {
  group.needDefaultSelectNotify = needDefaultSelectNotify;
  group.allowSwitchOff = allowSwitchOff;
}

void RGUIToggleGroup::Release() {
  ResetGroup();
  // Undoes an earlier SetIsAutoSelect(false), so the next use starts with the check on.
  isUseAutoSelect_ = true;
}

void RGUIToggleGroup::ReadInPool(int index) { Record<ToggleGroupItem>(index).ApplyTo(*this); }

void RGUIToggleGroup::OnEnableInNodeTree() { RGUIRunners::AddPreRenderCanvasesUpdate(this); }
void RGUIToggleGroup::OnDisableInNodeTree() { RGUIRunners::RemovePreRenderCanvasesUpdate(this); }

void RGUIToggleGroup::OnPreWillRenderCanvases() {
  // Leaves the queue even with auto select off; otherwise this would run before every canvas
  // render.
  RGUIRunners::RemovePreRenderCanvasesUpdate(this);
  if (isUseAutoSelect_) EnsureValidState();
}

void RGUIToggleGroup::GetInspectorInfo(InspectorRows& rows) const {
  rows.Toggle("needDefaultSelectNotify", needDefaultSelectNotify);
  rows.Toggle("allowSwitchOff", allowSwitchOff);
}

}  // namespace Quorvel
