/*
 * Turns item sizes into running offsets, and keeps alive only the cells that the scroll position
 * brings into view. A reload goes through Resize, which reads the sizes, sets the content's
 * length, measures the loop, matches the live cells to the range in view and sets the position
 * last. Scrolling leads to RefreshActive, which wraps a looping list and renews the cells if the
 * range has changed. SetUpScroller must come first, since reloads stay owed until there is a
 * container. UpdateScroller carries out owed reloads and notes whether the list moves, which
 * LateUpdateScroller needs for its wait before a snap.
 */
#include "widgets/scrolling/scroller_logic.h"

#include <algorithm>
#include <numeric>

#include "platform/math/scalar.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"

namespace Engine {

/// While one exists, the sizes and the lists of cells belong to its maker.
class ScrollerLogic::CellChange : public Life {
 public:
  // The flag is a bool and not a count, so two of these must not overlap: the end of the inner one
  // would lift the outer one's guard.
  explicit CellChange(ScrollerLogic& scroller) : Life(scroller) { scroller.state_.isChangingCells = true; }
  CellChange(const CellChange&) = delete;
  ~CellChange() {
    if (scroller_) scroller_->state_.isChangingCells = false;
  }
};

void ScrollerLogic::SetUpScroller(ScrollRectLogic& scrollRect, Facet<LayoutFrame> group, DirectionLayout& rule) {
  RectTransform& container = *group->GroupRect();
  const bool isVertical = Axis() == 1;
  container.SetLocalPosition({});
  container.SetLocalRotation({});
  container.SetLocalScale(Vector3::One());
  // Pins the content to the view's start edge and stretches it along the other axis. As y grows
  // upwards, a vertical list turns pivot 0 into 1, its top.
  container.SetLayout({.anchorMin = {0, isVertical ? 1.f : 0.f},
                       .anchorMax = {isVertical ? 1.f : 0.f, 1},
                       .sizeDelta = {0, 0},
                       .pivot = isVertical ? Vector2{0.5f, 1 - pivot} : Vector2{pivot, 0.5f}});
  scrollRect.m_Content = &container;
  scrollRect.ScrollOnly(Axis());

  rule.isVertical = isVertical;
  rule.spacing = spacing;
  rule.childForceExpandWidth = rule.childForceExpandHeight = true;
  group->padding = padding;
  group->childAlignment = textAnchor;

  state_.scrollRect = FacetOf(scrollRect);
  state_.layoutFrame = group;
  state_.container = &container;
  state_.layoutSpacing = spacing;
  // ScrollRectSize reads the scroll view stored above, so this has to come after it.
  state_.lastScrollRectSize = ScrollRectSize();
  state_.lastLoop = loop;
  state_.refreshOnlyIfEnabled = true;
}

void ScrollerLogic::StartFollowingScroll() {
  if (!state_.scrollRect) return;
  // The handler holds a bare pointer to the scroller; naming it as owner lets StopFollowingScroll
  // take the handler out.
  state_.scrollRect->OnValueChanged().Add([this](Vector2 value) { OnScrollRectValueChanged(value); }, this);
}

void ScrollerLogic::StopFollowingScroll() {
  if (state_.scrollRect) state_.scrollRect->OnValueChanged().RemoveOwner(this);
}

void ScrollerLogic::ResetScroller() {
  // Both come before state_ is emptied, because the listener is reached through state_.scrollRect.
  StopJumps();
  StopFollowingScroll();
  static_cast<ScrollerSettings&>(*this) = {};
  static_cast<ScrollerHooks&>(*this) = {};
  state_ = {};
}

int ScrollerLogic::NumberOfCells() { return state_.source ? state_.source->GetNumberOfCells(*this) : 0; }

int ScrollerLogic::DataIndexOf(int cellIndex) {
  const int count = NumberOfCells();
  return count > 0 ? cellIndex % count : 0;
}

float ScrollerLogic::ScrollRectSize() const {
  const RectTransform* frame = state_.scrollRect ? state_.scrollRect->OwnRect() : nullptr;
  return frame ? frame->Size()[Axis()] : 0;
}

float ScrollerLogic::ScrollSize() const {
  return state_.container ? state_.container->Size()[Axis()] - ScrollRectSize() : 0;
}

float ScrollerLogic::LinearVelocity() const { return state_.scrollRect ? state_.scrollRect->m_Velocity[Axis()] : 0; }

void ScrollerLogic::SetLinearVelocity(float speed) {
  if (state_.scrollRect) state_.scrollRect->m_Velocity = Axis() == 0 ? Vector2{speed, 0} : Vector2{0, speed};
}

// Offsets leave out the leading padding. With ends at 100, 210 and 320, spacing 10 and padding 20,
// cell 1 runs from 100 + 10 + 20 = 130 to 210 + 20 = 230. The place before cell 0 is 0, which
// keeps its padding in view.
float ScrollerLogic::GetScrollPositionForCellViewIndex(int cellIndex, CellViewPositionEnum place) {
  const bool isBefore = place == CellViewPositionEnum::Before;
  if (CellCount() == 0 || cellIndex < (isBefore ? 1 : 0)) return 0;
  if (cellIndex >= CellCount()) return CellCount() > 1 ? state_.offsets[CellCount() - 2] : 0;
  const float offset = isBefore ? state_.offsets[cellIndex - 1] + spacing : state_.offsets[cellIndex];
  return offset + GetPadding().Leading(Axis());
}

float ScrollerLogic::GetScrollPositionForDataIndex(int dataIndex, CellViewPositionEnum place) {
  return GetScrollPositionForCellViewIndex(loop ? Math::ToInt(1.0 * dataIndex + NumberOfCells()) : dataIndex, place);
}

int ScrollerLogic::GetCellViewIndexAtPosition(float position) {
  // By hand, as negative sizes leave the offsets unsorted.
  const float leading = GetPadding().Leading(Axis());
  // Halves its way to the first cell that ends at or after the position, so a spacing belongs to
  // the cell behind it. With ends at 100, 210 and 320 and padding 20, position 120 gives 0 and 121
  // gives 1. Past the end it gives the last cell, and in an empty list 0.
  int low = 0;
  for (int high = CellCount() - 1; low < high;) {
    const int middle = std::midpoint(low, high);
    position <= state_.offsets[middle] + leading ? high = middle : low = middle + 1;
  }
  return low;
}

void ScrollerLogic::MoveScrollRectTo(float factor) {
  if (state_.scrollRect) state_.scrollRect->SetNormalizedPosition(Axis() == 0 ? factor : 1 - factor, Axis());
}

void ScrollerLogic::SetScrollPosition(float position) {
  position = Math::Clamp(position, 0, LastCellPosition());
  if (std::exchange(state_.scrollPosition, position) == position) return;
  MoveScrollRectTo(position / ScrollSize());
  state_.refreshActive = true;
}

void ScrollerLogic::UpdateScrollRectPosition(float scrollPositionFactor) {
  state_.scrollPosition = ScrollSize() * scrollPositionFactor;
  MoveScrollRectTo(scrollPositionFactor);
}

bool ScrollerLogic::MayReloadNow() const {
  return state_.container && !state_.isChangingCells && (!state_.refreshOnlyIfEnabled || IsScrollerShown());
}

void ScrollerLogic::ReloadData(float scrollPositionFactor) {
  if (!MayReloadNow()) {
    state_.owedReload = OwedReload{scrollPositionFactor};
    return;
  }
  const Life life(*this);
  if (state_.source) Resize(false, true);
  if (life) UpdateScrollRectPosition(scrollPositionFactor);
}

void ScrollerLogic::RefreshAndReloadActiveCellViews(std::optional<float> scrollPositionFactor) {
  const Life life(*this);
  // A list that was empty has no place to keep.
  const bool wasEmpty = state_.activeCells.empty();
  if (MayReloadNow()) {
    Resize(true, true);
    if (life && wasEmpty) UpdateScrollRectPosition();
  } else {
    // Replaces a reload owed before. Without a factor, UpdateScroller will keep the position.
    state_.owedReload.emplace();
    if (wasEmpty) state_.owedReload->scrollPositionFactor = 0;
  }
  if (life && scrollPositionFactor) UpdateScrollRectPosition(*scrollPositionFactor);
}

void ScrollerLogic::RefreshActiveCellViews() {
  if (state_.activeCells.empty()) return ReloadData();
  if (state_.isChangingCells) {
    if (!state_.owedReload) state_.owedReload.emplace();
    return;
  }
  const CellChange life(*this);
  for (size_t i = 0; life && i < state_.activeCells.size(); ++i) {
    if (ScrollerCell* cell = state_.activeCells[i].Get()) cell->RefreshCellView();
  }
}

void ScrollerLogic::AppendCopies(int copies) {
  const int count = CellCount();
  for (int copy = 0; copy < copies; ++copy) {
    // The first size holds no spacing, but in a copy that cell follows another: 100 and 110 with
    // spacing 10 go on as 110 and 110.
    for (int i = 0; i < count; ++i) state_.sizes.push_back(state_.sizes[i] + (i == 0 ? state_.layoutSpacing : 0));
  }
}

bool ScrollerLogic::ReadCellSizes() {
  const CellChange life(*this);
  state_.sizes.clear();
  state_.offsets.clear();
  // The two lists grow together, since the data source may ask for positions meanwhile.
  float total = 0;
  for (int index = 0; index < NumberOfCells() && life && state_.source; ++index) {
    const float size = state_.source->GetCellViewSize(*this, index) + (index > 0 ? state_.layoutSpacing : 0);
    if (!life) break;
    state_.sizes.push_back(size);
    state_.offsets.push_back(total += size);
  }
  if (life && loop) {
    // Each third has to fill the view alone: a total of 100 in a view of 350 gets ceil(3.5) = 4
    // more copies. The next call then triples the result, so the cell count divides by three, as
    // MeasureLoop needs.
    if (total > 0 && total < ScrollRectSize()) AppendCopies(Math::CeilToInt(ScrollRectSize() / total));
    AppendCopies(2);
    state_.offsets.resize(state_.sizes.size());
    std::partial_sum(state_.sizes.begin(), state_.sizes.end(), state_.offsets.begin());
  }
  return bool(life);
}

// Three items of 100 with spacing 10, no padding and a view of 200 end at 100, 210, 320 and so on
// to 980. The middle copy is cells 3 to 5, which gives a first position of 335, triggers at 135
// and 655 and a copy length of 650 - 320 = 330. Position 130 wraps to 460, well inside the
// triggers, so it does not wrap back.
void ScrollerLogic::MeasureLoop() {
  using enum CellViewPositionEnum;
  const int first = CellCount() / 3, last = 2 * first - 1;
  Loop& measures = state_.loop;
  measures.firstScrollPosition = GetScrollPositionForCellViewIndex(first, Before) + spacing / 2;
  measures.firstJumpTrigger = measures.firstScrollPosition - ScrollRectSize();
  measures.lastJumpTrigger = GetScrollPositionForCellViewIndex(last, After) + spacing / 2;
  measures.copyLength = first > 0 ? state_.offsets[last] - state_.offsets[first - 1] : 0;
}

float ScrollerLogic::WrapPosition(float position) const {
  if (loop && position < state_.loop.firstJumpTrigger) return position + state_.loop.copyLength;
  if (loop && position > state_.loop.lastJumpTrigger) return position - state_.loop.copyLength;
  return position;
}

void ScrollerLogic::Resize(bool keepPosition, bool isReloadData) {
  const Life life(*this);
  // Saved first, because the data source may move the list while its sizes are read.
  const float position = state_.scrollPosition;
  if (!ReadCellSizes() || !state_.container) return;

  Vector2 size = state_.container->SizeDelta();
  size[Axis()] = (state_.offsets.empty() ? 0 : state_.offsets.back()) + GetPadding().Total(Axis());
  state_.container->SetSizeDelta(size);
  if (loop) MeasureLoop();

  // Works from the position held so far. If the next line changes it, that marks a refresh, and
  // RefreshActive corrects the range.
  ResetVisibleCellViews(isReloadData);
  if (life) SetScrollPosition(keepPosition ? position : (loop ? state_.loop.firstScrollPosition : 0));
}

ScrollerLogic::Range ScrollerLogic::CalculateCurrentActiveCellRange() {
  return {GetCellViewIndexAtPosition(state_.scrollPosition),
          GetCellViewIndexAtPosition(state_.scrollPosition + ScrollRectSize())};
}

void ScrollerLogic::ResetVisibleCellViews(bool isReloadData) {
  const Range range = CalculateCurrentActiveCellRange();
  {
    const CellChange life(*this);
    RecycleCellsOutside(range, life);
    for (size_t i = 0; isReloadData && life && i < state_.activeCells.size(); ++i) {
      if (ScrollerCell* cell = state_.activeCells[i].Get()) PresentCell(*cell, cell->cellIndex, life);
    }
    if (life && CellCount() > 0) FillGaps(range, life);
    // Only now, so that a cell that went straight back into use was never switched off.
    for (size_t i = 0; life && i < state_.recycledCells.size(); ++i) {
      if (ScrollerCell* cell = state_.recycledCells[i].Get()) cell->CellObject().SetActive(false);
    }
    if (!life) return;
  }
  // The CellChange has ended by now, so a reload asked for in the hook below need not wait for it.
  // SetPadders reads this range and must follow.
  state_.activeRange = range;
  SetPadders();
  MarkLayoutChanged();
  Tell(scrollerEndScrolled, range.start, range.end);
}

void ScrollerLogic::RecycleCellsOutside(Range range, const Life& life) {
  for (size_t i = 0; life && i < state_.activeCells.size();) {
    // A copy of the handle, since the entry is erased below and a hook may destroy the cell. A
    // dead cell is dropped and not kept for reuse.
    const Facet<ScrollerCell> cell = state_.activeCells[i];
    // An empty list still gives the range 0 to 0, so without the count check cell 0 would stay.
    if (cell && CellCount() > 0 && cell->cellIndex >= range.start && cell->cellIndex <= range.end) {
      ++i;
      continue;
    }
    if (cell && cellViewWillRecycle) Guarded([&] { cellViewWillRecycle(*cell); });
    if (!life) return;
    state_.activeCells.erase(state_.activeCells.begin() + i);
    if (!cell) continue;
    state_.recycledCells.push_back(cell);
    cell->OnRecycle();
    if (cellViewVisibilityChanged) Guarded([&] { cellViewVisibilityChanged(*cell); });
  }
}

void ScrollerLogic::FillGaps(Range range, const Life& life) {
  std::erase_if(state_.activeCells, [](const Facet<ScrollerCell>& cell) { return !cell; });
  // Empty when no cell is live, so that the second loop fills the whole range. With 7 and 8 live
  // and 5 to 9 wanted, 6 and then 5 go in front and 9 behind, which keeps the order.
  Range kept{range.start, range.start - 1};
  if (!state_.activeCells.empty()) kept = {state_.activeCells.front()->cellIndex, state_.activeCells.back()->cellIndex};
  for (int index = kept.start - 1; life && index >= range.start; --index)
    AddCellView(index, ListPositionEnum::First, life);
  for (int index = kept.end + 1; life && index <= range.end; ++index) AddCellView(index, ListPositionEnum::Last, life);
}

void ScrollerLogic::AddCellView(int cellIndex, ListPositionEnum where, const Life& life) {
  const int count = NumberOfCells();
  if (count <= 0 || !life || !state_.source) return;
  ScrollerCell* made = state_.source->GetCellView(*this, cellIndex % count, cellIndex);
  if (!made || !life) return;

  const Facet<ScrollerCell> cell = FacetOf(*made);
  const bool isFirst = where == ListPositionEnum::First;
  state_.activeCells.insert(isFirst ? state_.activeCells.begin() : state_.activeCells.end(), cell);
  cell->active = true;
  // Cells stay between the padders. Padder, A, B, padder and a new cell make 5 children, so the
  // new one moves to index 3, just before the last padder.
  cell->CellObject().GetTransform().SetSiblingIndex(isFirst ? 1 : state_.container->ChildCount() - 2);
  cell->CellObject().SetActive(true);
  if (life && cell) PresentCell(*cell, cellIndex, life);
  if (life && cell && cellViewVisibilityChanged) Guarded([&] { cellViewVisibilityChanged(*cell); });
}

void ScrollerLogic::PresentCell(ScrollerCell& cell, int cellIndex, const Life& life) {
  const Facet<ScrollerCell> handle = FacetOf(cell);
  cell.cellIndex = cellIndex;
  cell.dataIndex = DataIndexOf(cellIndex);
  if (!life || !handle) return;
  cell.CellObject().GetTransform().SetLocalScale(Vector3::One());
  cell.RefreshCellView();
  // The layout adds the spacing itself, so a stored size of 110 with spacing 10 gives the cell
  // 100.
  if (life && handle) cell.SetCellLength(Axis(), state_.sizes[cellIndex] - (cellIndex > 0 ? state_.layoutSpacing : 0));
}

ScrollerCell* ScrollerLogic::GetCellView(SceneObject* cellPrefab) {
  while (!state_.recycledCells.empty()) {
    ScrollerCell* cell = state_.recycledCells.front().Get();
    state_.recycledCells.erase(state_.recycledCells.begin());
    if (cell) return cell;
  }
  return cellPrefab && state_.container ? CreateCell(*cellPrefab, *state_.container) : nullptr;
}

void ScrollerLogic::SetPadders() {
  if (CellCount() == 0) return;
  const auto [start, end] = state_.activeRange;
  // Stops short of the first live cell's spacing, which the layout adds after the padder: an end
  // of 320 and a size of 110 give 210.
  SetPadderLength(ListPositionEnum::First, state_.offsets[start] - state_.sizes[start]);
  SetPadderLength(ListPositionEnum::Last, state_.offsets.back() - state_.offsets[end]);
}

void ScrollerLogic::RefreshActive() {
  if (state_.isChangingCells || !state_.container || !state_.scrollRect) return;
  // Cleared first, so that a mark made by the wrap below is not lost.
  state_.refreshActive = false;
  if (const float wrapped = WrapPosition(state_.scrollPosition); loop && wrapped != state_.scrollPosition) {
    ScrollRectLogic& scrollRect = *state_.scrollRect;
    const Vector2 velocity = snapJumpToCenter ? state_.lastScrollRectVelocity : scrollRect.m_Velocity;
    // The wrap moves the content by a whole copy. Shifting the drag by the same distance and
    // putting the velocity back lets a drag or glide carry on from the new place.
    const Vector2 before = state_.container->AnchoredPosition();
    SetScrollPosition(wrapped);
    scrollRect.ShiftDrag(state_.container->AnchoredPosition() - before);
    scrollRect.m_Velocity = velocity;
  }
  if (CalculateCurrentActiveCellRange() != state_.activeRange) ResetVisibleCellViews(false);
}

void ScrollerLogic::OnScrollRectValueChanged(Vector2 value) {
  const Life life(*this);
  state_.refreshActive = true;
  state_.scrollPosition = (Axis() == 0 ? value.x : 1 - value.y) * ScrollSize();
  isValueChanging = true;
  Tell(scrollerScrolled, value, state_.scrollPosition);
  const float speed = std::abs(LinearVelocity());
  // A speed of zero is left to LateUpdateScroller, which snaps a resting list after a wait.
  if (life && snapping && !state_.snapJumping && speed != 0 && speed <= snapVelocityThreshold) Snap();
  if (life) RefreshActive();
  // Stored last, because RefreshActive may need the velocity from the change before this one.
  if (life && state_.scrollRect) state_.lastScrollRectVelocity = state_.scrollRect->m_Velocity;
}

void ScrollerLogic::UpdateScroller() {
  if (!state_.container) return;
  const Life life(*this);
  if (state_.owedReload && IsScrollerShown()) {
    // Taken out before Resize, so that a reload asked for meanwhile is owed anew and not wiped.
    const std::optional<float> factor = std::exchange(state_.owedReload, std::nullopt)->scrollPositionFactor;
    Resize(true, true);
    if (life && factor) UpdateScrollRectPosition(*factor);
  }
  // A looping list also depends on the view's length, through its triggers and its number of
  // copies.
  if (life && (loop != state_.lastLoop || (loop && ScrollRectSize() != state_.lastScrollRectSize))) {
    state_.lastScrollRectSize = ScrollRectSize();
    state_.lastLoop = loop;
    Resize(true, false);
  }
  const bool isMoving = LinearVelocity() != 0;
  if (!life || std::exchange(state_.isScrolling, isMoving) == isMoving) return;
  if (isMoving && snapping) isNeedCallSnap = true;
  Tell(scrollerScrollingChanged, isMoving);
}

void ScrollerLogic::LateUpdateScroller() {
  const Life life(*this);
  if (state_.refreshActive) RefreshActive();
  if (!life) return;
  const bool isAtRest = !state_.isScrolling && !isValueChanging && std::abs(LinearVelocity()) <= snapVelocityThreshold;
  if (snapping && isNeedCallSnap && !state_.snapJumping && isAtRest) {
    calcSnapTime += Time::DeltaTime();
    // With a limit of 0.1 and frames of 0.04 the wait reads 0.04, 0.08 and 0.12, so the third
    // resting frame snaps.
    if (calcSnapTime >= limitCallSanpTime) {
      isNeedCallSnap = false;
      Snap();
    }
  }
  // A frame in which the position changed starts the wait again.
  if (std::exchange(isValueChanging, false)) calcSnapTime = 0;
}

}  // namespace Engine
