/*
 * Puts the canvases of entity windows into order groups and applies the sorting order that a group
 * hands to each member. The manager groups members by the canvas of the nearest scaler and
 * remembers in a dictionary which canvas each owner joined. Enabling a component adds it,
 * disabling removes it, and OnRender moves it when the nodes above it change. The group's answer
 * comes back through SetOverrideOrder, which writes it to the canvas and reports how many orders
 * were used.
 */
#include "ui/order/rgui_override_order.h"

#include "entity/components/canvas_components.h"
#include "entity/components/inspector_rows.h"
#include "entity/data/classic_node.h"
#include "ui/order/ui_override_order.h"

namespace Quorvel {

void RGUIOverrideOrderGroupMgr::OnGameStop() {
  groups_.Stop();
  overrideOrderDict_.clear();
}

void RGUIOverrideOrderGroupMgr::AddToGroup(Member member) {
  // A repeated add never moves a member: it keeps its recorded canvas and only marks that group
  // dirty. To change groups, call RemoveFromGroup first.
  if (overrideOrderDict_.contains(member.Owner())) return SetGroupCanvasDirty(member);
  const RGUICanvasScaler* scaler = member->GetCanvasScalerInParent();
  Canvas* canvas = scaler ? scaler->GetCanvas() : nullptr;
  if (!canvas) return;
  overrideOrderDict_[member.Owner()] = canvas;
  groups_.Add(*canvas, {*member.Owner(), *member}, scaler->node);
}

void RGUIOverrideOrderGroupMgr::RemoveFromGroup(Member member) {
  // The recorded canvas is used instead of a new search, because the node may already sit under
  // another scaler. Extracting the entry also makes a second removal do nothing.
  if (const auto entry = overrideOrderDict_.extract(member.Owner())) {
    groups_.Remove(entry.mapped(), {*member.Owner(), *member});
  }
}

void RGUIOverrideOrderGroupMgr::SetGroupCanvasDirty(Member member) {
  const auto found = overrideOrderDict_.find(member.Owner());
  if (found != overrideOrderDict_.end()) groups_.SetDirty(found->second);
}

void RGUIOverrideOrderItem::Describe(RecordFields& f) {
  f.Field("incOrder", incOrder);
  f.Field("orderOffset", orderOffset);
  f.Field("forceOrder", forceOrder);
  f.Field("isSupportClip", isSupportClip);
}

void RGUIOverrideOrderItem::ToClassic(ClassicNode& node) const { node.Add<UIOverrideOrder>().rule = *this; }

RGUICanvasScaler* RGUIOverrideOrder::GetCanvasScalerInParent() {
  return node ? Cast<RGUICanvasScaler>(node->GetComInParentNodes(ComType::CanvasScaler, true, true)) : nullptr;
}

int RGUIOverrideOrder::SetOverrideOrder(int order, int /*orderInterval*/, int maxOrder) {
  // With no canvas below the window's own, raising that one would move the band, and so on in every frame.
  const RGUICanvasScaler* scaler = GetCanvasScalerInParent();
  if (!node->canvas || (scaler && node->canvas == scaler->GetCanvas())) return 0;

  // Through the mirror, which would otherwise put its own values back.
  auto& canvas = *node->canvasNode->GetOrAddCom<RGUICanvas>(ComType::Canvas);
  const Choice choice = Choose(order, maxOrder);
  canvas.SetOverrideSorting(true);
  canvas.SetSortingOrder(choice.sortingOrder);
  return choice.usedCount;
}

void RGUIOverrideOrder::OnRender() {
  if (!IsActiveAndEnabled() || !node->HasFlag(RGUINodeFlag::ParentTransformPathChange)) return;
  auto& groups = RGUIOverrideOrderGroupMgr::Instance();
  // Leaving must come first, or AddToGroup would find the old entry and stay with the old canvas.
  // If there is no scaler above the node now, the member ends up in no group.
  groups.RemoveFromGroup(this);
  groups.AddToGroup(this);
}

void RGUIOverrideOrder::GetInspectorInfo(InspectorRows& rows) const {
  rows.Int("incOrder", incOrder);
  rows.Int("orderOffset", orderOffset);
  rows.Int("forceOrder", forceOrder);
}

}  // namespace Quorvel
