/*
 * Carries out the requests of a list view in steps, one for each update and late update. A step
 * first renews the count and content size, then jumps or snaps, and last exchanges the cells that
 * left the view for those that entered it, since each stage uses the results of the one before.
 * Delegates run in the middle of this and may reset or destroy the list, so a Turn is passed along
 * and tested again after they return.
 */
#include "widgets/scrolling/list_view_logic.h"

#include <algorithm>

#include "platform/math/scalar.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"

namespace Engine {

/// One update. It reads as false once a delegate has closed or released the list, or taken its content away.
class ListViewLogic::Turn {
 public:
  explicit Turn(ListViewLogic& list) : list_(FacetOf(list)) { list.state_.isStepping = true; }
  Turn(const Turn&) = delete;
  ~Turn() {
    // The list may be gone by now, so the handle is checked before the flag is cleared.
    if (list_) list_->state_.isStepping = false;
  }

  bool HasContent() const { return list_ && list_->HasContent(); }
  // ResetList replaces the whole state and so clears isStepping, which is how a turn notices that
  // the list was reset under it.
  explicit operator bool() const { return HasContent() && list_->state_.isStepping && !list_->IsListClosing(); }

 private:
  Facet<ListViewLogic> list_;
};

bool ListViewLogic::HasContent() const {
  const ScrollRectLogic* scrollRect = GetScrollRect();
  return scrollRect && scrollRect->m_Content && scrollRect->ViewRect();
}

void ListViewLogic::Reload(std::function<void()> callback) {
  // A second reload before the next step replaces the callback of the first, which is then not
  // called.
  state_.refreshCallback = std::move(callback);
  state_.refreshSize = state_.refreshData = true;
}

std::vector<SceneObject*> ListViewLogic::ActiveCells() {
  std::ranges::stable_sort(state_.activeCells, {}, &CellData::index);
  std::vector<SceneObject*> cells;
  // An entry is null if its cell was destroyed while the list held it.
  for (const CellData& data : state_.activeCells) cells.push_back(data.cell.Get());
  return cells;
}

void ListViewLogic::StartFollowingScroll() {
  // The handler is registered under this list as its owner, which is what lets StopFollowingScroll
  // remove it.
  if (GetScrollRect()) GetScrollRect()->OnValueChanged().Add([this](Vector2) { state_.refreshActive = true; }, this);
}

void ListViewLogic::StopFollowingScroll() {
  if (GetScrollRect()) GetScrollRect()->OnValueChanged().RemoveOwner(this);
}

void ListViewLogic::ResetList() {
  // Assigns the delegates part alone; the state is cleared separately, and with it a pending jump,
  // reload or callback.
  static_cast<ListViewDelegates&>(*this) = {};
  state_ = {};
}

void ListViewLogic::Step(bool isLate, LateJump rule) {
  // A delegate that causes another update from within a step gets nothing done, so the cells are
  // not changed while they are being walked.
  if (state_.isStepping) return;
  const Turn turn(*this);
  if (turn && state_.refreshSize) DoRefreshSize(turn);
  if (!turn) return;
  // Gradual jumps move in the update alone; running them in the late update as well would advance
  // them twice a frame.
  const bool mayJump =
      isLate ? state_.jump.speed <= 0 && (rule == LateJump::RunsWithoutCells || CellCount() > 0) : CellCount() > 0;
  if (!IsJumping()) {
    if (!isLate && !state_.isDragging) UpdateSnapping();
  } else if (mayJump) {
    // An instant jump lands before drawing. Where the late update runs it without cells, it ends where the view is.
    UpdateJumping();
  }
  DoRefresh(turn);
}

void ListViewLogic::DoRefreshSize(const Turn& turn) {
  // Cleared before the delegate is called, so that a reload requested from inside it stays
  // pending.
  state_.refreshSize = false;
  const int count = CellCountDel ? CellCountDel() : 0;
  if (!turn) return;
  state_.cellCount = std::max(count, 0);
  constexpr Vector2 kCentre{0.5f, 0.5f};
  // The content is at least as large as the view, so the hidden part used for jumps and snapping
  // is not negative.
  const Vector2 size = Max(CalculateContentSize(CellCount()), ScrollView().Size());
  ScrollContent().SetLayout({kCentre, kCentre, ScrollContent().AnchoredPosition(), size, kCentre});
}

void ListViewLogic::UpdateJumping() {
  Jump& jump = state_.jump;
  jump.index = Math::Clamp(jump.index, 0, CellCount() - 1);
  const Vector2 place = GetCellPositionAtIndex(jump.index);
  const Vector2 hidden = ScrollContent().Size() - ScrollView().Size();
  const Vector2 now = GetScrollRect()->NormalizedPosition();
  // With 600 hidden, a cell at 200 and an offset of 10, x becomes 0.35 and y 0.65, as y counts
  // from the bottom. An axis with nothing hidden keeps its position, which also avoids a division
  // by zero.
  const Vector2 target{hidden.x > 0 ? (place.x + jump.offset) / hidden.x : now.x,
                       hidden.y > 0 ? 1 - (place.y + jump.offset) / hidden.y : now.y};

  const float step = Time::DeltaTime() * jump.speed;
  // At a speed of 0.5 a frame of 0.02 seconds moves x by 0.01. Only x is compared, so a jump that
  // has no way to go horizontally lands at once, whatever its speed.
  if (jump.speed > 0 && step < std::abs(target.x - now.x))
    return GetScrollRect()->SetNormalizedPosition({now.x + step * Math::Sign(target.x - now.x), now.y});
  GetScrollRect()->SetNormalizedPosition(target);
  jump.index = -1;
}

void ListViewLogic::DoRefresh(const Turn& turn) {
  // All taken first, so that a reload which a delegate asks for is kept for the next turn.
  const bool isReload = std::exchange(state_.refreshData, false);
  // The scroll request is taken even when a reload is due, because the reload covers it.
  if (!std::exchange(state_.refreshActive, false) && !isReload) return;
  const std::function<void()> callback = isReload ? std::exchange(state_.refreshCallback, nullptr) : nullptr;

  Range range = CalculateCurrentActiveCellRange(GetScrollRect()->NormalizedPosition());
  range = {Math::Clamp(range.start, 0, CellCount()), Math::Clamp(range.end, 0, CellCount())};
  if (isReload || range != state_.activeRange) {
    state_.activeRange = range;
    // A reload gives every cell back as it is; only those that leave through a range change are reset first.
    RecycleCellsOutside(isReload ? Range{} : range, /*resets=*/!isReload, turn);
    AddMissingCells(range, turn);
    if (!turn) return;
  }
  // Runs for all held cells, also when a scroll has left the range unchanged, so that a layout can
  // adjust them as they move.
  for (const auto& [cell, index] : state_.activeCells) {
    if (cell && cell->GetRectTransform()) UpdateCell(*cell->GetRectTransform(), index);
  }
  if (callback) Guarded(callback);
}

void ListViewLogic::RecycleCellsOutside(Range kept, bool resets, const Turn& turn) {
  for (size_t i = 0; turn && i < state_.activeCells.size();) {
    // A copy, because the entry is erased before the delegate receives the cell. The index then
    // stays put, as the next entry has moved into its place.
    const auto [cell, index] = state_.activeCells[i];
    if (cell && index >= kept.start && index < kept.end) {
      ++i;
      continue;
    }
    state_.activeCells.erase(state_.activeCells.begin() + i);
    // A cell destroyed elsewhere is dropped without a call to the delegate.
    if (!cell) continue;
    if (resets) {
      cell->GetTransform().SetLocalPosition({});
      cell->GetTransform().SetLocalRotation({});
      cell->GetTransform().SetLocalScale(Vector3::One());
    }
    if (RecycleCellDel) RecycleCellDel(index, cell.Get());
  }
}

void ListViewLogic::AddMissingCells(Range range, const Turn& turn) {
  for (int index = range.start; turn && GetCellDel && index < range.end; ++index) {
    // Cells that stayed in view are kept: going from the range 5 to 9 to the range 3 to 7 asks
    // only for 3 and 4.
    if (std::ranges::find(state_.activeCells, index, &CellData::index) != state_.activeCells.end()) continue;
    const Ref<SceneObject> cell = GetCellDel(index);
    // The index still counts as part of the active range, so it is asked for again only when the
    // range changes or the list reloads.
    if (!cell) continue;
    // Even if the turn is over: under the content it goes with the window.
    if (turn.HasContent()) cell->GetTransform().SetParent(&ScrollContent(), false);
    // The delegate may have ended the turn, and without content LayoutCell would have nothing to
    // place the cell in.
    if (!turn || !cell) return;
    if (cell->GetRectTransform()) LayoutCell(*cell->GetRectTransform(), index);
    state_.activeCells.push_back({cell, index});
  }
}

}  // namespace Engine
