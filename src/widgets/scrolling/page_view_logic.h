#pragma once

#include "widgets/scrolling/list_view_logic.h"

namespace Engine {

enum class PageDirectionEnum : int32_t { Horizontal, Vertical };

struct PageViewSettings {
  PageDirectionEnum pageDirection = PageDirectionEnum::Horizontal;
  Vector2 pageSize;
  float spacing = 0;
  /// A page shrinks with its distance from the middle: to half at `scaleRange`, but never below `pageScale`. A range
  /// of 0 turns that off.
  float pageScale = 0;
  float scaleRange = 0;
  bool snapping = false;
  float snapSpeed = 0;
};

/// Pages of one size, from left to right or from the bottom up, each of which can rest in the middle of the view.
class PageViewLogic : public ListViewLogic, public PageViewSettings {
 public:
  /// The page nearest the middle of the view.
  int ActiveCellsMiddleIndex() const;

 private:
  Vector2 CalculateContentSize(int cellCount) const override;
  Range CalculateCurrentActiveCellRange(Vector2 scrollPosition) const override;
  void LayoutCell(RectTransform& cell, int index) const override;
  Vector2 GetCellPositionAtIndex(int index) const override;
  void UpdateCell(RectTransform& cell, int index) const override;
  void UpdateSnapping() override;

  // All along the direction of the pages.
  int Axis() const { return pageDirection == PageDirectionEnum::Horizontal ? 0 : 1; }
  float Stride() const { return pageSize[Axis()] + spacing; }
  float ViewLength() const { return ScrollView().Size()[Axis()]; }
  float HiddenLength() const { return ScrollContent().Size()[Axis()] - ViewLength(); }
  /// What a page leaves free of the view.
  float Margins() const { return ViewLength() - pageSize[Axis()]; }
  float PositionOf(Vector2 scrollPosition) const { return scrollPosition[Axis()] * HiddenLength() + Margins() / 2; }

 public:
  /// The fractional index of the page slot that starts or ends at `position` along x or y: the X forms measure with
  /// widths, the Y forms with heights.
  float GetCellIndexAtPositionXStart(float position) const { return CellIndexAt(position, 0, false); }
  float GetCellIndexAtPositionXEnd(float position) const { return CellIndexAt(position, 0, true); }
  float GetCellIndexAtPositionYStart(float position) const { return CellIndexAt(position, 1, false); }
  float GetCellIndexAtPositionYEnd(float position) const { return CellIndexAt(position, 1, true); }

 private:
  float CellIndexAt(float position, int axis, bool isEnd) const {
    const float margins = ScrollView().Size()[axis] - pageSize[axis];
    const float start = (position - (margins + (isEnd ? spacing : -spacing) / 2)) / (pageSize[axis] + spacing);
    return isEnd ? start + 1 : start;
  }
  float CellIndexStart(float position) const { return CellIndexAt(position, Axis(), false); }
  float CellIndexEnd(float position) const { return CellIndexAt(position, Axis(), true); }
};

}  // namespace Engine
