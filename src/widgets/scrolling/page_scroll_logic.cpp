/*
 * Turns drags, toggles and calls into jumps to whole pages, on either a scroller or a list view;
 * the list view wins if both are set. The toggles must be added before SetUpPages, because Listen
 * counts them and subscribes to each. Every jump goes through Jump and ends in OnArrived, which
 * turns on the page's toggle and raises the event. markedPage keeps that toggle from starting the
 * same jump again.
 */
#include "widgets/scrolling/page_scroll_logic.h"

#include "foundation/time/srp_time.h"
#include "platform/math/scalar.h"

namespace Engine {

using Quorvel::SRPTime;

void PageScrollLogic::SetUpPages(Facet<ScrollerLogic> scroller) {
  state_.scroller = scroller;
  Listen();
}

void PageScrollLogic::SetUpPages(Facet<ListViewLogic> list, bool withoutToggle) {
  state_.list = list;
  state_.withoutToggle = withoutToggle;
  Listen();
}

ScrollRectLogic* PageScrollLogic::ScrollArea() const {
  if (state_.list) return state_.list->GetScrollRect();
  return state_.scroller ? state_.scroller->GetScrollRect() : nullptr;
}

int PageScrollLogic::Axis() const {
  if (state_.list) return ScrollArea() && ScrollArea()->horizontal ? 0 : 1;
  return state_.scroller ? state_.scroller->Axis() : 0;
}

void PageScrollLogic::Listen() {
  state_.pageCount = static_cast<int>(state_.pageToggles.size());
  for (int page = 0; page < state_.pageCount; ++page) {
    if (!state_.pageToggles[page]) continue;
    const auto select = [self = FacetOf(*this), page](bool isOn) {
      if (isOn && self && self->state_.markedPage != page) self->JumpToPage(page);
    };
    state_.pageToggles[page]->OnValueChanged().Add(select, this);
  }
}

// The listeners are removed while the toggles are still known; clearing the state first would
// leave them subscribed.
void PageScrollLogic::ResetPages() {
  for (const Facet<ToggleLogic>& toggle : state_.pageToggles) {
    if (toggle) toggle->OnValueChanged().RemoveOwner(this);
  }
  static_cast<PageScrollSettings&>(*this) = {};
  JumpToPageEvent = nullptr;
  m_ChangeFuncCheck = nullptr;
  state_ = {};
}

void PageScrollLogic::Jump(int page, bool isAnimated, bool withToggle) {
  if (!HasTarget() || page < 0 || page >= state_.pageCount) return;
  // Set before the movement ends, so GetNowPage already names the target during a tween.
  state_.currentPage = page;
  // With 6 cells a page, page 2 starts at cell 12. The product is formed as a double, so it cannot
  // overflow an int.
  const int dataIndex = Math::ToInt(1.0 * page * pageCellNumber);
  if (state_.list) {
    state_.list->JumpToIndex(dataIndex, 0, isAnimated ? 1 : -1);
    return OnArrived(page, withToggle && !(isAnimated && state_.withoutToggle));
  }
  ScrollerJump jump{.dataIndex = dataIndex, .useSpacing = false};
  jump.jumpComplete = [self = FacetOf(*this), page] {
    // A scroller always updates the toggle on arrival; withToggle matters only to a list view.
    if (self) self->OnArrived(page, true);
  };
  if (!isAnimated) return state_.scroller->JumpToDataIndex(std::move(jump));
  jump.tweenType = TweenType::linear;
  jump.tweenTime = duration;
  state_.scroller->JumpToDataIndexForce(std::move(jump));
}

void PageScrollLogic::OnArrived(int page, bool withToggle) {
  const auto self = FacetOf(*this);
  if (withToggle && std::cmp_less(page, state_.pageToggles.size()) && state_.pageToggles[page]) {
    // SetIsOn runs listeners that may jump to another page and come back here. The outer mark is
    // kept and restored, so each nested call guards its own page.
    const std::optional<int> outer = std::exchange(state_.markedPage, page);
    Guarded([&] { state_.pageToggles[page]->SetIsOn(true, true); });
    if (!self) return;
    state_.markedPage = outer;
  }
  if (JumpToPageEvent) JumpToPageEvent();
}

int PageScrollLogic::GetCurrentPage() {
  ScrollRectLogic* scrollRect = ScrollArea();
  if (!scrollRect) return 0;
  const Vector2 position = scrollRect->NormalizedPosition();
  // The vertical position is 1 at the top, so it is turned round to count from the first page.
  const float progress = Axis() == 0 ? position.x : 1 - position.y;
  if (progress <= 0) return 0;
  if (progress >= 1) return Math::ToInt(state_.pageCount - 1.0);
  // With 5 pages a progress of 0.5 gives 0.5 / 0.2 = 2.5, so page 2. The end was handled above, as
  // 1 would give page 5, one too many.
  return Math::FloorToInt(progress / (1 / static_cast<float>(state_.pageCount)));
}

void PageScrollLogic::OnBeginDrag(PointerEvent& event) {
  if (!HasTarget()) return;
  state_.dragBeginPosition = event.position[Axis()];
  state_.dragBeginTime = SRPTime::GetFrameTime();
  state_.dragBeginPage = GetCurrentPage();
}

void PageScrollLogic::OnEndDrag(PointerEvent& event) {
  if (!HasTarget() || state_.pageCount <= 0) return;
  const float distance = event.position[Axis()] - state_.dragBeginPosition;
  const float speed = distance / (SRPTime::GetFrameTime() - state_.dragBeginTime);
  // Both must be small for the drag to count as none. The list still jumps, to bring the page it
  // was dragged off back into place.
  if (std::abs(distance) <= touchDelta && std::abs(speed) <= touchSpeed) return JumpToPage(state_.dragBeginPage);
  // From page 2, a drag of -80 gives +1 and so page 3, while +80 gives page 1. The clamp keeps the
  // first and last page where they are.
  const int turn = (distance < 0) - (distance > 0);
  const int target = Math::Clamp(state_.dragBeginPage + turn, 0, state_.pageCount - 1);
  // Taken out first: the check may set another.
  if (auto check = m_ChangeFuncCheck; check && !check(distance)) return JumpToPage(state_.dragBeginPage);
  JumpToPage(target);
}

}  // namespace Engine
