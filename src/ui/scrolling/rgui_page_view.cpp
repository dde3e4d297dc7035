/*
 * Holds the entity page view and the component that supplies its pages from scripts. The view
 * follows its scroll rect and takes part in the update and late update runs only while it is
 * enabled. On awake the supplier gives the view three callbacks: one for the page count, one to
 * create a page and one to recycle it. It also listens for the end of a drag, to turn a flick into
 * a jump of one page.
 */
#include "ui/scrolling/rgui_page_view.h"

#include "entity/components/inspector_rows.h"
#include "entity/nodes/rgui_runners.h"
#include "entity/runtime/rgui_game_objects.h"
#include "ui/scrolling/rgui_scroll_rect.h"
#include "ui/scrolling/script_calls.h"

namespace Quorvel {
namespace {

/// In units a second.
constexpr float kFlickSpeed = 5;
/// In whole scroll ranges a second.
constexpr float kPageTurnSpeed = 1;

}  // namespace

void RGUIPageViewItem::Describe(RecordFields& f) {
  f.Field("spacing", spacing);
  f.Field("pageScale", pageScale);
  f.Field("scaleRange", scaleRange);
  f.Field("snapSpeed", snapSpeed);
  f.Field("pageSize", pageSize);
  f.Field("snapping", snapping);
  f.OpenEnum("pageDirection", pageDirection, {"Horizontal", "Vertical"});
}

// Null when the node has no scroll rect, which OnEndDrag checks for.
ScrollRectLogic* RGUIPageView::GetScrollRect() const { return GetCom<RGUIScrollRect>(ComType::ScrollRect); }

void RGUIPageView::Release() {
  static_cast<PageViewSettings&>(*this) = {};
  ResetList();
}

void RGUIPageView::OnEnableInNodeTree() {
  StartFollowingScroll();
  // Late updates run at the priority that the scroll rect defines for its own, which ties the
  // order of the two together.
  RGUIRunners::AddLateUpdate(this, RGUIScrollRect::kLateUpdatePriority);
  RGUIRunners::AddUpdate(this);
}

void RGUIPageView::OnDisableInNodeTree() {
  // Undoes each step of OnEnableInNodeTree, so that a disabled view is neither updated nor told of
  // scrolling.
  StopFollowingScroll();
  RGUIRunners::RemoveLateUpdate(this);
  RGUIRunners::RemoveUpdate(this);
}

void PageViewSimpleDelegateItem::Describe(RecordFields& f) {
  cell.DescribeNames(f);
  f.Field("highSensitivity", highSensitivity);
  cell.DescribeLink(f);
}

void RGUIPageViewSimpleDelegate::Release() {
  cellTemplate_.Release();
  highSensitivity_ = false;
  NumberOfCellsDel = CellRefreshDel = CellRecycleDel = {};
}

void RGUIPageViewSimpleDelegate::ReadInPool(int index) {
  const auto& item = Record<PageViewSimpleDelegateItem>(index);
  cellTemplate_.source = item.cell;
  highSensitivity_ = item.highSensitivity;
}

void RGUIPageViewSimpleDelegate::OnAwakeInNodeTree() {
  auto* view = GetCom<RGUIPageView>(ComType::PageView);
  // Without a page view on the node the callbacks are never installed, and no pages are made.
  if (!view) return;
  // The two share a node, and so one life.
  view->CellCountDel = [this] { return AskScript<int>(NumberOfCellsDel).value_or(0); };
  view->GetCellDel = [this](int index) { return CreateCell(index); };
  view->RecycleCellDel = [this](int index, SceneObject* cell) { DestroyCell(index, cell); };
}

SceneObject* RGUIPageViewSimpleDelegate::CreateCell(int index) {
  // The refresh script can close the window and destroy this component, so a reference is kept to
  // find out afterwards.
  const Ref<RGUICom> self = this;
  const Ref<SceneObject> cell = RGUIGameObjects::Instantiate(cellTemplate_.prefab.Get(), nullptr);
  // The script is not called when the template gave no cell.
  if (cell) AskScript(CellRefreshDel, index, cell);
  // The reference has to be tested before the node, which is a member and must not be read once
  // the component is gone.
  if (self && !node->IsDie()) return cell.Get();
  // It has no parent yet, so the closing window would leave it behind.
  RGUIGameObjects::Destroy(cell.Get());
  return nullptr;
}

void RGUIPageViewSimpleDelegate::DestroyCell(int index, Ref<SceneObject> cell) {
  // The script is told first, while the cell still exists and can be read.
  AskScript(CellRecycleDel, index, cell);
  RGUIGameObjects::Destroy(cell.Get());
}

void RGUIPageViewSimpleDelegate::OnEndDrag(PointerEvent&) {
  auto* view = GetCom<RGUIPageView>(ComType::PageView);
  if (!highSensitivity_ || !view || !view->GetScrollRect() || view->IsJumping()) return;
  // Only the horizontal speed counts, whatever the direction of the pages.
  const float speed = view->GetScrollRect()->m_Velocity.x;
  // A speed of exactly 5 either way is still no flick.
  if (std::abs(speed) <= kFlickSpeed) return;
  // A positive speed goes back one page and a negative one goes forward. With page 3 in the
  // middle, a speed of 12 jumps to page 2 and a speed of -12 to page 4.
  view->JumpToIndex(Math::ToInt(view->ActiveCellsMiddleIndex() + (speed > 0 ? -1.0 : 1.0)), 0, kPageTurnSpeed);
}

void RGUIPageView::GetInspectorInfo(InspectorRows& rows) const {
  // Any value other than Vertical is shown as Horizontal.
  rows.Text("PageDirection", pageDirection == PageDirectionEnum::Vertical ? "Vertical" : "Horizontal");
}

void RGUIPageViewSimpleDelegate::GetInspectorInfo(InspectorRows& rows) const {
  rows.Text("bundleName", cellTemplate_.source.names.bundle);
  rows.Text("assetName", cellTemplate_.source.names.asset);
  rows.Object("cellPrefab", cellTemplate_.prefab.Get());
}

}  // namespace Quorvel
