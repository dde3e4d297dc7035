/*
 * Runs the shared carousel logic on an entity node's scroll rect. The record supplies the settings
 * and the template, and linking acquires that template. Awaking then builds the content node if
 * there is none, adds a loop root with a layout group below it, and hands both to the logic. The
 * logic calls back here to create children and to report layout changes, which keeps it free of
 * entity nodes.
 */
#include "ui/scrolling/rgui_loop_scroll_view.h"

#include "entity/components/inspector_rows.h"
#include "entity/data/classic_node.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/runtime/rgui_game_objects.h"
#include "ui/layout/rgui_layout_groups.h"
#include "ui/scrolling/rgui_scroll_rect.h"
#include "widgets/scrolling/loop_scroll_view.h"

namespace Quorvel {

void LoopScrollViewItem::Describe(RecordFields& f) {
  cell.DescribeNames(f);
  f.Field("isVertical", isVertical);
  f.Field("isPage", isPage);
  f.Field("snapTweenTime", snapTweenTime);
  f.Field("startSnapSpeed", startSnapSpeed);
  cell.DescribeLink(f);
  f.Field("prefabWidth", prefabSize.x);
  f.Field("prefabHeight", prefabSize.y);
}

void LoopScrollViewItem::ToClassic(ClassicNode& node) const {
  auto& loop = node.Add<LoopScrollView>();
  // Copies just the settings part of the record; the template is set below, through its link.
  static_cast<LoopScrollSettings&>(loop) = *this;
  node.WithLinkedObject(cell.link, [&loop](SceneObject& object) { loop.childItemPrefab = &object; });
}

void RGUILoopScrollView::Release() {
  // The loop is reset while the template is still held.
  ResetLoop();
  cellTemplate_.Release();
}

void RGUILoopScrollView::ReadInPool(int index) {
  const auto& item = Record<LoopScrollViewItem>(index);
  static_cast<LoopScrollSettings&>(*this) = item;
  cellTemplate_.source = item.cell;
}

void RGUILoopScrollView::OnAwakeInNodeTree() {
  auto* scrollRect = GetCom<RGUIScrollRect>(ComType::ScrollRect);
  // Without a scroll rect and its view the loop is never set up, so no children are made.
  if (!scrollRect || !scrollRect->ViewRect())
    return Log::Error("[RGUILoopScrollView] {} needs a ScrollRect on its node", Name());
  // A reference to the scroll rect's own field, so a content node created below becomes the scroll
  // rect's content as well.
  Ref<RectTransform>& content = scrollRect->m_Content;
  if (!content) {
    content = RGUIGameObjects::CreateRectTransformNode("content", scrollRect->ViewRect(), false)->rectTransform;
    // Both anchors lie on one point, so the content does not stretch with the view.
    content->SetLayout({.anchorMin = {0, 1}, .anchorMax = {0, 1}});
  }
  RGUINode& loopRoot = *RGUIGameObjects::CreateRectTransformNode("loopRoot(auto)", content.Get(), false);
  loopRoot.rectTransform->SetLayout({});
  auto& group = *loopRoot.GetOrAddCom<RGUIDirectionLayoutGroup>(ComType::DirectionLayoutGroup);
  SetUpLoop(*scrollRect, group, group);
}

void RGUILoopScrollView::OnDisableInNodeTree() {
  // Moves are stopped before the base class handles the disabling, and MayMove allows no new ones
  // while the component is inactive.
  KillMoves();
  Super::OnDisableInNodeTree();
}

SceneObject* RGUILoopScrollView::CreateChild(RectTransform& loopRoot) {
  RGUINode* child = RGUIGameObjects::InstantiateNode(cellTemplate_.prefab.Get(), &loopRoot);
  // A template that could not be instantiated gives the logic a null child.
  if (!child) return nullptr;
  // Makes sure that the child has a layout element before the loop receives it, whether or not the
  // template brings one.
  child->GetOrAddCom(ComType::LayoutElement);
  return child->GetGameObject();
}

void RGUILoopScrollView::MarkLayoutChanged(RectTransform& loopRoot) {
  // The shared logic knows only the transform, so the entity node is looked up from its object.
  RGUINodeTree::OnLayoutChange(RGUINodeTree::GetNodeInGo(&loopRoot.GetObject()));
}

void RGUILoopScrollView::GetInspectorInfo(InspectorRows& rows) const {
  rows.Toggle("isVertical", isVertical);
  rows.Toggle("isPage", isPage);
  rows.Float("snapTweenTime", snapTweenTime);
  rows.Float("startSnapSpeed", startSnapSpeed);
  rows.Label("cellAbName", cellTemplate_.source.names.bundle);
  rows.Label("cellAssetName", cellTemplate_.source.names.asset);
  rows.Object("cellPrefab", cellTemplate_.prefab.Get());
}

}  // namespace Quorvel
