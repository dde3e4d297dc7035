/*
 * Passes pointer presses on to a PressScale, which scales the node's transform, and readies the
 * node for raycasts on awaking.
 */
#include "ui/controls/pointer/rgui_button_click_scale.h"

#include "entity/components/inspector_rows.h"
#include "entity/components/rgui_com_block.h"
#include "ui/controls/rgui_selectable.h"
#include "ui/graphics/rgui_graphic.h"

namespace Quorvel {

void ButtonClickScaleItem::Describe(RecordFields& f) {
  f.Field("clickUpScale", clickUpScale);
  f.Field("clickDownScale", clickDownScale);
}

void RGUIButtonClickScale::Release() {
  // Stopped first, then reset, which also brings back the default scales.
  scale_.Stop();
  scale_ = {};
}

void RGUIButtonClickScale::ReadInPool(int index) {
  const auto& item = Record<ButtonClickScaleItem>(index);
  scale_.clickUpScale = item.clickUpScale;
  scale_.clickDownScale = item.clickDownScale;
}

void RGUIButtonClickScale::OnAwakeInNodeTree() {
  // The pointer needs a raycast target to hit. A graphic already on the node is switched on; a
  // node without one gets a UIBlock, which turns itself on when it awakes.
  if (auto* graphic = Cast<RGUIGraphic>(node->comBlock->TryGetGraphicCom()))
    graphic->SetRaycastTarget(true);
  else
    GetOrAddCom(ComType::UIBlock);
}

void RGUIButtonClickScale::OnDisableInNodeTree() {
  // A node disabled in mid-press may never get its pointer-up, so the scale is settled here.
  if (node->transform) scale_.Settle(*node->transform);
}

void RGUIButtonClickScale::OnPointerDown(PointerEvent&) {
  const auto* selectable = Cast<RGUISelectable>(node->comBlock->TryGetSelectableCom());
  if (selectable && selectable->IsInteractable()) scale_.Press(*node->transform);
}

void RGUIButtonClickScale::GetInspectorInfo(InspectorRows& rows) const {
  rows.Float("clickUpScale", scale_.clickUpScale);
  rows.Float("clickDownScale", scale_.clickDownScale);
}

}  // namespace Quorvel
