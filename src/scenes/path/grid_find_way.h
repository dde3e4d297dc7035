#pragma once

#include <string_view>
#include <vector>

#include "platform/io/result.h"
#include "scenes/path/scene_logic_data.h"
#include "scenes/path/walk_grid.h"

namespace Quorvel {

/// The walk grid of the present map and the path search over it. Its buffers are made once, for the largest map.
///
/// The search is breadth-first on purpose: costs only choose among parents, and it ends on first touching the goal. A
/// cleverer one would find other routes, and maps and servers rely on these.
class GridFindWay : public WalkGrid {
 public:
  /// Sized for the largest map of the scene logic data.
  GridFindWay();
  /// Throws for a size that no grid can have.
  GridFindWay(int32_t width, int32_t height, int32_t valuedCount);

  /// From the scene logic data, or else from `mask`. A failed load leaves the grid as it was.
  Engine::Result<> LoadData(int32_t sceneId, int32_t width, int32_t height, std::string_view mask, int32_t valuedCount);
  /// From the Base64 of an LZMA stream of cell types.
  Engine::Result<> LoadData(int32_t width, int32_t height, std::string_view mask, int32_t valuedCount);

  bool FindWay(GridPoint start, GridPoint end, WalkRules rules = {});
  /// Reduces the last path to its turning points, ending it as soon as it is within `range` of the goal.
  void GenerateInflexPoints(int32_t range);
  int32_t GetPathLenth() const { return static_cast<int32_t>(inflexPoints_.size()); }
  /// Counted from the start. Throws when out of range.
  GridPoint GetPathPoint(int32_t index) const;

 private:
  static constexpr int32_t kNone = -1;

  // A cell's record is split by how often a search touches it. Obstacles have no record.

  /// Read for every neighbour that a search looks at.
  struct GridCell {
    int32_t parent = kNone;  ///< A record number.
    int32_t cost = 0;        ///< Zero until the cell is reached.
  };
  /// Read for the neighbours that might be improved.
  struct CellMark {
    int8_t direction = kNone;  ///< Of the step that reached it.
    bool closed = false;
  };
  /// Read once for each cell expanded.
  struct CellPoint {
    int16_t x = 0;
    int16_t y = 0;

    GridPoint Point() const { return {x, y}; }
  };

  void Reserve(int32_t width, int32_t height, int32_t valuedCount);
  void CreateCells(int32_t width, int32_t height, int32_t valuedCount);
  void ResetAStar();
  /// Examines the neighbours of a cell. True if the goal is among them.
  bool Expand(int32_t current, int32_t start, WalkRules rules);
  int32_t TrimmedEnd(int32_t range) const;
  void Straighten();

  Engine::Bytes incoming_;         ///< A mask is decoded here, and becomes the grid only if it is whole.
  std::vector<int32_t> cellsMap_;  ///< Grid index to record number.
  std::vector<GridCell> cells_;
  std::vector<CellMark> marks_;
  std::vector<CellPoint> points_;
  /// Every record that the search has queued, in order. It is also the list of those to reset for the next.
  std::vector<int32_t> openList_;
  int32_t end_ = kNone;
  std::vector<GridPoint> inflexPoints_;  ///< From the end back to the start.
};

}  // namespace Quorvel
