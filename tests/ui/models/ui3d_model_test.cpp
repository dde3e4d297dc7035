#include "ui/models/ui3d_model.h"
#include "foundation/tables/game_layers.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/canvas/canvases.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/particles/particle_system.h"
#include "platform/particles/particle_system_renderer.h"
#include "tests/support/pixel_test.h"
#include "ui/models/ui3d_model_core.h"
#include "ui/order/ui_override_order.h"
#include "widgets/graphics/canvas/canvas_scaler.h"

namespace Quorvel {
namespace {

SceneObject& Child(Transform& parent, std::string_view name) {
  SceneObject& object = *New<SceneObject>(name, RectTransform::kType);
  object.GetTransform().SetParent(&parent, false);
  object.GetRectTransform()->SetLayout({{0, 0}, {0, 0}, {0, 0}, {64, 64}, {0, 0}});
  return object;
}

/// A box of the canvas that `parent` draws into, from the bottom left of the 64 by 64 screen.
void AddBox(Transform& parent, Rect area, Color color) {
  Mesh& mesh = *New<Mesh>();
  const Vector3 corners[] = {{area.x, area.y},
                             {area.x, area.y + area.height},
                             {area.x + area.width, area.y + area.height},
                             {area.x + area.width, area.y}};
  const uint32_t indices[] = {0, 1, 2, 2, 3, 0};
  mesh.SetPositions(corners);
  mesh.SetIndices(indices);
  auto& renderer = *Child(parent, "Box").AddComponent<CanvasRenderer>();
  renderer.SetMesh(&mesh);
  renderer.SetMaterial(&Canvas::DefaultMaterial());
  renderer.SetColor(color);
}

class UI3DModelTest : public PixelTest {
 protected:
  UI3DModelTest() {
    Canvases::Install();
    OverrideOrderGroupMgr::Instance().OnGameStartup();
  }
  ~UI3DModelTest() override { OverrideOrderGroupMgr::Instance().OnGameStop(); }
};

// The window's own canvas draws red at the left, the model a green quad across the middle, and a canvas in front of
// it blue at the right: the model covers the red, and the blue covers the model.
TEST_F(UI3DModelTest, AModelDrawsBetweenItsWindowsCanvases) {
  Camera& camera = AddPixelCamera();
  SceneObject& window = *New<SceneObject>("Window", RectTransform::kType);
  auto& canvas = *window.AddComponent<Canvas>();
  canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
  canvas.SetWorldCamera(&camera);
  canvas.SetPlaneDistance(50);
  canvas.SetSortingOrder(10);
  // Set before it is enabled, which is when it scales the canvas.
  window.SetActive(false);
  window.AddComponent<CanvasScaler>()->referenceResolution = {64, 64};
  window.SetActive(true);
  AddBox(window.GetTransform(), {0, 0, 32, 64}, Color::Red());

  SceneObject& holder = Child(window.GetTransform(), "Model");
  MeshRenderer& quad = AddQuad({16, 16, 32, 32}, 45, Blended(Color::Green()));
  quad.GetTransform().SetParent(&holder.GetTransform(), true);
  auto& model = *holder.AddComponent<UI3DModel>();

  SceneObject& front = Child(window.GetTransform(), "Front");
  front.AddComponent<Canvas>();
  front.AddComponent<UIOverrideOrder>();
  AddBox(front.GetTransform(), {40, 0, 24, 64}, Color::Blue());

  // The group renumbers in its update, which the older framework's scheduler runs once a frame.
  RunFrames(2);
  OverrideOrderGroupMgr::Instance().Update();
  DrawFrame();
  EXPECT_EQ(quad.GetObject().Layer(), GameLayers::UI3D());
  EXPECT_EQ(quad.sortingOrder, 11);
  EXPECT_TRUE(PixelIs(8, 32, Color::Red()));
  EXPECT_TRUE(PixelIs(24, 32, Color::Green())) << "over the window's canvas";
  EXPECT_TRUE(PixelIs(44, 32, Color::Blue())) << "under the canvas in front";
  EXPECT_TRUE(PixelIs(36, 32, Color::Green()));

  // Given back, it sorts as it did before: behind the window.
  model.SetEnabled(false);
  EXPECT_EQ(quad.GetObject().Layer(), 0);
  quad.sortingOrder = 0;
  DrawFrame();
  EXPECT_TRUE(PixelIs(24, 32, Color::Red()));
}

TEST_F(UI3DModelTest, NumbersRenderersByRecordedOrderWithinTheBand) {
  SceneObject& root = *New<SceneObject>("Model");
  const auto addMesh = [&](int order) {
    SceneObject& object = *New<SceneObject>("Mesh");
    object.GetTransform().SetParent(&root.GetTransform(), false);
    auto& renderer = *object.AddComponent<MeshRenderer>();
    renderer.sortingOrder = order;
    return &renderer;
  };
  Renderer* meshes[] = {addMesh(0), addMesh(0), addMesh(5)};
  SceneObject& effect = *New<SceneObject>("Effect");
  effect.GetTransform().SetParent(&root.GetTransform(), false);
  effect.AddComponent<ParticleSystem>();
  Renderer* particles = effect.AddComponent<ParticleSystemRenderer>();

  UI3DModelCore core;
  core.TakeInRenderers(root);
  EXPECT_EQ(particles->GetObject().Layer(), GameLayers::UI3DEffect());
  const struct {
    const char* why;
    int order, maxOrder, fixed;
    std::array<int, 4> orders;
    int incOrder;
  } cases[] = {
      {"equal orders share one, particles come last", 100, 120, 0, {100, 100, 101, 102}, 2},
      {"never past the band's last order but one", 118, 120, 0, {118, 118, 119, 119}, 2},
      {"a fixed order is not capped and takes no steps", 118, 120, 500, {500, 500, 501, 502}, 0},
  };
  for (const auto& [why, order, maxOrder, fixed, orders, incOrder] : cases) {
    core.overrideSortingOrder = fixed;
    EXPECT_EQ(core.SetOverrideOrder(order, maxOrder), incOrder) << why;
    EXPECT_EQ(meshes[0]->sortingOrder, orders[0]) << why;
    EXPECT_EQ(meshes[1]->sortingOrder, orders[1]) << why;
    EXPECT_EQ(meshes[2]->sortingOrder, orders[2]) << why;
    EXPECT_EQ(particles->sortingOrder, orders[3]) << why;
  }
  // Orders are recorded when renderers are taken in, not when they are numbered.
  core.TakeInRenderers(root);
  core.overrideSortingOrder = 0;
  EXPECT_EQ(core.SetOverrideOrder(100, 120), 2);
}

}  // namespace
}  // namespace Quorvel
