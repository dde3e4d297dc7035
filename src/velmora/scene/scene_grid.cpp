/*
 * Keeps a grid of cells with four corner heights each and shows it as meshes, cut into segments so
 * that a change to one cell uploads only its segment. Cell data comes first: resizing and fitting
 * to the ground change the cells, then UpdateMesh throws away all scene objects, meshes and
 * materials under the grid root and builds them anew. Colour and height edits of single cells
 * instead patch the vertex arrays kept per segment. Both ways rely on the same order of segments,
 * cells and corners.
 */
#include "velmora/scene/scene_grid.h"

#include <algorithm>

#include "platform/assets/fields/fields.h"
#include "platform/assets/fields/math_fields.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/resources/shader.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/scene_object.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"

namespace Velmora {
namespace {

constexpr std::string_view kRootName = "SceneGridRoot";
constexpr std::string_view kEditorOnly = "EditorOnly";
constexpr Color32 kCellGrey{128, 128, 128, 255};
// Corners of a cell in vertex order: LT, RT, RB, LB.
constexpr uint32_t kCellTriangles[] = {2, 1, 0, 0, 3, 2};
// Pairs of corners, one pair for each side of the cell.
constexpr uint32_t kCellLines[] = {0, 1, 1, 2, 2, 3, 3, 0};
constexpr float kProbeHeight = 10000;
// From the probe height this reaches down to a height of -90000.
constexpr float kProbeLength = 100000;

// Rounds up, so that a partly filled segment counts: 33 cells in segments of 16 give (33 + 15) /
// 16 = 3.
int CeilDiv(int count, int size) { return count <= 0 ? 0 : (count + size - 1) / size; }

// A half-open range: `end` is one past the last index.
struct Span {
  int first;
  int end;
  int Count() const { return end - first; }
};

// The last segment may be shorter: segment 2 of size 16 in a total of 40 runs from 32 to 40 and
// has 8 cells.
Span SegmentSpan(int segment, int size, int total) {
  const int first = segment * size;
  return {first, std::min(first + size, total)};
}

// Repeats the pattern for each cell, four vertices further on each time: the line pattern for cell
// 1 becomes 4, 5, 5, 6, 6, 7, 7, 4. Cells share no vertices, which lets neighbours differ in
// colour and height.
template <size_t N>
std::vector<uint32_t> IndicesFor(size_t cells, const uint32_t (&pattern)[N]) {
  std::vector<uint32_t> indices(cells * N);
  for (size_t cell = 0; cell < cells; ++cell) {
    const auto base = static_cast<uint32_t>(cell * 4);
    for (size_t k = 0; k < N; ++k) indices[cell * N + k] = base + pattern[k];
  }
  return indices;
}

}  // namespace

SceneObject* AbstractSceneGrid::GetGridRoot() const { return gridRoot ? &gridRoot->GetObject() : nullptr; }

int AbstractSceneGrid::SegmentRows() const { return CeilDiv(row, SegmentX); }
int AbstractSceneGrid::SegmentColumns() const { return CeilDiv(column, SegmentY); }

// Expects a row and column inside the grid. In a 40 by 40 grid with segments of 16 by 16, cell
// (35, 20) is in segment 2 * 3 + 1 = 7, at local index 3 * 16 + 4 = 52. The row width is that of
// the segment itself, as the last one may be narrower. The order must stay that of BuildSegment.
AbstractSceneGrid::Place AbstractSceneGrid::PlaceOf(int r, int c) const {
  const int sx = r / SegmentX, sy = c / SegmentY;
  const Span rows = SegmentSpan(sx, SegmentX, row), columns = SegmentSpan(sy, SegmentY, column);
  return {sx * SegmentColumns() + sy, (r - rows.first) * columns.Count() + (c - columns.first)};
}

bool AbstractSceneGrid::SegmentHolds(Place place) const {
  // The meshes may be older than the last change of size.
  const auto end = (static_cast<size_t>(place.local) + 1) * 4;
  // The segment index is tested first, since the sizes after it are read through that index.
  return place.segment >= 0 && static_cast<size_t>(place.segment) < cellColors.size() &&
         end <= cellColors[place.segment].size() && end <= cellVertices[place.segment].size() &&
         end <= outlineVertices[place.segment].size();
}

void AbstractSceneGrid::Initialize() {
  const CellList& cells = Cells();
  // Also catches a cell list that does not match the stored size. The product is taken in 64 bits
  // so that it cannot overflow an int.
  if (cells.empty() || std::ssize(cells) != int64_t{row} * column) {
    // Only a size of 0 gets the default; otherwise ResizeData keeps the size and fills in the
    // cells that are lacking.
    if (row == 0) row = 32;
    if (column == 0) column = 32;
    ResizeData(row, column);
  }
  FindOrMakeRoot();
  gridRoot->SetLocalPosition({});
  gridRoot->SetLocalRotation(Quaternion::Identity());
  gridRoot->SetLocalScale(Vector3::One());
  if (!HasMeshes()) UpdateMesh();
  SetGridVisible(editing);
}

// Adopts a direct child with the root's name before making one, so that a root already in the
// scene is not doubled.
void AbstractSceneGrid::FindOrMakeRoot() {
  if (gridRoot) return;
  Transform& self = GetObject().GetTransform();
  for (Transform* child = self.FirstChild(); child; child = child->NextSibling()) {
    if (child->GetObject().Name() == kRootName) {
      gridRoot = child;
      return;
    }
  }
  auto* root = New<SceneObject>(kRootName);
  root->GetTransform().SetParent(&self, false);
  gridRoot = &root->GetTransform();
}

void AbstractSceneGrid::SetGridVisible(bool visible) {
  if (SceneObject* root = GetGridRoot()) root->SetActive(visible);
}

// Changes the cell data only; the caller rebuilds the meshes. Cells keep their row and column,
// those outside the new size are dropped, and gaps are filled with new cells.
void AbstractSceneGrid::ResizeData(int rows, int columns) {
  rows = std::max(rows, 0);
  columns = std::max(columns, 0);
  CellList& old = Cells();
  CellList cells(static_cast<size_t>(rows) * static_cast<size_t>(columns));
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      auto& cell = cells[static_cast<size_t>(i) * columns + j];
      // The old index needs the old column count: when 3 columns grow to 4, cell (1, 2) moves from
      // index 5 to index 6.
      const int64_t from = int64_t{j} + int64_t{column} * i;
      if (i < row && j < column && from < std::ssize(old) && old[from]) cell = std::move(old[from]);
      if (!cell) cell = CreateCell();
    }
  }
  old = std::move(cells);
  // Set last, because the loop above reads the old size from these fields.
  row = rows;
  column = columns;
}

void AbstractSceneGrid::Resize(int rows, int columns) {
  if (!Cells().empty()) {
    ResizeData(rows, columns);
  } else {
    row = rows;
    column = columns;
    // The old list is empty here, so every cell is made new.
    if (rows > 0 && columns > 0) ResizeData(rows, columns);
  }
  UpdateMesh();
}

// Adds `offsetX` rows before the first and `offsetR` after the last, and likewise `offsetY` and
// `offsetC` for columns; negative values cut off. With 10 rows, an `offsetX` of 2 and an `offsetR`
// of -1 give 11 rows, and the old row 0 becomes row 2.
void AbstractSceneGrid::Resize(int offsetX, int offsetY, int offsetR, int offsetC) {
  Transform& self = GetObject().GetTransform();
  if (offsetX != 0 || offsetY != 0) {
    // What stands on the grid keeps its place in the world while the grid's origin moves under it.
    std::vector<Transform*> placed;
    // Collected before any is detached, since detaching changes the child list being walked. The
    // grid root is left out because it has to move with the origin.
    for (Transform* child = self.FirstChild(); child; child = child->NextSibling()) {
      if (child != gridRoot.Get()) placed.push_back(child);
    }
    for (Transform* child : placed) child->SetParent(nullptr, true);
    // Moving the origin back by the added rows and columns keeps the old cells where they were in
    // the world.
    self.SetPosition(self.Position() -
                     Vector3{cellSize.x * static_cast<float>(offsetX), 0, cellSize.y * static_cast<float>(offsetY)});
    for (Transform* child : placed) child->SetParent(&self, true);
  }

  const int rows = std::max(row + offsetX + offsetR, 0), columns = std::max(column + offsetY + offsetC, 0);
  CellList& old = Cells();
  CellList cells(static_cast<size_t>(rows) * static_cast<size_t>(columns));
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j) {
      auto& cell = cells[static_cast<size_t>(i) * columns + j];
      const int oi = i - offsetX, oj = j - offsetY;
      const int64_t from = int64_t{oi} * column + oj;
      // Row and column are tested apart from the index: with 5 columns, row 1 and column -1 would
      // give index 4, the last cell of row 0.
      if (oi >= 0 && oi < row && oj >= 0 && oj < column && from < std::ssize(old) && old[from])
        cell = std::move(old[from]);
      if (!cell) cell = CreateCell();
    }
  }
  old = std::move(cells);
  row = rows;
  column = columns;
  UpdateMesh();
}

// Returns the world height of the topmost hit that counts, as a ray may pass through several
// colliders.
float AbstractSceneGrid::PickHeight(float x, float z) const {
  const Ray down{{x, kProbeHeight, z}, Vector3::Down()};
  const Transform& self = GetObject().GetTransform();
  float highest = -Math::kInfinity;
  bool found = false;
  for (const RaycastHit& hit : Physics::RaycastAll(down, kProbeLength, groundMask)) {
    const Collider* collider = hit.collider.Get();
    if (!collider || collider->GetObject().GetTransform().Parent() == &self) continue;
    highest = std::max(highest, hit.point.y);
    found = true;
  }
  // Where nothing counts, `baseHeight` is used as a world height too, for FitToGround subtracts
  // the grid's own height from either.
  return found ? highest : baseHeight;
}

void AbstractSceneGrid::FitToGround() {
  CellList& cells = Cells();
  if (cells.empty()) return;
  const Vector3 origin = GetObject().GetTransform().Position();
  // Cell heights are relative to the grid: ground at 12 under a grid at 10 gives 2.
  const auto heightAt = [&](int r, int c) {
    return PickHeight(origin.x + cellSize.x * static_cast<float>(r), origin.z + cellSize.y * static_cast<float>(c)) -
           origin.y;
  };
  for (int r = 0; r < row; ++r) {
    for (int c = 0; c < column; ++c) {
      AbstractSceneCell* cell = GetCell(r, c);
      if (!cell) continue;
      cell->heightLT = heightAt(r, c);
      // Right is the next row, along x, and bottom the next column, along z. Neighbours probe the
      // same point for a corner they have in common.
      cell->heightRT = heightAt(r + 1, c);
      cell->heightLB = heightAt(r, c + 1);
      cell->heightRB = heightAt(r + 1, c + 1);
    }
  }
  // Once, after all probes, as a rebuild replaces every mesh and collider of the grid.
  UpdateMesh();
}

// Null outside the grid, and also inside it where the list is too short or the entry is empty.
AbstractSceneCell* AbstractSceneGrid::GetCell(int r, int c) {
  if (r < 0 || c < 0 || r >= row || c >= column) return nullptr;
  CellList& cells = Cells();
  const int64_t index = int64_t{r} * column + c;
  return index < std::ssize(cells) ? cells[index].get() : nullptr;
}

// Lends the first cell's heights to places that have no cell of their own; null if there is no
// first cell either.
const AbstractSceneCell* AbstractSceneGrid::CellOrFirst(int r, int c) {
  if (const AbstractSceneCell* cell = GetCell(r, c)) return cell;
  const CellList& cells = Cells();
  return cells.empty() ? nullptr : cells.front().get();
}

// Relative to the grid. Only the height comes from the cell found, so a place without a cell still
// gets its own x and z.
Vector3 AbstractSceneGrid::GetCellPositionLT(int r, int c) {
  const AbstractSceneCell* cell = CellOrFirst(r, c);
  return {cellSize.x * static_cast<float>(r), cell ? cell->heightLT : 0, cellSize.y * static_cast<float>(c)};
}

Vector3 AbstractSceneGrid::GetCellPositionRT(int r, int c) {
  const AbstractSceneCell* cell = CellOrFirst(r, c);
  return {cellSize.x * static_cast<float>(r + 1), cell ? cell->heightRT : 0, cellSize.y * static_cast<float>(c)};
}

Vector3 AbstractSceneGrid::GetCellPositionLB(int r, int c) {
  const AbstractSceneCell* cell = CellOrFirst(r, c);
  return {cellSize.x * static_cast<float>(r), cell ? cell->heightLB : 0, cellSize.y * static_cast<float>(c + 1)};
}

Vector3 AbstractSceneGrid::GetCellPositionRB(int r, int c) {
  const AbstractSceneCell* cell = CellOrFirst(r, c);
  return {cellSize.x * static_cast<float>(r + 1), cell ? cell->heightRB : 0, cellSize.y * static_cast<float>(c + 1)};
}

// The meshes and materials were made here with New, so they are destroyed here as well. The mesh
// lists keep their entries until UpdateMesh assigns them anew.
void AbstractSceneGrid::DropMeshes() {
  for (const Ref<Mesh>& mesh : cellMeshes) DestroyImmediate(mesh);
  for (const Ref<Mesh>& mesh : outlineMeshes) DestroyImmediate(mesh);
  for (const Ref<Material>& material : materials_) DestroyImmediate(material);
  materials_.clear();
}

void AbstractSceneGrid::UpdateMesh() {
  FindOrMakeRoot();
  while (Transform* child = gridRoot->FirstChild()) DestroyImmediate(&child->GetObject());
  // After the child objects, which still refer to these meshes and materials.
  DropMeshes();

  const auto segments = static_cast<size_t>(SegmentRows()) * static_cast<size_t>(SegmentColumns());
  // All lists get their full length first, because BuildSegment writes to them by segment index.
  cellMeshes.assign(segments, nullptr);
  cellVertices.assign(segments, {});
  cellColors.assign(segments, {});
  outlineMeshes.assign(segments, nullptr);
  outlineVertices.assign(segments, {});
  meshesBuilt_ = true;
  for (int sx = 0; sx < SegmentRows(); ++sx) {
    for (int sy = 0; sy < SegmentColumns(); ++sy) BuildSegment(sx, sy);
  }
}

// Makes two objects for one segment, filled cells and outlines, from the same corner positions.
// The lists must have been sized and emptied by UpdateMesh, since vertices are appended.
void AbstractSceneGrid::BuildSegment(int sx, int sy) {
  const size_t segment = static_cast<size_t>(sx) * SegmentColumns() + sy;
  const Span rows = SegmentSpan(sx, SegmentX, row), columns = SegmentSpan(sy, SegmentY, column);
  const auto cells = static_cast<size_t>(rows.Count()) * static_cast<size_t>(columns.Count());

  std::vector<Vector3>& vertices = cellVertices[segment];
  vertices.reserve(cells * 4);
  for (int r = rows.first; r < rows.end; ++r) {
    for (int c = columns.first; c < columns.end; ++c) {
      // LT, RT, RB, LB is the order that the index patterns and UpdateCellHeight count on.
      vertices.push_back(GetCellPositionLT(r, c));
      vertices.push_back(GetCellPositionRT(r, c));
      vertices.push_back(GetCellPositionRB(r, c));
      vertices.push_back(GetCellPositionLB(r, c));
    }
  }
  cellColors[segment].assign(cells * 4, kCellGrey);
  // A copy of its own, so a change of height has to be written to both.
  outlineVertices[segment] = vertices;

  const std::string suffix = std::to_string(sx) + "-" + std::to_string(sy);
  const auto makeObject = [&](const std::string& name, std::string_view shader, Mesh& mesh) {
    auto* object = New<SceneObject>(name);
    object->SetTag(kEditorOnly);
    object->GetTransform().SetParent(gridRoot.Get(), false);
    object->GetTransform().SetLocalPosition({});
    auto* renderer = object->AddComponent<MeshRenderer>();
    // Only the filled cells get a collider. The test works because the mesh is entered in
    // `cellMeshes` before this is called.
    if (&mesh == cellMeshes[segment].Get()) object->AddComponent<MeshCollider>()->sharedMesh = &mesh;
    object->AddComponent<MeshFilter>()->sharedMesh = &mesh;
    auto* material = New<Material>(Shader::Find(shader));
    // One material per object, remembered so that DropMeshes can destroy it.
    materials_.push_back(material);
    renderer->SetSharedMaterial(material);
  };

  const std::string cellName = "GridCell: " + suffix;
  auto* cellMesh = New<Mesh>();
  cellMesh->SetName(cellName);
  cellMesh->SetPositions(vertices);
  cellMesh->SetColors(cellColors[segment]);
  cellMesh->SetIndices(IndicesFor(cells, kCellTriangles));
  cellMeshes[segment] = cellMesh;
  makeObject(cellName, "Velmora/Editor/GridCell", *cellMesh);

  const std::string outlineName = "GridOutline: " + suffix;
  auto* outlineMesh = New<Mesh>();
  outlineMesh->SetName(outlineName);
  outlineMesh->SetPositions(outlineVertices[segment]);
  // Makes the mesh read its indices in pairs, as the line pattern supplies them.
  outlineMesh->SetTopology(MeshTopology::Lines);
  outlineMesh->SetIndices(IndicesFor(cells, kCellLines));
  outlineMeshes[segment] = outlineMesh;
  makeObject(outlineName, "Velmora/Editor/GridOutline", *outlineMesh);
}

// Asks `colorOf` for each cell's colour and uploads once per segment, not once per cell.
void AbstractSceneGrid::FillGridColor(const CellColor& colorOf) {
  if (!HasMeshes()) UpdateMesh();
  for (int sx = 0; sx < SegmentRows(); ++sx) {
    for (int sy = 0; sy < SegmentColumns(); ++sy) {
      const size_t segment = static_cast<size_t>(sx) * SegmentColumns() + sy;
      std::vector<Color32>& colors = cellColors[segment];
      const Span rows = SegmentSpan(sx, SegmentX, row), columns = SegmentSpan(sy, SegmentY, column);
      size_t vertex = 0;
      for (int r = rows.first; r < rows.end; ++r) {
        // The vertex moves on in the loop header, so a skipped cell does not shift the colours of
        // those after it.
        for (int c = columns.first; c < columns.end; ++c, vertex += 4) {
          const AbstractSceneCell* cell = GetCell(r, c);
          if (!cell || vertex + 4 > colors.size()) continue;
          std::fill_n(colors.begin() + static_cast<ptrdiff_t>(vertex), 4, ToColor32(colorOf(*cell)));
        }
      }
      if (Mesh* mesh = cellMeshes[segment].Get()) mesh->SetColors(colors);
    }
  }
}

// Cells outside the grid are ignored. The colours of the whole segment are uploaded, so
// FillGridColor is cheaper for many cells.
void AbstractSceneGrid::SetCellColor(int r, int c, Color32 color) {
  if (!HasMeshes()) UpdateMesh();
  if (r < 0 || c < 0 || r >= row || c >= column) return;
  const Place place = PlaceOf(r, c);
  if (!SegmentHolds(place)) return;
  std::vector<Color32>& colors = cellColors[place.segment];
  std::fill_n(colors.begin() + static_cast<ptrdiff_t>(place.local) * 4, 4, color);
  if (Mesh* mesh = cellMeshes[place.segment].Get()) mesh->SetColors(colors);
}

// Carries a cell's changed heights into its meshes without a rebuild. Neighbours have vertices of
// their own and stay as they are, so each changed cell needs its own call.
void AbstractSceneGrid::UpdateCellHeight(int r, int c) {
  if (!HasMeshes()) UpdateMesh();
  const AbstractSceneCell* cell = GetCell(r, c);
  if (!cell) return;
  const Place place = PlaceOf(r, c);
  if (!SegmentHolds(place)) return;
  // In vertex order, with RB before LB. Only y is replaced; x and z depend on row and column
  // alone.
  const float heights[] = {cell->heightLT, cell->heightRT, cell->heightRB, cell->heightLB};
  for (std::vector<Vector3>* vertices : {&cellVertices[place.segment], &outlineVertices[place.segment]}) {
    for (size_t corner = 0; corner < 4; ++corner)
      (*vertices)[static_cast<size_t>(place.local) * 4 + corner].y = heights[corner];
  }
  if (Mesh* mesh = cellMeshes[place.segment].Get()) mesh->SetPositions(cellVertices[place.segment]);
  if (Mesh* mesh = outlineMeshes[place.segment].Get()) mesh->SetPositions(outlineVertices[place.segment]);
}

// Neither cells nor meshes are listed here; Initialize makes whichever it finds lacking.
void AbstractSceneGrid::Describe(Fields& f) {
  f.Field("row", row);
  f.Field("column", column);
  f.Field("cellSize", cellSize);
  f.Field("baseHeight", baseHeight);
  f.Field("groundMask", groundMask);
  f.Field("editing", editing);
  f.Field("gridRoot", gridRoot);
}

void AbstractSceneGrid::OnDestroy() { DropMeshes(); }

}  // namespace Velmora
