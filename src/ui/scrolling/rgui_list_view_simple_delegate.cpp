/*
 * Answers a recycling scroller's questions about its cells by calling script functions. Linking
 * acquires the template and makes this component the scroller's delegate. The scroller then asks
 * for the count, the lengths and the cells, and each cell handed out remembers this component as
 * its filler. When a cell is refreshed it calls back through that filler, which runs the script's
 * refresh function.
 */
#include "ui/scrolling/rgui_list_view_simple_delegate.h"

#include "entity/components/inspector_rows.h"
#include "entity/data/classic_node.h"
#include "ui/scrolling/script_calls.h"
#include "widgets/scrolling/list_view_adapters.h"

namespace Quorvel {

void RGUIListViewCell::Release() {
  Super::Release();
  filler = nullptr;
}

void RGUIListViewCell::OnRefreshCellView() {
  // A cell that was released or never handed out has no filler and keeps its content.
  if (filler) filler->RefreshCell(*this);
}

void ListViewSimpleDelegateItem::Describe(RecordFields& f) {
  cell.DescribeNames(f);
  cell.DescribeLink(f);
  f.Field("cellWidth", cellSize.x);
  f.Field("cellHeight", cellSize.y);
}

void ListViewSimpleDelegateItem::ToClassic(ClassicNode& node) const {
  auto& source = node.Add<ListViewSimpleDelegate>();
  // The classic source takes the cell's length from its template, so the authored one goes there.
  node.WithLinkedObject(cell.link, [&source, size = cellSize](SceneObject& object) {
    source.cellPrefab = object.GetOrAddComponent<ListViewCell>();
    if (RectTransform* rect = object.GetRectTransform()) {
      const Vector2 kept = rect->SizeDelta();
      // Each axis is taken over only if it is positive. With an authored size of (-1, 80) and a
      // template of 200 by 60, the result is 200 by 80.
      rect->SetSizeDelta({size.x > 0 ? size.x : kept.x, size.y > 0 ? size.y : kept.y});
    }
  });
}

int RGUIListViewSimpleDelegate::GetNumberOfCells(ScrollerLogic&) {
  // If the script gives no answer, the list counts as empty.
  return AskScript<int>(numberOfCellsDel).value_or(0);
}

float RGUIListViewSimpleDelegate::GetCellViewSize(ScrollerLogic& scroller, int dataIndex) {
  const std::optional<int> size = AskScript<int>(cellSizeDel, dataIndex);
  // A script's answer wins over the authored size. Otherwise the scroller's axis picks the
  // component: x for a horizontal list, y for a vertical one.
  return size ? static_cast<float>(*size) : cellSize_[scroller.Axis()];
}

ScrollerCell* RGUIListViewSimpleDelegate::GetCellView(ScrollerLogic& scroller, int, int) {
  auto* cell = dynamic_cast<RGUIListViewCell*>(scroller.GetCellView(cellTemplate.prefab.Get()));
  // Set at every handing out, because Release clears it and a refresh without it does nothing. The
  // cast gives null for a cell of another type, and that null goes back to the scroller.
  if (cell) cell->filler = this;
  return cell;
}

void RGUIListViewSimpleDelegate::RefreshCell(RGUIListViewCell& cell) {
  // Read before the call, since the script may replace or clear the function while it runs, and
  // the message must tell an unset function from a failed one.
  const bool isSet = bool(cellRefreshDel);
  const auto result = cellRefreshDel.TryCall(&cell, cell.dataIndex, cell.cellIndex);
  if (isSet && result) return;
  const std::string failure = isSet ? result.Error() : "CellRefreshDel is not set";
  Log::Write(LogType::Exception, failure);
  const Ref<SceneObject> prefab = cellTemplate.prefab;
  Log::Error("cellPrefab {}, cellLinkId:{}, name:{}\n{}", prefab ? prefab->Name() : "", cellTemplate.source.link,
             Name(), failure);
}

void RGUIListViewSimpleDelegate::Release() {
  cellTemplate.Release();
  cellSize_ = {-1, -1};
  numberOfCellsDel = cellSizeDel = cellRefreshDel = {};
}

void RGUIListViewSimpleDelegate::ReadInPool(int index) {
  const auto& item = Record<ListViewSimpleDelegateItem>(index);
  cellTemplate.source = item.cell;
  cellSize_ = item.cellSize;
}

void RGUIListViewSimpleDelegate::OnLinkInNodeTree() {
  // The template is looked up before the scroller gets a delegate that it could ask for cells.
  cellTemplate.Acquire(*node);
  if (auto* scroller = GetCom<RGUIRecyclingScroller>(ComType::RecyclingScroller)) scroller->SetDelegate(this);
}

void RGUIListViewCell::GetInspectorInfo(InspectorRows& rows) const {
  rows.Label("cellIdentifier", cellIdentifier);
  rows.Int("cellIndex", cellIndex);
  rows.Int("dataIndex", dataIndex);
  rows.Toggle("active", active);
}

void RGUIListViewSimpleDelegate::GetInspectorInfo(InspectorRows& rows) const {
  rows.Label("cellAbName", cellTemplate.source.names.bundle);
  rows.Label("cellAssetName", cellTemplate.source.names.asset);
  rows.Object("cellPrefab", cellTemplate.prefab.Get());
}

}  // namespace Quorvel
