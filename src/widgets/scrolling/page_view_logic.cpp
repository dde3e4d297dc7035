/*
 * Does the geometry of a list whose pages can each rest in the middle of the view. The content
 * gets half of Margins at either end, so scrolling from one page to the next takes exactly one
 * Stride. The layout, the active range, the jump positions and the snap all rest on that, and must
 * change together.
 */
#include "widgets/scrolling/page_view_logic.h"

#include <algorithm>

#include "platform/math/scalar.h"
#include "platform/objects/loop/time.h"

namespace Engine {
namespace {

/// A snap ends with a leap once it is as near as `snapSpeed` units a second would take it in this time.
constexpr float kSnapLeapTime = 0.03f;

Vector3 WorldCentre(const RectTransform& rect) { return rect.TransformPoint(ToVector3(rect.GetRect().Center())); }

}  // namespace

// The sum comes to the scrolled length plus half a stride, so rounding down gives the nearest
// page.
int PageViewLogic::ActiveCellsMiddleIndex() const {
  if (!HasContent()) return 0;
  const float middle = PositionOf(GetScrollRect()->NormalizedPosition()) + ViewLength() / 2;
  return Math::FloorToInt(CellIndexStart(middle));
}

Vector2 PageViewLogic::CalculateContentSize(int cellCount) const {
  Vector2 size = pageSize;
  // In a view of 500, three pages of 300 with gaps of 20 take 900 + 40 + 200 = 1140. That hides
  // 640, two strides of 320.
  size[Axis()] = pageSize[Axis()] * cellCount + spacing * std::max(cellCount - 1, 0) + Margins();
  return size;
}

ListViewLogic::Range PageViewLogic::CalculateCurrentActiveCellRange(Vector2 scrollPosition) const {
  if (!(Stride() > 0)) return {};
  const float position = PositionOf(scrollPosition);
  // Not clamped to the pages that exist: with those sizes the first index at scroll 0 is -90 / 320
  // rounded down, -1.
  return {Math::FloorToInt(CellIndexStart(position)), Math::FloorToInt(CellIndexEnd(position + ViewLength()))};
}

void PageViewLogic::LayoutCell(RectTransform& cell, int index) const {
  Vector2 centre = pageSize / 2;
  // Page 0 is centred at 150 + 100 = 250, the middle of that view.
  centre[Axis()] += Margins() / 2 + Stride() * index;
  cell.SetLayout({.anchorMin = {0, 0}, .anchorMax = {0, 0}, .anchoredPosition = centre, .sizeDelta = pageSize});
}

Vector2 PageViewLogic::GetCellPositionAtIndex(int index) const {
  // Jumps count from the top, where the last page is.
  return Axis() == 0 ? Vector2{Stride() * index, 0} : Vector2{0, Stride() * (CellCount() - 1 - index)};
}

void PageViewLogic::UpdateCell(RectTransform& cell, int) const {
  if (!(scaleRange > 0)) return;
  const float distance = std::abs((WorldCentre(cell) - WorldCentre(ScrollView()))[Axis()]);
  // At a distance of 3 times scaleRange this gives 0.25, unless pageScale is larger.
  cell.SetLocalScale(Vector3::One() * std::max(pageScale, 1 / (distance / scaleRange + 1)));
}

void PageViewLogic::UpdateSnapping() {
  if (!snapping || !(Stride() > 0)) return;
  const float page = Math::Round(GetScrollRect()->GetNormalizedPosition(Axis()) * HiddenLength() / Stride());
  const float target = HiddenLength() / 2 - page * Stride();
  Vector2 position = ScrollContent().AnchoredPosition();
  float& current = position[Axis()];
  const bool isFar = std::abs(target - current) > snapSpeed * kSnapLeapTime;
  // Each step covers a share of what is left, 0.2 at a speed of 10 and a frame of 0.02 seconds,
  // and so would only creep nearer. The leap ends it.
  current = isFar ? Math::Lerp(current, target, Time::DeltaTime() * snapSpeed) : target;
  ScrollContent().SetAnchoredPosition(position);
}

}  // namespace Engine
