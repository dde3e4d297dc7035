#pragma once

#include <string>

#include "widgets/layout/layout_rules.h"
#include "widgets/scrolling/scroll_rect_logic.h"
#include "widgets/scrolling/scroller_ease.h"

namespace Engine {

class ScrollerLogic;

enum class ScrollDirectionEnum : int32_t { Vertical, Horizontal };
enum class ScrollbarVisibilityEnum : int32_t { OnlyIfNeeded, Always, Never };
enum class CellViewPositionEnum : int32_t { Before, After };
enum class ListPositionEnum : int32_t { First, Last };

/// One row or column of a scroller. It shows one item after another.
class ScrollerCell {
 public:
  std::string cellIdentifier;
  /// Its place in the list, which when it loops holds each item several times.
  int cellIndex = 0;
  int dataIndex = 0;
  bool active = false;

  virtual SceneObject& CellObject() const = 0;
  /// Has the cell filled with its item.
  virtual void RefreshCellView() = 0;
  /// The room that the layout is to give it.
  virtual void SetCellLength(int axis, float length) = 0;
  virtual void OnRecycle() {
    active = false;
    cellIndex = dataIndex = 0;
  }

 protected:
  virtual ~ScrollerCell() = default;
};

/// Where a scroller gets its items from.
class ScrollerDelegate {
 public:
  virtual int GetNumberOfCells(ScrollerLogic& scroller) = 0;
  virtual float GetCellViewSize(ScrollerLogic& scroller, int dataIndex) = 0;
  /// Null leaves the place empty.
  virtual ScrollerCell* GetCellView(ScrollerLogic& scroller, int dataIndex, int cellIndex) = 0;

 protected:
  ~ScrollerDelegate() = default;
};

struct ScrollerSettings {
  ScrollDirectionEnum scrollDirection = ScrollDirectionEnum::Vertical;
  float spacing = 0;
  /// Handed to the layout group; see ScrollerLogic::GetPadding.
  Padding padding;
  bool loop = false;
  /// Stored only.
  ScrollbarVisibilityEnum scrollbarVisibility = ScrollbarVisibilityEnum::OnlyIfNeeded;
  /// Where a list that is shorter than the view sits in it, from 0 at its start to 1 at its end.
  float pivot = 0;
  int32_t textAnchor = 0;

  bool snapping = false;
  /// A glide that gets this slow snaps at once.
  float snapVelocityThreshold = 0;
  // The first two are fractions of the view: where the cell to snap to is looked for, and where it is taken. The third
  // is the point of the cell that is taken there.
  float snapWatchOffset = 0;
  float snapJumpToOffset = 0;
  float snapCellCenterOffset = 0;
  bool snapUseCellSpacing = false;
  TweenType snapTweenType = TweenType::immediate;
  float snapTweenTime = 0;
  /// Picks the cell by its distance from the scroller's pivot instead.
  bool snapJumpToCenter = false;
  /// How long a list must have stood still, in game time, before it snaps.
  float limitCallSanpTime = 0;

  // The wait for a snap, whose starting values are stored too.
  bool isNeedCallSnap = false;
  bool isValueChanging = false;
  float calcSnapTime = 0;

  int Axis() const { return scrollDirection == ScrollDirectionEnum::Horizontal ? 0 : 1; }
};

/// Each is called only if set, and a failure in one is logged.
struct ScrollerHooks {
  std::function<void(ScrollerCell&)> cellViewVisibilityChanged;
  std::function<void(ScrollerCell&)> cellViewWillRecycle;
  std::function<void(Object* scroller, Vector2 value, float scrollPosition)> scrollerScrolled;
  std::function<void(Object* scroller, int cellIndex, int dataIndex, ScrollerCell*)> scrollerSnapped;
  std::function<void(Object* scroller, bool)> scrollerScrollingChanged;
  std::function<void(Object* scroller, bool)> scrollerTweeningChanged;
  /// The cells from `start` to `end` are now the live ones.
  std::function<void(Object* scroller, int start, int end)> scrollerEndScrolled;
  std::function<void(Object* scroller, int jumpIndex)> snapJumpToCenterScrolled;
};

struct ScrollerJump {
  int dataIndex = 0;
  /// The point `cellOffset` of the cell comes to rest at `scrollerOffset` of the view. Both are fractions.
  float scrollerOffset = 0;
  float cellOffset = 0;
  bool useSpacing = true;
  TweenType tweenType = TweenType::immediate;
  float tweenTime = 0;
  std::function<void()> jumpComplete;
  /// Stops where the list's end meets the view's.
  bool isLimitPos = false;
};

/// Turns a scroll view into a list of any length. Only the cells in view are alive; two padders stand in for the rest,
/// and a layout group places them all. Positions count from the list's top or left end.
///
/// The data source and the cells may call back into it. A reload that they ask for while cells are being changed is
/// done in the next update, and if they close the window no further cell is touched.
class ScrollerLogic : public ScrollerSettings, public ScrollerHooks {
 public:
  void SetDelegate(Facet<ScrollerDelegate> source) { state_.source = source; }
  /// While on, as it is at first, a hidden list puts its reloads off until it shows.
  void SetRefreshOnlyIfEnabled(bool value) { state_.refreshOnlyIfEnabled = value; }

  /// Asks for the count and all sizes again, and goes to that fraction of the list.
  void ReloadData(float scrollPositionFactor = 0);
  /// The same, but staying in place unless a factor is given.
  void RefreshAndReloadActiveCellViews(std::optional<float> scrollPositionFactor = std::nullopt);
  /// Only fills the live cells again.
  void RefreshActiveCellViews();
  void UpdateScrollRectPosition(float scrollPositionFactor = 0);

  /// Does not move a list that is wholly in view. A jump that is under way runs on beside the new one.
  void JumpToDataIndex(ScrollerJump jump);
  void JumpToDataIndexForce(ScrollerJump jump);
  void Snap();

  float ScrollPosition() const { return state_.scrollPosition; }
  /// Goes no further than the start of the last cell.
  void SetScrollPosition(float position);
  float ScrollRectSize() const;
  /// Negative when all cells fit.
  float ScrollSize() const;
  float LinearVelocity() const;
  void SetLinearVelocity(float speed);
  ScrollRectLogic* GetScrollRect() const { return state_.scrollRect.Get(); }
  /// The one that the layout uses.
  Padding& GetPadding() { return state_.layoutFrame ? state_.layoutFrame->padding : padding; }

  int NumberOfCells();
  int GetStartDataIndex() { return DataIndexOf(state_.activeRange.start); }
  int GetEndDataIndex() { return DataIndexOf(state_.activeRange.end); }
  int GetCellViewIndexAtPosition(float position);
  float GetScrollPositionForCellViewIndex(int cellIndex, CellViewPositionEnum place);
  /// In a list that loops, that of its middle copy.
  float GetScrollPositionForDataIndex(int dataIndex, CellViewPositionEnum place);

  /// For data sources: the cell that has waited longest for reuse, or else a new one from the template.
  ScrollerCell* GetCellView(SceneObject* cellPrefab);

 protected:
  virtual ~ScrollerLogic() = default;

  /// Whether it is on show, so that a reload is worth doing now.
  virtual bool IsScrollerShown() const = 0;
  /// Destroyed, although its handles still work.
  virtual bool IsScrollerClosing() const = 0;
  virtual ScrollerCell* CreateCell(SceneObject& cellPrefab, RectTransform& container) = 0;
  /// A padder of no length must leave the layout, or it would add a spacing.
  virtual void SetPadderLength(ListPositionEnum which, float length) = 0;
  virtual void MarkLayoutChanged() = 0;

  /// Makes `group`'s rectangle the scroll view's content. Its first and last child must be the padders.
  void SetUpScroller(ScrollRectLogic& scrollRect, Facet<LayoutFrame> group, DirectionLayout& rule);
  void StartFollowingScroll();
  void StopFollowingScroll();
  void UpdateScroller();
  void LateUpdateScroller();
  void StopJumps() { jumps_.StopAll(); }
  void ResetScroller();

 private:
  class Life;
  class CellChange;

  /// Inclusive.
  struct Range {
    int start = 0;
    int end = 0;

    bool operator==(const Range&) const = default;
  };

  /// A list that loops is laid out three times, and kept near its middle copy.
  struct Loop {
    float firstScrollPosition = 0;
    float firstJumpTrigger = 0;
    float lastJumpTrigger = 0;
    float copyLength = 0;
  };

  struct OwedReload {
    std::optional<float> scrollPositionFactor;
  };

  struct State {
    Facet<ScrollRectLogic> scrollRect;
    Facet<ScrollerDelegate> source;
    Facet<LayoutFrame> layoutFrame;
    Ref<RectTransform> container;
    /// What the layout group was given; a later change of `spacing` does not reach it.
    float layoutSpacing = 0;

    /// By cell index. A size includes the spacing before the cell, and an offset is where the cell ends.
    std::vector<float> sizes;
    std::vector<float> offsets;
    Loop loop;
    float lastScrollRectSize = 0;
    bool lastLoop = false;

    /// In the order of their places, and of their recycling.
    std::vector<Facet<ScrollerCell>> activeCells;
    std::vector<Facet<ScrollerCell>> recycledCells;
    Range activeRange;
    bool refreshActive = false;
    bool isChangingCells = false;
    bool refreshOnlyIfEnabled = true;
    std::optional<OwedReload> owedReload;

    float scrollPosition = 0;
    Vector2 lastScrollRectVelocity;
    bool isScrolling = false;

    int snapCellViewIndex = 0;
    int snapDataIndex = 0;
    bool snapJumping = false;
    bool snapInertia = false;
    /// Shared by jumps that overlap.
    float tweenTime = 0;
  };

  template <class Hook, class... Args>
  void Tell(const Hook& hook, Args... args) {
    if (hook) Guarded([&] { hook(dynamic_cast<Object*>(this), args...); });
  }

  int DataIndexOf(int cellIndex);
  int CellCount() const { return static_cast<int>(state_.sizes.size()); }
  float LastCellPosition() { return GetScrollPositionForCellViewIndex(CellCount() - 1, CellViewPositionEnum::Before); }
  void MoveScrollRectTo(float factor);

  bool MayReloadNow() const;
  void Resize(bool keepPosition, bool isReloadData);
  /// False if the data source closed the list meanwhile.
  bool ReadCellSizes();
  void AppendCopies(int copies);
  void MeasureLoop();
  /// The same place in the list, one copy nearer the middle if it lies beyond a trigger.
  float WrapPosition(float position) const;

  void OnScrollRectValueChanged(Vector2 value);
  void RefreshActive();
  Range CalculateCurrentActiveCellRange();
  void ResetVisibleCellViews(bool isReloadData);
  void RecycleCellsOutside(Range range, const Life& life);
  void FillGaps(Range range, const Life& life);
  void AddCellView(int cellIndex, ListPositionEnum where, const Life& life);
  void PresentCell(ScrollerCell& cell, int cellIndex, const Life& life);
  void SetPadders();

  float JumpTarget(const ScrollerJump& jump);
  int PlaceOfCentreCell();
  void SnapJumpComplete();
  Routine TweenPosition(ScrollerJump jump, float start, float end);

  State state_;
  RoutineHost jumps_;
};

/// Taken before a call that may reach a script. It reads as false once the scroller is closing or gone.
class ScrollerLogic::Life {
 public:
  explicit Life(ScrollerLogic& scroller) : scroller_(FacetOf(scroller)) {}
  explicit operator bool() const { return scroller_ && !scroller_->IsScrollerClosing(); }

 protected:
  Facet<ScrollerLogic> scroller_;
};

}  // namespace Engine
