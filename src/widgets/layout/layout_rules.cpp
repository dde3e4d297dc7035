/*
 * Computes the size requests and child places of the direction, grid, flow and radial layouts. For
 * the first three, Measure returns a request for one axis and Arrange then writes the children
 * through the frame. The horizontal axis has to be settled before the vertical one is measured,
 * because the rows of a flexible grid or a flow depend on the group's width. Arrange may also read
 * the frame's Totals, so the results of measuring must be stored there first. The radial layout
 * skips the frame and sets the transforms directly.
 */
#include "widgets/layout/layout_rules.h"

#include <numbers>

namespace Engine {
namespace {

using Child = LayoutFrame::Child;

/// Keeps a length that fits a whole number of cells from rounding down to one fewer.
constexpr float kCellSlack = 0.001f;

// Rounds up, so 7 children at 3 per line need 3 lines. Adding perLine - 1 before dividing would
// overflow when Capacity returns the largest int. perLine must not be 0.
int CeilDivide(int count, int perLine) { return count / perLine + (count % perLine > 0 ? 1 : 0); }

bool FillsFromBottom(const LayoutFrame& frame) { return frame.childAlignment / 3 == 2; }

}  // namespace

const std::array<DirectionLayout::Flag, 7> DirectionLayout::kFlags = {{
    {"reverseArrangement", &DirectionLayout::reverseArrangement},
    {"childControlWidth", &DirectionLayout::childControlWidth},
    {"childControlHeight", &DirectionLayout::childControlHeight},
    {"childScaleWidth", &DirectionLayout::childScaleWidth},
    {"childScaleHeight", &DirectionLayout::childScaleHeight},
    {"childForceExpandWidth", &DirectionLayout::childForceExpandWidth},
    {"childForceExpandHeight", &DirectionLayout::childForceExpandHeight},
}};

// A child whose size is not controlled reports its present size as both minimum and preferred, so
// it neither shrinks nor grows. Forced expansion raises flexible to at least 1, which earns it a
// share of the surplus.
LayoutRequest DirectionLayout::GetChildSizes(const LayoutFrame& frame, const Child& child, int axis) const {
  const float own = child.rect ? child.rect->SizeDelta()[axis] : 0;
  LayoutRequest request = ControlsSize(axis) ? frame.RequestOf(child, axis) : LayoutRequest{own, own, 0};
  if (axis == 0 ? childForceExpandWidth : childForceExpandHeight) request.flexible = std::max(request.flexible, 1.0f);
  return request;
}

float DirectionLayout::ScaleOf(const Child& child, int axis) const {
  return (axis == 0 ? childScaleWidth : childScaleHeight) && child.rect ? child.rect->LocalScale()[axis] : 1;
}

// Sums the children along the layout's own axis and takes the largest across it. Along the axis
// each child brings a spacing, and the one too many comes off at the end: padding 10, children 30
// and 40 and spacing 5 give 10 + 35 + 45 - 5 = 85.
LayoutRequest DirectionLayout::Measure(const LayoutFrame& frame, int axis) const {
  const bool along = isVertical == (axis == 1);
  const float padding = frame.padding.Total(axis);
  LayoutRequest total{padding, padding, 0};
  for (const Child& child : frame.Children()) {
    const auto [min, preferred, flexible] = GetChildSizes(frame, child, axis);
    const float scale = ScaleOf(child, axis);
    if (along) {
      total.min += min * scale + spacing;
      total.preferred += preferred * scale + spacing;
      total.flexible += flexible * scale;
    } else {
      total.min = std::max(total.min, min * scale + padding);
      total.preferred = std::max(total.preferred, preferred * scale + padding);
      total.flexible = std::max(total.flexible, flexible * scale);
    }
  }
  const float lastGap = along && !frame.Children().empty() ? spacing : 0;
  return {total.min - lastGap, std::max(total.min, total.preferred) - lastGap, total.flexible};
}

void DirectionLayout::Place(LayoutFrame& frame, const Child& child, int axis, float position, float room) const {
  if (ControlsSize(axis)) return frame.SetChildAlongAxis(child, axis, position, room, ScaleOf(child, axis));
  // A child that keeps its size is aligned within its room: 60 wide in a room of 100 and centred,
  // it moves 20 to the right.
  const float spare = child.rect ? room - child.rect->SizeDelta()[axis] : 0;
  frame.SetChildAlongAxis(child, axis, position + spare * frame.GetAlignmentOnAxis(axis), {}, ScaleOf(child, axis));
}

void DirectionLayout::Arrange(LayoutFrame& frame, int axis) const {
  const float size = frame.GroupSize()[axis];
  const float padding = frame.padding.Total(axis);
  const LayoutRequest total = frame.Totals(axis);
  const float surplus = size - total.preferred;
  // A surplus of 60 over children with flexible 1 and 2 comes to 20 per unit, so they grow by 20
  // and 40.
  const float perFlexible = surplus > 0 && total.flexible > 0 ? surplus / total.flexible : 0;
  // How far the group gets from its minimum to its preferred size; each child goes the same
  // fraction of its own way. A size of 150 between 100 and 200 gives 0.5. The test avoids dividing
  // by zero.
  const float towardsPreferred =
      total.min != total.preferred ? Math::Clamp01((size - total.min) / (total.preferred - total.min)) : 0;
  // Alignment shifts the row only if no child is flexible, since flexible children use up the
  // surplus. Padding is subtracted because GetStartOffset adds it again.
  float position = surplus > 0 && total.flexible == 0 ? frame.GetStartOffset(axis, total.preferred - padding)
                                                      : frame.padding.Leading(axis);

  for (size_t i = 0; i < frame.Children().size(); ++i) {
    const Child child = frame.Children()[reverseArrangement ? frame.Children().size() - 1 - i : i];
    const auto [min, preferred, flexible] = GetChildSizes(frame, child, axis);
    if (isVertical == (axis == 1)) {
      const float room = min + (preferred - min) * towardsPreferred + flexible * perFlexible;
      Place(frame, child, axis, position, room);
      position += room * ScaleOf(child, axis) + spacing;
    } else {
      // Across the axis a child fills the inner size only if flexible. With 200, padding 20 and
      // preferred 100 it gets 100, or 180 when flexible.
      const float room = Math::Clamp(size - padding, min, flexible > 0 ? size : preferred);
      Place(frame, child, axis, frame.GetStartOffset(axis, room * ScaleOf(child, axis)), room);
    }
  }
}

int GridLayout::Capacity(const LayoutFrame& frame, int axis) const {
  if (constraint != Constraint::Flexible) {
    const int fixed = std::max(constraintCount, 1);
    const bool isFixedAxis = (constraint == Constraint::FixedColumnCount) == (axis == 0);
    // Five children in 2 fixed columns make 3 rows.
    return isFixedAxis ? fixed : CeilDivide(static_cast<int>(frame.Children().size()), fixed);
  }
  const float pitch = cellSize[axis] + spacing[axis];
  // n cells have only n - 1 gaps, so one spacing is added before dividing by the pitch: cells of
  // 100 with spacing 10 in a room of 320 give 330 / 110 = 3.
  const float room = frame.GroupSize()[axis] - frame.padding.Total(axis) + spacing[axis] + kCellSlack;
  return pitch > 0 ? std::max(1, Math::FloorToInt(room / pitch)) : std::numeric_limits<int>::max();
}

float GridLayout::Extent(int axis, int cells) const {
  return (cellSize[axis] + spacing[axis]) * static_cast<float>(cells) - spacing[axis];
}

LayoutRequest GridLayout::Measure(const LayoutFrame& frame, int axis) const {
  const int count = static_cast<int>(frame.Children().size());
  int least = Capacity(frame, axis);
  int preferred = least;
  if (constraint == Constraint::Flexible) {
    // A flexible grid can shrink to one column but prefers a roughly square shape: 10 children ask
    // for 4 columns. Its rows follow from the columns that fit the group's current width.
    least = axis == 0 ? 1 : CeilDivide(count, Capacity(frame, 0));
    preferred = axis == 0 ? Math::CeilToInt(std::sqrt(static_cast<float>(count))) : least;
  }
  const float padding = frame.padding.Total(axis);
  return {padding + Extent(axis, least), padding + Extent(axis, preferred), -1};
}

void GridLayout::Arrange(LayoutFrame& frame, int axis) const {
  const int count = static_cast<int>(frame.Children().size());
  if (axis == 0) {
    for (const Child& child : frame.Children()) {
      if (!child.rect) continue;
      child.rect->SetLayout({{0, 1}, {0, 1}, child.rect->AnchoredPosition(), cellSize, child.rect->Pivot()});
    }
  }
  // An empty grid must stop here: with a fixed row count Capacity would give 0 columns, and
  // CeilDivide below would divide by zero.
  if (axis == 0 || count == 0) return;

  const int main = startAxis == Axis::Horizontal ? 0 : 1;
  const int perLine = Capacity(frame, main);
  std::array<int, 2> cells;
  // Only cells in use count towards alignment, so 2 children in a line for 5 are centred as 2.
  // This also keeps an unlimited capacity out of Extent.
  cells[main] = std::min(perLine, count);
  cells[1 - main] = std::min(Capacity(frame, 1 - main), CeilDivide(count, perLine));
  // Relies on the order of Corner: odd values are on the right, and 2 and 3 at the bottom.
  const std::array fromEnd{static_cast<int>(startCorner) % 2 == 1, static_cast<int>(startCorner) / 2 == 1};
  const std::array start{frame.GetStartOffset(0, Extent(0, cells[0])), frame.GetStartOffset(1, Extent(1, cells[1]))};

  for (int i = 0; i < count; ++i) {
    for (int side = 0; side < 2; ++side) {
      const int cell = side == main ? i % perLine : i / perLine;
      const auto slot = static_cast<float>(fromEnd[side] ? cells[side] - 1 - cell : cell);
      frame.SetChildAlongAxis(frame.Children()[i], side, start[side] + (cellSize[side] + spacing[side]) * slot,
                              cellSize[side]);
    }
  }
}

float FlowLayout::MaxWidth(const LayoutFrame& frame) const {
  // A fitted group takes its width from its rows, so wrapping by that same width would be
  // circular; the working width stands in.
  return isWidthFitted ? workingRowWidth : frame.GroupSize().x - frame.padding.Total(0);
}

// Builds rows greedily and visits each once it is complete. With a limit of 100 and spacing 10,
// widths 40, 40 and 30 give a first row of 100, trailing spacing included, and a second of 30. The
// first child of a row never wraps. Without children one empty row is still visited, and the
// height is just the padding.
template <class Visit>
float FlowLayout::ForEachRow(const LayoutFrame& frame, Visit visit) const {
  const size_t count = frame.Children().size();
  const float maxWidth = MaxWidth(frame);
  const auto nearPadding = static_cast<float>(FillsFromBottom(frame) ? frame.padding.bottom : frame.padding.top);
  Row row{.offset = nearPadding};
  for (size_t i = 0; i < count; ++i) {
    const Child& child = frame.Children()[FillsFromBottom(frame) ? count - 1 - i : i];
    const float width = std::min(frame.RequestOf(child, 0).preferred, maxWidth);
    if (i > row.begin && row.width + width > maxWidth) {
      visit(row);
      row = {.index = row.index + 1, .begin = i, .offset = row.offset + row.height + spacing.y};
    }
    row.end = i + 1;
    row.width += width + (row.end < count ? spacing.x : 0);
    row.height = std::max(row.height, frame.RequestOf(child, 1).preferred);
  }
  visit(row);
  return row.offset + row.height + (frame.padding.Total(1) - nearPadding);
}

LayoutRequest FlowLayout::Measure(const LayoutFrame& frame, int axis) const {
  if (axis == 1) {
    const float height = ForEachRow(frame, [&](const Row& row) { lastRowWidth = std::max(row.width, 0.f); });
    return {height, height, -1};
  }
  float width = 0;
  for (const Child& child : frame.Children()) width = std::max(width, frame.RequestOf(child, 0).min);
  width += frame.padding.Total(0);
  if (isWidthFitted) {
    ForEachRow(frame, [&](const Row& row) {
      width = std::max({width, minRowWidth, row.width});
      lastRowWidth = std::max(row.width, 0.f);
    });
  }
  // A preferred width of -1 has no say; merging raises the result to the minimum anyway.
  return {width, -1, -1};
}

void FlowLayout::Arrange(LayoutFrame& frame, int axis) const {
  ForEachRow(frame, [&](const Row& row) {
    LayoutRow(frame, row, axis);
    lastRowWidth = std::max(row.width - spacing.x, 0.f);
  });
}

void FlowLayout::LayoutRow(LayoutFrame& frame, const Row& row, int axis) const {
  if (!frame.GroupRect()) return;
  const size_t count = frame.Children().size();
  const bool fromBottom = FillsFromBottom(frame);
  const bool middle = frame.childAlignment / 3 == 1;

  // Windows were authored against these: the last row is a spacing narrower, and alignment goes by the size delta.
  const float maxWidth = MaxWidth(frame) - (row.end == count && row.end - row.begin > 1 ? spacing.x : 0);
  float left = frame.padding.Leading(0) + (row.index < rowPadding.size() ? rowPadding[row.index] : 0) +
               (frame.GroupRect()->SizeDelta().x - (row.width - spacing.x)) * frame.GetAlignmentOnAxis(0);

  const float groupHeight = frame.GroupSize().y;
  // Row offsets count from the edge being filled. From the bottom, offset 10 and height 30 in a
  // group of 200 give a top of 160; in the middle, a measured height of 120 moves the rows down by
  // 40.
  const float top = fromBottom ? groupHeight - row.offset - row.height
                               : row.offset + (middle ? (groupHeight - frame.Totals(1).preferred) / 2 : 0);
  float lowering = 0.5f * static_cast<float>(rowAlignment);
  // Middle alignment overrides the row anchor, while lower alignment replaces it only when it is
  // Upper.
  if (middle || (fromBottom && rowAlignment == RowAnchor::Upper)) lowering = frame.GetAlignmentOnAxis(1);

  for (size_t i = 0; i < row.end - row.begin; ++i) {
    // Filling from the bottom counts rows from the last child but keeps the order within a row: of
    // 5 children, a row from 0 to 2 holds children 3 and 4.
    const Child child = frame.Children()[(fromBottom ? count - row.end : row.begin) + i];
    const Vector2 size{std::min(frame.RequestOf(child, 0).preferred, maxWidth), frame.RequestOf(child, 1).preferred};
    frame.SetChildAlongAxis(child, axis, axis == 0 ? left : top + (row.height - size.y) * lowering, size[axis]);
    left += size.x + spacing.x;
  }
}

void RadialLayout::CalculateRadial(const Transform& group) const {
  constexpr Vector2 kCentre{0.5f, 0.5f};
  const int count = group.ChildCount();
  for (int i = 0; i < count; ++i) {
    Transform& child = *group.GetChild(i);
    if (RectTransform* rect = child.AsRect())
      rect->SetLayout({kCentre, kCentre, rect->AnchoredPosition(), rect->SizeDelta(), kCentre});
    // Dividing by the count leaves out the far end, so on a full circle the last child does not
    // land on the first: 4 children from 0 to 360 stand 90 degrees apart. With no children the
    // loop never gets here.
    const float degrees = (maxAngle - minAngle) / static_cast<float>(count) * static_cast<float>(i) + startAngle;
    const float angle = degrees * (std::numbers::pi_v<float> / 180);
    child.SetLocalPosition({distance * std::cos(angle), distance * std::sin(angle), 0});
  }
}

}  // namespace Engine
