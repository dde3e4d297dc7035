#include "entity/creation/game_objects.h"
#include "entity/nodes/rgui_node_tree.h"
#include "entity/runtime/rgui_game_objects.h"
#include "foundation/tables/game_layers.h"
#include "foundation/tables/system_infos.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/graphics/scene/trail_renderer.h"
#include "platform/objects/scene_object.h"
#include "scene_components/actors/animation/rgui_actor_anim_controller.h"
#include "scene_components/effects/rgui_srp_effect.h"
#include "scene_components/models/rgui_ui3d_model.h"
#include "tests/support/content/entity_test.h"
#include "ui/order/rgui_override_order.h"

namespace Quorvel {
namespace {

using EntityUI3DModel = EntityTest;

// A portrait in a window must keep animating while no camera of the scene sees it, and stop once it is given back.
TEST_F(EntityUI3DModel, AnActorTakenInAnimatesAsInTheInterfaceUntilItIsGivenBack) {
  RGUINode& window = Build(R"({"components": {"Canvas": {}, "CanvasScaler": {}},
      "children": [{"name": "Preview", "components": {"UI3DModel": {}}}]})");
  RGUINode& actor = Build(R"({"components": {"Transform": {}, "ActorAnimController": {}},
      "children": [{"name": "Trail", "components": {"Transform": {}, "TrailRenderer": {}}},
                   {"name": "Body", "components": {"Transform": {}, "MeshRenderer": {}}}]})");
  RunFrames(1);
  auto& model = ComAt<RGUIUI3DModel>(window, "Preview", ComType::UI3DModel);
  auto& controller = *actor.GetCom<RGUIActorAnimController>(ComType::ActorAnimController);
  ASSERT_FALSE(controller.Control().isInUI);

  model.OnAddGameobject(actor.GetGameObject());
  EXPECT_TRUE(controller.Control().isInUI);
  const auto* trail = actor.GetGameObject()->GetComponentInChildren<TrailRenderer>(true);
  const auto* body = actor.GetGameObject()->GetComponentInChildren<MeshRenderer>(true);
  ASSERT_TRUE(trail && body);
  EXPECT_EQ(trail->GetObject().Layer(), GameLayers::UI3DEffect()) << "trails draw with the effects";
  EXPECT_EQ(body->GetObject().Layer(), GameLayers::UI3D());

  model.OnRemoveGameObject(actor.GetGameObject());
  EXPECT_FALSE(controller.Control().isInUI);
  EXPECT_EQ(trail->GetObject().Layer(), 0);
}

// Only what the runtime built can be taken in, and so given back: a plain object is left as it is.
TEST_F(EntityUI3DModel, AnObjectWithoutANodeIsLeftAlone) {
  RGUINode& window = Build(R"({"components": {"Canvas": {}, "CanvasScaler": {}},
      "children": [{"name": "Preview", "components": {"UI3DModel": {}}}]})");
  RunFrames(1);
  auto& model = ComAt<RGUIUI3DModel>(window, "Preview", ComType::UI3DModel);
  SceneObject& prop = *New<SceneObject>("Prop");
  SceneObject& part = *New<SceneObject>("Part");
  part.GetTransform().SetParent(&prop.GetTransform());
  const auto& renderer = *part.AddComponent<MeshRenderer>();

  model.OnAddGameobject(&prop);
  EXPECT_FALSE(model.Core().IsRecorded(renderer));
  EXPECT_EQ(part.Layer(), 0);
  model.OnRemoveGameObject(&prop);
  EXPECT_EQ(part.Layer(), 0);
}

/// An entity window over served content: its model shows a body, and an anchor brings a lamp, an effect with a mesh and
/// a trail.
class EntityModelAnchors : public EntityContentTest {
 protected:
  EntityModelAnchors() {
    SystemInfos::SetIsAssetBundle(true);
    GameObjects::Initialize();
    Boot({{"content/hero/lamp.entity.json", R"({"components": {"Transform": {}, "SRPEffect": {}}, "children": [
             {"name": "Glow", "components": {"Transform": {}, "MeshRenderer": {}}},
             {"name": "Trail", "components": {"Transform": {}, "TrailRenderer": {}}}]})"},
          {"content/hero/portrait.entity.json", R"({"components": {"Canvas": {"sortingOrder": 10}, "CanvasScaler": {}},
             "children": [{"name": "Preview", "components": {"Transform": {}, "UI3DModel": {}}, "children": [
               {"name": "Body", "components": {"Transform": {}, "MeshRenderer": {}}},
               {"name": "Anchor", "components": {"Transform": {},
                 "GameObjectAttach": {"bundleName": "hero", "assetName": "lamp.prefab", "delayTime": 0.2}}}]}]})"}});
  }
  ~EntityModelAnchors() override {
    GameObjects::OnGameStop();
    SystemInfos::SetIsAssetBundle(false);
  }

  void OnFrame() override { GameObjects::Update(); }

  /// Frames of a tenth of a second.
  static void Wait(float seconds) {
    for (float waited = 0; waited < seconds - 1e-4f; waited += 0.1f) RunFrames(1, 0.1f);
  }
};

// An anchor's object never shows before the model's own renderers do, and joins the model once it arrives: its
// layers, the window's band of orders, and its effect out of the scene's optimisation.
TEST_F(EntityModelAnchors, AnAnchorsObjectWaitsForTheModelAndThenJoinsIt) {
  RGUINode& window = Load("hero", "portrait.prefab");
  auto& model = ComAt<RGUIUI3DModel>(window, "Preview", ComType::UI3DModel);
  Renderer& body = *At(window, "Preview/Body").GetRenderer();
  RGUINode& anchor = At(window, "Preview/Anchor");
  body.forceRenderingOff = true;  // as an actor's, while its clips load
  Wait(0.5f);
  EXPECT_EQ(anchor.transform->ChildCount(), 0) << "held back while the model is hidden";

  body.forceRenderingOff = false;
  ASSERT_TRUE(RunUntil([&] { return anchor.transform->ChildCount() == 1; }));
  Wait(0.2f);
  SceneObject& lamp = anchor.transform->GetChild(0)->GetObject();
  auto& glow = *lamp.GetComponentInChildren<MeshRenderer>();
  auto& trail = *lamp.GetComponentInChildren<TrailRenderer>();
  EXPECT_TRUE(model.Core().IsRecorded(glow) && model.Core().IsRecorded(trail));
  EXPECT_EQ(glow.GetObject().Layer(), GameLayers::UI3D());
  EXPECT_EQ(trail.GetObject().Layer(), GameLayers::UI3DEffect());
  RGUIOverrideOrderGroupMgr::Instance().Update();
  EXPECT_EQ(glow.sortingOrder, 11) << "in the window's band, with the model's own renderer";
  EXPECT_EQ(body.sortingOrder, 11);
  const RGUINode* lampNode = RGUINodeTree::GetNodeInGo(&lamp);
  ASSERT_TRUE(lampNode);
  EXPECT_TRUE(lampNode->GetCom<RGUISRPEffect>(ComType::SRPEffect)->isUsingInUI);

  model.SetIsEnabled(false);
  EXPECT_EQ(glow.GetObject().Layer(), 0);
  EXPECT_EQ(trail.GetObject().Layer(), 0);
  RGUIGameObjects::Destroy(window.GetGameObject());
  Drain();
}

}  // namespace
}  // namespace Quorvel
