/*
 * Connects the list, scroller and paging logic to components: it describes their authored fields,
 * finds the partner component on the same object and installs callbacks. PageViewSimpleDelegate
 * looks up its ListView in OnCreate and gives it functions that count, make and recycle cells,
 * which run the scripts' functions in turn. A script may destroy objects while it runs, so
 * creating and destroying a cell both check afterwards what is still alive.
 */
#include "velmora/ui/list_views.h"

#include "platform/assets/fields/fields.h"
#include "platform/assets/object_template.h"
#include "platform/objects/log.h"
#include "platform/objects/scene_object.h"
#include "widgets/controls/toggle.h"
#include "widgets/scrolling/recycling_scroller.h"
#include "widgets/scrolling/scroll_rect.h"

namespace Velmora {
namespace {

/// In whole scroll ranges a second.
constexpr float kPageTurnSpeed = 1;

void LogFailure(const Result<>& result, std::string_view what) {
  if (!result) Log::Error("[PageViewSimpleDelegate] {}: {}", what, result.Error());
}

}  // namespace

ScrollRect* ListView::GetScrollArea() const {
  // The lookup is kept in the field even from a const call; a scroll area that is missing or has
  // been destroyed is looked up again on the next call.
  if (!scrollRect) const_cast<ListView*>(this)->scrollRect = GetObject().GetComponent<ScrollRect>();
  return scrollRect.Get();
}

void ListView::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("scrollRect", scrollRect);
}

template <class Layout>
ScrollRectLogic* ListViewOf<Layout>::GetScrollRect() const {
  return GetScrollArea();
}

// GetScrollRect is defined in this source file only, so each layout used by a component needs its
// instantiation here, or linking fails.
template class ListViewOf<GridViewLogic>;
template class ListViewOf<LinearViewLogic>;
template class ListViewOf<PageViewLogic>;

void GridView::Describe(Fields& f) {
  Super::Describe(f);
  f.Enum("scrollDirection", scrollDirection, {"Horizontal", "Vertical"});
  f.Enum("fillDirection", fillDirection, {"Forward", "Reverse"});
  f.Field("spacing", spacing);
  f.Field("cellSize", cellSize);
  f.Field("arrangeCount", arrangeCount);
  f.Field("snapping", snapping);
  f.Field("snapSpeed", snapSpeed);
}

void LinearView::Describe(Fields& f) {
  Super::Describe(f);
  f.Enum("scrollDirection", scrollDirection, {"Horizontal", "Vertical"});
  f.Field("spacing", LinearViewSettings::spacing);
  f.Field("snapping", snapping);
}

PageView::PageView() {
  pageScale = 0.7f;
  scaleRange = 200;
  snapSpeed = 1;
}

void PageView::Describe(Fields& f) {
  Super::Describe(f);
  f.Enum("pageDirection", pageDirection, {"Horizontal", "Vertical"});
  f.Field("pageSize", pageSize);
  f.Field("spacing", spacing);
  f.Field("pageScale", pageScale);
  f.Field("scaleRange", scaleRange);
  f.Field("snapping", snapping);
  f.Field("snapSpeed", snapSpeed);
}

void PageViewSimpleDelegate::OnCreate() {
  listView_ = GetObject().GetComponent<ListView>();
  if (!listView_) return;
  // The list may outlive its provider, whose parts then give nothing.
  ListViewLogic& list = listView_->List();
  const Ref<PageViewSimpleDelegate> self = this;
  list.CellCountDel = [self] {
    if (!self) return 0;
    // A script that fails counts as an empty list: the error is logged and zero goes back.
    const Result<int> count = self->NumberOfCellsDel.TryCall<int>();
    if (!count) LogFailure(Failure{count.Error()}, "NumberOfCellsDel");
    return count ? *count : 0;
  };
  list.GetCellDel = [self](int index) { return self ? self->CreateCell(index) : nullptr; };
  list.RecycleCellDel = [self](int index, SceneObject* cell) {
    if (self) {
      self->DestroyCell(index, cell);
    } else if (cell) {
      // Without its provider the cell is still destroyed, just with no call to CellRecycleDel.
      Destroy(cell);
    }
  };
}

SceneObject* PageViewSimpleDelegate::CreateCell(int index) {
  if (!cellPrefab) return nullptr;
  const Ref<PageViewSimpleDelegate> self = this;
  const Ref<SceneObject> cell = Instantiate(*cellPrefab);
  if (!cell) return nullptr;
  if (CellRefreshDel) LogFailure(CellRefreshDel.TryCall(index, cell.Get()), "CellRefreshDel");
  // The refresh script may have destroyed the cell or this component, so both references are
  // tested again before the cell is handed out.
  if (self && cell) return cell.Get();
  // It has no parent yet, so the closing list would leave it behind.
  if (cell) Destroy(cell.Get());
  return nullptr;
}

void PageViewSimpleDelegate::DestroyCell(int index, SceneObject* cell) {
  // Held as a reference because CellRecycleDel may destroy the cell itself; the raw pointer would
  // then be destroyed a second time.
  const Ref<SceneObject> kept = cell;
  if (CellRecycleDel) LogFailure(CellRecycleDel.TryCall(index, cell), "CellRecycleDel");
  if (kept) Destroy(kept.Get());
}

// A negative speed goes one page on, a positive one goes back: with middle index 3, a speed of -8
// jumps to 4 and a speed of 8 to 2. At exactly 5 either way nothing happens.
void PageViewSimpleDelegate::OnEndDrag(PointerEvent&) {
  // The cast gives null for a grid or linear list, which has no pages to turn.
  auto* view = Cast<PageView>(listView_.Get());
  if (!highSensitivity || !view || !view->GetScrollRect() || view->IsJumping()) return;
  const float speed = view->GetScrollRect()->m_Velocity.x;
  if (std::abs(speed) <= kFlickSpeed) return;
  view->JumpToIndex(view->ActiveCellsMiddleIndex() + (speed > 0 ? -1 : 1), 0, kPageTurnSpeed);
}

void PageViewSimpleDelegate::Describe(Fields& f) {
  Super::Describe(f);
  f.Field("cellPrefab", cellPrefab);
  f.Field("highSensitivity", highSensitivity);
}

namespace {

constexpr PageScrollSettings kPageScrollDefaults{
    .pageCellNumber = 5, .touchDelta = 75, .touchSpeed = 150, .duration = 0.2f};

void DescribePages(Fields& f, PageScrollSettings& settings, std::vector<Ref<Toggle>>& toggles) {
  f.Field("pageToggles", toggles);
  f.Field("pageCellNumber", settings.pageCellNumber);
  f.Field("touchDelta", settings.touchDelta);
  f.Field("touchSpeed", settings.touchSpeed);
}

}  // namespace

ListViewPageScroll::ListViewPageScroll() { static_cast<PageScrollSettings&>(*this) = kPageScrollDefaults; }

void ListViewPageScroll::Describe(Fields& f) {
  Super::Describe(f);
  DescribePages(f, *this, pageToggles);
  f.Field("duration", duration);
}

void ListViewPageScroll::OnCreate() {
  for (const Ref<Toggle>& toggle : pageToggles) AddPageToggle(toggle.Get());
  SetUpPages(GetObject().GetComponent<RecyclingScroller>());
}

ListViewPageScroll2::ListViewPageScroll2() {
  static_cast<PageScrollSettings&>(*this) = kPageScrollDefaults;
  // Replaces the shared default of 0.2; Describe leaves the field out, so authored data does not
  // change it.
  duration = 0;
}

void ListViewPageScroll2::Describe(Fields& f) {
  Super::Describe(f);
  DescribePages(f, *this, pageToggles);
  f.Field("withoutToggle", withoutToggle);
}

void ListViewPageScroll2::OnCreate() {
  for (const Ref<Toggle>& toggle : pageToggles) AddPageToggle(toggle.Get());
  ListView* list = GetObject().GetComponent<ListView>();
  SetUpPages(list ? Facet<ListViewLogic>(*list, list->List()) : Facet<ListViewLogic>{}, withoutToggle);
}

void BaseCellNodeList::RegisterEnableCallback(std::function<void()> onEnable, std::function<void()> onDisable, int) {
  onEnableCallback_ = std::move(onEnable);
  onDisableCallback_ = std::move(onDisable);
}

void BaseCellNodeList::UnRegisterEnableCallback() { onEnableCallback_ = onDisableCallback_ = nullptr; }

// Called through a copy, since the callback may register others or unregister itself, which would
// destroy the function while it runs.
void BaseCellNodeList::OnEnable() {
  if (auto callback = onEnableCallback_) callback();
}

void BaseCellNodeList::OnDisable() {
  if (auto callback = onDisableCallback_) callback();
}

}  // namespace Velmora
