/*
 * Builds small windows from JSON, runs frames and checks what reaches the canvas renderers:
 * meshes, materials, clip rectangles and culling, and also what a raycast hits. Open comes first
 * in the tests that use nodes, because the fixture's lookups by path start at the window it
 * stores. Most changes to a node or component show only after RunFrames, so the tests alternate
 * between a change, some frames and a check. The mesh pool, the proxy canvases and the screen size
 * are reached through static calls, outside the window under test. The last test needs no window
 * and reads stored records straight from bytes.
 */
#include "entity/data/com_kinds.h"
#include "entity/data/record_reader.h"
#include "entity/data/rgui_data.h"
#include "entity/nodes/node_tree_state.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/runtime/rgui_game_objects.h"
#include "foundation/time/srp_time.h"
#include "platform/assets/fields/binary_fields.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_group.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/resources/texture.h"
#include "platform/graphics/scene/camera.h"
#include "platform/graphics/screen.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/content/entity_test.h"
#include "tests/ui/graphics/window_json.h"
#include "ui/graphics/images/rgui_image.h"
#include "ui/graphics/images/rgui_picture_attachments.h"
#include "ui/graphics/images/rgui_raw_image.h"
#include "ui/graphics/images/rgui_srp_graphic.h"
#include "ui/graphics/rgui_camera_snapshot.h"
#include "ui/graphics/rgui_graphic_raycaster.h"
#include "ui/graphics/rgui_masks.h"

namespace Quorvel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using MeshPool = RGUIGraphicMeshPool;

// Boxes of this size at the default position reach from -50 to 50 on both axes, which is where the
// expected edges and clip rectangles below come from.
constexpr Vector2 kSize{100, 100};
constexpr std::string_view kImage = R"("Image": {})";

class EntityGraphics : public EntityTest {
 protected:
  // The screen size is static and one test changes it, so it is put back for whichever test runs
  // next.
  ~EntityGraphics() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

  // Builds the window and runs frames, so that a test starts with meshes, materials and clips in
  // place. A second call only points window at the new one: the earlier window stays in the scene
  // unless the test destroys it.
  void Open(const std::vector<std::string>& children) {
    window = &Build(WindowOf(children));
    RunFrames();
  }
  // Paths start below the window root and follow the current parents, so a node that has moved
  // must be looked up under its new path; an empty path means the root.
  RGUINode& Node(std::string_view path) const { return At(*window, path); }
  RGUIImage& ImageAt(std::string_view path) const { return ComAt<RGUIImage>(*window, path, ComType::Image); }
  CanvasRenderer& RendererAt(std::string_view path) const { return *Node(path).canvasRenderer; }

  /// The names under a point that counts from the centre of the screen, front to back.
  static std::vector<std::string> Hits(Vector2 point) {
    PointerEvent event;
    // Pointer positions count from the corner of the screen: on a screen 720 wide, x = 361 becomes
    // 721 and lies just outside.
    event.position = point + Screen::Size() / 2;
    std::vector<RaycastResult> results;
    Raycasters::RaycastAll(event, results);
    std::vector<std::string> names;
    for (const RaycastResult& result : results) names.push_back(result.gameObject->Name());
    return names;
  }

  Ref<RGUINode> window;
};

TEST_F(EntityGraphics, OneThatIsForcedOffRebuildsOnlyWhenTheLastReasonIsGone) {
  Open({Box("A", {}, kSize, kImage)});
  RGUIImage& image = ImageAt("A");
  // Fetches the mesh anew at each call, so it shows whether the renderer still holds the old
  // shape. Vertex 2 lies on the right edge: x = 50 for a width of 100.
  const auto right = [&] { return RendererAt("A").GetMesh()->Positions()[2].x; };
  image.SetIsForceRenderingOff(true, ForceRenderingOffType::Toggle);
  image.SetIsForceRenderingOff(true, ForceRenderingOffType::Attach);
  EXPECT_TRUE(RendererAt("A").Cull()) << "at once";

  // Resized while two reasons keep the image off. With only Toggle gone the edge must stay at 50;
  // once Attach goes as well, the rebuild moves it to 300 / 2 = 150.
  Node("A").rectTransform->SetSizeDelta({300, 100});
  image.SetIsForceRenderingOff(false, ForceRenderingOffType::Toggle);
  RunFrames();
  EXPECT_TRUE(RendererAt("A").Cull());
  EXPECT_EQ(right(), 50);

  image.SetIsForceRenderingOff(false, ForceRenderingOffType::Attach);
  RunFrames();
  EXPECT_FALSE(RendererAt("A").Cull());
  EXPECT_EQ(right(), 150);
}

TEST_F(EntityGraphics, ChoosesItsMaterialAndRevertsToTheFirst) {
  Open({Box("White", {}, kSize, kImage), Box("Tinted", {}, kSize, Fill("#FF0000"))});
  // An image without a tint gets the white material, a coloured one the general default.
  EXPECT_EQ(RendererAt("White").GetMaterial(), &RGUICore::DefaultWhiteMaterial());
  EXPECT_EQ(RendererAt("Tinted").GetMaterial(), &RGUICore::DefaultMaterial());

  Material* second = RGUICore::DefaultMaterial().Clone();
  // Two materials are set in a row, so that a revert which merely stepped back by one would end at
  // the first clone and not at the default.
  ImageAt("White").SetMaterial(RGUICore::DefaultMaterial().Clone());
  ImageAt("White").SetMaterial(second);
  RunFrames();
  EXPECT_EQ(RendererAt("White").GetMaterial(), second);
  ImageAt("White").RevertMaterial();
  RunFrames();
  EXPECT_EQ(RendererAt("White").GetMaterial(), &RGUICore::DefaultWhiteMaterial());
}

TEST_F(EntityGraphics, ARawImageGivesItsMeshBackWithItsTexture) {
  Open({Box("Raw", {}, kSize, R"("RawImage": {})")});
  auto& raw = ComAt<RGUIRawImage>(*window, "Raw", ComType::RawImage);
  Texture* texture = New<Texture2D>(Picture::Filled(2, 2, Color32::White()));
  raw.SetTexture(texture);
  RunFrames();
  EXPECT_NE(RendererAt("Raw").GetMesh(), nullptr);

  // Destroyed while still assigned, so the image's texture already compares equal to null when
  // null is set. A setter that returned early on equal values would keep the mesh.
  DestroyImmediate(texture);
  raw.SetTexture(nullptr);
  RunFrames();
  EXPECT_EQ(RendererAt("Raw").GetMesh(), nullptr) << "although the old texture already read as none";
  // Counts the whole pool, so the mesh must really have been given back and not just taken off the
  // renderer.
  EXPECT_EQ(MeshPool::GetCounters().totalGraphicMeshCount, 0);
}

TEST_F(EntityGraphics, StencilVariantsAreSharedAndGoWithTheirLastUser) {
  const std::string mask = R"("Image": {}, "Mask": {})";
  Open({Box("Outer", {}, kSize, mask,
            {Box("Inner", {}, kSize, mask, {Box("A", {}, kSize, kImage), Box("B", {}, kSize, kImage)})})});
  // Held through Ref, which reads as false once the material is destroyed; that is how the end of
  // the test sees it go.
  const Ref<Material> variant = RendererAt("Outer/Inner/A").GetMaterial();
  EXPECT_EQ(variant, RendererAt("Outer/Inner/B").GetMaterial());
  // Two masks surround A, and each takes one stencil bit: 1 + 2 = 3.
  EXPECT_EQ(variant->GetInt(PropertyId("_StencilReadMask")), 3);
  const Ref<Material> pop = RendererAt("Outer").GetPopMaterial();

  // Takes A out of both masks. It must fall back to the plain material, while B still uses the
  // variant and keeps it alive.
  Node("Outer/Inner/A").SetTransformParent(*window, false);
  RunFrames();
  EXPECT_EQ(RendererAt("A").GetMaterial(), &RGUICore::DefaultWhiteMaterial());
  EXPECT_TRUE(variant);
  RGUIGameObjects::Destroy(Node("Outer").GetGameObject());
  // Destroy alone does not finish the work; the materials are checked after the queue has drained.
  Drain();
  EXPECT_FALSE(variant);
  EXPECT_FALSE(pop);
}

TEST_F(EntityGraphics, AMaterialWithoutStencilPropertiesIsDrawnUnmaskedAndOnce) {
  // Announced before the frame in which the message appears.
  ExpectLog("Material plain doesn't have _Stencil property");
  Open({Box("Mask", {}, kSize, R"("Image": {}, "Mask": {})")});
  auto* plain = New<Material>();
  plain->SetName("plain");
  ImageAt("Mask").SetMaterial(plain);
  RunFrames();
  EXPECT_EQ(RendererAt("Mask").GetMaterial(), plain);
  // A pop instruction would draw the graphic a second time to clear the stencil, which has no use
  // when the material never wrote to it.
  EXPECT_FALSE(RendererAt("Mask").HasPopInstruction());
}

TEST_F(EntityGraphics, AnEmptyClipCullsTheChildrenAndANewcomerTakesTheClip) {
  // Padding runs left, bottom, right, top. Shut is 100 wide, so its clip would run from -50 + 60 =
  // 10 to 50 - 60 = -10 and is empty. Open's runs from (-50 + 10, -50 + 20) to (50 - 30, 50 - 40),
  // that is, from (-40, -30) to (20, 10).
  Open({Box("Shut", {}, kSize, R"("Image": {}, "RectMask2D": {"padding": [60, 0, 60, 0]})",
            {Box("A", {}, kSize, kImage)}),
        Box("Open", {}, kSize, R"("RectMask2D": {"padding": [10, 20, 30, 40]})")});
  // The mask's own image is not subject to the clip that it sets for its children.
  EXPECT_FALSE(RendererAt("Shut").Cull());
  EXPECT_TRUE(RendererAt("Shut/A").Cull());

  Node("Shut/A").SetTransformParent(Node("Open"), false);
  RunFrames();
  EXPECT_FALSE(RendererAt("Open/A").Cull());
  EXPECT_EQ(RendererAt("Open/A").ClipRect(), Rect::MinMax(-40, -30, 20, 10));

  // The pools are filled and two frames run before the counter exists, so that it sees only frames
  // at rest and not the work left over from the move.
  FillPools();
  RunFrames(2);
  const AllocationCounter allocations;
  RunFrames(3);
  EXPECT_EQ(allocations.Count(), 0);
  EXPECT_FALSE(Node("Open/A").HasFlag(RGUINodeFlag::Dirty)) << "a mask at rest queues nothing";
}

// A graphic that the clip hides by far builds its mesh when the clip first shows it, in that frame; one beside the
// clip builds it at once. None of them is culled meanwhile, and a mask switched off lets all build.
TEST_F(EntityGraphics, WhatTheClipHidesByFarIsMeshedOnceItShows) {
  // The clip reaches from -50 to 50. Beside starts at y = 100, a gap of 50, which is less than its
  // height of 100. Far starts at 350, a gap of 300, and has to wait.
  Open({Box("Mask", {}, kSize, R"("RectMask2D": {})",
            {Box("Content", {}, kSize, "",
                 {Box("Seen", {}, kSize, kImage), Box("Beside", {0, 150}, kSize, kImage),
                  Box("Far", {0, 400}, kSize, kImage), Box("Farther", {0, 800}, kSize, kImage)})})});
  const auto meshed = [&](const char* path) { return RendererAt(path).GetMesh() != nullptr; };
  EXPECT_TRUE(meshed("Mask/Content/Seen"));
  EXPECT_TRUE(meshed("Mask/Content/Beside")) << "within its own size of the clip";
  EXPECT_FALSE(meshed("Mask/Content/Far"));
  // Waiting is not culling: the renderer has no mesh yet, but is not marked as culled either.
  EXPECT_FALSE(RendererAt("Mask/Content/Far").Cull());

  // Only the parent moves, so the wait must be judged by where Far ends up: 400 - 400 = 0, in the
  // middle of the clip. Farther comes to 400 and goes on waiting.
  Node("Mask/Content").rectTransform->SetAnchoredPosition({0, -400});
  RunFrames();
  EXPECT_TRUE(meshed("Mask/Content/Far")) << "scrolled into view";
  const CanvasRenderer& seen = RendererAt("Mask/Content/Seen");
  // Checked first because two missing materials would also compare equal below.
  ASSERT_NE(seen.GetMaterial(), nullptr);
  EXPECT_EQ(RendererAt("Mask/Content/Far").GetMaterial(), seen.GetMaterial()) << "with its material";
  EXPECT_EQ(RendererAt("Mask/Content/Far").GetTexture(), seen.GetTexture());

  EXPECT_FALSE(meshed("Mask/Content/Farther"));
  ComAt<RGUIRectMask2D>(*window, "Mask", ComType::RectMask2D).SetIsEnabled(false);
  RunFrames(2);
  EXPECT_TRUE(meshed("Mask/Content/Farther")) << "its mask switched off";
  EXPECT_EQ(RendererAt("Mask/Content/Farther").GetMaterial(), seen.GetMaterial());
}

// The wait test takes a node's box through a scale on either side of the mask: one below it brings Far into view.
TEST_F(EntityGraphics, WhatWaitsForTheClipFollowsAScaleAboveOrBelowTheMask) {
  struct Case {
    const char* why;
    const char* scaled;
    bool farShows;
  };
  for (const auto& [why, scaled, farShows] :
       {Case{"content scaled down", "Mask/Content", true}, Case{"mask scaled down", "Mask", false}}) {
    Open({Box("Mask", {}, kSize, R"("RectMask2D": {})",
              {Box("Content", {}, kSize, "",
                   {Box("Seen", {}, kSize, kImage), Box("Far", {0, 400}, kSize, kImage),
                    Box("Farther", {0, 800}, kSize, kImage)})})});
    // Scaling the content brings Far to y = 40, inside the clip of -50 to 50, and Farther to 80,
    // whose box starts at 75: a gap of 25 against a height of 10. Scaling the mask shrinks the
    // clip to -5 to 5 as well, so Far at 40 is still 30 away.
    Node(scaled).transform->SetLocalScale({0.1F, 0.1F, 1});
    RunFrames();
    const auto meshed = [&](const char* path) { return RendererAt(path).GetMesh() != nullptr; };
    EXPECT_TRUE(meshed("Mask/Content/Seen")) << why;
    EXPECT_EQ(meshed("Mask/Content/Far"), farShows) << why;
    EXPECT_FALSE(meshed("Mask/Content/Farther")) << why << ": its box by far from the clip";
    // Open does not remove the previous window, so each case clears its own away before the next
    // one starts.
    RGUIGameObjects::Destroy(window->GetGameObject());
    RunFrames();
  }
}

TEST_F(EntityGraphics, TheFrameThatOpensAWindowUnderAMaskLeavesNothingForTheNext) {
  Open({Box("Mask", {}, kSize, R"("RectMask2D": {})",
            {Box("Content", {}, kSize, "", {Box("Seen", {}, kSize, kImage), Box("Far", {0, 400}, kSize, kImage)})})});
  EXPECT_TRUE(NodeTreeDetail::tree.dirtyList.empty()) << "the clip reached each node before the render pass did";
  // A copy and not a reference, since the mask's rectangle changes further down and is compared
  // with this one.
  const Rect clip = Node("Mask").clipRect;
  // Content draws nothing itself, yet it must carry the clip on to the nodes below it.
  EXPECT_EQ(Node("Mask/Content").clipRect, clip);
  for (const char* path : {"Mask/Content/Seen", "Mask/Content/Far"}) {
    EXPECT_EQ(Node(path).clipRect, clip) << path;
    EXPECT_EQ(RendererAt(path).ClipRect(), clip) << path;
  }

  Node("Mask").rectTransform->SetAnchoredPosition({0, 50});
  RunFrames();
  EXPECT_NE(Node("Mask").clipRect, clip);
  // The renderer is compared with the mask's new rectangle, so a clip that changed on the node but
  // never reached the renderer would fail here.
  EXPECT_EQ(RendererAt("Mask/Content/Seen").ClipRect(), Node("Mask").clipRect) << "a moved mask clips anew";
}

TEST_F(EntityGraphics, HitsComeFrontToBackAndRespectGroupsMasksAndFacing) {
  // Back fills the screen and comes first, so it lies behind everything and ends the list at each
  // point on the screen. Deaf covers Front but takes no rays.
  Open({Box("Back", {}, {720, 1280}, kImage), Box("Front", {}, kSize, kImage),
        Box("Deaf", {}, kSize, R"("Image": {"raycastTarget": false})"), Box("Turned", {0, 200}, {200, 20}, kImage),
        Box("Reversed", {0, 400}, kSize, kImage),
        Box("Blocked", {0, -200}, kSize, R"("Image": {}, "CanvasGroup": {"blocksRaycasts": false})",
            {Box("Exempt", {100, 0}, kSize, R"("Image": {}, "CanvasGroup": {"ignoreParentGroups": true})")}),
        Box("Mask", {0, -400}, kSize, R"("Image": {}, "RectMask2D": {"padding": [20, 0, 0, 0]})",
            {Box("Wide", {}, {400, 50}, kImage), Box("Free", {-150, 0}, kSize, R"("Image": {"maskable": false})")})});
  // Upright, the 200 by 20 box covers y = 100 to 300 and x = -10 to 10. So (0, 280) hits it, and
  // (80, 200), which lay inside before the turn, does not.
  Node("Turned").transform->SetLocalEulerAngles({0, 0, 90});
  Node("Reversed").transform->SetLocalEulerAngles({0, 180, 0});

  struct Case {
    const char* why;
    Vector2 point;
    std::vector<std::string> names;
  };
  // Run again for each way of drawing the canvas, with the same points and names. It runs frames
  // first, so that the turned nodes or the new camera settings are in force.
  const auto check = [] {
    RunFrames();
    for (const Case& c :
         {Case{"by depth", {}, {"Front", "Back"}}, Case{"along a turned node", {0, 280}, {"Turned", "Back"}},
          Case{"beside it", {80, 200}, {"Back"}}, Case{"facing away", {0, 400}, {"Back"}},
          Case{"a group that lets rays through", {0, -200}, {"Back"}},
          Case{"a group that ignores that one", {100, -200}, {"Exempt", "Back"}},
          Case{"inside a mask", {0, -400}, {"Wide", "Mask", "Back"}}, Case{"in its padding", {-40, -400}, {"Back"}},
          Case{"outside it", {-150, -400}, {"Free", "Back"}}, Case{"off the screen", {361, 0}, {}}}) {
      EXPECT_EQ(Hits(c.point), c.names) << c.why;
    }
  };
  check();

  // With a world camera the canvas stands in the scene at a distance of 30, and pointer positions
  // have to go through the camera; neither projection may change what is hit.
  auto& camera = *New<SceneObject>("Camera")->AddComponent<Camera>();
  window->canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  window->canvas->SetWorldCamera(&camera);
  window->canvas->SetPlaneDistance(30);
  for (const bool isOrthographic : {true, false}) {
    SCOPED_TRACE(isOrthographic ? "orthographic" : "perspective");
    camera.orthographic = isOrthographic;
    check();
  }
}

TEST_F(EntityGraphics, AClipFollowsEveryChangeOfTheRectanglesItComesFrom) {
  Open({Box("Outer", {}, kSize, R"("RectMask2D": {})",
            {Box("Inner", {30, 0}, kSize, R"("RectMask2D": {})", {Box("A", {}, kSize, kImage)})})});
  auto& outer = ComAt<RGUIRectMask2D>(*window, "Outer", ComType::RectMask2D);
  // The cases build on each other, so their order matters: every change acts on the rectangles
  // that the previous ones left behind.
  const struct {
    const char* what;
    std::function<void()> change;
    Rect clip;
  } cases[] = {
      {"at rest", [] {}, Rect::MinMax(-20, -50, 50, 50)},
      {"the inner mask grows where it stands",
       [&] {
         Node("Outer/Inner").rectTransform->SetSizeDelta({160, 100});
       },
       Rect::MinMax(-50, -50, 50, 50)},
      {"both move with the outer one",
       [&] {
         Node("Outer").rectTransform->SetAnchoredPosition({10, 0});
       },
       Rect::MinMax(-40, -50, 60, 50)},
      {"the outer mask is switched off", [&] { outer.SetIsEnabled(false); }, Rect::MinMax(-40, -50, 120, 50)},
      {"the inner one is stretched from above",
       [&] {
         Node("Outer").rectTransform->SetLocalScale({2, 1, 1});
       },
       Rect::MinMax(-90, -50, 230, 50)},
      {"the outer mask is on again", [&] { outer.SetIsEnabled(true); }, Rect::MinMax(-90, -50, 110, 50)},
  };
  for (const auto& [what, change, clip] : cases) {
    change();
    RunFrames();
    EXPECT_EQ(RendererAt("Outer/Inner/A").ClipRect(), clip) << what;
  }
}

TEST_F(EntityGraphics, ThePointForClipRectanglesIsInReferenceUnits) {
  // The reference area is 720 by 1280, and the larger of the two ratios sets the scale: 1280 / 500
  // = 2.56 beats 720 / 1000. The view is then 2560 by 1280 units, and its upper right corner lies
  // at half of that from the centre.
  Screen::SetSize(1000, 500);
  EXPECT_EQ(RGUIGraphicRaycaster::ViewPointToUIPoint({1, 1}), Vector2(1280, 640));
  // Here the width decides: 720 / 250 = 2.88 makes the view 720 by 2880, so the upper left corner
  // is at (-360, 1440).
  Screen::SetSize(250, 1000);
  EXPECT_EQ(RGUIGraphicRaycaster::ViewPointToUIPoint({0, 1}), Vector2(-360, 1440));
}

TEST_F(EntityGraphics, RegistrationFollowsTheSwitchTheCanvasAndTheEnd) {
  Open({Box("A", {}, kSize, kImage), Box("Mute", {}, kSize, R"("Canvas": {})")});
  // The raycaster sits on the window root and lists the graphics of that canvas; Mute has a canvas
  // of its own.
  const auto& raycaster = ComAt<RGUIGraphicRaycaster>(*window, "", ComType::GraphicRaycaster);
  RunFrames();
  ImageAt("A").SetRaycastTarget(false);
  RunFrames();
  EXPECT_THAT(Hits({}), ElementsAre("A")) << "the switch does not queue the node";
  // Registration is brought up to date when a queued node is processed, so a bare change of the
  // switch needs this call to take effect.
  RGUINodeTree::SetDirty(&Node("A"));
  RunFrames();
  EXPECT_THAT(Hits({}), IsEmpty());

  ImageAt("A").SetRaycastTarget(true);
  Node("A").SetTransformParent(Node("Mute"), false);
  RunFrames();
  EXPECT_THAT(Hits({}), IsEmpty()) << "that canvas has no raycaster";
  Node("Mute/A").SetTransformParent(*window, false);
  RunFrames();
  EXPECT_THAT(Hits({}), ElementsAre("A"));

  ImageAt("A").SetIsEnabled(false);
  RunFrames();
  EXPECT_THAT(Hits({}), IsEmpty());
  RGUIGameObjects::Destroy(Node("A").GetGameObject());
  RunFrames();
  // Asks the list itself, because an entry left behind by a destroyed node need not show up among
  // the hits.
  EXPECT_EQ(raycaster.RaycastNodeCount(), 0);
}

TEST_F(EntityGraphics, GraphicsLeaveTheRaycasterFromAnyPlace) {
  Open({Box("A", {}, kSize, kImage), Box("B", {}, kSize, kImage), Box("C", {}, kSize, kImage),
        Box("D", {}, kSize, kImage)});
  auto& raycaster = ComAt<RGUIGraphicRaycaster>(*window, "", ComType::GraphicRaycaster);
  RunFrames();
  ASSERT_THAT(Hits({}), ElementsAre("D", "C", "B", "A"));
  raycaster.AddRaycastNode(ImageAt("B"));
  EXPECT_EQ(raycaster.RaycastNodeCount(), 4) << "joining again adds nothing";

  // Each leaves from another place in the list: the middle, the place the last one took, the front.
  struct Step {
    const char* name;
    std::vector<std::string> hits;
  };
  // Hits must still come in order of depth after every removal, whatever order the list is left
  // in; the count shows that exactly one entry went each time.
  for (const auto& [name, hits] : {Step{"B", {"D", "C", "A"}}, Step{"D", {"C", "A"}}, Step{"A", {"C"}}}) {
    RGUIGameObjects::Destroy(Node(name).GetGameObject());
    RunFrames();
    EXPECT_EQ(Hits({}), hits) << name << " left";
    EXPECT_EQ(raycaster.RaycastNodeCount(), std::ssize(hits)) << name << " left";
  }
}

TEST_F(EntityGraphics, ProxiesShareCanvasesAndArePooledUpToALimit) {
  constexpr int kCount = 40;
  const auto badge = [](int order) {
    return fmt::format(R"("Image": {{"useOverrideCanvas": true, "overrideCanvasOrder": {}}})", order);
  };
  std::vector<std::string> badges;
  // Box 0 gets order 7 and the other 39 get order 5. Each stands 5 units to the right of the one
  // before, so no two proxies share a position.
  for (int i = 0; i < kCount; ++i) badges.push_back(Box(std::to_string(i), {i * 5.f, 0}, kSize, badge(i ? 5 : 7)));
  // Renames the real layer and puts a canvas called UILayer beside it, so that the override
  // canvases are created under a layer that is itself a canvas.
  UILayer()->GetObject().SetName("Windows");
  Build(Box("UILayer", {}, {}, R"("Canvas": {})"), UILayer()->Parent());
  Open(badges);
  EXPECT_EQ(RGUISrpGraphics::GetOverrideCanvas(7)->SortingOrder(), 7) << "also under a layer that is a canvas";
  const auto proxyCount = [](std::string_view order) {
    return SceneObject::Find(fmt::format("GameRoot/UILayer/GraphicCanvas_{}", order))->GetTransform().ChildCount();
  };
  EXPECT_EQ(proxyCount("5"), kCount - 1);
  EXPECT_EQ(proxyCount("7"), 1);
  // The node's own renderer stays empty, and the proxy shows the very same mesh; with both filled
  // the image would be drawn twice.
  EXPECT_EQ(RendererAt("1").GetMesh(), nullptr);
  EXPECT_EQ(ImageAt("1").Proxy()->GetMesh(), ImageAt("1").GetMesh());

  // Neither has moved, but each gets the other's proxy.
  for (const bool isEnabled : {false, true}) {
    ImageAt("1").SetIsEnabled(isEnabled);
    ImageAt("9").SetIsEnabled(isEnabled);
    RunFrames(2);
  }
  EXPECT_EQ(ImageAt("9").Proxy()->node->transform->Position(), Node("9").transform->Position());

  window->SetGoActive(false);
  Drain();
  // The limit holds for both canvases together: of the 40 proxies that fall idle, only that many
  // remain.
  EXPECT_EQ(proxyCount("5") + proxyCount("7"), RGUISrpGraphics::kMostIdleProxies);
  window->SetGoActive(true);
  Restart();
  Open(badges);
  // The window opened after the restart needs 39 proxies again, and none from before may still be
  // counted.
  EXPECT_EQ(proxyCount("5"), kCount - 1);
}

TEST_F(EntityGraphics, IdleSharedMeshesGoTwoAFrameOnceTheirTimeIsUp) {
  // Takes an identifier from the pool and fills it. It must then go either to a shared mesh or
  // back to the pool, or the identifier count at the end would be off.
  const auto identifierOf = [](int number, float part = 0) -> RGUIGraphicMeshIdentifier& {
    RGUIGraphicMeshIdentifier& identifier = MeshPool::AllocateMeshIdentifier();
    identifier.ints.push_back(number);
    identifier.floats.push_back(part);
    return identifier;
  };
  const auto find = [&](int number, float part) {
    RGUIGraphicMeshIdentifier& identifier = identifierOf(number, part);
    RGUIGraphicMesh* found = MeshPool::TryGetSharedMesh(identifier);
    // Given back whether or not a mesh was found, since the lookup only compares with it.
    MeshPool::ReleaseMeshIdentifier(identifier);
    return Ref(found);
  };
  const MeshPool::Counters& counters = MeshPool::GetCounters();
  // Each mesh is released straight after its creation, so all 20 are idle but can still be found
  // by identifier.
  for (int i = 0; i < 20; ++i) MeshPool::ReleaseMesh(&MeshPool::CreateSharedMesh(identifierOf(i)));
  RunFrames(5, 10);
  EXPECT_EQ(counters.totalSharedGraphicMeshCount, 20);
  // The shared mesh was stored with 0. A tiny number must not match it, but negative zero must.
  EXPECT_FALSE(find(3, 1e-30f));
  // A successful lookup takes a use of the mesh, which keeps this one out of the cleanup below.
  const Ref<RGUIGraphicMesh> revived = find(3, -0.f);

  // One long frame makes the idle meshes due, yet only two go: 20 - 2 = 18. The other 17 idle ones
  // need nine more frames, and the 20 below are ample.
  RunFrames(1, 1000);
  EXPECT_EQ(counters.totalSharedGraphicMeshCount, 18);
  RunFrames(20);
  EXPECT_EQ(counters.totalIdentifierCount, 1);
  EXPECT_EQ(counters.totalGraphicMeshCount, 1);

  ExpectLog("引用计数小于0, -1");
  // The first release returns the use taken by the lookup; the second has none to return, brings
  // the count to -1 and causes the expected message.
  MeshPool::ReleaseMesh(&*revived);
  MeshPool::ReleaseMesh(&*revived);
  MeshPool::OnDebugUseSharedSucc();
  const int successes = counters.totalUseSharedSuccCount;
  Restart();
  EXPECT_FALSE(revived);
  EXPECT_FALSE(find(3, 0));
  // The lookup just above allocated an identifier and gave it back, so zero here also shows that a
  // failed search leaves nothing behind.
  EXPECT_EQ(std::tuple(counters.totalIdentifierCount, counters.totalSharedGraphicMeshCount), std::tuple(0, 0));
  EXPECT_EQ(counters.totalUseSharedSuccCount, successes) << "successes count on over a restart";
}

TEST_F(EntityGraphics, IdentifiersAgreeOnFloatsWithinAMillionth) {
  const auto identifier = [](std::vector<int32_t> ints, std::vector<float> floats) {
    RGUIGraphicMeshIdentifier made;
    made.ints = std::move(ints);
    made.floats = std::move(floats);
    return made;
  };
  const struct {
    const char* why;
    RGUIGraphicMeshIdentifier other;
    bool isEqual;
  } cases[] = {
      {"the same", identifier({1}, {100}), true},
      {"the next float up", identifier({1}, {std::nextafter(100.f, 200.f)}), true},
      {"within a millionth", identifier({1}, {100.00009f}), true},
      {"beyond a millionth", identifier({1}, {100.0002f}), false},
      {"another int", identifier({2}, {100}), false},
      {"one float more", identifier({1}, {100, 0}), false},
  };
  const RGUIGraphicMeshIdentifier base = identifier({1}, {100});
  for (const auto& [why, other, isEqual] : cases) EXPECT_EQ(base.Equals(other), isEqual) << why;
  EXPECT_TRUE(identifier({}, {0}).Equals(identifier({}, {-0.f})));
  EXPECT_FALSE(identifier({}, {0}).Equals(identifier({}, {1e-30f}))) << "near zero the floor is tiny";
}

/// Reads a record that must end with its bytes, from a blob whose colour 1 is red and whose vector 1 is (1, 2, 3, 4).
template <class Item>
Item ReadRecord(const Bytes& bytes) {
  RGUIData data;
  // Records hold an index into these pools and not the value itself, so reading index 1 yields an
  // entry that differs from the one at 0.
  data.colorPool = {Color::White(), Color::Red()};
  data.float4Pool = {{}, {1, 2, 3, 4}};
  ByteReader in(bytes);
  BinaryFieldReader binary(in);
  RecordReader reader(binary, data);
  Item item;
  item.Describe(reader);
  // Bytes left over fail as well as bytes missing, so a field read with the wrong width is noticed
  // even where the values happen to fit.
  EXPECT_TRUE(binary.Ok() && in.Remaining() == 0);
  return item;
}

TEST_F(EntityGraphics, RecordsHaveTheirStoredLayout) {
  // Numbers are stored low byte first: 0xfe, 0xff is -2 in 16 bits, and 0, 0, 0, 0x3f is the float
  // 0.5.
  const auto image = ReadRecord<ImageItem>({1, 0, 9, 0, 3, 1, 2, 0, 0, 0, 0, 0x3f, 2, 1, 0xfe, 0xff, 1});
  EXPECT_EQ(std::tuple(image.color, image.materialId, image.type), std::tuple(Color::Red(), 9, ImageType::Filled));
  EXPECT_EQ(std::tuple(image.maskable, image.maskStencilable, image.raycastTarget), std::tuple(true, false, false));
  EXPECT_EQ(std::tuple(image.fill.amount, image.fill.method, image.overrideCanvasOrder, image.preserveAspect),
            std::tuple(0.5f, FillMethod::Radial90, -2, true));
  // This image takes 15 bytes where the filled one took 17, so the length of a record depends on
  // what it holds, and the last byte must still be found.
  EXPECT_TRUE(ReadRecord<ImageItem>({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}).preserveAspect);

  const auto circle = ReadRecord<CircleImageItem>({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 8, 0, 50, 0, 7, 0});
  EXPECT_EQ(std::tuple(circle.fan.segmentCount, circle.fan.fillPercent, circle.overrideCanvasOrder),
            std::tuple(8, 50, 7));
  const auto raw = ReadRecord<CircleRawImageItem>({0, 0, 0, 0, 0, 0, 1, 8, 0, 50, 0});
  EXPECT_EQ(std::tuple(raw.raycastTarget, raw.fan.segmentCount, raw.fan.fillPercent), std::tuple(true, 8, 50));

  EXPECT_EQ(ReadRecord<RectMask2DItem>({1, 0, 0, 0}).padding, Vector4(1, 2, 3, 4));
  const auto sprite = ReadRecord<SpriteAttachItem>({5, 0, 0, 0, 6, 0, 0, 0, 1});
  EXPECT_EQ(std::tuple(sprite.guidStrId, sprite.materialId, sprite.useAtlas), std::tuple(5, 6, true));
  // The final byte is the percentage itself: 70 reads as Percent70.
  const auto snapshot = ReadRecord<UICameraSnapshotF4Item>({0, 0, 0, 0x40, 3, 0, 0, 0, 70});
  EXPECT_EQ(std::tuple(snapshot.gaussianMaxRadius, snapshot.iteration, snapshot.rtSise),
            std::tuple(2.f, 3, RtDimensionSize::Percent70));
  EXPECT_EQ(ReadRecord<ImageAttachItem>({0, 0, 0, 0, 0, 0, 0, 0, 2}).useAliasAtlasType, AliasAtlasType::MainUITask);
  EXPECT_TRUE(ReadRecord<RawImageAttachItem>({0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}).isSyncLoad);
}

}  // namespace
}  // namespace Quorvel
