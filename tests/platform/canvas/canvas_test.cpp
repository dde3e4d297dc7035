/*
 * Draws canvases into a small screen and checks both the pixels and the work done to get them. The
 * helpers place plain boxes on a shared canvas, DrawFrame or RunFrames lets the canvases fit, sort
 * and merge them, and the draw list's counters tell whether a change forced a rebuild. Several
 * tests run tables of steps in which a step starts from the state the one before it left, so their
 * order matters. The other tests cover sorting, group alpha, clipping, stencil masks, the render
 * modes and the mapping of screen points.
 */
#include "platform/canvas/canvas.h"

#include "platform/canvas/canvas_draw_list.h"
#include "platform/canvas/canvas_group.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/canvas/canvases.h"
#include "platform/canvas/rect_transform_utility.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/screen.h"
#include "platform/objects/loop/application.h"
#include "platform/objects/loop/player_loop.h"
#include "tests/support/pixel_test.h"

namespace Engine {
namespace {

/// An overlay canvas of 64 by 64 pixels, on which boxes are placed from the bottom left.
class CanvasTest : public PixelTest {
 protected:
  // The canvas member is initialised before this body runs, so Install here finds a canvas that
  // already exists.
  CanvasTest() { Canvases::Install(); }

  static SceneObject& AddChild(const Component& parent, Rect area = {}) {
    SceneObject& object = *New<SceneObject>("Child", RectTransform::kType);
    object.GetTransform().SetParent(&parent.GetTransform(), false);
    // Anchors and pivot all sit at the bottom left, so area is measured from the parent's bottom
    // left corner and the object's origin is the corner of its own box. The default area gives an
    // empty rectangle there.
    object.GetRectTransform()->SetLayout({{0, 0}, {0, 0}, area.Position(), area.Size(), {0, 0}});
    return object;
  }

  // Gives each box its own object and a mesh of four corners and two triangles. Boxes made without
  // a material share the default one, which is what lets them merge into one draw.
  static CanvasRenderer& AddBox(const Component& parent, Rect area, Color color, Material* material = nullptr) {
    Mesh& mesh = *New<Mesh>();
    const Vector3 corners[] = {{0, 0}, {0, area.height}, {area.width, area.height}, {area.width, 0}};
    const uint32_t indices[] = {0, 1, 2, 2, 3, 0};
    mesh.SetPositions(corners);
    mesh.SetIndices(indices);
    CanvasRenderer& renderer = *AddChild(parent, area).AddComponent<CanvasRenderer>();
    renderer.SetMesh(&mesh);
    renderer.SetMaterial(material ? material : &Canvas::DefaultMaterial());
    renderer.SetColor(color);
    return renderer;
  }

  static Material* Stencil(int value, CompareFunction test, StencilOp operation, int colorMask) {
    // Works on a clone, so boxes with the default material keep their stencil settings. A
    // colorMask of 0 makes a box that changes the stencil and shows no colour.
    Material* material = Canvas::DefaultMaterial().Clone();
    material->SetInt("_Stencil", value);
    material->SetInt("_StencilComp", static_cast<int>(test));
    material->SetInt("_StencilOp", static_cast<int>(operation));
    material->SetInt("_ColorMask", colorMask);
    return material;
  }

  Canvas& canvas = *New<SceneObject>("Canvas", RectTransform::kType)->AddComponent<Canvas>();
};

TEST_F(CanvasTest, MergesDrawsOnlyWhereNothingBetweenOverlaps) {
  Material* other = Canvas::DefaultMaterial().Clone();
  // Adds red, green, red, green. The second red starts at x 20 and the first green ends at 15, so
  // the red can join the earlier red draw and the greens can join each other: two draws for five
  // boxes, as the blue one also uses the default material.
  for (const float x : {0.f, 20.f}) {
    AddBox(canvas, {x, 0, 20, 20}, Color::Red());
    AddBox(canvas, {x + 5, 5, 10, 10}, Color::Green(), other);
  }
  CanvasRenderer& last = AddBox(canvas, {40, 0, 10, 10}, Color::Blue());
  DrawFrame();
  EXPECT_EQ(canvas.DrawList()->DrawCount(), 2);
  EXPECT_TRUE(PixelIs(30, 10, Color::Green()));

  // Blue now lies over the first green box, so it can no longer join the red draw below that box
  // and needs a third one.
  last.GetObject().GetRectTransform()->SetAnchoredPosition({0, 0});
  DrawFrame();
  EXPECT_EQ(canvas.DrawList()->DrawCount(), 3);
  EXPECT_TRUE(PixelIs(7, 7, Color::Blue()));
}

TEST_F(CanvasTest, AMeshChangedInPlaceIsWrittenOverItsRunUnlessMergingWouldDiffer) {
  CanvasRenderer& box = AddBox(canvas, {0, 0, 20, 20}, Color::White());
  Material* other = Canvas::DefaultMaterial().Clone();
  AddBox(canvas, {30, 0, 10, 10}, Color::Green(), other);
  CanvasRenderer& after = AddBox(canvas, {50, 0, 10, 10}, Color::Blue());
  Mesh& mesh = *box.GetMesh();
  // The fifth position repeats the fourth, so asking for five corners changes the vertex count and
  // not the shape.
  const auto square = [&](float side, int corners = 4) {
    const Vector3 positions[] = {{0, 0}, {0, side}, {side, side}, {side, 0}, {side, 0}};
    mesh.SetPositions(std::span(positions).first(corners));
  };
  // Another mesh, as a text gets from a shared pool.
  Mesh& second = *New<Mesh>();
  const Vector3 smallSquare[] = {{0, 0}, {0, 12}, {12, 12}, {12, 0}};
  second.SetPositions(smallSquare);
  second.SetIndices(mesh.Indices());
  Mesh* shown = &mesh;
  DrawFrame();
  // box and after share one draw; the green box, with a material of its own, makes the other.
  ASSERT_EQ(canvas.DrawList()->DrawCount(), 2);

  // The steps build on each other. merges says whether a step may rebuild the draw list, and the
  // two pixels on the diagonal tell the size: a side of 10 or 12 covers 5 but not 15, a side of 20
  // or more covers both. At 25 the square stays short of the green box at x 30; at 35 it overlaps
  // that box, so the merge has to be worked out again.
  const struct {
    const char* what;
    std::function<void()> change;
    bool merges;
    Color at5, at15;
  } cases[] = {
      {"smaller", [&] { square(10); }, false, Color::White(), Color::Black()},
      {"new colours",
       [&] {
         mesh.SetColors(std::vector(4, Color32{255, 0, 0, 255}));
       },
       false, Color::Red(), Color::Black()},
      {"back to its size when merged", [&] { square(20); }, false, Color::Red(), Color::Red()},
      {"tinted",
       [&] {
         // The red vertex colours are set back to white first, or they would mix with the green
         // tint. The change of tint is what calls for the rebuild.
         mesh.SetColors(std::vector(4, Color32::White()));
         box.SetColor(Color::Green());
       },
       true, Color::Green(), Color::Green()},
      {"larger than when merged, over nothing new", [&] { square(25); }, false, Color::Green(), Color::Green()},
      {"over a mesh of another draw", [&] { square(35); }, true, Color::Green(), Color::Green()},
      {"another vertex, in the room it got as it changed", [&] { square(25, 5); }, false, Color::Green(),
       Color::Green()},
      {"back to four vertices", [&] { square(25); }, false, Color::Green(), Color::Green()},
      {"another mesh", [&] { shown = &second; }, false, Color::Green(), Color::Black()},
      {"the first mesh again", [&] { shown = &mesh; }, false, Color::Green(), Color::Green()},
      {"no triangles left", [&] { mesh.SetIndices(std::vector<uint32_t>(6, 0)); }, false, Color::Black(),
       Color::Black()},
      {"its triangles back", [&] { mesh.SetIndices(second.Indices()); }, false, Color::Green(), Color::Green()},
      {"more vertices than its room",
       [&] {
         // The indices use the first four vertices alone, so the other 36 add to the count without
         // being drawn.
         std::vector<Vector3> positions(40, Vector3{25, 25});
         std::ranges::copy(std::initializer_list<Vector3>{{0, 0}, {0, 12}, {12, 12}, {12, 0}}, positions.begin());
         mesh.SetPositions(positions);
       },
       true, Color::Green(), Color::Black()},
  };
  for (const auto& [what, change, merges, at5, at15] : cases) {
    const int before = canvas.DrawList()->BuildCount();
    change();
    // The mesh is handed over after the change even when it is the same one, since its contents
    // may have changed in place.
    box.SetMesh(shown);
    DrawFrame();
    EXPECT_EQ(canvas.DrawList()->BuildCount() - before, merges ? 1 : 0) << what;
    EXPECT_TRUE(PixelIs(5, 5, at5)) << what;
    EXPECT_TRUE(PixelIs(15, 15, at15)) << what;
    // This box shares a draw with the changed one, so it would show damage if the changed mesh
    // were written past its own run.
    EXPECT_TRUE(PixelIs(55, 5, Color::Blue())) << what << ": the mesh merged after it";
  }

  // Out of its clip rectangle it costs nothing, and coming back merges again.
  after.EnableRectClipping({100, 100, 10, 10});
  DrawFrame();
  // Counted after the frame that clipped the box away, so a rebuild caused by the clipping itself
  // is not measured.
  const int before = canvas.DrawList()->BuildCount();
  after.SetMesh(after.GetMesh());
  DrawFrame();
  EXPECT_EQ(canvas.DrawList()->BuildCount(), before);
  after.EnableRectClipping({-100, -100, 200, 200});
  DrawFrame();
  EXPECT_EQ(canvas.DrawList()->BuildCount(), before + 1);
  EXPECT_TRUE(PixelIs(55, 5, Color::Blue()));
}

TEST_F(CanvasTest, AStretchedMeshIsPlacedByItsWholeMatrixWhenMergedAndWhenWrittenOverItsRun) {
  CanvasRenderer& box = AddBox(canvas, {10, 10, 10, 10}, Color::Red());
  // The box grows from its left edge, from x 10 to 20 into x 10 to 40. Pixel 35 is red only if the
  // scale is applied, and 45 stays outside.
  box.GetTransform().SetLocalScale({3, 1, 1});
  DrawFrame();
  EXPECT_TRUE(PixelIs(35, 15, Color::Red())) << "merged";

  const int before = canvas.DrawList()->BuildCount();
  // Setting the same mesh again takes the path that writes over the run, which the unchanged build
  // count confirms.
  box.SetMesh(box.GetMesh());
  DrawFrame();
  EXPECT_EQ(canvas.DrawList()->BuildCount(), before);
  EXPECT_TRUE(PixelIs(35, 15, Color::Red())) << "written over its run";
  EXPECT_TRUE(PixelIs(45, 15, Color::Black()));
}

TEST_F(CanvasTest, RebuildsForEveryChangeThatShowsAndForNoOther) {
  CanvasRenderer& box = AddBox(canvas, {0, 0, 20, 20}, Color::Red());
  CanvasGroup& group = *box.GetObject().AddComponent<CanvasGroup>();
  SceneObject& effect = AddChild(canvas);
  Canvas& window = *AddChild(canvas).AddComponent<Canvas>();
  // A canvas that overrides sorting keeps its own draws, so a change inside it must leave the
  // outer list alone. Giving up the override later brings its box into the outer list.
  window.SetOverrideSorting(true);
  CanvasRenderer& inWindow = AddBox(window, {30, 30, 5, 5}, Color::Blue());
  Camera& camera = AddPixelCamera();
  canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas.SetWorldCamera(&camera);
  // Builds the lists once before the table, so that the first step, which changes nothing, starts
  // from a settled canvas.
  RunFrames();

  const struct {
    const char* what;
    std::function<void()> change;
    bool rebuilds;
  } cases[] = {
      {"nothing", [] {}, false},
      {"the same colour", [&] { box.SetColor(Color::Red()); }, false},
      {"an object without a renderer",
       [&] {
         effect.GetTransform().SetLocalPosition({1, 2, 3});
       },
       false},
      {"a canvas that sorts by itself", [&] { inWindow.SetAlpha(0.5f); }, false},
      {"the camera",
       [&] {
         // The canvas follows its camera, so moving the camera shifts both together and needs no
         // rebuild.
         camera.GetTransform().SetPosition({1000.1f, 7.3f, 2});
       },
       false},
      {"a move",
       [&] {
         box.GetTransform().SetLocalScale({2, 1, 1});
       },
       true},
      {"group alpha", [&] { group.SetAlpha(0.5f); }, true},
      {"the group's end", [&] { DestroyImmediate(&group); }, true},
      {"another mesh", [&] { box.SetMesh(New<Mesh>()); }, true},
      {"a new renderer", [&] { effect.AddComponent<CanvasRenderer>(); }, true},
      {"sorting given up", [&] { window.SetOverrideSorting(false); }, true},
      {"a nested canvas disabled", [&] { window.SetEnabled(false); }, true},
      {"a destroyed object", [&] { DestroyImmediate(&box.GetObject()); }, true},
  };
  for (const auto& [what, change, rebuilds] : cases) {
    const int before = canvas.DrawList()->BuildCount();
    change();
    // Two frames per step check that a change costs a single rebuild and that the second frame has
    // nothing left to do.
    RunFrames(2);
    EXPECT_EQ(canvas.DrawList()->BuildCount() - before, rebuilds ? 1 : 0) << what;
  }
}

// A later start in the same process draws only what it installs: an empty frame after the application has quit runs
// neither the canvases' step nor the graphics' render phase.
TEST_F(CanvasTest, CanvasesAndGraphicsLeaveTheFrameWhenTheApplicationQuits) {
  int rendered = 0;
  int fitted = 0;
  // The counters' addresses serve as the owners by which the handlers are removed at the end.
  Graphics::OnBeginFrame().Add([&] { ++rendered; }, &rendered);
  Canvas::WillRenderCanvases().Add([&] { ++fitted; }, &fitted);
  PlayerLoop::RunFrame();
  Application::Shutdown();
  // Runs a frame after shutdown; both counts must still be 1 from the frame before it.
  PlayerLoop::RunFrame();
  EXPECT_EQ(rendered, 1);
  EXPECT_EQ(fitted, 1);

  // The handlers outlive the shutdown: both counts reach 2 without being added again.
  Graphics::Install();
  Canvases::Install();
  PlayerLoop::RunFrame();
  EXPECT_EQ(rendered, 2);
  EXPECT_EQ(fitted, 2);
  // The handlers hold references to local variables, so they have to go before the test returns.
  Graphics::OnBeginFrame().RemoveOwner(&rendered);
  Canvas::WillRenderCanvases().RemoveOwner(&fitted);
}

TEST_F(CanvasTest, SortsByOrderThenByHierarchy) {
  // Returns the box, not the window, so the steps below reach the window as the box's parent or
  // through Canvas::Of.
  const auto addWindow = [&](Color color) -> CanvasRenderer& {
    Canvas& window = *AddChild(canvas).AddComponent<Canvas>();
    window.SetOverrideSorting(true);
    return AddBox(window, {0, 0, 20, 20}, color);
  };
  CanvasRenderer& red = addWindow(Color::Red());
  CanvasRenderer& green = addWindow(Color::Green());
  // Added last, yet drawn below both windows, because those sort by themselves. Between windows of
  // equal order the later one in the hierarchy is on top.
  CanvasRenderer& blue = AddBox(canvas, {0, 0, 30, 30}, Color::Blue());
  DrawFrame();
  EXPECT_TRUE(PixelIs(10, 10, Color::Green()));
  EXPECT_LT(blue.AbsoluteDepth(), red.AbsoluteDepth());
  EXPECT_LT(red.AbsoluteDepth(), green.AbsoluteDepth());

  // The parent of red's box is its window, so this moves the whole window behind green's in the
  // hierarchy and thereby over it on screen.
  red.GetTransform().Parent()->SetAsLastSibling();
  DrawFrame();
  EXPECT_TRUE(PixelIs(10, 10, Color::Red()));

  // A higher sorting order beats the hierarchy, in which red's window still comes last.
  Canvas::Of(green.GetObject())->SetSortingOrder(1);
  DrawFrame();
  EXPECT_TRUE(PixelIs(10, 10, Color::Green()));

  canvas.SetEnabled(false);
  DrawFrame();
  EXPECT_TRUE(PixelIs(10, 10, Color::Black()));
  // Disabling the root also stops the windows nested in it, and a renderer that is not drawn has
  // the depth -1.
  EXPECT_EQ(green.AbsoluteDepth(), -1);
}

TEST_F(CanvasTest, GroupAlphaMultipliesDownIntoNestedCanvases) {
  CanvasGroup& outer = *canvas.GetObject().AddComponent<CanvasGroup>();
  Canvas& window = *AddChild(canvas).AddComponent<Canvas>();
  window.SetOverrideSorting(true);
  CanvasRenderer& box = AddBox(window, {0, 0, 20, 20}, Color::White());
  CanvasGroup& inner = *box.GetObject().AddComponent<CanvasGroup>();
  inner.SetAlpha(0.5f);
  DrawFrame();
  // Set after a frame has been drawn, so the new alpha must still reach a nested canvas that has
  // its result already: 0.5 times 0.5 gives 0.25, even though that canvas sorts by itself.
  outer.SetAlpha(0.5f);
  DrawFrame();
  EXPECT_TRUE(PixelIs(10, 10, Color::White() * 0.25f));
  EXPECT_EQ(box.InheritedAlpha(), 0.25f);

  inner.SetIgnoreParentGroups(true);
  DrawFrame();
  EXPECT_TRUE(PixelIs(10, 10, Color::White() * 0.5f));
}

TEST_F(CanvasTest, ClipsInRootSpaceAndSkipsWhatIsOutside) {
  canvas.SetScaleFactor(2);
  // Clip rectangles count from the centre of the root, which is 32 units wide at scale 2. The x
  // range -8 to 0 is 8 to 16 units from the left, or pixels 16 to 31. The box at y 20 starts 4
  // units above the centre, beyond the clip's top at 0, and is skipped.
  for (const float y : {0.f, 20.f}) AddBox(canvas, {0, y, 32, 10}, Color::Red()).EnableRectClipping({-8, -16, 8, 16});
  AddBox(canvas, {28, 28, 4, 4}, Color::Green());
  DrawFrame();
  EXPECT_TRUE(PixelIs(15, 5, Color::Black()));
  EXPECT_TRUE(PixelIs(16, 5, Color::Red()));
  EXPECT_TRUE(PixelIs(31, 5, Color::Red()));
  EXPECT_TRUE(PixelIs(32, 5, Color::Black()));
  EXPECT_TRUE(PixelIs(60, 60, Color::Green())) << "the next draw is not clipped";
  // Four vertices for the clipped red box and four for the green one; the skipped box adds none.
  EXPECT_EQ(canvas.DrawList()->VertexCount(), 8);
}

TEST_F(CanvasTest, PopsAStencilMaskAfterItsChildren) {
  Material* push = Stencil(1, CompareFunction::Always, StencilOp::Replace, 0);
  Material* pop = Stencil(1, CompareFunction::Always, StencilOp::Zero, 0);
  Material* inside = Stencil(1, CompareFunction::Equal, StencilOp::Keep, ColorWriteMask::All);
  // The boxes inside both masks cover the whole screen, since -x undoes the offset of their mask.
  // If the first mask were not popped, green would also pass its test there and hide the red.
  for (const auto& [x, color] : {std::pair{0.f, Color::Red()}, {40.f, Color::Green()}}) {
    CanvasRenderer& mask = AddBox(canvas, {x, 0, 20, 20}, Color::White(), push);
    mask.SetHasPopInstruction(true);
    mask.SetPopMaterial(pop);
    AddBox(mask, {-x, 0, 64, 64}, color, inside);
  }
  DrawFrame();
  EXPECT_TRUE(PixelIs(10, 10, Color::Red()));
  // Lies between the two masks, where the stencil is 0 and neither inside box may draw.
  EXPECT_TRUE(PixelIs(30, 10, Color::Black()));
  EXPECT_TRUE(PixelIs(50, 10, Color::Green()));
}

TEST_F(CanvasTest, CoversTheScreenAndMapsPointsInEveryScreenMode) {
  canvas.SetScaleFactor(2);
  // At scale 2 the box fills pixels 8 to 15 across and 16 to 23 up. The checks take its first and
  // last pixel and the one just beside it.
  const RectTransform& rect = *AddBox(canvas, {4, 8, 4, 4}, Color::Red()).GetObject().GetRectTransform();
  Camera& camera = AddPixelCamera();
  // A turned camera shows that the canvas follows the camera's whole placement, as the expected
  // pixels are the same in all three rounds.
  camera.GetTransform().SetEulerAngles({20, 30, 0});
  canvas.SetWorldCamera(&camera);
  canvas.SetPlaneDistance(50);

  for (const auto& [mode, orthographic] : {std::pair{RenderMode::ScreenSpaceOverlay, true},
                                           {RenderMode::ScreenSpaceCamera, true},
                                           {RenderMode::ScreenSpaceCamera, false}}) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(mode) << orthographic);
    canvas.SetRenderMode(mode);
    camera.orthographic = orthographic;
    DrawFrame();
    EXPECT_EQ(canvas.GetRectTransform().Size(), (Vector2{32, 32}));
    EXPECT_TRUE(PixelIs(8, 16, Color::Red()));
    EXPECT_TRUE(PixelIs(15, 23, Color::Red()));
    EXPECT_TRUE(PixelIs(16, 23, Color::Black()));

    // The event camera depends on the render mode, so it is asked for again in each round.
    const Camera* eye = canvas.EventCamera();
    // The screen point lies 2 and 6 pixels from the box's corner; divided by the scale of 2, that
    // is 1 and 3 units.
    const Vector2 local = RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, {10, 22}, eye).value();
    EXPECT_LT(Distance(local, Vector2{1, 3}), 0.01f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rect, {9, 17}, eye));
    // The point is half a unit inside the left edge, so a padding of 1 on that side puts it
    // outside.
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rect, {9, 17}, eye, {1, 0, 0, 0}));
  }
}

TEST_F(CanvasTest, AnOverlayRootIsFittedAgainAfterAnyChangeToItOrItsScale) {
  RectTransform& rect = canvas.GetRectTransform();
  AddBox(canvas, {0, 0, 4, 4}, Color::Red());
  DrawFrame();
  // Position, size and scale of an overlay root belong to the canvas: whatever is set by hand must
  // be gone after the next frame. At a scale factor of 2 the size halves to 32, so that it still
  // covers 64 pixels.
  const struct {
    const char* what;
    std::function<void()> change;
    Vector2 size;
  } cases[] = {
      {"a steady screen", [] {}, {64, 64}},
      {"moved by hand",
       [&] {
         rect.SetPosition({10, 3, 0});
       },
       {64, 64}},
      {"resized by hand",
       [&] {
         rect.SetSizeDelta({5, 5});
       },
       {64, 64}},
      {"scaled by hand",
       [&] {
         rect.SetLocalScale({3, 3, 3});
       },
       {64, 64}},
      {"a new scale factor", [&] { canvas.SetScaleFactor(2); }, {32, 32}},
  };
  for (const auto& [what, change, size] : cases) {
    change();
    DrawFrame();
    EXPECT_EQ(rect.Size(), size) << what;
    EXPECT_EQ(rect.Position(), (Vector3{Screen::Size().x / 2, Screen::Size().y / 2, 0})) << what;
    EXPECT_EQ(rect.WorldScale(), Vector3::One() * canvas.ScaleFactor()) << what;
  }
}

TEST_F(CanvasTest, ANestedCanvasFollowsEveryChangeOfTheCanvasesAboveIt) {
  // Each canvas remembers the one above it; the steps change what is above without touching the nested one.
  canvas.SetSortingOrder(1);
  SceneObject& middle = AddChild(canvas);
  Canvas& nested = *AddChild(*middle.GetRectTransform()).AddComponent<Canvas>();
  Canvas& other = *New<SceneObject>("Other", RectTransform::kType)->AddComponent<Canvas>();
  other.SetSortingOrder(3);
  Canvas* between = nullptr;
  struct Step {
    std::string_view change;
    std::function<void()> make;
    const Canvas* root;
    int order;
  };
  const Step steps[] = {
      {"as made", [] {}, &canvas, 1},
      {"a sorting canvas added above it, while inactive",
       [&] {
         middle.SetActive(false);
         // Added while its object is inactive, and still it gives the nested canvas its order of
         // 2, while the root stays the same.
         between = middle.AddComponent<Canvas>();
         between->SetOverrideSorting(true);
         between->SetSortingOrder(2);
       },
       &canvas, 2},
      {"that canvas gone", [&] { DestroyImmediate(between); }, &canvas, 1},
      {"the object above it moved to another root", [&] { middle.GetTransform().SetParent(&other.GetTransform()); },
       &other, 3},
      {"moved back", [&] { middle.GetTransform().SetParent(&canvas.GetTransform()); }, &canvas, 1},
  };
  for (const auto& [change, make, root, order] : steps) {
    // No frame runs between a change and the checks, so the nested canvas has to give the right
    // answer at once.
    make();
    EXPECT_EQ(&nested.RootCanvas(), root) << change;
    EXPECT_EQ(nested.SortingOrder(), order) << change;
  }
}

TEST_F(CanvasTest, InTheWorldItKeepsItsPlaceAndSortsAmongRenderers) {
  AddPixelCamera();
  canvas.SetRenderMode(RenderMode::WorldSpace);
  // Unlike an overlay root, which is fitted to the screen, this one keeps its own place and covers
  // 10 to 30 on both axes. That leaves pixel 5 black.
  canvas.GetRectTransform().SetLayout({.anchoredPosition = {10, 10}, .sizeDelta = {20, 20}, .pivot = {0, 0}});
  AddBox(canvas, {0, 0, 20, 20}, Color::Red());
  AddQuad({20, 0, 40, 40}, 5, Blended(Color::Green())).sortingOrder = 1;
  DrawFrame();
  EXPECT_TRUE(PixelIs(5, 15, Color::Black()));
  EXPECT_TRUE(PixelIs(15, 15, Color::Red()));
  // Both the canvas and the quad cover this pixel; the quad wins with its sorting order of 1
  // against the canvas's default.
  EXPECT_TRUE(PixelIs(25, 15, Color::Green()));
}

TEST_F(CanvasTest, SnapsToScreenPixelsOnlyWhenPixelPerfect) {
  canvas.SetScaleFactor(2);
  const RectTransform& rect = *AddChild(canvas, {1.1f, 1.4f, 3, 3}).GetRectTransform();
  EXPECT_EQ(RectTransformUtility::PixelAdjustRect(rect, &canvas), rect.GetRect());
  canvas.SetPixelPerfect(true);
  // At scale 2 the corner lies at pixels 2.2 and 2.8, which snap to 2 and 3, or 1 and 1.5 units.
  // Measured from the rectangle's own corner at 1.1 and 1.4, that is -0.1 and 0.1.
  EXPECT_TRUE(Near(RectTransformUtility::PixelAdjustRect(rect, &canvas).Min(), {-0.1f, 0.1f}));
}

TEST_F(CanvasTest, ARendererHasMovedForOneFrame) {
  CanvasRenderer& box = AddBox(canvas, {0, 0, 5, 5}, Color::Red());
  std::vector<bool> seen;
  // Asks twice within one frame, so that a flag cleared by reading it would give false.
  Canvas::WillRenderCanvases().Add([&] { seen.push_back(box.HasMoved() && box.HasMoved()); }, this);
  RunFrames(2);
  // The box itself is not touched, but a new scale on its canvas counts as a move for one frame.
  canvas.SetScaleFactor(2);
  RunFrames(2);
  Canvas::WillRenderCanvases().RemoveOwner(this);
  EXPECT_THAT(seen, testing::ElementsAre(true, false, true, false));
}

}  // namespace
}  // namespace Engine
