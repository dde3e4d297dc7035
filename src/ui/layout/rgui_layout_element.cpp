/*
 * Connects a node's own sizes and its content fitter to the layout pass. A changed setting only
 * reports the node to the tree; the fitter then does its work in OnCalcLayout, where it reads the
 * size of the whole component block and writes it to the node's rect.
 */
#include "ui/layout/rgui_layout_element.h"

#include "entity/components/inspector_rows.h"
#include "entity/components/rgui_com_block.h"
#include "entity/data/classic_node.h"
#include "entity/nodes/rgui_node_tree.h"
#include "widgets/layout/classic_layout.h"

namespace Quorvel {

// The cast picks out the LayoutSizes part of the classic component, so the assignment copies the
// shared settings and leaves the rest of it alone.
void LayoutElementItem::ToClassic(ClassicNode& node) const {
  static_cast<LayoutSizes&>(node.Add<LayoutElement>()) = *this;
}

void RGUILayoutElement::SetDirty() { RGUINodeTree::OnLayoutChange(node); }

void ContentSizeFitterItem::ToClassic(ClassicNode& node) const {
  static_cast<SizeFit&>(node.Add<ContentSizeFitter>()) = *this;
}

void RGUIContentSizeFitter::SetDirty() { RGUINodeTree::OnLayoutChange(node); }

void RGUIContentSizeFitter::HandleSelfFittingAlongAxis(int axis) {
  if (Fits(axis) && node->rectTransform)
    Fit(*node->rectTransform, axis, node->comBlock->GetBlockLayoutElementSize(axis));
}

// Width goes first, so the block is asked for its height after the new width is on the rect.
// Swapping the two would fit the height to the old width.
void RGUIContentSizeFitter::OnCalcLayout() {
  HandleSelfFittingAlongAxis(0);
  HandleSelfFittingAlongAxis(1);
}

void RGUILayoutElement::GetInspectorInfo(InspectorRows& rows) const {
  rows.Toggle("ignoreLayout", ignoreLayout);
  rows.Float("minWidth", minSize.x);
  rows.Float("minHeight", minSize.y);
  rows.Float("preferredWidth", preferredSize.x);
  rows.Float("preferredHeight", preferredSize.y);
  rows.Float("flexibleWidth", flexibleSize.x);
  rows.Float("flexibleHeight", flexibleSize.y);
}

void RGUIContentSizeFitter::GetInspectorInfo(InspectorRows& rows) const {
  // Looked up by the mode's number, so the order must follow the enum.
  constexpr std::string_view kModes[] = {"Unconstrained", "MinSize", "PreferredSize"};
  rows.Enum("horizontalFit", EnumName(kModes, static_cast<int>(horizontalFit)));
  rows.Enum("verticalFit", EnumName(kModes, static_cast<int>(verticalFit)));
}

}  // namespace Quorvel
