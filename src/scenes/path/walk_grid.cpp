/*
 * Answers walkability questions about single cells and straight lines on a grid, without a path
 * search. The line and ray queries sample cells and put each to IsBlock, which sees the map's
 * types with the temporary blocks laid over them. SetBlock and RevertBlock edit that overlay, and
 * Replace swaps in a new map and drops it.
 */
#include "scenes/path/walk_grid.h"

#include <cmath>

#include "platform/objects/log.h"
#include "platform/objects/object.h"

namespace Quorvel {
namespace {

/// The cells along a straight line, at steps of one cell's length.
class Line {
 public:
  // Multiplying by a double first keeps the differences of far apart coordinates from overflowing
  // int32_t.
  Line(GridPoint from, GridPoint to)
      : from_(from),
        dx_(double{1} * to.X - from.X),
        dy_(double{1} * to.Y - from.Y),
        length_(std::sqrt(SquaredLength())) {}

  double SquaredLength() const { return dx_ * dx_ + dy_ * dy_; }
  // Strict, so the end cell is not counted as reached. A line of length zero reaches no step,
  // which keeps At from dividing by zero.
  bool Reaches(double step) const { return step < length_; }

  /// For a step that the line reaches. Halves go to the even cell.
  GridPoint At(double step) const {
    // From (0, 0) to (3, 4) the length is 5, so step 2 gives (1.2, 1.6), which rounds to (1, 2).
    return {static_cast<int32_t>(std::nearbyint(from_.X + dx_ * step / length_)),
            static_cast<int32_t>(std::nearbyint(from_.Y + dy_ * step / length_))};
  }

 private:
  GridPoint from_;
  double dx_;
  double dy_;
  double length_;
};

}  // namespace

bool WalkGrid::IsBlock(GridPoint p, WalkRules rules) const {
  // Comes before IndexOf, which is meaningful only inside the map. Cells outside block even with
  // ignoreBlock set.
  if (!Contains(p)) return true;
  if (rules.ignoreBlock) return false;
  using enum GridCellType;
  const GridCellType type = GetCellType(IndexOf(p));
  return type == Obstacle || type == ObstacleWay || type == ClientBlock || type == Border ||
         (type == HighArea && !rules.ignoreHighArea);
}

bool WalkGrid::IsWayLine(GridPoint from, GridPoint to, WalkRules rules) const {
  // The loop stops short of the end cell, so it is tested here.
  if (IsBlock(to, rules)) return false;
  const Line line(from, to);
  for (double step = 1; line.Reaches(step); ++step) {
    if (IsBlock(line.At(step), rules)) return false;
  }
  return true;
}

GridPoint WalkGrid::GetLineEndXY(GridPoint from, GridPoint to, WalkRules rules) const {
  const Line line(from, to);
  GridPoint end = from;
  // The end cell is never visited: on open ground, (0, 0) to (5, 0) gives (4, 0).
  for (double step = 1; line.Reaches(step) && !IsBlock(line.At(step), rules); ++step) end = line.At(step);
  return end;
}

GridPoint WalkGrid::GetLineEndXY2(GridPoint from, GridPoint to, WalkRules rules) const {
  const Line back(to, from);
  // Step 0 is the target itself, so a free target is returned at once.
  for (double step = 0; back.Reaches(step); ++step) {
    if (!IsBlock(back.At(step), rules)) return back.At(step);
  }
  return from;
}

WalkGrid::Approach WalkGrid::GetTargetXY(GridPoint from, GridPoint to, int32_t range) const {
  const Line back(to, from);
  if (back.SquaredLength() <= double{1} * range * range) return {from, 0};
  Approach approach{to, range};
  // Needs no Reaches test, since the line is longer than `range` here. With range 3 from (0, 0) to
  // (10, 0) on open ground, the result is (8, 0) with range 1 left.
  for (int32_t step = 1; step < range && !IsBlock(back.At(step)); ++step) approach = {back.At(step), range - step};
  return approach;
}

GridPoint WalkGrid::FindNearestValidPoint(GridPoint p, int32_t range) const {
  static constexpr GridPoint kRays[] = {{1, 0}, {1, 1}, {0, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {-1, 1}};
  if (!IsBlock(p)) return p;
  // Rings are tried from near to far, a diagonal step counting as one; the order of kRays settles
  // ties. Free cells off these rays are not found.
  for (int32_t distance = 0; distance < range;) {
    ++distance;
    for (GridPoint ray : kRays) {
      if (const std::optional<GridPoint> free = IsValidPos(p, ray, distance)) return *free;
    }
  }
  return p;
}

std::optional<GridPoint> WalkGrid::IsValidPos(GridPoint p, GridPoint offset, int32_t index) const {
  // Computed in 64 bits; a coordinate that does not survive narrowing counts as not free.
  const int64_t x = p.X + int64_t{offset.X} * index;
  const int64_t y = p.Y + int64_t{offset.Y} * index;
  const GridPoint moved{static_cast<int32_t>(x), static_cast<int32_t>(y)};
  return moved.X == x && moved.Y == y && !IsBlock(moved) ? std::optional(moved) : std::nullopt;
}

void WalkGrid::SetBlock(GridPoint p, int32_t cellType) {
  if (!Contains(p)) return;
  // The first block after a load raises the flag and clears the overlay, which may still hold
  // values from the previous map.
  if (!std::exchange(hasDynamicBlocks_, true)) {
    if (!dynamicBlocks_.empty() && dynamicBlocks_.capacity() < Cells().size()) {
      Log::Error("[GridFindWay] dynamicBlocks，请预先构建一个足够大的数，防止扩充，{} {}", width_, height_);
    }
    dynamicBlocks_.assign(Cells().size(), kNoBlock);
  }
  dynamicBlocks_[IndexOf(p)] = cellType == kWayOnlyBlock ? kWayOnlyBlock : kFullBlock;
}

void WalkGrid::RevertBlock(GridPoint p) {
  if (hasDynamicBlocks_ && Contains(p)) dynamicBlocks_[IndexOf(p)] = kNoBlock;
}

// `cells` must hold at least width * height bytes, since Cells() takes that many from the front.
// Lowering the flag is enough to drop the temporary blocks.
void WalkGrid::Replace(int32_t width, int32_t height, Bytes& cells) {
  blocks_.swap(cells);
  cells.resize(blocks_.size());
  width_ = width;
  height_ = height;
  hasDynamicBlocks_ = false;
}

}  // namespace Quorvel
