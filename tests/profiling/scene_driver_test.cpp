/*
 * Puts a SceneDriver into a small physical scene, moves it with replayed keys, gesture events and
 * direct calls, and checks where the player ends up, what the animator's status is and which
 * assets were asked for. The fixture sets up its tagged camera, its ground and both asset sources
 * first, because a driver loads its player as soon as the component is added. Walks then take
 * frames, so tests run the loop until the moveable stops. Destroying the driver has to take its
 * gesture handlers away.
 */
#include "profiling/devtools/scene_driver.h"

#include "classic/actors/actor_render.h"
#include "classic/actors/moveable_object.h"
#include "classic/cameras/camera_follow.h"
#include "classic/scene/scene_optimize.h"
#include "foundation/tables/game_layers.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/assets/object_template.h"
#include "platform/assets/resources.h"
#include "platform/graphics/scene/camera.h"
#include "platform/input/devices/input.h"
#include "platform/input/events/gestures.h"
#include "platform/objects/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "profiling/devtools/editor_resources.h"
#include "profiling/profiling_state.h"
#include "tests/support/engine_test.h"
#include "tests/support/replay.h"

namespace Quorvel {
namespace {

using Engine::AnimatorController;
using Engine::AnimatorControllerParameterType;
using Engine::Gesture;
using Engine::Gestures;
using Engine::GestureType;

/// The walking controller that the driver finds among the built-in assets.
AnimatorController* walking = nullptr;

// Reads the pointer at each request, so the source gives null once the fixture has cleared it.
// Other paths give null as well.
Engine::Asset* BuiltIn(std::string_view path, const Engine::Type&) {
  return path == "TestController/Role/10_ Controller2" ? walking : nullptr;
}

/// A test scene: a camera west of the origin looking east at it, 100 by 100 units of walkable ground, and editor
/// resources that hold the player character (an actor with an animator) but no shadow projector. With `withRig`, they
/// also hold a follow camera's rig, which takes the camera.
class SceneDriverTest : public EngineTest {
 protected:
  SceneDriverTest() {
    eye = New<SceneObject>("eye");
    eye->SetTag("MainCamera");
    eye->GetTransform().SetPosition({-10, 10, 0});
    // From (-10, 10, 0) towards the origin: 45 degrees down, with the view's ground direction
    // along +x, which is the W key's way.
    eye->GetTransform().LookAt({});
    camera = eye->AddComponent<Camera>();
    ground = New<SceneObject>("ground");
    ground->SetLayer(GameLayers::Walkable());
    // Half a unit down, so that the top of the box, one unit high, lies at y 0, where the player
    // walks.
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
    // Brings the physics up to date with the position just set, before a driver looks for ground.
    Physics::SyncTransforms();
    auto* main = New<SceneObject>("Main");
    New<SceneObject>("Models")->GetTransform().SetParent(&main->GetTransform());
    optimize = main->AddComponent<SceneOptimize>();

    walking = New<AnimatorController>();
    walking->parameters = {{"status", AnimatorControllerParameterType::Int}};
    // A layer's index is its place here: Base is 0 and Wing is 1, the layer that the wing test
    // raises.
    for (const char* name : {"Base", "Wing"}) walking->layers.push_back({.name = name, .states = {{.name = "Idle"}}});
    Engine::Resources::AddSource(&BuiltIn);
    // The source hands out templates, as an editor's resources would; the driver makes its own copies of them.
    EditorResourceMgr::SetGameObjectSource([this](std::string_view bundle, std::string_view asset) -> SceneObject* {
      // Noted before any answer, so requests that get null are recorded too, in their order.
      asked += std::string(bundle) + ":" + std::string(asset) + " ";
      if (asset == "CameraFollow.prefab" && withRig) {
        // The rig carries the main camera; the scene's own camera steps down.
        eye->SetTag("Untagged");
        SceneObject* rig = Engine::ObjectTemplate::NewRoot("CameraFollow");
        rig->AddComponent<CameraFollow>();
        SceneObject* lens = Engine::ObjectTemplate::NewRoot("lens");
        lens->SetTag("MainCamera");
        lens->AddComponent<Camera>();
        lens->GetTransform().SetParent(&rig->GetTransform(), false);
        templates.emplace_back(rig);
        return rig;
      }
      // Everything else is refused, the shadow projector included, and so is the rig unless
      // withRig is set.
      if (asset != "10001.prefab") return nullptr;
      SceneObject* role = Engine::ObjectTemplate::NewRoot("10001");
      role->AddComponent<Engine::Animator>();
      role->AddComponent<ActorRender>();
      templates.emplace_back(role);
      return role;
    });
  }
  ~SceneDriverTest() override {
    // The templates are roots that the fixture has to destroy itself, as the driver works on
    // copies.
    for (Ref<SceneObject> made : templates) Engine::DestroyImmediate(made.Get());
    ProfilingState::Current().ResetProcess();
    walking = nullptr;
  }

  // The position is set before the component is added, as the driver makes its player during
  // AddComponent and puts it where its own object stands.
  SceneDriver& Driver(Vector3 at = {}) {
    auto* object = New<SceneObject>("driver");
    object->GetTransform().SetPosition(at);
    return *object->AddComponent<SceneDriver>();
  }
  /// Holds the keys for one frame, then runs until the walk ends.
  static void Walk(SceneDriver& driver, std::string_view keys) {
    std::string steps;
    for (const char key : keys) steps += fmt::format("0 keydown {}\n1 keyup {}\n", key, key);
    Replay(steps);
    // Ends at once if no walk began, so it serves for refused walks too.
    EXPECT_TRUE(RunUntil([&] { return !driver.moveable->IsMoving(); }));
  }
  static Vector3 At(const SceneDriver& driver) { return driver.Player()->GetTransform().Position(); }
  static int Status(const SceneDriver& driver) { return driver.animator->GetInteger("status"); }

  SceneObject* eye;
  SceneObject* ground;
  /// The classic scene's, which culls around the player.
  SceneOptimize* optimize;
  Camera* camera;
  std::string asked;
  std::vector<Ref<SceneObject>> templates;
  // Read when the driver asks for the rig, so a test sets it before calling Driver.
  bool withRig = false;
};

// Whoever else moves the centre, the driver gives it back to the player the next frame.
TEST_F(SceneDriverTest, TheClassicSceneIsCulledAroundThePlayer) {
  SceneDriver& driver = Driver();
  ASSERT_TRUE(driver.moveable);
  Transform* player = &driver.moveable->GetTransform();
  EXPECT_EQ(optimize->CullingModels().GetCenterPoint(), player);
  optimize->SetCenterPoint(&eye->GetTransform());
  RunFrames(1);
  EXPECT_EQ(optimize->CullingModels().GetCenterPoint(), player);
}

TEST_F(SceneDriverTest, TheKeysWalkThePlayerEightUnitsRelativeToTheCamera) {
  SceneDriver& driver = Driver();
  ASSERT_TRUE(driver.Player() && driver.moveable);
  EXPECT_EQ(driver.Player()->Name(), "10001(Clone)") << "a copy of the template";
  EXPECT_NE(driver.Player(), templates.back().Get());
  // Compared as a whole: three requests, in this order, and none repeated.
  EXPECT_EQ(asked,
            "uis/view/scene_load_prefab:CameraFollow.prefab actors/role/10001_prefab:10001.prefab "
            "misc/projector_prefab:HardShadowProjector.prefab ");
  EXPECT_FALSE(driver.cameraFollow) << "no rig above the camera";
  EXPECT_EQ(driver.animator->RuntimeController(), walking) << "the controller of the role's number, 10, suffix 2";
  EXPECT_FALSE(driver.shadowProjector) << "no projector template: no shadow";
  struct Case {
    std::string_view keys;
    Vector3 arrival;
  };
  // From the camera's ground direction, east: W ahead, D right (south), S back, A left; W and D in one frame walk
  // twice, and the later walk, to the right, wins.
  for (const Case& step : {Case{"W", {8, 0, 0}}, Case{"D", {8, 0, -8}}, Case{"S", {0, 0, -8}}, Case{"A", {0, 0, 0}},
                           Case{"WD", {0, 0, -8}}}) {
    // Each case starts where the one before ended: D goes from (8, 0, 0) to (8, 0, -8), S back to
    // (0, 0, -8), A to the origin.
    Walk(driver, step.keys);
    EXPECT_NEAR(Distance(At(driver), step.arrival), 0, 1e-3f)
        << step.keys << " ended at " << At(driver).x << "," << At(driver).z;
    EXPECT_EQ(Status(driver), 0) << "the move callback sets it back";
  }
  driver.OnJoystickUpdate(0, 0);
  EXPECT_EQ(Status(driver), 1) << "a walk request sets it";
  EXPECT_TRUE(RunUntil([&] { return !driver.moveable->IsMoving(); }));
  EXPECT_NEAR(Distance(At(driver), {0, 0, -8}), 0, 1e-3f) << "no direction: the target is where it stands";
}

TEST_F(SceneDriverTest, NoWalkWithoutGroundAndTapsWalkToTheFirstWalkableHit) {
  // The ground spans 100 units about the origin and ends at x 50; 46 + 8 = 54 has nothing below
  // it, so the walk is refused and the status stays 0.
  SceneDriver& driver = Driver({46, 0, 0});
  Walk(driver, "W");  // towards x 54, past the ground's edge
  EXPECT_NEAR(Distance(At(driver), {46, 0, 0}), 0, 1e-3f);
  EXPECT_EQ(Status(driver), 0);

  Gesture tap{.type = GestureType::SimpleTap};
  // Projects the wanted ground point to the screen, so that the ray through the tap meets the
  // ground there.
  tap.position = camera->WorldToScreenPoint({40, 0, 5}).XY();
  Gestures::On(GestureType::SimpleTap).Invoke(tap);
  EXPECT_EQ(Status(driver), 1);
  EXPECT_TRUE(RunUntil([&] { return !driver.moveable->IsMoving(); }));
  EXPECT_NEAR(Distance(At(driver), {40, 0, 5}), 0, 1e-2f);

  // A point five units from the player, so that an accepted tap would show as movement.
  tap.position = camera->WorldToScreenPoint({40, 0, 0}).XY();
  driver.isFly = true;
  Gestures::On(GestureType::SimpleTap).Invoke(tap);
  EXPECT_FALSE(driver.moveable->IsMoving()) << "no taps in flight";
  driver.isFly = false;
  ground->GetComponent<BoxCollider>()->SetEnabled(false);
  Physics::SyncTransforms();
  Gestures::On(GestureType::SimpleTap).Invoke(tap);
  EXPECT_FALSE(driver.moveable->IsMoving()) << "no walkable hit";

  Engine::DestroyImmediate(&driver.GetObject());
  // A handler left behind would call into a destroyed driver.
  EXPECT_TRUE(Gestures::On(GestureType::SimpleTap).Empty());
}

TEST_F(SceneDriverTest, TheFollowCameraTakesThePlayerAndTurnsAndZoomsWithTheGestures) {
  withRig = true;
  SceneDriver& driver = Driver({3, 0, 4});
  CameraFollow* follow = driver.cameraFollow.Get();
  ASSERT_NE(follow, nullptr) << "found above the main camera";
  EXPECT_EQ(follow->Target(), &driver.Player()->GetTransform());
  const Transform& player = driver.Player()->GetTransform();
  // The expected focal point is the player's position plus targetOffset turned by the player's
  // rotation, and no frame has run yet.
  EXPECT_TRUE(Near(follow->FocalPoint()->Position(), player.Position() + player.Rotation() * follow->targetOffset))
      << "synced at once";

  const Vector2 angle = follow->angle;
  const float distance = follow->distance;
  Gestures::On(GestureType::Swipe).Invoke({.type = GestureType::Swipe, .swipeVector = {20, 0}});
  EXPECT_GT(follow->angle.y, angle.y);
  Gestures::On(GestureType::Pinch).Invoke({.type = GestureType::Pinch, .deltaPinch = 50});
  EXPECT_LT(follow->distance, distance);

  Engine::DestroyImmediate(&driver.GetObject());
  for (const GestureType type : {GestureType::Swipe, GestureType::Pinch}) EXPECT_TRUE(Gestures::On(type).Empty());
}

// Without an editor's resources the client has nothing to give, whatever templates it holds.
TEST_F(SceneDriverTest, WithoutASourceNothingIsMadeAndThereIsNothingToDrive) {
  EditorResourceMgr::SetGameObjectSource(nullptr);
  EXPECT_EQ(EditorResourceMgr::LoadGameObject("actors/role/10001_prefab", "10001.prefab"), nullptr);
  SceneDriver& driver = Driver();
  EXPECT_FALSE(driver.Player());
  EXPECT_FALSE(driver.moveable);
  EXPECT_FALSE(driver.shadowProjector);
  // A frame without a player must pass as well: the driver's update has nothing to act on.
  RunFrames(1);
}

TEST_F(SceneDriverTest, EnteredFromTheGameItRemovesItselfAndLoadsNothing) {
  // This object is how the driver tells that it was entered from the game, so it must exist before
  // Driver is called.
  New<SceneObject>("GameRoot");
  Ref<SceneDriver> driver = &Driver();
  RunFrames(1);
  EXPECT_FALSE(driver);
  EXPECT_EQ(asked, "");
}

TEST_F(SceneDriverTest, TheControllerPathTakesTheRolesThousands) {
  // 10001 / 1000 = 10 and 2500 / 1000 = 2, rounded down; the second argument is appended at the
  // end and may be empty.
  EXPECT_EQ(SceneDriver::GetAnimatorOCPath("10001.prefab", "2"), "TestController/Role/10_ Controller2");
  EXPECT_EQ(SceneDriver::GetAnimatorOCPath("2500.prefab", ""), "TestController/Role/2_ Controller");
}

TEST_F(SceneDriverTest, RemovingTheWingDestroysItAndLowersTheWingLayer) {
  SceneDriver& driver = Driver();
  Ref<SceneObject> wing = New<SceneObject>("wing");
  driver.wing = wing;
  // Raised first, so that the 0 below shows RemoveWing's work.
  driver.animator->SetLayerWeight(1, 1);
  driver.RemoveWing();
  RunFrames(1);
  EXPECT_FALSE(wing);
  EXPECT_EQ(driver.animator->GetLayerWeight(1), 0);
}

}  // namespace
}  // namespace Quorvel
