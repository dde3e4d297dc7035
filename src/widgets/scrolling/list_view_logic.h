#pragma once

#include "widgets/scrolling/scroll_rect_logic.h"

namespace Engine {

/// Where a list view gets its cells. It pools none itself.
struct ListViewDelegates {
  /// Null leaves the place empty.
  using GetCellDelegate = std::function<SceneObject*(int index)>;
  using CellCountDelegate = std::function<int()>;
  using GetCellSizeDelegate = std::function<Vector2(int index)>;
  using RecycleCellDelegate = std::function<void(int index, SceneObject* cell)>;

  GetCellDelegate GetCellDel;
  CellCountDelegate CellCountDel;
  GetCellSizeDelegate GetCellSizeDel;
  RecycleCellDelegate RecycleCellDel;
};

/// Keeps a cell for each index in view, and places it itself. A derived class says where. Calls only leave requests,
/// which the next update or late update carries out, so the delegates may make them too.
class ListViewLogic : public ListViewDelegates, public EventHandler {
 public:
  /// `callback` is called once, when the new cells exist.
  void Reload(std::function<void()> callback);
  /// With a speed above 0, in normalised units a second, the horizontal position moves there gradually.
  void JumpToIndex(int index, float offset, float speed) { state_.jump = {index, offset, speed}; }
  bool IsJumping() const { return state_.jump.index >= 0; }
  /// As of the last reload.
  int CellCount() const { return state_.cellCount; }
  void SetCellCount(int count) { state_.cellCount = count; }
  /// The cells held now are those of this range, the end not included.
  int ActiveCellsStartIndex() const { return state_.activeRange.start; }
  int ActiveCellsEndIndex() const { return state_.activeRange.end; }
  /// Sorts the held cells by index, and gives them in that order.
  std::vector<SceneObject*> ActiveCells();
  virtual ScrollRectLogic* GetScrollRect() const = 0;

  EventKinds HandledEvents() const override { return {EventKind::BeginDrag, EventKind::EndDrag}; }
  void OnBeginDrag(PointerEvent&) override { state_.isDragging = true; }
  void OnEndDrag(PointerEvent&) override { state_.isDragging = false; }

 protected:
  /// The end is not part of it.
  struct Range {
    int start = 0;
    int end = 0;

    bool operator==(const Range&) const = default;
  };

  virtual ~ListViewLogic() = default;

  /// Destroyed, although its handles still work.
  virtual bool IsListClosing() const = 0;

  // These are called only while there is a view and a content.
  virtual Vector2 CalculateContentSize(int cellCount) const = 0;
  virtual Range CalculateCurrentActiveCellRange(Vector2 scrollPosition) const = 0;
  virtual void LayoutCell(RectTransform& cell, int index) const = 0;
  /// How far the view is from the content's left and top edges when it has jumped to the cell.
  virtual Vector2 GetCellPositionAtIndex(int index) const = 0;
  virtual void UpdateCell(RectTransform& /*cell*/, int /*index*/) const {}
  virtual void UpdateSnapping() {}

  bool HasContent() const;
  RectTransform& ScrollView() const { return *GetScrollRect()->ViewRect(); }
  RectTransform& ScrollContent() const { return *GetScrollRect()->m_Content; }

  void StartFollowingScroll();
  void StopFollowingScroll();
  /// What the late update does with an instant jump while there are no cells. The update waits for cells in any case.
  enum class LateJump { WaitsForCells, RunsWithoutCells };
  void UpdateList() { Step(false, LateJump::WaitsForCells); }
  void LateUpdateList(LateJump rule) { Step(true, rule); }
  /// Forgets the cells without recycling them.
  void ResetList();

 private:
  class Turn;

  struct CellData {
    Ref<SceneObject> cell;
    int index = 0;
  };

  struct Jump {
    int index = -1;
    float offset = 0;
    float speed = -1;
  };

  struct State {
    bool refreshSize = false;
    bool refreshData = false;
    bool refreshActive = false;
    std::function<void()> refreshCallback;
    int cellCount = 0;
    Range activeRange;
    /// In the order of their making.
    std::vector<CellData> activeCells;
    bool isDragging = false;
    bool isStepping = false;
    Jump jump;
  };

  void Step(bool isLate, LateJump rule);
  void DoRefreshSize(const Turn& turn);
  void UpdateJumping();
  void DoRefresh(const Turn& turn);
  /// `resets`: each cell goes back to the content's origin, unturned and unscaled, before it is given back.
  void RecycleCellsOutside(Range kept, bool resets, const Turn& turn);
  void AddMissingCells(Range range, const Turn& turn);

  State state_;
};

}  // namespace Engine
