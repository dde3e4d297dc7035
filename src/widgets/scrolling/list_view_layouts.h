#pragma once

#include <vector>

#include "widgets/scrolling/list_view_logic.h"

namespace Engine {

enum class ListScrollDirection : int32_t { Horizontal, Vertical };

struct GridViewSettings {
  enum class FillDirectionEnum : int32_t { Forward, Reverse };

  ListScrollDirection scrollDirection = ListScrollDirection::Horizontal;
  /// The order of the cells within a row of a vertical grid, or within a column of a horizontal one.
  FillDirectionEnum fillDirection = FillDirectionEnum::Forward;
  Vector2 spacing;
  Vector2 cellSize;
  /// Cells to a row of a vertical grid, or to a column of a horizontal one.
  int32_t arrangeCount = 1;
  bool snapping = false;
  float snapSpeed = 5;
};

/// Cells of one size in rows or columns. A vertical grid fills rows from the top edge down, a horizontal one columns
/// from the left edge rightwards, each column from the bottom up.
class GridViewLogic : public ListViewLogic, public GridViewSettings {
 public:
  // Cell indexes at a position along the content, rounded to whole rows or columns.
  int GetCellIndexAtPositionXStart(float position) const { return IndexAt(position, 0, false); }
  int GetCellIndexAtPositionXEnd(float position) const { return IndexAt(position, 0, true); }
  int GetCellIndexAtPositionYStart(float position) const { return IndexAt(position, 1, false); }
  int GetCellIndexAtPositionYEnd(float position) const { return IndexAt(position, 1, true); }

 private:
  Vector2 CalculateContentSize(int cellCount) const override;
  Range CalculateCurrentActiveCellRange(Vector2 scrollPosition) const override;
  void LayoutCell(RectTransform& cell, int index) const override;
  Vector2 GetCellPositionAtIndex(int index) const override;
  void UpdateSnapping() override;

  int IndexAt(float position, int axis, bool isEnd) const;
  int Count() const { return std::max(arrangeCount, 1); }
  Vector2 Stride() const { return cellSize + spacing; }
  bool IsVertical() const { return scrollDirection == ListScrollDirection::Vertical; }
};

struct LinearViewSettings {
  ListScrollDirection scrollDirection = ListScrollDirection::Horizontal;
  /// After every cell, the last one too.
  float spacing = 0;
  /// Stored, and without effect: the linear layout does not snap.
  bool snapping = false;
};

/// One row or column of cells, each as long as GetCellSizeDel says. Cell 0 is at the left edge, or the bottom edge.
class LinearViewLogic : public ListViewLogic, public LinearViewSettings {
 public:
  /// The first index of `low` to `high` whose offset is at least `position`; `high` when none is.
  int GetCellIndexAtPosition(float position, int low, int high) const;

 private:
  Vector2 CalculateContentSize(int cellCount) const override;
  Range CalculateCurrentActiveCellRange(Vector2 scrollPosition) const override;
  void LayoutCell(RectTransform& cell, int index) const override;
  Vector2 GetCellPositionAtIndex(int index) const override;

  int Axis() const { return scrollDirection == ListScrollDirection::Horizontal ? 0 : 1; }

  // They only grow, so that reloads reuse them.
  mutable std::vector<float> cellSizeArray_;
  mutable std::vector<float> cellOffsetArray_;
};

}  // namespace Engine
