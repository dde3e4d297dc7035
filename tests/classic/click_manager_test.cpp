/*
 * Aims taps at known world points and checks who hears them: a clickable thing, the ground
 * listeners or nobody. One fixture builds a camera, a manager and a walkable ground by hand and
 * taps through the gesture event; the last test loads a similar scene from a template and calls
 * the manager directly. Listeners append to a string, so a comparison checks both who answered and
 * in what order.
 */
#include "classic/cameras/click_manager.h"

#include "classic/classic_bindings.h"
#include "platform/script/script_state.h"

#include "foundation/tables/game_layers.h"
#include "platform/assets/object_template.h"
#include "platform/graphics/scene/camera.h"
#include "platform/input/events/gestures.h"
#include "platform/objects/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "tests/pools/scene_pool_test.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

// Sits at namespace scope so that the Hear lambda, which captures nothing, can reach it. It
// outlives a test, hence the clear() before the script runs.
std::string heardByScripts;

class ClassicClicks : public EngineTest {
 protected:
  // The camera looks down at 45 degrees. The ground is one unit thick and centred at y -0.5, so
  // its top is at y 0, and a tap aimed at a point with y 0 is reported with that point's own x and
  // z.
  ClassicClicks() {
    eye = New<SceneObject>("eye");
    eye->GetTransform().SetPosition({0, 10, -10});
    eye->GetTransform().LookAt({});
    camera = eye->AddComponent<Camera>();
    eye->AddComponent<ClickManager>()->ClickGround().Add(
        [this](const RaycastHit& hit) { heard += fmt::format("ground {:.1f},{:.1f} ", hit.point.x, hit.point.z); });
    auto* ground = New<SceneObject>("ground");
    ground->SetLayer(GameLayers::Walkable());
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
  }

  /// A clickable object with a part, a unit box at a point, on the clickable layer.
  ClickableObject& Thing(std::string name, Vector3 at) {
    auto* thing = New<SceneObject>(name)->AddComponent<ClickableObject>();
    thing->SetClickListener([this, name] { heard += name + " "; });
    auto* part = New<SceneObject>(name + " part");
    // Inactive until the layer, collider and owner are set, so that the part first becomes active
    // with its owner known.
    part->SetActive(false);
    part->SetLayer(GameLayers::Clickable());
    part->GetTransform().SetPosition(at);
    part->AddComponent<BoxCollider>();
    part->AddComponent<Clickable>()->owner = thing;
    part->SetActive(true);
    return *thing;
  }

  void TapAt(Vector3 world) {
    Gesture tap{.type = GestureType::SimpleTap};
    tap.position = camera->WorldToScreenPoint(world).XY();
    Gestures::On(GestureType::SimpleTap).Invoke(tap);
  }

  // Empties the record as it returns it, so a check sees just what came since the last one.
  std::string Heard() { return std::exchange(heard, {}); }

  SceneObject* eye;
  Camera* camera;
  std::string heard;
};

TEST_F(ClassicClicks, TheNearestOwnedPartTakesTheTapAndElseTheGroundHearsIt) {
  ClickableObject& chest = Thing("chest", {0, 0.5f, 0});
  Thing("crate", {0, -0.2f, 1.2f});  // behind the chest, seen from the camera
  auto* stray = New<SceneObject>("stray");
  stray->SetLayer(GameLayers::Clickable());
  stray->GetTransform().SetPosition({0, 1, -1.5f});
  stray->AddComponent<BoxCollider>();  // in front, with no part: it hides nothing

  TapAt({0, 0.5f, 0});
  EXPECT_EQ(Heard(), "chest ");
  chest.SetClickable(false);
  // This line of sight meets the ground's top at about z 0.53 and the crate only at z 0.7, below
  // that top. Hearing "crate" therefore also shows that a clickable thing wins over nearer ground.
  TapAt({0, 0.5f, 0});
  EXPECT_EQ(Heard(), "crate ") << "a switched-off thing lets the tap through to what lies behind";
  TapAt({4, 0, 4});
  EXPECT_EQ(Heard(), "ground 4.0,4.0 ");

  // The reserved rectangle, in screen pixels.
  auto* panel = New<SceneObject>("panel", RectTransform::kType);
  RectTransform& area = *panel->GetRectTransform();
  // The rectangle spans five pixels to each side of the pixel that was just heard as ground, so
  // the silence below comes from the reserved area alone.
  const Vector2 at = camera->WorldToScreenPoint({4, 0, 4}).XY();
  area.SetOffsetMin(at - Vector2{5, 5});
  area.SetOffsetMax(at + Vector2{5, 5});
  ClickManager::Instance()->SetResearveArea(area);
  TapAt({4, 0, 4});
  EXPECT_EQ(Heard(), "");
}

TEST_F(ClassicClicks, OnlyTheManagerThatHoldsThePlaceGivesItUpAndEachStopsHearingTaps) {
  auto* second = New<SceneObject>("second");
  second->AddComponent<Camera>();
  auto* newer = second->AddComponent<ClickManager>();
  EXPECT_EQ(ClickManager::Instance(), newer);
  // The older manager goes first: if it cleared the place without checking who holds it, the next
  // check would find null. From here on, eye and camera point to destroyed objects, so TapAt can't
  // be used.
  DestroyImmediate(eye);
  EXPECT_EQ(ClickManager::Instance(), newer);
  DestroyImmediate(second);
  EXPECT_EQ(ClickManager::Instance(), nullptr);
  EXPECT_TRUE(Gestures::On(GestureType::SimpleTap).Empty());
}

TEST_F(ClassicClicks, AScriptThatListensGetsTheScriptsListenersAsOneFunction) {
  Engine::ScriptState script;
  Engine::ScriptModule globals = script.Globals();
  BindEngineCore(globals);
  BindClassicGameplay(globals);
  globals.Function("Hear", [](const std::string& what) { heardByScripts += what; });
  heardByScripts.clear();
  // The function that ListenClickGround returns keeps the script listeners of that moment: Second
  // is removed before all({}) runs, yet is still called by it. Second has a name so that the same
  // function can be handed back for removal.
  const Engine::Result<> ran = script.RunText(R"(
    local manager = ClickManager.Instance
    manager:ListenClickGround(function() Hear("first ") end)
    local function Second() Hear("second ") end
    local all = manager:ListenClickGround(Second)
    manager:UnlistenClickGround(Second)
    all({}))");
  ASSERT_TRUE(ran) << ran.Error();
  EXPECT_EQ(heardByScripts, "first second ");
  TapAt({2, 0, 2});
  EXPECT_EQ(heardByScripts, "first second first ") << "the second one has left the manager";
  EXPECT_EQ(Heard(), "ground 2.0,2.0 ");
}

/// With the entity runtime off, a template's clicks come from the classic copy that the packer makes beside it.
class ClassicClickTemplates : public ScenePoolTest {};

TEST_F(ClassicClickTemplates, TheClassicCopyClicksAsTheEntityTemplateDoes) {
  Start({{"content/taps/taps.entity.json", R"({"components": {"Transform": {}}, "children": [
      {"name": "Eye", "components": {"Transform": {"position": [0, 10, -10], "rotation": [45, 0, 0]}, "Camera": {},
                                     "ClickManager": {}}},
      {"name": "Chest", "components": {"Transform": {"position": [3, 0, 0]}, "ClickableObject": {}}, "children": [
        {"name": "Lid", "layer": "Clickable", "components": {"Transform": {}, "BoxCollider": {},
                                                           "Clickable": {"owner": "Chest"}}}]},
      {"name": "Ground", "layer": "Walkable", "components": {"Transform": {"position": [0, -0.5, 0]},
                                                           "BoxCollider": {"size": [100, 1, 100]}}}]})"}});
  auto& prefab = LoadAsset<ObjectTemplate>("taps", "taps.prefab");
  SceneObject* taps = Instantiate(*prefab.Root());
  taps->SetActive(true);
  // No frame runs between Instantiate and the taps, so physics is given the colliders' positions
  // here, before any ray is cast.
  Physics::SyncTransforms();

  Transform& root = taps->GetTransform();
  ClickManager* manager = ClickManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(&manager->GetObject(), &root.Find("Eye")->GetObject());
  auto* chest = root.Find("Chest")->GetObject().GetComponent<ClickableObject>();
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(root.Find("Chest/Lid")->GetObject().GetComponent<Clickable>()->Owner(), chest);

  std::string heard;
  chest->SetClickListener([&] { heard += "chest "; });
  manager->ClickGround().Add([&](const RaycastHit& hit) { heard += fmt::format("ground {:.1f} ", hit.point.x); });
  const Camera& camera = *manager->GetObject().GetComponent<Camera>();
  // The lid stands at its parent's x 3 and reaches from 2.5 to 3.5, so the first tap hits it and
  // the second, at x -2, falls to the ground.
  for (const Vector3 at : {Vector3{3, 0, 0}, Vector3{-2, 0, 0}})
    manager->HandleOnTap(camera.WorldToScreenPoint(at).XY());
  EXPECT_EQ(heard, "chest ground -2.0 ");
  // Both listeners refer to the local string, so the objects are destroyed while it still exists.
  DestroyImmediate(taps);
}

}  // namespace
}  // namespace Quorvel
