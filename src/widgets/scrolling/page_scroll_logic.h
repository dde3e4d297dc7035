#pragma once

#include "widgets/controls/logic/values/toggle_logic.h"
#include "widgets/scrolling/list_view_logic.h"
#include "widgets/scrolling/scroller_logic.h"

namespace Engine {

struct PageScrollSettings {
  int32_t pageCellNumber = 0;
  /// A drag turns the page if it is longer or faster than these, in pixels and pixels a second.
  float touchDelta = 0;
  float touchSpeed = 0;
  /// Of the jump to a page, in seconds.
  float duration = 0;
};

/// Moves a scroller or a list view a page at a time, and keeps a row of toggles in step with it.
///
/// On a scroller a jump is a tween, and the page's toggle and the event follow when it arrives. On a list view the
/// toggle and the event follow at once, while the list moves there at one scroll range a second.
class PageScrollLogic : public PageScrollSettings, public EventHandler {
 public:
  /// Called when a jump has arrived, or on a list view when it starts.
  std::function<void()> JumpToPageEvent;
  /// Asked with the drag's length whether a drag may turn the page; empty lets every drag.
  std::function<bool(float)> m_ChangeFuncCheck;
  void SetChangeAction(std::function<bool(float)> check) { m_ChangeFuncCheck = std::move(check); }

  /// Both ignore a page that does not exist.
  void JumpToPage(int page) { Jump(page, true, true); }
  void JumpToPageImmidate(int page) { Jump(page, false, true); }
  /// On a list view: at once, and without touching the toggles.
  void JumpToPageImmidateWithoutToggle(int page) { Jump(page, false, false); }
  /// Ignores a number that is not above 0.
  void SetPageCellNumBer(int number) {
    if (number > 0) pageCellNumber = number;
  }
  /// The page of the last jump.
  int GetNowPage() const { return state_.currentPage; }
  /// The page that the scroll position lies in.
  int GetCurrentPage();
  /// At first there is a page for each toggle.
  void SetPageCount(int count) { state_.pageCount = count; }

  EventKinds HandledEvents() const override { return {EventKind::BeginDrag, EventKind::EndDrag}; }
  void OnBeginDrag(PointerEvent& event) override;
  /// A drag to the right or upwards goes back a page.
  void OnEndDrag(PointerEvent& event) override;

 protected:
  virtual ~PageScrollLogic() = default;

  /// A null one stands for a page without a toggle.
  void AddPageToggle(Facet<ToggleLogic> toggle) { state_.pageToggles.push_back(toggle); }
  void SetUpPages(Facet<ScrollerLogic> scroller);
  /// With `withoutToggle`, animated jumps leave the toggles alone.
  void SetUpPages(Facet<ListViewLogic> list, bool withoutToggle);
  void ResetPages();

 private:
  struct State {
    Facet<ScrollerLogic> scroller;
    Facet<ListViewLogic> list;
    bool withoutToggle = false;
    std::vector<Facet<ToggleLogic>> pageToggles;
    int pageCount = 0;
    int currentPage = 0;
    /// The page whose toggle is being turned on, which must not start another jump.
    std::optional<int> markedPage;
    float dragBeginPosition = 0;
    float dragBeginTime = 0;
    int dragBeginPage = 0;
  };

  void Listen();
  void Jump(int page, bool isAnimated, bool withToggle);
  void OnArrived(int page, bool withToggle);
  bool HasTarget() const { return state_.scroller || state_.list; }
  ScrollRectLogic* ScrollArea() const;
  int Axis() const;

  State state_;
};

}  // namespace Engine
