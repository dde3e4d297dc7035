/*
 * Connects a recycling scroller to script functions. On creation the delegate registers with the
 * scroller on its own object, which then asks it for the count, the lengths and the cells.
 * GetCellView only fetches a cell and gives it a refresh function; the contents are filled in when
 * RefreshCellView runs that function, which leads back to RefreshCell and the script.
 */
#include "widgets/scrolling/list_view_adapters.h"

#include "platform/assets/fields/fields.h"
#include "platform/assets/object_template.h"
#include "platform/objects/rect_transform.h"
#include "platform/objects/scene_object.h"

namespace Engine {
namespace {

constexpr float kLengthWithoutTemplate = 10;

}  // namespace

void ListViewCell::RefreshCellView() {
  // A copy: the refresh may hand the cell a new one.
  if (const std::function<void()> refresh = refreshCell) refresh();
}

void ListViewSimpleDelegate::OnCreate() {
  if (auto* scroller = GetObject().GetComponent<RecyclingScroller>()) scroller->SetDelegate(this);
}

int ListViewSimpleDelegate::GetNumberOfCells(ScrollerLogic&) {
  if (!NumberOfCellsDel) return 0;
  const Result<int> count = NumberOfCellsDel.TryCall<int>();
  if (count) return *count;
  Log::Write(LogType::Exception, count.Error());
  return 0;
}

// A failed script call is logged and then falls through to the template's length, just as if no
// function were set.
float ListViewSimpleDelegate::GetCellViewSize(ScrollerLogic& scroller, int dataIndex) {
  if (CellSizeDel) {
    const Result<float> size = CellSizeDel.TryCall<float>(dataIndex);
    if (size) return *size;
    Log::Error("[ListViewSimpleDelegate] GetCellViewSize, {}", size.Error());
  }
  const RectTransform* rect = cellPrefab ? cellPrefab->GetObject().GetRectTransform() : nullptr;
  return rect ? rect->Size()[scroller.Axis()] : kLengthWithoutTemplate;
}

ScrollerCell* ListViewSimpleDelegate::GetCellView(ScrollerLogic& scroller, int, int) {
  // The result is null when the scroller gives no cell or one that is not a ListViewCell. The two
  // indices are not needed here, because RefreshCell reads them from the cell.
  auto* cell = dynamic_cast<ListViewCell*>(scroller.GetCellView(cellPrefab ? &cellPrefab->GetObject() : nullptr));
  if (!cell) return nullptr;
  // The refresh function is stored in the cell and may run much later, so it holds handles and
  // checks both before use.
  const Ref<ListViewSimpleDelegate> self = this;
  const Ref<ListViewCell> filled = cell;
  cell->refreshCell = [self, filled] {
    if (self && filled) self->RefreshCell(*filled);
  };
  return cell;
}

void ListViewSimpleDelegate::RefreshCell(ListViewCell& cell) {
  if (!CellRefreshDel) return;
  // The indices are read at the time of the call, so a cell that was reused for another row passes
  // its present ones.
  const auto done = CellRefreshDel.TryCall(&cell, cell.dataIndex, cell.cellIndex);
  if (!done) Log::Error("[ListViewSimpleDelegate] CellRefreshDel, {}\n{}", GetObject().Name(), done.Error());
}

ListViewCell* ListViewSimpleDelegate::CreateCell() {
  SceneObject* copy = cellPrefab ? Instantiate(cellPrefab->GetObject()) : nullptr;
  return copy ? copy->GetComponent<ListViewCell>() : nullptr;
}

// Only the template is a described field; the script functions have to be set at run time.
void ListViewSimpleDelegate::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("cellPrefab", cellPrefab);
}

}  // namespace Engine
