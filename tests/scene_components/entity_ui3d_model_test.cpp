#include "foundation/tables/game_layers.h"
#include "platform/graphics/scene/renderer.h"
#include "platform/graphics/scene/trail_renderer.h"
#include "platform/objects/scene_object.h"
#include "scene_components/actors/animation/rgui_actor_anim_controller.h"
#include "scene_components/models/rgui_ui3d_model.h"
#include "tests/support/content/entity_test.h"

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

}  // namespace
}  // namespace Quorvel
