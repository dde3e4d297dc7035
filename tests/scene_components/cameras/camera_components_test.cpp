/*
 * Runs the follow camera, camera shake, attached transform and name plate components in a
 * simulated scene and checks where their objects stand after a number of frames. Fixtures build
 * nodes from JSON component records, and the tests then drive the components through their C++
 * interface or through Lua globals set with globals.Constant. Positions are read after RunFrames,
 * because the components move their objects in frame updates. The shake tests also depend on one
 * shared instance, which the static Shake call reaches.
 */
#include "entity/components/rgui_com_block.h"
#include "entity/runtime/rgui_game_objects.h"
#include "foundation/tables/bridge.h"
#include "platform/graphics/scene/camera.h"
#include "platform/tween/tweens.h"
#include "render/core/cameras.h"
#include "scene_components/cameras/followers/rgui_attach_transform.h"
#include "scene_components/cameras/rgui_camera_follow.h"
#include "scene_components/cameras/rgui_camera_shake.h"
#include "tests/scene_components/scene_test.h"

namespace Quorvel {
namespace {

// A fragment of members without outer braces, which Entity takes as the new node's components. The
// tests rely on its numbers: the field of view 40 is where the tween starts, targetOffset puts the
// focal point 1 above the walker, and the distances 6 and 3 lie inside the limits 2 to 14.
constexpr std::string_view kFollow = R"("Camera": {}, "CameraFollow": {
    "isAllowRotation": true, "isAllowXRotation": true, "isAllowYRotation": true, "isAllowZoom": true,
    "fieldOfView": 40, "minPitchAngle": 15, "maxPitchAngle": 55, "rotationSmoothing": 20, "minDistance": 2,
    "maxDistance": 14, "zoomSmoothing": 10, "autoRotationSpeedX": 50, "originAngle": [30, 0],
    "rotationSensitivity": [5, 5], "targetOffset": [0, 1, 0]})";

/// A rig that follows a walker over a hill 4 high, seen by the main camera.
class CameraComponents : public SceneTest {
 protected:
  CameraComponents() {
    WebGLBridge::GameLayers.Walkable = GameLayers::Walkable();
    WebGLBridge::GameLayers.WaterSurface = GameLayers::WaterSurface();
    Slab(4, GameLayers::Walkable());
    walker = &New<SceneObject>("walker")->GetTransform();
    walker->SetPosition({0, 0, 0});  // in a hollow of the hill, which the rig must not sink into
    rig = &Entity("rig", {}, kFollow);
    rig->GetGameObject()->SetTag("MainCamera");
    Camera* camera = rig->GetGameObject()->GetComponent<Camera>();
    Cameras::SetCameras(std::span<Camera* const>(&camera, 1));
    globals.Constant("follow", &Follow());
    globals.Constant("walker", walker);
  }

  RGUICameraFollow& Follow() { return ComAt<RGUICameraFollow>(*rig, "", ComType::CameraFollow); }
  Vector3 RigAt() const { return rig->GetGameObject()->GetTransform().Position(); }
  Vector3 RigFlat() const { return {RigAt().x, 0, RigAt().z}; }

  RGUINode* rig = nullptr;
  Transform* walker = nullptr;
};

TEST_F(CameraComponents, TheFollowCameraOrbitsItsTargetFromScriptsAndKeepsAboveTheHill) {
  ASSERT_TRUE(RunLua("follow.Target = walker; follow:SyncImmediate()"));
  ASSERT_TRUE(RunLua("assert(not pcall(follow.ChangeAngle, follow, 15, 0), 'the angle comes as one vector')"));
  // Three seconds are simulated at each rate, as 30, 180 and 720 frames, and must end at the same
  // place. That catches smoothing that depends on the length of a frame.
  for (const float hertz : {10.f, 60.f, 240.f}) {
    ASSERT_TRUE(RunLua("follow.Distance = 6; follow:ChangeAngle(Engine.Vector2(15, 0)); follow:SyncRotation()"));
    RunFrames(static_cast<int>(hertz * 3), 1 / hertz);
    // Unhindered, the orbit would put the rig at 1 + 6 * sin(15 degrees) = 2.55, inside the hill
    // of height 4, so it is raised to 5.5. The next check shows that only the height gives way:
    // the flat distance stays 6 * cos(15 degrees) = 5.80.
    EXPECT_NEAR(RigAt().y, 5.5f, 0.05f) << hertz << " Hz: 1.5 above the hill, not under it";
    EXPECT_NEAR(Length(RigFlat()), 6 * std::cos(15 * Math::kDegToRad), 0.05f) << hertz << " Hz";
  }
  ASSERT_TRUE(RunLua("follow:Swipe(-300, 0); follow:Pinch(100)"));  // a drag of 150 degrees, a pinch of 3 units
  RunFrames(150);
  // At yaw 0 the rig stands on the -z side of its target, so a turn of -150 degrees gives the
  // direction (0.5, 0, 0.87). Normalizing keeps the pinched distance out of the comparison.
  const Vector3 flat = Normalized(RigFlat());
  EXPECT_TRUE(Near(flat, Quaternion::Euler(0, -150, 0) * Vector3{0, 0, -1})) << flat.x << ", " << flat.z;
  EXPECT_NEAR(Follow().distance, 3, 1e-4f);
  EXPECT_NEAR(Follow().FocalPoint()->Position().y, 1, 1e-4f) << "the target's offset";
}

TEST_F(CameraComponents, TheFollowCamerasSwipeTakesUpToFiveNumbersAndSyncForgetsWithoutATarget) {
  RGUICameraFollow& follow = Follow();
  const Transform* focal = follow.FocalPoint();
  ASSERT_NE(focal, nullptr);
  EXPECT_EQ(focal->GetObject().Name(), "CamerafocalPoint");

  for (const char* call :
       {"follow:Swipe(1, 0)", "follow:Swipe(1, 0, 2)", "follow:Swipe(1, 0, 2, 3)", "follow:Swipe(1, 0, 2, 3, 4)"}) {
    EXPECT_TRUE(RunLua(call)) << call;
  }

  // Values other than zero are planted first, since fields that were zero from the start would
  // pass the checks without any reset.
  follow.lastNor = 1;
  follow.lastAngle = 7;
  follow.lateCorrect = 0.5f;
  follow.SyncImmediate();
  EXPECT_EQ(follow.lastNor, 0) << "forgotten with no target too";
  EXPECT_EQ(follow.lastAngle, 0);
  EXPECT_EQ(follow.lateCorrect, 0);
}

// Release must put back defaults, not merely zeros: SwipeSpeedDis returns to 10 and distance to
// 12, although kFollow names no distance at all.
TEST_F(CameraComponents, AReleasedFollowCameraStartsItsNextLifeWithoutTheLastGlide) {
  RGUICameraFollow& follow = Follow();
  follow.NeedSwipeX = true;
  follow.NeedSwipeRotX = 40;
  follow.SwipeSpeedDis = 3;
  follow.Release();
  EXPECT_FALSE(follow.NeedSwipeX);
  EXPECT_EQ(follow.NeedSwipeRotX, 0);
  EXPECT_EQ(follow.SwipeSpeedDis, 10);
  EXPECT_EQ(follow.distance, 12);
}

TEST_F(CameraComponents, AScriptsFieldOfViewTweenEndsWithTheCamerasNodeAndHasNoTarget) {
  // The tween heads from 40 to 80 over ten seconds. It must still be running when the node goes,
  // so that the final count of zero comes from the destruction and not from the tween's own end.
  ASSERT_TRUE(RunLua("fov = follow:DOFieldOfView(80, 10)"));
  RunFrames(2);
  EXPECT_GT(Follow().FieldOfView(), 40);
  EXPECT_EQ(Tweens::Kill(Follow()), 0) << "the tween's target is none";
  EXPECT_EQ(Tweens::ActiveCount(), 1);
  RGUIGameObjects::Destroy(rig->GetGameObject());
  RunFrames(3);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

class CameraShakeComponents : public SceneTest {
 protected:
  RGUINode& ShakeNode(std::string_view name) {
    return Entity(name, {}, R"("Camera": {}, "CameraShake": {"numberOfShakes": 3, "shakeAmount": [1, 1, 1],
        "rotationAmount": [2, 2, 2], "distance": 0.5, "speed": 6.2831855, "decay": 0.3})");
  }
  static Camera& CameraOf(RGUINode& node) { return *node.GetGameObject()->GetComponent<Camera>(); }
};

// The newer shake component is the one that Instance returns. Destroying the older one must
// therefore not clear the instance, while destroying the serving one must clear it and also remove
// the view override from the camera it was shaking.
TEST_F(CameraShakeComponents, DestroyingTheShakeGivesTheCameraItsViewBackAndAnOlderOneKeepsTheNewer) {
  RGUINode& first = ShakeNode("first");
  RGUINode& second = ShakeNode("second");
  RunFrames();
  ASSERT_EQ(RGUICameraShake::Instance(), &ComAt<RGUICameraShake>(second, "", ComType::CameraShake));
  RGUICameraShake::Shake();
  RunFrames(5);
  Camera& camera = CameraOf(second);
  ASSERT_TRUE(camera.worldToCameraOverride.has_value());
  RGUIGameObjects::DestroyImmediate(first.GetGameObject());
  RunFrames();
  EXPECT_EQ(RGUICameraShake::Instance(), &ComAt<RGUICameraShake>(second, "", ComType::CameraShake))
      << "destroying the older one leaves the newer one serving";
  // The camera lives on, on another object, while the shake's node goes.
  RGUINode& eye = Entity("eye", {}, R"("Camera": {})");
  Camera& kept = CameraOf(eye);
  // The shaker gets a camera that belongs to another node. The second node's own camera goes with
  // that node, so the removal of the override could not be read there.
  ComAt<RGUICameraShake>(second, "", ComType::CameraShake).Shaker().cameras = {&kept};
  RGUICameraShake::Shake();
  RunFrames(5);
  ASSERT_TRUE(kept.worldToCameraOverride.has_value());
  RGUIGameObjects::DestroyImmediate(second.GetGameObject());
  RunFrames();
  EXPECT_FALSE(kept.worldToCameraOverride.has_value()) << "no frozen view after the shake is gone";
  EXPECT_EQ(RGUICameraShake::Instance(), nullptr);
  RGUICameraShake::Shake();  // nobody serves: nothing
}

TEST_F(CameraShakeComponents, AnEndCallbackMayDestroyTheShakesOwnNode) {
  RGUINode& node = ShakeNode("shake");
  RunFrames();
  // Statics let the DestroyShake lambda work without captures. They outlive the test body, so both
  // are set anew before use.
  static Ref<SceneObject> doomed;
  static int ends;
  doomed = node.GetGameObject();
  ends = 0;
  globals.Function("DestroyShake", [] {
    ++ends;
    RGUIGameObjects::DestroyImmediate(doomed.Get());
  });
  ASSERT_TRUE(RunLua(R"(
    local V = Engine.Vector3
    RGUICameraShake.Shake(1, V(1, 1, 1), V(1, 1, 1), 0.2, 50, 0.2, 1, false, function()
      DestroyShake()
    end))"));
  RunFrames(30);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(RGUICameraShake::Instance(), nullptr);
}

TEST_F(SceneTest, AnAttachedTransformRidesOnItsTargetInTheTargetsFrame) {
  RGUINode& root = Build(R"({"components": {"Transform": {}}, "children": [
      {"name": "target", "components": {"Transform": {"position": [2, 0, 3], "rotation": [0, 90, 0]}}},
      {"name": "rider", "components": {"Transform": {}, "AttachTransform": {"targetLinkId": "target",
                                                       "offset": [0, 0, 1, 0], "rotation": [0, 0, 10, 0]}}}]})");
  RunFrames();
  const Transform& rider = At(root, "rider").GetGameObject()->GetTransform();
  // The target's yaw of 90 degrees turns its forward to +x, so the offset (0, 0, 1) is added to
  // (2, 0, 3) as (1, 0, 0). An offset taken in world axes would give (2, 0, 4).
  EXPECT_TRUE(Near(rider.Position(), Vector3{3, 0, 3})) << "one unit along the target's own forward";
  EXPECT_TRUE(Near(rider.Rotation(), Quaternion::Euler(0, 90, 0) * Quaternion::Euler(0, 0, 10)));
  auto& attach = ComAt<RGUIAttachTransform>(root, "rider", ComType::AttachTransform);

  // Scripts give it another target by assignment.
  globals.Constant("rider", &attach);
  globals.Constant("ground", &root.GetGameObject()->GetTransform());
  ASSERT_TRUE(RunLua("rider.target = ground"));
  RunFrames();
  EXPECT_TRUE(Near(rider.Position(), Vector3{0, 0, 1}));

  attach.Release();
  EXPECT_EQ(attach.Target(), nullptr);
}

TEST_F(SceneTest, ANamePlateFollowsItsOwnerAndHidesWithIt) {
  RGUINode& root = Build(R"({"components": {"Transform": {}}, "children": [
      {"name": "owner", "components": {"Transform": {"position": [1, 2, 3]}}},
      {"name": "scale", "components": {"Transform": {"scale": [2, 2, 2]}}},
      {"name": "plate", "components": {"RectTransform": {}, "Text": {"text": "Mai"},
                                       "UIAttachName": {}}}]})");
  // Here the scripts, not the record, name the owner and the parent.
  globals.Constant("plate", &ComAt<RGUIUIAttachName>(root, "plate", ComType::UIAttachName));
  globals.Constant("owner", At(root, "owner").transform.Get());
  globals.Constant("scale", At(root, "scale").transform.Get());
  ASSERT_TRUE(RunLua("plate.target = owner; plate.parent = scale"));
  RunFrames();
  SceneObject& owner = *At(root, "owner").GetGameObject();
  const Transform& plate = At(root, "plate").GetGameObject()->GetTransform();
  RGUICom& text = *At(root, "plate").comBlock->TryGetTextCom();
  EXPECT_TRUE(Near(plate.Position(), Vector3{1, 2, 3}));
  EXPECT_TRUE(Near(plate.LocalScale(), Vector3{2, 2, 2})) << "its parent's scale";
  // Hiding and moving happen with no frame between them, so the plate has no chance to follow to
  // the new place while its owner is still active.
  owner.SetActive(false);
  owner.GetTransform().SetPosition({5, 0, 0});
  RunFrames();
  EXPECT_FALSE(text.IsEnabled()) << "hidden with its owner";
  EXPECT_TRUE(Near(plate.Position(), Vector3{1, 2, 3})) << "and no longer following";
  owner.SetActive(true);
  RunFrames();
  EXPECT_TRUE(text.IsEnabled());
  EXPECT_TRUE(Near(plate.Position(), Vector3{5, 0, 0})) << "back, and at once where its owner is";
}

}  // namespace
}  // namespace Quorvel
