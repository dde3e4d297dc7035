/*
 * Leads left clicks and submits into Press, the one place that asks MayReact before the listeners
 * run.
 */
#include "ui/controls/pointer/rgui_button.h"

#include "entity/components/inspector_rows.h"
#include "ui/controls/classic_controls.h"
#include "widgets/controls/button.h"

namespace Quorvel {

void ButtonItem::ToClassic(ClassicNode& node) const { AddClassicControl<Button>(node, interactable); }

void RGUIButton::Press() {
  if (MayReact()) onClickEvent_.InvokeGuarded();
}

void RGUIButton::SetClickListener(std::function<void()> callback) {
  onClickEvent_.Clear();
  AddListener(std::move(callback));
}

void RGUIButton::Release() {
  // Cleared on the way back to the pool, so that the next use of the button does not call this
  // one's listeners.
  onClickEvent_.Clear();
  Super::Release();
}

void RGUIButton::OnPointerClick(PointerEvent& event) {
  if (event.button == MouseButton::Left) Press();
}

void RGUIButton::GetInspectorInfo(InspectorRows& rows) const { rows.Toggle("interactable", interactable); }

}  // namespace Quorvel
