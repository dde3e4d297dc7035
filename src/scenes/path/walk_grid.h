#pragma once

#include <optional>

#include "platform/io/bytes.h"

namespace Quorvel {

enum class GridCellType : uint8_t {
  Obstacle,
  Way,
  Safe,
  ObstacleWay,  ///< Paths run through it, but cannot start or end on it. So it is with Border.
  Water,
  Road,
  WaterRipple,
  ClientBlock,
  Tunnel,
  Border,
  HighArea,
};

struct GridPoint {
  int32_t X = 0;
  int32_t Y = 0;

  friend bool operator==(GridPoint, GridPoint) = default;
};

/// Which cells a query lets pass that it otherwise would not.
struct WalkRules {
  bool ignoreHighArea = false;
  bool ignoreBlock = false;
};

/// The cells of one map, the temporary blocks that scripts lay over them, and the questions that need no search.
class WalkGrid {
 public:
  struct Approach {
    GridPoint target;
    int32_t range;
  };

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  bool Contains(GridPoint p) const { return p.X >= 0 && p.Y >= 0 && p.X < width_ && p.Y < height_; }
  int32_t IndexOf(GridPoint p) const { return p.X + p.Y * width_; }

  /// The map's own types, row by row.
  Engine::ByteSpan Cells() const { return Engine::ByteSpan(blocks_).first(static_cast<size_t>(width_) * height_); }
  /// The type as a search sees it, under the temporary blocks.
  GridCellType GetCellType(int32_t index) const {
    if (!hasDynamicBlocks_ || dynamicBlocks_[index] == kNoBlock) return GridCellType{blocks_[index]};
    return dynamicBlocks_[index] == kWayOnlyBlock ? GridCellType::ObstacleWay : GridCellType::Obstacle;
  }

  bool IsBlock(GridPoint p, WalkRules rules = {}) const;
  bool IsWaterWay(GridPoint p) const { return Is(p, GridCellType::Water, false); }
  bool IsObstacleWay(GridPoint p) const { return Is(p, GridCellType::ObstacleWay, true); }
  bool IsInSafeArea(GridPoint p) const { return Is(p, GridCellType::Safe, true); }
  bool IsTunnelArea(GridPoint p) const { return Is(p, GridCellType::Tunnel, false); }
  bool IsBorder(GridPoint p) const { return Is(p, GridCellType::Border, false); }
  bool IsHighArea(GridPoint p) const { return Is(p, GridCellType::HighArea, true); }
  bool IsWaterRipple(GridPoint p) const { return Is(p, GridCellType::WaterRipple, false); }

  /// Whether the straight line is free. The cell that it starts from is not tested.
  bool IsWayLine(GridPoint from, GridPoint to, WalkRules rules = {}) const;
  /// The last free cell before the line meets a block.
  GridPoint GetLineEndXY(GridPoint from, GridPoint to, WalkRules rules = {}) const;
  /// The free cell of the line that lies nearest to its end.
  GridPoint GetLineEndXY2(GridPoint from, GridPoint to, WalkRules rules = {}) const;
  /// Where to head, and how near to get there, in order to come within `range` of `to`.
  Approach GetTargetXY(GridPoint from, GridPoint to, int32_t range) const;
  /// Looks along the eight directions. Gives `p` itself if nothing within range is free.
  GridPoint FindNearestValidPoint(GridPoint p, int32_t range) const;
  /// The cell `index` steps of `offset` away, if it is free.
  std::optional<GridPoint> IsValidPos(GridPoint p, GridPoint offset, int32_t index) const;

  /// A block of type 2 still lets paths through; any other closes the cell. Loading a map drops them all.
  void SetBlock(GridPoint p, int32_t cellType = 0);
  void RevertBlock(GridPoint p);

 protected:
  /// Takes the front of `cells` as the new map, and leaves the old buffer there for the next load.
  void Replace(int32_t width, int32_t height, Engine::Bytes& cells);

 private:
  static constexpr uint8_t kNoBlock = 0;
  static constexpr uint8_t kFullBlock = 1;
  static constexpr uint8_t kWayOnlyBlock = 2;

  bool Is(GridPoint p, GridCellType type, bool outside) const {
    return Contains(p) ? GridCellType{blocks_[IndexOf(p)]} == type : outside;
  }

  int32_t width_ = 0;
  int32_t height_ = 0;
  Engine::Bytes blocks_;
  Engine::Bytes dynamicBlocks_;
  bool hasDynamicBlocks_ = false;
};

}  // namespace Quorvel
