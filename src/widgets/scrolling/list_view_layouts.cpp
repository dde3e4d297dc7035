/*
 * Works out where cells go for the two list layouts: a grid of equal cells, which is pure
 * arithmetic on the stride, and a line of cells of varying length, which looks up stored offsets.
 * The base class calls CalculateContentSize first, then asks for the range in view and places the
 * new cells. The linear layout depends on that order, because its content size pass fills the
 * arrays that its other methods read.
 */
#include "widgets/scrolling/list_view_layouts.h"

#include <algorithm>
#include <cmath>

#include "platform/math/scalar.h"
#include "platform/objects/loop/time.h"

namespace Engine {
namespace {

/// A snap ends with a leap once it is as near as `snapSpeed` units a second would take it in this time.
constexpr float kSnapLeapTime = 0.03f;

// Covers a share of the remaining distance, so the movement slows down as it nears the target. At
// a speed of 5 and a frame of 0.02 seconds it goes a tenth of the way, and within 0.15 units it
// lands. The clamp keeps a long frame from overshooting.
float SnapStep(float current, float target, float snapSpeed) {
  if (std::abs(target - current) <= snapSpeed * kSnapLeapTime) return target;
  return current + (target - current) * Math::Clamp01(Time::DeltaTime() * snapSpeed);
}

}  // namespace

int GridViewLogic::IndexAt(float position, int axis, bool isEnd) const {
  const float stride = Stride()[axis];
  // Avoids a division by zero when the cells and the spacing have no extent.
  if (!(stride > 0)) return 0;
  const float line =
      isEnd ? std::floor((position - spacing[axis] / 2) / stride) + 1 : std::floor((spacing[axis] + position) / stride);
  return Math::ToInt(static_cast<double>(Count()) * line);
}

Vector2 GridViewLogic::CalculateContentSize(int cellCount) const {
  // A part-filled line takes up a whole one: 10 cells at 3 to a line make 4 lines.
  const float lines = std::ceil(static_cast<float>(cellCount) / static_cast<float>(Count()));
  const Vector2 cells =
      IsVertical() ? Vector2{static_cast<float>(Count()), lines} : Vector2{lines, static_cast<float>(Count())};
  // There is one gap fewer than there are cells, so 4 lines of 90 with a spacing of 10 take 390.
  // Without cells this comes to minus one spacing along the list, which DoRefreshSize raises to
  // the view's size.
  return Scale(cellSize, cells) + Scale(spacing, cells - Vector2{1, 1});
}

ListViewLogic::Range GridViewLogic::CalculateCurrentActiveCellRange(Vector2 scrollPosition) const {
  const Vector2 content = ScrollContent().Size();
  const Vector2 view = ScrollView().Size();
  if (!IsVertical()) {
    const float position = scrollPosition.x * (content.x - view.x);
    return {GetCellIndexAtPositionXStart(position), GetCellIndexAtPositionXEnd(view.x + position)};
  }
  // Rows count from the top edge.
  const float position = scrollPosition.y * (content.y - view.y);
  // A normalised y of 1 is the top. With a content of 1000 and a view of 300 it makes position
  // 700, so the rows from 0 to 300 below the top edge are in view.
  return {GetCellIndexAtPositionYStart(content.y - (view.y + position)),
          GetCellIndexAtPositionYEnd(content.y - position)};
}

void GridViewLogic::LayoutCell(RectTransform& cell, int index) const {
  const int row = index / Count();
  const int column = fillDirection == FillDirectionEnum::Reverse ? Count() - 1 - index % Count() : index % Count();
  const Vector2 stride = Stride();
  RectTransform::Layout layout{.anchorMin = {0, 0}, .anchorMax = {0, 0}, .sizeDelta = cellSize};
  if (IsVertical()) {
    // The anchor is the content's bottom left corner and the pivot the cell's top left one, so y
    // is the height of the cell's top edge. In a content 390 high with a stride of 100, row 1 is
    // at 290.
    layout.pivot = {0, 1};
    layout.anchoredPosition = {stride.x * static_cast<float>(column),
                               ScrollContent().SizeDelta().y - stride.y * static_cast<float>(row)};
  } else {
    layout.pivot = {0, 0};
    layout.anchoredPosition = {stride.x * static_cast<float>(row), stride.y * static_cast<float>(column)};
  }
  cell.SetLayout(layout);
}

Vector2 GridViewLogic::GetCellPositionAtIndex(int index) const {
  const auto row = static_cast<float>(index / Count()), column = static_cast<float>(index % Count());
  return IsVertical() ? Vector2{Stride().x * column, Stride().y * row} : Vector2{Stride().x * row, Stride().y * column};
}

void GridViewLogic::UpdateSnapping() {
  if (!snapping) return;
  // The formulas below rely on DoRefreshSize anchoring the content by its centre: its left edge
  // meets the view's when x is half the hidden width, and its top edge when y is minus half the
  // hidden height.
  const Vector2 hidden = ScrollContent().Size() - ScrollView().Size();
  const Vector2 scroll = GetScrollRect()->NormalizedPosition();
  Vector2 position = ScrollContent().AnchoredPosition();
  if (!IsVertical()) {
    // Half a cell is added because the lookup rounds down, which makes it choose the nearer
    // column. With a cell of 90 and a spacing of 10 the choice changes from column 0 to column 1
    // at 45.
    const int column = GetCellIndexAtPositionXStart(scroll.x * hidden.x + cellSize.x / 2);
    position.x = SnapStep(position.x, hidden.x / 2 - GetCellPositionAtIndex(column).x, snapSpeed);
  } else {
    // Rows are laid out and counted from the top edge, so the nearest row's top edge goes to the view's.
    const float fromTop = (1 - scroll.y) * hidden.y;
    const int row = GetCellIndexAtPositionYStart(fromTop + cellSize.y / 2);
    position.y = SnapStep(position.y, GetCellPositionAtIndex(row).y - hidden.y / 2, snapSpeed);
  }
  ScrollContent().SetAnchoredPosition(position);
}

// A binary search, so the offsets must ascend. For offsets 0, 50 and 120, position 50 gives 1 and
// position 60 gives 2.
int LinearViewLogic::GetCellIndexAtPosition(float position, int low, int high) const {
  // SetCellCount can raise the count without new offsets being made, so the search is kept within
  // the array.
  high = std::min(high, static_cast<int>(cellOffsetArray_.size()));
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (position <= cellOffsetArray_[static_cast<size_t>(middle)]) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

Vector2 LinearViewLogic::CalculateContentSize(int cellCount) const {
  if (cellCount <= 0) return {};
  const auto count = static_cast<size_t>(cellCount);
  // Old values need not be kept when the arrays grow, since the loop below rewrites every entry up
  // to the count. After a shrink, entries past the count are stale.
  if (cellSizeArray_.size() < count) {
    cellSizeArray_.assign(count, 0);
    cellOffsetArray_.assign(count, 0);
  }
  Vector2 size;
  for (size_t i = 0; i < count; ++i) {
    const Vector2 cell = GetCellSizeDel ? GetCellSizeDel(static_cast<int>(i)) : Vector2{};
    cellSizeArray_[i] = cell[Axis()];
    cellOffsetArray_[i] = size[Axis()];
    // Cells of 50 and 70 with a spacing of 10 get the offsets 0 and 60 and a content length of
    // 140. Across the list, the largest cell decides.
    size[Axis()] += cell[Axis()] + spacing;
    size[1 - Axis()] = std::max(size[1 - Axis()], cell[1 - Axis()]);
  }
  return size;
}

ListViewLogic::Range LinearViewLogic::CalculateCurrentActiveCellRange(Vector2 scrollPosition) const {
  const float view = ScrollView().Size()[Axis()];
  const float position = scrollPosition[Axis()] * (ScrollContent().Size()[Axis()] - view);
  // With offsets 0, 60 and 120, a view of 40 at position 70 finds 2 for both ends, and the step
  // back below makes the range 1 to 2, which is cell 1. Vertical lists need no flip, as their
  // offsets also count from the bottom.
  Range range{GetCellIndexAtPosition(position, 0, CellCount()),
              GetCellIndexAtPosition(position + view, 0, CellCount())};
  // The cell that reaches into the view from before.
  if (range.start > 0) --range.start;
  return range;
}

void LinearViewLogic::LayoutCell(RectTransform& cell, int index) const {
  const auto i = static_cast<size_t>(index);
  if (i >= cellOffsetArray_.size()) return;
  // Starts from the cell's present size, so that its extent across the list is kept.
  Vector2 place, size = cell.SizeDelta();
  place[Axis()] = cellOffsetArray_[i];
  size[Axis()] = cellSizeArray_[i];
  cell.SetLayout(
      {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .anchoredPosition = place, .sizeDelta = size, .pivot = {0, 0}});
}

Vector2 LinearViewLogic::GetCellPositionAtIndex(int index) const {
  const auto i = static_cast<size_t>(index);
  // A negative index becomes a huge one in the cast and is caught here too.
  if (i >= cellOffsetArray_.size()) return {};
  if (Axis() == 0) return {cellOffsetArray_[i], 0};
  // Jumps count from the top edge, and cell 0 lies at the bottom: the distance down to the cell's top edge.
  return {0, ScrollContent().Size().y - (cellOffsetArray_[i] + cellSizeArray_[i])};
}

}  // namespace Engine
