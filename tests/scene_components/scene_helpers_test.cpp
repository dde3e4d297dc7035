/*
 * Runs billboards, component mirrors and the entity audio source in a live scene and checks what
 * reaches the engine side. Most scenes are built from a JSON block; frames then run so that the
 * components act, and the results are read from engine components, transforms or a recorded
 * string. The audio test swaps the shared slots of WebGLBridge for recorders and puts the former
 * ones back at its end.
 */
#include "entity/components/rgui_camera.h"
#include "platform/graphics/scene/camera.h"
#include "platform/objects/transform.h"
#include "platform/timeline/playable_director.h"
#include "scene_components/mirrors/rgui_scene_helpers.h"
#include "tests/scene_components/scene_test.h"

namespace Quorvel {
namespace {

using SceneHelpers = SceneTest;

TEST_F(SceneHelpers, ABillboardFacesTheCameraOrTurnsOnlyAboutTheVertical) {
  auto* eye = New<SceneObject>("Eye");
  Camera* camera = eye->AddComponent<Camera>();
  using Axis = RGUIBillboard::Axis;
  struct Case {
    const char* why;
    Vector3 lookAt;
    Axis axis;
    Vector3 facing;
  };
  // The expected direction runs against the camera's forward: looking along (0, 0, 1) gives (0, 0,
  // -1). About the vertical only the level part counts, so a camera looking straight down leaves
  // the zero vector. The 0.0001 in the second case stays below the tolerance of 1e-3.
  for (const Case& c : {Case{"level, about the vertical", {0, 0, 1}, Axis::up, {0, 0, -1}},
                        Case{"from above, fully", {0, -1, 0.0001f}, Axis::billboard, {0, 1, 0}},
                        Case{"straight down, about the vertical: no direction", {0, -1, 0}, Axis::up, {0, 0, 0}}}) {
    eye->GetTransform().SetForward(c.lookAt);
    const Vector3 facing = RGUIBillboard::GetAxis(c.axis, camera);
    EXPECT_NEAR(Length(facing - c.facing), 0, 1e-3) << c.why;
  }
}

TEST_F(SceneHelpers, TheDirectorMirrorTakesItsModesAndALookAtTurnsToItsTarget) {
  RGUINode& root = Build(R"({"components": {"Transform": {},
      "PlayableDirector": {"updateMode": "Manual", "playOnAwake": false, "wrapMode": "Loop", "initialTime": 0.5}},
    "children": [
      {"name": "Target", "components": {"Transform": {"position": [5, 0, 0]}}},
      {"name": "Watcher", "components": {"Transform": {}, "LookAtConstraint": {"target": "../Target"}}}]})");
  RunFrames();
  const auto* director = root.GetGameObject()->GetComponent<PlayableDirector>();
  ASSERT_TRUE(director);
  EXPECT_EQ(director->timeUpdateMode, DirectorUpdateMode::Manual);
  EXPECT_FALSE(director->playOnAwake);
  EXPECT_EQ(director->extrapolationMode, DirectorWrapMode::Loop);
  EXPECT_EQ(director->initialTime, 0.5);

  // The watcher stands at the origin, so a target at (5, 0, 0) turns its forward to +x. Once the
  // target is at (0, 0, -5), a frame has to run before the forward becomes -z.
  Transform& watcher = *At(root, "Watcher").transform;
  EXPECT_NEAR(watcher.Forward().x, 1, 1e-4);
  At(root, "Target").transform->SetPosition({0, 0, -5});
  RunFrames();
  EXPECT_NEAR(watcher.Forward().z, -1, 1e-4) << "again in the late pass";
}

// A mirror given no record puts its engine component back as new, and on, even where the block marks it off.
TEST_F(SceneHelpers, RecordlessCameraAndDirectorMirrorsSwitchTheirEngineComponentsOn) {
  RGUINode& root = Build(R"({"components": {"Transform": {}, "Camera": {"enabled": false, "fieldOfView": 30},
      "PlayableDirector": {"enabled": false, "playOnAwake": false}}})");
  auto& camera = ComAt<RGUICamera>(root, "", ComType::Camera);
  auto& director = ComAt<RGUIPlayableDirector>(root, "", ComType::PlayableDirector);
  // Taken before the reset and read again after it: the mirrors must reset these same components
  // in place, as a replaced one would leave the references dangling.
  const Camera& engineCamera = *root.GetGameObject()->GetComponent<Camera>();
  const PlayableDirector& engineDirector = *root.GetGameObject()->GetComponent<PlayableDirector>();
  ASSERT_FALSE(engineCamera.Enabled() || engineDirector.Enabled()) << "a record follows the block";

  camera.NoneReadInPool();
  director.NoneReadInPool();
  EXPECT_TRUE(engineCamera.Enabled());
  EXPECT_EQ(engineCamera.fieldOfView, 60);
  EXPECT_TRUE(engineDirector.Enabled());
  EXPECT_TRUE(engineDirector.playOnAwake);
}

// The entity source plays through the bridge's slots, whichever player stands behind them, and not at all once a
// restart has emptied them.
TEST_F(SceneHelpers, TheEntityAudioSourcePlaysAndStopsThroughTheBridge) {
  std::string heard;
  // The recorders capture heard by reference, so they must be out of the slots before this test
  // returns.
  const auto keptPlay =
      std::exchange(WebGLBridge::PlayAudioClip, [&](const std::string& path, bool isLoop, std::function<void()>) {
        heard += fmt::format("play {} {}, ", path, isLoop);
        // The handle is not null, so the stop recorder can tell a stop of this sound from a stop
        // with nothing playing.
        return std::make_shared<IAudioHandler>();
      });
  const auto keptStop = std::exchange(WebGLBridge::StopAudioClip, [&](const WebGLBridge::AudioHandle& handle) {
    heard += handle ? "stop, " : "stop none, ";
  });
  RGUINode& root = Build(R"({"components": {"Transform": {},
      "WebGLWXAudioSource": {"path": "sounds/town", "isLoop": true}}})");
  RunFrames();
  root.GetGameObject()->SetActive(false);
  EXPECT_EQ(heard, "play sounds/town true, stop, ");

  // With both slots empty, switching the object on and off again must neither call them nor leave
  // a handle in clipItem.
  WebGLBridge::PlayAudioClip = nullptr;
  WebGLBridge::StopAudioClip = nullptr;
  root.GetGameObject()->SetActive(true);
  RunFrames();
  root.GetGameObject()->SetActive(false);
  EXPECT_EQ(ComAt<RGUIWebGLWXAudioSource>(root, "", ComType::WebGLWXAudioSource).Sound().clipItem, nullptr);
  WebGLBridge::PlayAudioClip = keptPlay;
  WebGLBridge::StopAudioClip = keptStop;
}

}  // namespace
}  // namespace Quorvel
