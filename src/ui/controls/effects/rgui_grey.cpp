#include "ui/controls/effects/rgui_grey.h"

#include "entity/data/classic_node.h"
#include "widgets/graphics/ui_grey.h"

#include "entity/components/inspector_rows.h"
#include "entity/components/rgui_com_block.h"
#include "ui/graphics/rgui_graphic.h"

namespace Quorvel {

void UIGreyItem::ToClassic(ClassicNode& node) const { node.Add<UIGrey>(); }
namespace {

/// A null material restores the node. One that was never greyed has nothing to go back to, and is left alone.
void Apply(RGUINode& node, Material* grey) {
  if (!grey && !node.HasFlag(RGUINodeFlag::Gray)) return;
  node.SetFlag(RGUINodeFlag::Gray, grey != nullptr);
  auto* graphic = node.comBlock ? Cast<RGUIGraphic>(node.comBlock->TryGetGraphicCom()) : nullptr;
  if (!graphic) return;
  if (grey)
    graphic->SetMaterial(grey);
  else
    graphic->RevertMaterial();
}

void ApplyToSubtree(RGUINode& node, Material* grey) {
  Apply(node, grey);
  for (RGUINode* child = node.firstChild; child; child = child->nextBrother)
    if (!child->IsInValid()) ApplyToSubtree(*child, grey);
}

}  // namespace

void RGUIGrey::SetIsGrey(bool isGrey, Material* greyMaterial) {
  if (isGrey == isGrey_ || (isGrey && !greyMaterial)) return;
  isGrey_ = isGrey;
  ApplyToSubtree(*node, isGrey ? greyMaterial : nullptr);
}

void RGUIGrey::TryResume(RGUINode& moved) {
  if (!isResuming_ || !moved.HasFlag(RGUINodeFlag::Gray)) return;
  Apply(moved, nullptr);
  // Otherwise it would take the next request to grey as one that changes nothing.
  if (auto* grey = moved.GetCom<RGUIGrey>(ComType::UIGrey)) grey->isGrey_ = false;
}

void RGUIGrey::GetInspectorInfo(InspectorRows& rows) const { rows.Toggle("isGrey", isGrey_); }

}  // namespace Quorvel
