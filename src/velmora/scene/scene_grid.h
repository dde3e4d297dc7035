#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/objects/component.h"

namespace Engine {
class Material;
class Mesh;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Velmora {

/// One cell of a scene grid: the ground's height at its four corners, relative to the grid object's own height. LT is
/// at (row, column), RT one row on, LB one column on, RB both; a row runs along x, a column along z.
class AbstractSceneCell {
 public:
  virtual ~AbstractSceneCell() = default;

  float HeightLT() const { return heightLT; }
  float HeightRT() const { return heightRT; }
  float HeightLB() const { return heightLB; }
  float HeightRB() const { return heightRB; }
  void SetHeightLT(float value) { heightLT = value; }
  void SetHeightRT(float value) { heightRT = value; }
  void SetHeightLB(float value) { heightLB = value; }
  void SetHeightRB(float value) { heightRB = value; }

  float heightLT = 0;
  float heightRT = 0;
  float heightLB = 0;
  float heightRB = 0;
};

/// The base of editing grids laid over a scene's ground: rows by columns of cells that carry the ground's height at
/// their corners, drawn as coloured cells and outlines in segments of at most 64 by 64 cells, so that recolouring or
/// re-heighting one cell rewrites only its segment. A concrete grid keeps the cells and says what a new one is.
class AbstractSceneGrid : public Component {
  ENGINE_OBJECT(AbstractSceneGrid, Component);

 public:
  using CellList = std::vector<std::unique_ptr<AbstractSceneCell>>;
  using CellColor = std::function<Color(const AbstractSceneCell&)>;

  /// Rows and columns of one segment.
  static inline int SegmentX = 64;
  static inline int SegmentY = 64;

  /// Limits for the tools that size a grid; the grid itself never reads them.
  virtual int MaxRow() const { return 1280; }
  virtual int MaxColumn() const { return 1280; }
  /// Row-major: the cell at (row, column) is at row × Column() + column. Empty means none.
  virtual CellList& Cells() = 0;
  virtual std::unique_ptr<AbstractSceneCell> CreateCell() = 0;

  Vector2 CellSize() const { return cellSize; }
  void SetCellSize(Vector2 value) { cellSize = value; }
  int Row() const { return row; }
  int Column() const { return column; }
  /// The object that holds the segments, or null.
  SceneObject* GetGridRoot() const;

  /// Sizes a grid without cells (32 by 32 where no size is set), finds or makes its root, and builds the meshes if
  /// they are missing.
  void Initialize();
  void SetGridVisible(bool visible);
  /// Keeps the cells that still fit, at their row and column, and fills the rest with new ones.
  void Resize(int rows, int columns);
  /// Adds rows before the first (`offsetX`) and after the last (`offsetR`), columns before the first (`offsetY`) and
  /// after the last (`offsetC`); negative counts remove. The grid's origin moves with the first row and column, while
  /// the objects placed on it stay where they are.
  void Resize(int offsetX, int offsetY, int offsetR, int offsetC);
  /// Samples the ground under every corner and rebuilds the meshes.
  void FitToGround();
  /// The highest ground under (x, z) in the world, leaving out the grid's own children; `baseHeight` where none is.
  float PickHeight(float x, float z) const;
  /// Null outside the grid.
  AbstractSceneCell* GetCell(int r, int c);
  /// In the grid's own space. Outside the grid the heights are those of the first cell.
  Vector3 GetCellPositionLT(int r, int c);
  Vector3 GetCellPositionRT(int r, int c);
  Vector3 GetCellPositionLB(int r, int c);
  Vector3 GetCellPositionRB(int r, int c);
  void FillGridColor(const CellColor& colorOf);
  /// A cell outside the grid is left alone.
  void SetCellColor(int r, int c, Color32 color);
  /// Takes up the cell's heights in its segment's meshes. A cell outside the grid is left alone.
  void UpdateCellHeight(int r, int c);
  /// Rebuilds every segment's objects and meshes.
  void UpdateMesh();

  void Describe(Fields& f) override;

  int row = 0;
  int column = 0;
  Vector2 cellSize{0.5f, 0.5f};
  /// Where the ground probe finds nothing.
  float baseHeight = 0;
  int groundMask = 256;
  /// Whether the meshes show after Initialize.
  bool editing = true;
  Ref<Transform> gridRoot;
  std::vector<Ref<Mesh>> cellMeshes;
  std::vector<std::vector<Vector3>> cellVertices;
  std::vector<std::vector<Color32>> cellColors;
  std::vector<Ref<Mesh>> outlineMeshes;
  std::vector<std::vector<Vector3>> outlineVertices;

 protected:
  void OnDestroy() override;

 private:
  struct Place {
    int segment;
    int local;
  };

  int SegmentRows() const;
  int SegmentColumns() const;
  /// The segment of a cell inside the grid, and the cell's index in it.
  Place PlaceOf(int r, int c) const;
  bool SegmentHolds(Place place) const;
  bool HasMeshes() const { return meshesBuilt_; }
  void ResizeData(int rows, int columns);
  void FindOrMakeRoot();
  void BuildSegment(int sx, int sy);
  void DropMeshes();
  /// The first cell's heights, or none, for corners outside the grid.
  const AbstractSceneCell* CellOrFirst(int r, int c);

  bool meshesBuilt_ = false;
  std::vector<Ref<Material>> materials_;
};

}  // namespace Velmora
