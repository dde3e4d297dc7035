#include "classic/ui/ui3d_model.h"

#include "classic/actors/actor_anim_controller.h"
#include "classic/attachments/game_object_attach.h"
#include "entity/creation/game_objects.h"
#include "foundation/tables/game_layers.h"
#include "foundation/tables/system_infos.h"
#include "foundation/time/srp_time.h"
#include "platform/assets/object_template.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_renderer.h"
#include "platform/canvas/canvases.h"
#include "platform/graphics/resources/material.h"
#include "platform/graphics/resources/mesh.h"
#include "platform/graphics/scene/trail_renderer.h"
#include "platform/particles/particle_system.h"
#include "platform/particles/particle_system_renderer.h"
#include "pools/templates/prefab_pools.h"
#include "render/modules/srp_effect.h"
#include "tests/pools/scene_pool_test.h"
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

  SceneObject& trail = *New<SceneObject>("Trail");
  trail.AddComponent<TrailRenderer>();
  core.TakeInRenderers(trail);
  EXPECT_EQ(trail.Layer(), GameLayers::UI3DEffect()) << "trails draw with the effects";
}

/// A classic model over served content: the classic copy of an entity template, whose anchor brings a lamp, an
/// effect with a mesh and a trail.
class ClassicModelAnchors : public ScenePoolTest {
 protected:
  ClassicModelAnchors() {
    SystemInfos::SetIsAssetBundle(true);
    Start({{"content/hero/lamp.prefab.json", R"({"name": "Lamp", "components": {"SRPEffect": {}}, "children": [
              {"name": "Glow", "components": {"MeshRenderer": {}}},
              {"name": "Trail", "components": {"TrailRenderer": {}}}]})"},
           {"content/hero/portrait.entity.json", R"({"components": {"Transform": {}, "UI3DModel": {}}, "children": [
              {"name": "Body", "components": {"Transform": {}, "MeshRenderer": {}}},
              {"name": "Anchor", "components": {"Transform": {},
                "GameObjectAttach": {"bundleName": "hero", "assetName": "lamp.prefab", "delayTime": 0.2}}}]})"}});
    PrefabPools::Instance().Initialize();
    GameObjects::Initialize();
    Canvases::Install();
    OverrideOrderGroupMgr::Instance().OnGameStartup();
  }
  ~ClassicModelAnchors() override {
    OverrideOrderGroupMgr::Instance().OnGameStop();
    GameObjects::OnGameStop();
    PrefabPools::Instance().OnGameStop();
    SystemInfos::SetIsAssetBundle(false);
  }

  void OnFrame() override {
    ScenePoolTest::OnFrame();
    SRPTime::Update();
    PrefabPools::Instance().Update();
    GameObjects::Update();
  }

  /// Frames of a tenth of a second.
  void Wait(float seconds) {
    for (float waited = 0; waited < seconds - 1e-4f; waited += 0.1f) RunFrames(1, 0.1f);
  }
};

// An anchor's object never shows before the model's own renderers do, and joins the model once it arrives: its
// layers, the window's band of orders, and its effect out of the scene's optimisation.
TEST_F(ClassicModelAnchors, AnAnchorsObjectWaitsForTheModelAndThenJoinsIt) {
  SceneObject& window = *New<SceneObject>("Window", RectTransform::kType);
  window.AddComponent<Canvas>()->SetSortingOrder(10);
  window.AddComponent<CanvasScaler>();
  auto& prefab = LoadAsset<ObjectTemplate>("hero", "portrait.prefab");
  SceneObject& portrait = *Instantiate(*prefab.Root(), &window.GetTransform());
  auto& model = *portrait.GetComponent<UI3DModel>();
  auto& body = *portrait.GetTransform().Find("Body")->GetObject().GetComponent<MeshRenderer>();
  auto& anchor = *portrait.GetTransform().Find("Anchor")->GetObject().GetComponent<GameObjectAttach>();
  EXPECT_FLOAT_EQ(anchor.delayTime, 0.2f) << "the classic copy keeps the anchor's record";
  body.forceRenderingOff = true;  // as an actor's, while its clips load
  Wait(0.5f);
  EXPECT_EQ(anchor.GetTransform().ChildCount(), 0) << "held back while the model is hidden";

  body.forceRenderingOff = false;
  ASSERT_TRUE(RunUntil([&] { return anchor.GetTransform().ChildCount() == 1; }));
  Wait(0.2f);
  SceneObject& lamp = anchor.GetTransform().GetChild(0)->GetObject();
  auto& glow = *lamp.GetComponentInChildren<MeshRenderer>();
  auto& trail = *lamp.GetComponentInChildren<TrailRenderer>();
  EXPECT_TRUE(model.Core().IsRecorded(glow) && model.Core().IsRecorded(trail));
  EXPECT_EQ(glow.GetObject().Layer(), GameLayers::UI3D());
  EXPECT_EQ(trail.GetObject().Layer(), GameLayers::UI3DEffect());
  OverrideOrderGroupMgr::Instance().Update();
  EXPECT_EQ(glow.sortingOrder, 11) << "in the window's band, with the model's own renderer";
  EXPECT_EQ(body.sortingOrder, 11);
  EXPECT_TRUE(lamp.GetComponent<SRPEffect>()->isUsingInUI);

  model.SetEnabled(false);
  EXPECT_EQ(glow.GetObject().Layer(), 0);
  EXPECT_EQ(trail.GetObject().Layer(), 0);
  DestroyImmediate(&portrait);
}

// A portrait in a window keeps animating while no camera of the scene sees it, until it is given back.
TEST_F(ClassicModelAnchors, AnActorTakenInAnimatesAsInTheInterfaceUntilItIsGivenBack) {
  auto& model = *New<SceneObject>("Model")->AddComponent<UI3DModel>();
  SceneObject& actor = *New<SceneObject>("Actor");
  AllowLog("setting或animator为空请检查:Actor");  // it needs neither to know where it is shown
  auto& controller = *actor.AddComponent<ActorAnimController>();
  model.OnAddGameobject(&actor);
  EXPECT_TRUE(controller.Control().isInUI);
  model.OnRemoveGameObject(&actor);
  EXPECT_FALSE(controller.Control().isInUI);
}

}  // namespace
}  // namespace Quorvel
