/*
 * Builds grids in a scene and reads back their cells, meshes and child objects. Test cells carry
 * the number in which they were made, so a resize can be seen to keep a cell rather than replace
 * it. Rows run along x and columns along z, and each cell owns four consecutive vertices in the
 * mesh of its segment. Heights are set on a cell and reach the meshes through an update call,
 * while colours are written through the grid. Box colliders serve as ground for the height tests.
 */
#include "velmora/scene/scene_grid.h"

#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/objects/scene_object.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "tests/support/engine_test.h"

namespace Velmora {
namespace {

class NumberedCell final : public AbstractSceneCell {
 public:
  explicit NumberedCell(int number) : number(number) {}
  int number;
};

/// The least a concrete grid is: cells that know in which order they were made.
class NumberedGrid final : public AbstractSceneGrid {
  ENGINE_OBJECT(NumberedGrid, AbstractSceneGrid);

 public:
  CellList& Cells() override { return cells; }
  // Numbers start at 0 and are not used twice within a grid, so a cell made by a resize can't pass
  // for an old one.
  std::unique_ptr<AbstractSceneCell> CreateCell() override { return std::make_unique<NumberedCell>(made++); }

  CellList cells;
  int made = 0;
};

// A missing cell gives -1, a number no cell has. The cast holds because the grids here get their
// cells from NumberedGrid::CreateCell.
int Number(AbstractSceneCell* cell) { return cell ? static_cast<NumberedCell*>(cell)->number : -1; }

class SceneGridTest : public EngineTest {
 protected:
  // The grid is returned without being initialised, so that a test can set its size, cell size or
  // base height first.
  NumberedGrid& Grid(Vector3 at = {}) {
    auto* object = New<SceneObject>("grid");
    object->GetTransform().SetPosition(at);
    return *object->AddComponent<NumberedGrid>();
  }

  // The center is a world position: it is set after the parent, so the parent's own place doesn't
  // shift the box.
  static SceneObject& Box(Vector3 center, Vector3 size, int layer, Transform* parent = nullptr) {
    auto* object = New<SceneObject>("box");
    object->SetLayer(layer);
    object->GetTransform().SetParent(parent);
    object->GetTransform().SetPosition(center);
    object->AddComponent<BoxCollider>()->SetSize(size);
    // Brings the collider to the transform's new place before any cast; a cast could otherwise
    // still meet it where it was.
    Physics::SyncTransforms();
    return *object;
  }

  static std::vector<std::string> ChildNames(const Transform& parent) {
    std::vector<std::string> names;
    for (Transform* child = parent.FirstChild(); child; child = child->NextSibling())
      names.push_back(child->GetObject().Name());
    return names;
  }
};

TEST_F(SceneGridTest, AFreshGridIsThirtyTwoSquareDrawnAsCellsAndOutlinesUnderItsRoot) {
  NumberedGrid& grid = Grid();
  grid.Initialize();
  EXPECT_EQ(grid.Row(), 32);
  EXPECT_EQ(grid.Column(), 32);
  EXPECT_EQ(grid.cells.size(), 1024u);

  SceneObject* root = grid.GetGridRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Name(), "SceneGridRoot");
  EXPECT_EQ(root->GetTransform().Parent(), &grid.GetObject().GetTransform());
  EXPECT_TRUE(root->ActiveSelf());
  EXPECT_THAT(ChildNames(root->GetTransform()), testing::ElementsAre("GridCell: 0-0", "GridOutline: 0-0"));

  SceneObject& cells = root->GetTransform().GetChild(0)->GetObject();
  SceneObject& outline = root->GetTransform().GetChild(1)->GetObject();
  EXPECT_EQ(cells.Tag(), "EditorOnly");
  EXPECT_EQ(outline.Tag(), "EditorOnly");
  Mesh& cellMesh = *cells.GetComponent<MeshFilter>()->sharedMesh;
  EXPECT_EQ(cells.GetComponent<MeshCollider>()->sharedMesh.Get(), &cellMesh) << "the cells can be hit";
  EXPECT_EQ(outline.GetComponent<MeshCollider>(), nullptr);
  EXPECT_NE(outline.GetComponent<MeshRenderer>(), nullptr);
  // 32 by 32 cells of four vertices each make 4096, so 4095 below is the last vertex of the last
  // cell.
  EXPECT_EQ(cellMesh.VertexCount(), 4096);
  EXPECT_EQ(cellMesh.Colors()[4095], (Color32{128, 128, 128, 255}));
  // The first cell: LT, RT, RB, LB, two triangles and four lines.
  EXPECT_THAT(cellMesh.Positions().first(4),
              testing::ElementsAre(Vector3{0, 0, 0}, Vector3{0.5f, 0, 0}, Vector3{0.5f, 0, 0.5f}, Vector3{0, 0, 0.5f}));
  // The two triangles share the diagonal from RB (2) to LT (0).
  EXPECT_THAT(cellMesh.Indices().first(6), testing::ElementsAre(2, 1, 0, 0, 3, 2));
  EXPECT_EQ(cellMesh.Topology(), MeshTopology::Triangles);
  Mesh& lines = *outline.GetComponent<MeshFilter>()->sharedMesh;
  EXPECT_EQ(lines.Topology(), MeshTopology::Lines);
  // A cell has four lines and so eight indices. These are the second cell's: its vertices 4 to 7,
  // with the last line closing the loop back to 4.
  EXPECT_THAT(lines.Indices().subspan(8, 8), testing::ElementsAre(4, 5, 5, 6, 6, 7, 7, 4));

  // A grid whose root already exists takes it back, puts it in place, and hides it while not editing.
  auto* object = New<SceneObject>("kept");
  auto* kept = New<SceneObject>("SceneGridRoot");
  kept->GetTransform().SetParent(&object->GetTransform());
  // A place other than the origin, so that the reset by Initialize shows.
  kept->GetTransform().SetLocalPosition({3, 4, 5});
  auto* hidden = object->AddComponent<NumberedGrid>();
  hidden->editing = false;
  hidden->row = 3;
  hidden->column = 2;
  hidden->Initialize();
  EXPECT_EQ(hidden->GetGridRoot(), kept);
  EXPECT_EQ(kept->GetTransform().LocalPosition(), Vector3{});
  EXPECT_FALSE(kept->ActiveSelf());
  EXPECT_EQ(hidden->cells.size(), 6u) << "a size already set is kept";
}

TEST_F(SceneGridTest, SegmentsHoldAtMostSixtyFourSquareAndOneCellChangesOnlyItsOwn) {
  NumberedGrid& grid = Grid();
  grid.Initialize();
  // Rows split into 64 and 36, columns into 64 and 6, which gives four segments. They are stored
  // row by row, so index 1 is segment (0, 1), 2 is (1, 0) and 3 is (1, 1).
  grid.Resize(100, 70);
  EXPECT_THAT(ChildNames(grid.GetGridRoot()->GetTransform()),
              testing::ElementsAre("GridCell: 0-0", "GridOutline: 0-0", "GridCell: 0-1", "GridOutline: 0-1",
                                   "GridCell: 1-0", "GridOutline: 1-0", "GridCell: 1-1", "GridOutline: 1-1"));
  ASSERT_EQ(grid.cellMeshes.size(), 4u);
  EXPECT_EQ(grid.cellMeshes[3]->VertexCount(), 36 * 6 * 4) << "rows 64 to 99, columns 64 to 69";
  EXPECT_EQ(grid.outlineMeshes[1]->VertexCount(), 64 * 6 * 4);

  // Cell (65, 66) is the ninth of segment (1, 1): one row of six in, and two columns.
  AbstractSceneCell& cell = *grid.GetCell(65, 66);
  cell.heightLT = 1, cell.heightRT = 2, cell.heightLB = 3, cell.heightRB = 4;
  // A copy of segment (1, 0), to show afterwards that the update left that neighbour alone.
  const std::vector<Vector3> before = grid.cellVertices[2];
  grid.UpdateCellHeight(65, 66);
  for (const std::vector<Vector3>* vertices : {&grid.cellVertices[3], &grid.outlineVertices[3]}) {
    // Index 8 within the segment times four vertices gives 32. Positions are those of the whole
    // grid, not of the segment: row 65 starts at x 65 * 0.5 = 32.5 and column 66 at z 33. The
    // heights follow in the order LT, RT, RB, LB.
    EXPECT_THAT(std::span(*vertices).subspan(32, 4),
                testing::ElementsAre(Vector3{32.5f, 1, 33}, Vector3{33, 2, 33}, Vector3{33, 4, 33.5f},
                                     Vector3{32.5f, 3, 33.5f}));
  }
  // Vertex 34 is the cell's third, RB. Reading it from the meshes shows that the changed vertex
  // lists were also handed on to them.
  EXPECT_EQ(grid.cellMeshes[3]->Positions()[34], (Vector3{33, 4, 33.5f}));
  EXPECT_EQ(grid.outlineMeshes[3]->Positions()[34], (Vector3{33, 4, 33.5f}));
  EXPECT_EQ(grid.cellVertices[2], before);

  const Color32 red{255, 0, 0, 255}, grey{128, 128, 128, 255};
  grid.SetCellColor(65, 66, red);
  // The range starts one vertex before the cell's 32 to 35 and ends one after, so a colour
  // spilling into either neighbour would show.
  EXPECT_THAT(grid.cellMeshes[3]->Colors().subspan(31, 6), testing::ElementsAre(grey, red, red, red, red, grey));
  grid.SetCellColor(100, 0, red);  // outside: nothing
  grid.UpdateCellHeight(0, -1);

  EXPECT_EQ(grid.GetCell(100, 0), nullptr);
  EXPECT_EQ(grid.GetCell(0, -1), nullptr);
  grid.GetCell(0, 0)->heightRB = 7;
  // The place still follows from the indices, x (200 + 1) * 0.5 and z (3 + 1) * 0.5; just the
  // height is borrowed from cell (0, 0).
  EXPECT_EQ(grid.GetCellPositionRB(200, 3), (Vector3{100.5f, 7, 2})) << "outside, the first cell's heights";
}

TEST_F(SceneGridTest, ResizingByOffsetsKeepsCellsAndWhatStandsOnTheGridInPlace) {
  struct Case {
    const char* why;
    // In order: rows before the first, columns before the first, rows after the last, columns
    // after the last. A negative number takes that many away.
    int offsets[4];
    int rows, columns;
    int cell11At[2];  // Where the old cell (1, 1) goes; -1 when dropped.
    // The origin moves against what is added in front, by the cell size: two rows of 0.5 take x
    // from 10 to 9. Changes behind the last row or column don't move it.
    Vector3 gridAt;
  };
  for (const auto& [why, offsets, rows, columns, cell11At, gridAt] : {
           // Starting from 4 rows and 3 columns, this gives 5 and 4. The old cell (1, 1) moves on
           // by one column, and z goes from 10 to 8, one column of depth 2.
           Case{"two rows in front", {2, 0, 0, 0}, 6, 3, {3, 1}, {9, 0, 10}},
           Case{"a column in front, a row behind", {0, 1, 1, 0}, 5, 4, {1, 2}, {10, 0, 8}},
           Case{"the first row and last column off", {-1, 0, 0, -1}, 3, 2, {0, 1}, {10.5f, 0, 10}},
           Case{"the first column off, one after", {0, -2, 0, 1}, 4, 2, {-1, -1}, {10, 0, 14}},
       }) {
    NumberedGrid& grid = Grid({10, 0, 10});
    grid.SetCellSize({0.5f, 2});
    grid.Resize(4, 3);
    // Initialize comes after the resize and must keep the 4 by 3 it finds, since the expected
    // sizes all count from there.
    grid.Initialize();
    const int old11 = Number(grid.GetCell(1, 1));
    auto* tree = New<SceneObject>("tree");
    tree->GetTransform().SetParent(&grid.GetObject().GetTransform());
    // A world position. The grid's origin moves in the resize, so the child's local position has
    // to change by the opposite amount for it to stay here.
    tree->GetTransform().SetPosition({11, 0, 12});

    grid.Resize(offsets[0], offsets[1], offsets[2], offsets[3]);
    EXPECT_EQ(grid.Row(), rows) << why;
    EXPECT_EQ(grid.Column(), columns) << why;
    EXPECT_EQ(grid.cells.size(), static_cast<size_t>(rows * columns)) << why;
    if (cell11At[0] >= 0) {
      EXPECT_EQ(Number(grid.GetCell(cell11At[0], cell11At[1])), old11) << why;
    }
    EXPECT_GE(Number(grid.GetCell(0, 0)), 0) << why << ": every place has a cell";
    EXPECT_EQ(grid.GetObject().GetTransform().Position(), gridAt) << why;
    EXPECT_EQ(tree->GetTransform().Position(), (Vector3{11, 0, 12})) << why;
    EXPECT_EQ(tree->GetTransform().Parent(), &grid.GetObject().GetTransform()) << why;
    // One cell object and one outline object: those from before the resize are gone rather than
    // left beside the new ones.
    EXPECT_EQ(grid.GetGridRoot()->GetTransform().ChildCount(), 2) << why;
    DestroyImmediate(&grid.GetObject());
  }
}

TEST_F(SceneGridTest, TheGroundUnderACornerIsTheHighestHitOutsideTheGridsOwnChildren) {
  NumberedGrid& grid = Grid({0, 0.5f, 0});
  grid.SetCellSize({1, 1});
  grid.baseHeight = -2;
  constexpr int kGround = 8;                                                 // the default mask's one layer
  Box({4.5f, 0.5f, 0}, {11, 1, 10}, kGround);                                // top at 1 from x -1 to 10
  Box({0.75f, 1.5f, 0}, {3.5f, 3, 10}, kGround);                             // top at 3 from x -1 to 2.5
  // This box and the next stand over x 3 to 4, higher than the ground there. A pick at x 3.5 that
  // took either of them would give 6 or 8 in place of 1.
  Box({3.5f, 5, 0}, {1, 2, 10}, 0);                                          // not ground
  Box({3.5f, 7, 0}, {1, 2, 10}, kGround, &grid.GetObject().GetTransform());  // the grid's own
  // Casts start far above, where a float carries about a thousandth.
  constexpr float kNear = 2e-3f;
  // The result is a world height: the grid's own 0.5 is not taken off here, as it is in the cells
  // that FitToGround fills.
  EXPECT_NEAR(grid.PickHeight(1, 0.5f), 3, kNear) << "two grounds: the higher";
  EXPECT_NEAR(grid.PickHeight(3.5f, 0.5f), 1, kNear);
  // With no hit the base height comes back as it was set, so it can be compared exactly.
  EXPECT_EQ(grid.PickHeight(50, 50), -2) << "over nothing";

  grid.Resize(4, 1);
  grid.FitToGround();
  // Corners at x 0 to 4 stand on 3, 3, 3, 1 and 1, taken relative to the grid's height.
  const AbstractSceneCell& cell = *grid.GetCell(2, 0);
  // The left corners at x 2 are on the box that ends at 2.5, so 3 - 0.5 = 2.5. The right ones at x
  // 3 are past it, on the ground at 1, so 1 - 0.5 = 0.5.
  EXPECT_NEAR(cell.heightLT, 2.5f, kNear);
  EXPECT_NEAR(cell.heightLB, 2.5f, kNear);
  EXPECT_NEAR(cell.heightRT, 0.5f, kNear);
  EXPECT_NEAR(cell.heightRB, 0.5f, kNear);
  // In vertex order LT, RT, RB, LB. Cell (2, 0) is the third of the segment, so its vertices start
  // at 2 * 4 = 8.
  const Vector3 corners[] = {{2, 2.5f, 0}, {3, 0.5f, 0}, {3, 0.5f, 1}, {2, 2.5f, 1}};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(Length(grid.cellVertices[0][8 + k] - corners[k]), 0, kNear) << k;
}

TEST_F(SceneGridTest, FillColoursAreClampedAndRoundedHalfToEven) {
  NumberedGrid& grid = Grid();
  grid.Resize(2, 1);
  const Color colors[] = {{0.5f, 0.5f, 0.5f, 1}, {2, -1, 0.25f, 0}};
  // The cell's number picks its colour, so cell 0 gets the greys and cell 1 the values out of
  // range.
  grid.FillGridColor(
      [&](const AbstractSceneCell& cell) { return colors[static_cast<const NumberedCell&>(cell).number]; });
  const std::span<const Color32> stored = grid.cellMeshes[0]->Colors();
  ASSERT_EQ(stored.size(), 8u);
  // 0.5 * 255 is 127.5, halfway, and goes to the even 128. In the next colour 0.25 * 255 = 63.75
  // gives 64, while 2 and -1 are clamped to 255 and 0.
  EXPECT_EQ(stored[3], (Color32{128, 128, 128, 255}));
  EXPECT_EQ(stored[4], (Color32{255, 0, 64, 0}));
}

}  // namespace
}  // namespace Velmora
