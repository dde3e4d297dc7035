/*
 * Decodes a map's cell types and searches them for a path. LoadData fills incoming_, and
 * CreateCells turns it into the grid and numbers the walkable cells; cells_, marks_ and points_
 * are all indexed by that record number. FindWay leaves parent links from the goal back to the
 * start, which GenerateInflexPoints reduces to turning points for GetPathPoint. Call it only after
 * FindWay returned true, since an early false leaves the older links in place.
 */
#include "scenes/path/grid_find_way.h"

#include "platform/io/compression.h"
#include "platform/io/digests.h"
#include "platform/objects/log.h"
#include "platform/objects/object.h"

namespace Quorvel {
namespace {

// The order matters: a later step of equal cost does not replace a parent, so straight steps win
// ties over diagonal ones. CellMark::direction is an index into this table.
constexpr GridPoint kDirections[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
// Must stay the lowest cost of a step, because Expand rejects neighbours early by it. Costs depend
// on the type of the cell entered, not on whether the step is diagonal.
constexpr int32_t kRoadCost = 10;
constexpr int32_t kStepCost = 15;
constexpr int32_t kMaxExpansions = 1'000'000;
constexpr int32_t kMaxSkipsInARow = 10'000;
constexpr int32_t kMaxTrimmedCells = 10'000;
constexpr int32_t kMaxPathCells = 9'999;

constexpr int64_t kSensibleArea = 650 * 650;
/// Sizes come from downloads and scripts, and buffers are made by them.
constexpr int64_t kMaxArea = 4096 * 4096;

Result<> CheckSize(int32_t width, int32_t height) {
  // Coordinates are stored as int16_t, hence the limit on each side. It is tested before the
  // product, which then is at most 32767 * 32767 and fits in int32_t.
  const bool fits = width >= 0 && height >= 0 && std::max(width, height) <= INT16_MAX && width * height <= kMaxArea;
  return fits ? Result<>() : Fail("a walk grid cannot be {} by {} cells", width, height);
}

}  // namespace

GridFindWay::GridFindWay() {
  const auto [sceneId, width, height, valuedCount] = RSceneLogicDatas::GetMaxSizeSceneInfo();
  if (width * height > kSensibleArea) {
    Log::Error("[GridFindWay]最大地图超过650*650，请检查合理性! {}， {}， {}", sceneId, width, height);
  }
  Reserve(width, height, valuedCount);
}

GridFindWay::GridFindWay(int32_t width, int32_t height, int32_t valuedCount) { Reserve(width, height, valuedCount); }

void GridFindWay::Reserve(int32_t width, int32_t height, int32_t valuedCount) {
  if (const Result<> checked = CheckSize(width, height); !checked) throw std::invalid_argument(checked.Error());
  // Resized rather than reserved, because the decoders write into existing bytes.
  incoming_.resize(width * height);
  cellsMap_.reserve(incoming_.size());
  // A negative count would become a huge size_t, so it is raised to zero first; there can be no
  // more records than cells.
  const size_t records = std::min<size_t>(std::max(valuedCount, 0), incoming_.size());
  cells_.reserve(records);
  marks_.reserve(records);
  points_.reserve(records);
  openList_.reserve(records);
}

Result<> GridFindWay::LoadData(int32_t sceneId, int32_t width, int32_t height, std::string_view mask,
                               int32_t valuedCount) {
  if (RSceneLogicDatas::TryGetBlocks({sceneId, width, height, valuedCount}, incoming_)) {
    CreateCells(width, height, valuedCount);
    return {};
  }
  Log::Error("[GridFindWay]LoadData失败，转用旧方式: {}", sceneId);
  return LoadData(width, height, mask, valuedCount);
}

Result<> GridFindWay::LoadData(int32_t width, int32_t height, std::string_view mask, int32_t valuedCount) {
  if (valuedCount < 1) {
    Log::Error("valuedCount 错误，A星寻路初始化失败！");
    return {};
  }
  if (Result<> checked = CheckSize(width, height); !checked) return checked;
  const Result<Bytes> stream = DecodeBase64(mask);
  if (!stream) return Failure{stream.Error()};
  if (stream->size() < kLzmaPropertiesSize) return Fail("input .lzma is too short");

  const size_t area = width * height;
  if (incoming_.size() < area) {
    incoming_.resize(area);
    Log::Error("[GridFindWay] LoadData，内存严重问题!!! 请预先构建一个足够大的数，防止扩充，{} {}", width, height);
  }
  const Result<size_t> decoded = DecompressLzma(*stream, incoming_);
  if (!decoded) return Failure{decoded.Error()};
  // A wrong count is logged but does not fail the load.
  if (*decoded != area) {
    Log::Error("[GridFindWay] LoadData，严重Bug!!!，格子数据有问题 {} {} {}", incoming_.size(), width, height);
    std::fill(incoming_.begin() + *decoded, incoming_.end(), 0);  // What is missing is an obstacle, not an older map.
  }
  CreateCells(width, height, valuedCount);
  return {};
}

void GridFindWay::CreateCells(int32_t width, int32_t height, int32_t valuedCount) {
  constexpr auto kGrows = "[GridFindWay] LoadData，GridCell 内存严重问题!!! 请预先构建一个足够大的数，防止扩充，{} {}";
  Replace(width, height, incoming_);
  const ByteSpan types = Cells();
  const size_t records = std::min<size_t>(valuedCount, types.size());
  if (cellsMap_.capacity() < types.size()) Log::Error(kGrows, width, height);
  if (cells_.capacity() < records) Log::Error(kGrows, cells_.capacity(), valuedCount);

  cellsMap_.assign(types.size(), kNone);
  cells_.assign(records, {});
  marks_.assign(records, {});
  points_.clear();
  points_.reserve(records);
  // The queue and the goal hold record numbers of the former map, which ResetAStar would otherwise
  // apply to the new records.
  openList_.clear();
  end_ = kNone;
  // Column by column: when the count is too small, it decides which cells are left without a record.
  for (int32_t x = 0; x < width; ++x) {
    // The index moves down a column by adding the width: with width 4, column 2 visits 2, 6, 10.
    for (int32_t y = 0, index = x; y < height; ++y, index += width) {
      if (GridCellType{types[index]} == GridCellType::Obstacle) continue;
      if (points_.size() == records)
        return Log::Error("valuedCount 错误，A星寻路初始化失败！{} {}", valuedCount, cells_.capacity());
      // The record number is the cell's place in points_. In a grid 3 wide and 2 high whose only
      // obstacle is index 0, index 3 gets record 0, index 1 gets 1 and index 4 gets 2.
      cellsMap_[index] = static_cast<int32_t>(points_.size());
      points_.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
    }
  }
}

void GridFindWay::ResetAStar() {
  // Expand gives the goal a parent but returns before queueing it, so it is added here. Only
  // records that the last search touched are reset, not the whole map.
  if (end_ != kNone) openList_.push_back(end_);
  for (int32_t record : openList_) {
    cells_[record] = {};
    marks_[record] = {};
  }
  openList_.clear();
}

bool GridFindWay::FindWay(GridPoint start, GridPoint end, WalkRules rules) {
  if (start == end || IsBlock(start, rules) || IsBlock(end, rules)) return false;
  const int32_t first = cellsMap_[IndexOf(start)];
  if (first == kNone) return false;

  ResetAStar();
  end_ = cellsMap_[IndexOf(end)];
  openList_.push_back(first);
  int32_t expansions = 0;
  int32_t skipped = 0;
  // Indexed, not iterated, because Expand appends to openList_ and may reallocate it.
  for (size_t head = 0; head < openList_.size() && expansions < kMaxExpansions && skipped < kMaxSkipsInARow; ++head) {
    const int32_t current = openList_[head];
    // A cell is queued again whenever a cheaper parent turns up, so closed duplicates are passed
    // over. With ignoreBlock they are expanded again, which carries the lower cost on.
    if (marks_[current].closed && !rules.ignoreBlock) {
      ++skipped;
      continue;
    }
    if (Expand(current, first, rules)) return true;
    ++expansions;
    skipped = 0;
  }
  return false;
}

bool GridFindWay::Expand(int32_t current, int32_t start, WalkRules rules) {
  marks_[current].closed = true;
  const CellPoint from = points_[current];
  const int32_t fromCost = cells_[current].cost;
#pragma GCC unroll 8
  for (int8_t direction = 0; direction < 8; ++direction) {
    const GridPoint point{from.x + kDirections[direction].X, from.y + kDirections[direction].Y};
    if (!Contains(point)) continue;
    const int32_t index = IndexOf(point);
    const int32_t record = cellsMap_[index];
    if (record == kNone) continue;
    GridCell& next = cells_[record];
    // From a cell of cost 20 a neighbour at 30 is passed over, since even a road step costs 30.
    // This spares reading its mark and type.
    if (next.cost != 0 && next.cost <= fromCost + kRoadCost) continue;  // No step could improve on it.
    CellMark& mark = marks_[record];
    // The start keeps cost 0 and so looks unreached. Without the test for it, ignoreBlock could
    // give it a parent and close the links into a loop.
    if (mark.closed && (!rules.ignoreBlock || record == start)) continue;

    using enum GridCellType;
    const GridCellType type = GetCellType(index);
    if (type == Obstacle || type == ClientBlock || (type == HighArea && !rules.ignoreHighArea)) continue;
    const int32_t cost = fromCost + (type == Road ? kRoadCost : kStepCost);
    if (next.cost != 0 && next.cost <= cost) continue;

    next.parent = current;
    mark.direction = direction;
    // Parent and direction are already set, as the path needs them. The search ends here even if a
    // cheaper parent might have followed.
    if (record == end_) return true;
    next.cost = cost;
    openList_.push_back(record);
  }
  return false;
}

int32_t GridFindWay::TrimmedEnd(int32_t range) const {
  int32_t pathEnd = end_;
  for (int32_t record = end_, count = 0; range >= 1 && record != kNone && count < kMaxTrimmedCells; ++count) {
    const int64_t dx = points_[record].x - points_[end_].x;
    const int64_t dy = points_[record].y - points_[end_].y;
    // For range 2 and a straight path to a goal at x = 10, cells 10, 9 and 8 pass and 7 stops the
    // walk, so the path ends at 8. Products are 64-bit so that a large range cannot overflow.
    if (dx * dx + dy * dy > int64_t{range} * range) break;
    pathEnd = std::exchange(record, cells_[record].parent);
  }
  return pathEnd;
}

void GridFindWay::GenerateInflexPoints(int32_t range) {
  inflexPoints_.clear();
  int8_t direction = kNone;
  for (int32_t record = TrimmedEnd(range), count = 0; record != kNone && count < kMaxPathCells; ++count) {
    const int8_t reachedBy = marks_[record].direction;
    // A point is kept where the step that reached it differs from the one after it. For (0,0),
    // (1,0), (2,0), (2,1) this keeps (2,1), (2,0) and (0,0). The start has direction kNone, so it
    // is kept too, unless it is the only cell; then the list stays empty.
    if (std::exchange(direction, reachedBy) != reachedBy) inflexPoints_.push_back(points_[record].Point());
    record = cells_[record].parent;
  }
  Straighten();
}

void GridFindWay::Straighten() {
  constexpr GridPoint kDropped{-1, -1};
  for (size_t i = 0; i + 2 < inflexPoints_.size(); ++i) {
    // The increment makes the far point the next base: if A to C is a clear line, B goes and C to
    // E is tested next. Thus two neighbouring points are never both dropped. The marker has
    // negative coordinates, which no cell has.
    if (IsWayLine(inflexPoints_[i], inflexPoints_[i + 2])) inflexPoints_[++i] = kDropped;
  }
  std::erase(inflexPoints_, kDropped);
}

GridPoint GridFindWay::GetPathPoint(int32_t index) const {
  if (index < 0 || index >= GetPathLenth()) {
    throw std::out_of_range(fmt::format("the path has {} points, and none of index {}", GetPathLenth(), index));
  }
  // Points are stored from the end back, so reading in reverse makes index 0 the one nearest the
  // start.
  return inflexPoints_.rbegin()[index];
}

}  // namespace Quorvel
