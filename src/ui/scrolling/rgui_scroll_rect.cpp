/*
 * Adapts the shared scroll logic to entity nodes. A pooled record first gives the plain settings
 * and, once the nodes are linked, the content, viewport and scrollbars. Enabling starts the
 * scrolling and joins the late update, which steps it; disabling undoes both. The same record can
 * also be turned into a classic ScrollRect.
 */
#include "ui/scrolling/rgui_scroll_rect.h"

#include "entity/components/inspector_rows.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/nodes/rgui_runners.h"
#include "ui/controls/classic_controls.h"
#include "ui/controls/values/rgui_scrollbar.h"
#include "widgets/controls/scrollbar.h"
#include "widgets/scrolling/scroll_rect.h"

namespace Quorvel {

void RGUIScrollRectItem::Describe(RecordFields& f) {
  f.Link("content", content);
  f.Field("horizontal", settings.horizontal);
  f.Field("vertical", settings.vertical);
  f.OpenEnum("movementType", settings.movementType, kMovementTypeNames);
  f.Field("elasticity", settings.elasticity);
  f.Field("inertia", settings.inertia);
  f.Field("decelerationRate", settings.decelerationRate);
  f.Field("scrollSensitivity", settings.scrollSensitivity);
  f.Link("viewport", viewport);
  f.Link("horizontalScrollbar", horizontalScrollbar);
  f.Link("verticalScrollbar", verticalScrollbar);
  f.OpenEnum("horizontalScrollbarVisibility", settings.horizontalScrollbarVisibility, kScrollbarVisibilityNames);
  f.OpenEnum("verticalScrollbarVisibility", settings.verticalScrollbarVisibility, kScrollbarVisibilityNames);
}

void RGUIScrollRectItem::ToClassic(ClassicNode& node) const {
  auto& scrollRect = node.Add<ScrollRect>();
  // Carries the plain values only. The content, viewport and scrollbars are link ids, which
  // LinkClassic has to resolve one by one.
  static_cast<ScrollSettings&>(scrollRect) = settings;
  LinkClassic(node, content, scrollRect.m_Content);
  LinkClassic(node, viewport, scrollRect.m_Viewport);
  LinkClassic(node, horizontalScrollbar, scrollRect.horizontalScrollbar);
  LinkClassic(node, verticalScrollbar, scrollRect.verticalScrollbar);
}

void RGUIScrollRect::Release() {
  ResetScrolling();
  // Without a record, OnLinkInNodeTree does nothing until ReadInPool supplies the next one.
  item_ = nullptr;
  contentNode = nullptr;
}

void RGUIScrollRect::ReadInPool(int index) {
  // A pointer into the pool, not a copy: the links can be resolved only in OnLinkInNodeTree, so
  // the record must stay where it is until then.
  item_ = &Record<RGUIScrollRectItem>(index);
  static_cast<ScrollSettings&>(*this) = item_->settings;
}

void RGUIScrollRect::OnLinkInNodeTree() {
  if (!item_) return;
  contentNode = Linked(item_->content);
  // A missing link leaves m_Content as it was, although contentNode becomes null.
  if (contentNode) m_Content = contentNode->rectTransform;
  if (const RGUINode* viewport = Linked(item_->viewport)) m_Viewport = viewport->rectTransform;
  // Axis 0 is horizontal and 1 vertical, as in hScrollingNeeded and vScrollingNeeded.
  for (int axis : {0, 1}) {
    const LinkId link = axis == 0 ? item_->horizontalScrollbar : item_->verticalScrollbar;
    if (auto* bar = Linked<RGUIScrollbar>(link, ComType::Scrollbar)) SetScrollbar(axis, bar, bar->GetGameObject());
  }
}

void RGUIScrollRect::OnEnableInNodeTree() {
  RGUIRunners::AddLateUpdate(this, kLateUpdatePriority);
  StartScrolling();
  RGUINodeTree::OnLayoutChange(node);
}

void RGUIScrollRect::OnDisableInNodeTree() {
  // Leaves the runner before stopping, the reverse of the order in OnEnableInNodeTree.
  RGUIRunners::RemoveLateUpdate(this);
  StopScrolling();
}

void RGUIScrollRect::RebuildContentLayout() {
  if (m_Content) RGUINodeTree::ForceRebuildLayoutImmediate(&m_Content->GetObject());
}

void RGUIScrollRect::GetInspectorInfo(InspectorRows& rows) const {
  // Indexed by the number of movementType, so the names must keep the enum's order.
  constexpr std::string_view kTypes[] = {"Unrestricted", "Elastic", "Clamped"};
  rows.Object("content", m_Content.Get());
  rows.Toggle("horizontal", horizontal);
  rows.Toggle("vertical", vertical);
  rows.Enum("movementType", EnumName(kTypes, static_cast<int>(movementType)));
  rows.Float("elasticity", elasticity);
  rows.Toggle("inertia", inertia);
  rows.Float("decelerationRate", decelerationRate);
  rows.Float("scrollSensitivity", scrollSensitivity);
}

}  // namespace Quorvel
