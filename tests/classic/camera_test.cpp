/*
 * Tests the classic camera components: follow rigs that stay above the ground, shake, fade,
 * culling distances, cut-scene operations and the settings that camera templates carry. The rig
 * tests share a scene with a hill, a walker and a registered main camera, change a component and
 * run enough frames for its easing or timer to settle. The cut-scene test goes through Lua, and
 * the template tests boot content, load a bundle and read or run a copy. The main camera is found
 * through the global list in Cameras.
 */
#include "platform/graphics/scene/camera.h"
#include "classic/cameras/camera_follow.h"
#include "classic/cameras/camera_helpers.h"
#include "classic/cameras/camera_shake.h"
#include "classic/cameras/cut_scene_bindings.h"
#include "classic/cameras/ui_camera_snapshot.h"
#include "foundation/tables/game_layers.h"
#include "platform/assets/archive/archive.h"
#include "platform/assets/object_template.h"
#include "platform/objects/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/script/script_state.h"
#include "platform/timeline/playable_director.h"
#include "render/core/cameras.h"
#include "scene_components/cameras/cut_scenes/camera_fade.h"
#include "scene_components/cameras/cut_scenes/cg_controller.h"
#include "scene_components/cameras/followers/attach_transform.h"
#include "tests/support/content/content_test.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

/// A rig with its camera, registered as the main one, over a hill 4 high, and a walker in a hollow of it.
class ClassicCameras : public EngineTest {
 protected:
  ClassicCameras() {
    auto* hill = New<SceneObject>("hill");
    hill->SetLayer(GameLayers::Walkable());
    // The box is 1 high around y = 3.5, so it reaches from 3 to 4. The walker stays at the origin
    // below it, and the expected camera heights are counted from the top at 4.
    hill->GetTransform().SetPosition({0, 3.5f, 0});
    hill->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
    walker = &New<SceneObject>("walker")->GetTransform();
    rig = New<SceneObject>("rig");
    auto* eye = New<SceneObject>("eye");
    eye->SetTag("MainCamera");
    eye->GetTransform().SetParent(&rig->GetTransform(), false);
    camera = eye->AddComponent<Camera>();
    Cameras::SetCameras(std::span<Camera* const>(&camera, 1));
  }

  Transform* walker = nullptr;
  SceneObject* rig = nullptr;
  Camera* camera = nullptr;
};

TEST_F(ClassicCameras, TheFollowCameraOrbitsAboveTheGroundAndFreezesOnRequest) {
  CameraFollow& follow = *CameraFollow::Bind(*rig);
  EXPECT_EQ(CameraFollow::Bind(*rig), &follow) << "one to an object";
  follow.SetTarget(walker);
  follow.SetDistance(6);
  follow.ChangeAngle({15, 0});
  auto& ears = *New<SceneObject>("Ears")->AddComponent<AudioListener>();
  ears.GetTransform().SetPosition({9, 9, 9});
  follow.SetAudioListener(&ears);
  RunFrames(150);
  const Vector3 at = rig->GetTransform().Position();
  EXPECT_TRUE(Near(ears.GetTransform().Position(), walker->Position())) << "sounds are heard where the walker is";
  // At a pitch of 15 degrees and a distance of 6 the orbit alone gives a height of 6 x sin 15 =
  // 1.55, which is below the hill. The ground lifts the rig to 4 + 1.5 = 5.5, while the horizontal
  // distance stays at 6 x cos 15 = 5.8.
  EXPECT_NEAR(at.y, 5.5f, 0.05f) << "1.5 above the hill, not inside it";
  EXPECT_NEAR(Length(Vector3{at.x, 0, at.z}), 6 * std::cos(15 * Math::kDegToRad), 0.05f);
  follow.stopCameraUpdate = true;
  // The swipe comes while updates are stopped, so the rig must stay where it is through all 20
  // frames.
  follow.Swipe(100, 0);
  RunFrames(20);
  EXPECT_TRUE(Near(rig->GetTransform().Position(), at)) << "frozen";
  follow.SetEnabled(false);
  EXPECT_TRUE(Near(camera->GetTransform().LocalPosition(), Vector3{0, 0, -3})) << "the camera is let go behind the rig";
}

TEST_F(ClassicCameras, OnlyTheShakeThatHoldsThePlaceGivesItUp) {
  auto* first = rig->AddComponent<CameraShake>();
  // The newer shake takes the place of the older one, and the static Shake call goes to whichever
  // holds it.
  auto* second = New<SceneObject>("second")->AddComponent<CameraShake>();
  EXPECT_EQ(CameraShake::Instance(), second);
  int started = 0, completed = 0;
  second->cameraShakeStarted.Add([&] { ++started; });
  second->allCameraShakesCompleted.Add([&] { ++completed; });
  CameraShake::Shake();
  RunFrames(3);
  EXPECT_TRUE(CameraShake::isShaking());
  EXPECT_TRUE(camera->worldToCameraOverride.has_value()) << "the main camera, for want of its own";
  // `first` is destroyed in the middle of the shake. It no longer holds the place, so its end must
  // neither clear Instance nor cut the running shake short.
  Destroy(first);
  RunFrames();
  EXPECT_EQ(CameraShake::Instance(), second);
  RunFrames(30);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(completed, 1);
  // The override has to go when the shake ends, or the main camera would keep a shaken view.
  EXPECT_FALSE(camera->worldToCameraOverride.has_value());
}

TEST_F(ClassicCameras, AnAttachedTransformRidesOnItsTarget) {
  walker->SetPosition({2, 0, 3});
  walker->SetRotation(Quaternion::Euler(0, 90, 0));
  auto& attach = *New<SceneObject>("rider")->AddComponent<AttachTransform>();
  // The offset is in the target's own space: a yaw of 90 degrees turns (0, 0, 1) into (1, 0, 0),
  // so the rider sits at (2, 0, 3) + (1, 0, 0) = (3, 0, 3). The rotation is likewise applied after
  // the target's, and the order of the product matters.
  attach.follow = {.offset = {0, 0, 1}, .rotation = {0, 0, 10}};
  RunFrames();
  EXPECT_TRUE(Near(attach.GetTransform().Position(), Vector3{0, 0, 0})) << "without a target it stays";
  attach.SetTarget(walker);
  RunFrames();
  EXPECT_TRUE(Near(attach.GetTransform().Position(), Vector3{3, 0, 3}));
  EXPECT_TRUE(Near(attach.GetTransform().Rotation(), Quaternion::Euler(0, 90, 0) * Quaternion::Euler(0, 0, 10)));
}

TEST_F(ClassicCameras, TheSimpleFollowCameraEasesOutAndKeepsItsCameraOffTheGround) {
  auto& follow = *CameraFollow2::Bind(*rig);
  follow.SetTarget(walker);
  follow.Pinch(100);
  EXPECT_FLOAT_EQ(follow.orbit.distance, 6);
  RunFrames();
  // The distance is 6 already, but the rig is still within 3 of the walker after one frame, so it
  // eases out instead of jumping.
  EXPECT_LT(Distance(rig->GetTransform().Position(), Vector3{}), 3) << "it starts near the focus";
  RunFrames(100);
  EXPECT_GE(camera->GetTransform().Position().y, 4.5f - 1e-3f) << "half a unit above the ground";
  // The point asked about lies below the hill, yet the answer is the hill's top, so the height
  // does not depend on starting above the ground. The hill ends at x = 50; at x = 500 the point's
  // own height comes back.
  EXPECT_FLOAT_EQ(CameraFollow2::GetHeight({0, -7, 0}), 4);
  EXPECT_FLOAT_EQ(CameraFollow2::GetHeight({500, -7, 0}), -7) << "no ground there";
}

TEST_F(ClassicCameras, CullingDistancesAreKeptOnlyForRealLayers) {
  CameraCullingDistance& culling = *rig->AddComponent<CameraCullingDistance>();
  // Layers run from 0 to 31. A layer outside that range or a negative distance is ignored, and
  // reading such a layer gives 0.
  for (const auto& [layer, distance] : {std::pair{32, 5.f}, {-1, 5.f}, {3, -1.f}}) {
    culling.SetDistance(layer, distance);
    EXPECT_EQ(culling.Distance(layer), 0) << layer << ", " << distance;
  }
  culling.SetDistance(31, 50);
  EXPECT_EQ(culling.Distance(31), 50);

  auto* eye = New<SceneObject>("eye");
  Camera* own = eye->AddComponent<Camera>();
  auto* held = eye->AddComponent<CameraCullingDistance>();
  EXPECT_FALSE(held->_camera) << "taken when it starts";
  RunFrames();
  EXPECT_EQ(held->_camera.Get(), own);
}

TEST_F(ClassicCameras, TheFadeGoesOutAndBackInAndThenSwitchesOff) {
  auto* object = New<SceneObject>("fade");
  Camera* own = object->AddComponent<Camera>();
  auto* fade = object->AddComponent<CameraFadeInAndOut>();
  EXPECT_EQ(CameraFadeInAndOut::Instance(), fade);
  EXPECT_FALSE(fade->Enabled() || own->Enabled()) << "off until a fade";
  // Unlike CameraShake, where the newest takes the place, the first fade keeps it and a second one
  // only logs.
  ExpectLog("请不要重复实例化单例");
  New<SceneObject>("second")->AddComponent<CameraFadeInAndOut>();
  EXPECT_EQ(CameraFadeInAndOut::Instance(), fade);

  fade->TriggerFade();
  EXPECT_TRUE(fade->Enabled() && own->Enabled());
  // The process falls from 1 to 0 in the first second and climbs back to 1 in the next, so half a
  // second gives 0.5. Triggering again here restarts it at 1; the 2 + 50 frames after that make up
  // the new first second.
  RunFrames(26);  // half a second
  EXPECT_NEAR(fade->FadeProcess(), 0.5f, 0.05f);
  fade->TriggerFade();
  RunFrames(2);
  EXPECT_GT(fade->FadeProcess(), 0.95f) << "a new fade starts over from 1";
  RunFrames(50);
  EXPECT_NEAR(fade->FadeProcess(), 0, 0.05f) << "out, after a second";
  RunFrames(50);
  EXPECT_EQ(fade->FadeProcess(), 1);
  EXPECT_FALSE(fade->Enabled() || own->Enabled()) << "off again at the end";
}

// The timed operations of a cut-scene, as its scripts see them: a list of copies to read and assign, and the callback.
using CutSceneScripts = EngineTest;

TEST_F(CutSceneScripts, ReadAndReplaceTheTimedOperationsAndHearTheirCallbacks) {
  auto* timeline = New<TimelineAsset>();
  timeline->tracks.push_back({.name = "Hero", .clips = {{.start = 0, .duration = 1}}});
  auto* scene = New<SceneObject>("cut");
  scene->SetActive(false);
  auto* director = scene->AddComponent<PlayableDirector>();
  // Without this the timeline could run before the script has changed the list and set its
  // callback.
  director->playOnAwake = false;
  director->SetPlayableAsset(timeline);
  auto* controller = scene->AddComponent<CGController>();
  controller->frameOperaList = {{.frame = 0.1, .operaType = CGController::FrameOperaType::CallBack, .value = 3}};
  scene->SetActive(true);
  // The controller starts here with one operation in its list. The last part of the test depends
  // on that length.
  RunFrames();

  Engine::ScriptState script;
  Engine::ScriptModule globals = script.Globals();
  BindEngineCore(globals);
  BindCutScenes(globals);
  globals.Constant("cut", controller);
  const auto run = [&](std::string_view text) {
    const Engine::Result<> ran = script.RunText(text);
    EXPECT_TRUE(ran) << ran.Error();
  };
  run(R"(
    local list = cut.frameOperaList
    assert(#list == 1 and list[1].operaType == 1 and list[1].value == 3)
    list[1].value = 7
    assert(cut.frameOperaList[1].value == 3, "a copy")
    cut.frameOperaList = list
    heard = {}
    cut.frameOperaAction = function(t, v) heard[#heard + 1] = v end
    assert(cut.frameOperaAction ~= nil))");
  director->Play();
  // Ten frames of 0.02 s carry the timeline past the operation at 0.1. Hearing 7 and not 3 shows
  // that the assigned list is the one that runs.
  RunFrames(10, 0.02f);
  run("assert(#heard == 1 and heard[1] == 7, #heard)");

  run(R"(
    local more = CGController.FrameOpera()
    more.frame = 0
    more.operaType = 1
    local list = cut.frameOperaList
    list[2] = more
    cut.frameOperaList = list)");
  EXPECT_EQ(controller->frameOperaList.size(), 2u);
  // The timeline is played anew with two operations where there was one at the start. Nothing more
  // is heard, not even from the first operation, which ran before.
  director->Stop();
  director->Play();
  RunFrames(10, 0.02f);
  run("assert(#heard == 1, 'a list of another length than at the start runs nothing')");

  // Each operation keeps a callback of its own for the scripts, which the controller never calls.
  run(R"(
    local list = cut.frameOperaList
    list[2].callBack = function(a, b) heard[#heard + 1] = a + b end
    cut.frameOperaList = list
    assert(cut.frameOperaList[2].callBack ~= nil and cut.frameOperaCount == nil))");
  // Called from here, since the controller does not do it: 2 + 3 = 5 shows that the Lua function
  // came through the assigned list with both arguments.
  controller->frameOperaList[1].callBack(2, 3);
  run("assert(#heard == 2 and heard[2] == 5)");
  EXPECT_TRUE(controller->oldTrackMuteDic.empty() && controller->objInitialPos.empty());
}

using ClassicFollowTemplate = ContentTest;

// A rig's template authors the scripted glides, a copy keeps them, and the camera glides by them from its first frame.
TEST_F(ClassicFollowTemplate, TheScriptedGlidesAreStoredCopiedAndRun) {
  Boot({{"content/stage/rig.prefab.json", R"({"components": {"CameraFollow": {"OriginAngle": [30, 0],
           "NeedSwipeX": true, "NeedSwipeRotX": 40, "SwipeSpeedX": 20, "NeedSwipeY": true, "NeedSwipeRotY": 90,
           "SwipeSpeedY": 30, "NeedSwipeDis": true, "NeedSwipeDisValue": 5, "SwipeSpeedDis": 40}},
           "children": [{"name": "eye", "components": {"Camera": {}}}]})"}});
  const Ref<Archive> bundle = Fetch("stage").bundle;
  auto* prefab = bundle->Load<ObjectTemplate>("rig.prefab");
  ASSERT_TRUE(prefab);
  SceneObject& first = *Instantiate(*prefab->Root());
  SceneObject& copy = *Instantiate(first);
  // The original goes before the values are read, so the copy has to hold its own.
  Destroy(&first);
  CameraFollow& follow = *copy.GetComponent<CameraFollow>();
  EXPECT_EQ(std::tuple(follow.NeedSwipeX, follow.NeedSwipeRotX, follow.SwipeSpeedX), std::tuple(true, 40.f, 20.f));
  EXPECT_EQ(std::tuple(follow.NeedSwipeY, follow.NeedSwipeRotY, follow.SwipeSpeedY), std::tuple(true, 90.f, 30.f));
  EXPECT_EQ(std::tuple(follow.NeedSwipeDis, follow.NeedSwipeDisValue, follow.SwipeSpeedDis),
            std::tuple(true, 5.f, 40.f));

  Camera* camera = copy.GetComponentInChildren<Camera>();
  camera->GetObject().SetTag("MainCamera");
  Cameras::SetCameras(std::span<Camera* const>(&camera, 1));
  follow.SetTarget(&New<SceneObject>("walker")->GetTransform());
  // One step of 0.1 s: the pitch goes from 30 by 20 x 0.1 x 0.1 x 5 = 1 to 31, and the yaw from 0
  // by 30 x 0.1 x 0.1 x 5 = 1.5, each towards its stored goal.
  RunFrames(1, 0.1f);
  // Steps of speed x 0.1 s x 0.1, the angles' also x the pitch sensitivity of 5.
  EXPECT_NEAR(follow.angle.x, 31, 1e-4f);
  EXPECT_NEAR(follow.angle.y, 1.5f, 1e-4f);
  // The distance moves by 40 x 0.1 x 0.1 = 0.4 towards 5, from 12 down to 11.6.
  EXPECT_NEAR(follow.distance, 11.6f, 1e-4f);
  Cameras::SetCameras({});
}

using ClassicSnapshotTemplate = ContentTest;

// The blurred backdrop behind a classic window is authored on its camera's template, and wakes with its settings.
TEST_F(ClassicSnapshotTemplate, ACameraTemplateCarriesTheSnapshotAndItsSettings) {
  Boot({{"content/ui/backdrop.prefab.json", R"({"components": {"Camera": {}, "UICameraSnapshotF4": {
           "isUseOverrideIntermediate": false, "gaussianMaxRadius": 3, "iteration": 2, "rtSise": 50}}})"}});
  const Ref<Archive> bundle = Fetch("ui").bundle;
  auto* prefab = bundle->Load<ObjectTemplate>("backdrop.prefab");
  ASSERT_TRUE(prefab);
  const auto* snapshot = Instantiate(*prefab->Root())->GetComponent<UICameraSnapshotF4>();
  ASSERT_TRUE(snapshot);
  // The template's false differs from the default of true that the next test sees, so it must have
  // been read. The stored number 50 becomes the enumerator Percent50.
  EXPECT_FALSE(snapshot->IsUseOverrideIntermediate());
  EXPECT_FLOAT_EQ(snapshot->Settings().gaussianMaxRadius, 3);
  EXPECT_EQ(snapshot->Settings().iteration, 2);
  EXPECT_EQ(snapshot->Settings().rtSise, RtDimensionSize::Percent50);
}

// With the entity runtime off, an entity camera's snapshot comes in the template's classic copy with the same settings.
TEST_F(ClassicSnapshotTemplate, TheClassicCopyOfAnEntityCameraCarriesItsSnapshot) {
  Boot({{"content/ui/backdrop.entity.json", R"({"components": {"Transform": {}, "Camera": {}, "UICameraSnapshotF4": {
           "gaussianMaxRadius": 3, "iteration": 2, "rtSise": 50}}})"}});
  const Ref<Archive> bundle = Fetch("ui").bundle;
  // The source is an entity file, but the bundle is asked for the .prefab name, under which the
  // classic copy is found.
  auto* prefab = bundle->Load<ObjectTemplate>("backdrop.prefab");
  ASSERT_TRUE(prefab);
  const auto* snapshot = Instantiate(*prefab->Root())->GetComponent<UICameraSnapshotF4>();
  ASSERT_TRUE(snapshot);
  EXPECT_TRUE(snapshot->IsUseOverrideIntermediate()) << "the entity record has no switch for it";
  EXPECT_FLOAT_EQ(snapshot->Settings().gaussianMaxRadius, 3);
  EXPECT_EQ(snapshot->Settings().iteration, 2);
  EXPECT_EQ(snapshot->Settings().rtSise, RtDimensionSize::Percent50);
}

}  // namespace
}  // namespace Quorvel
