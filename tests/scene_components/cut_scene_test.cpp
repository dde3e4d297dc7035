/*
 * A one-second timeline is played through two cut-scene controllers, the entity one and the
 * classic one, and a counter records how often the end callback runs. The director does not play
 * on awake, so time starts with the controller's Play. Frames last 0.02 s: two leave the timeline
 * playing, sixty make 1.2 s and pass its end. The entity tests also cover actors bound to tracks,
 * option buttons and muting; the classic ones cover an operation that fires at a set time.
 */
#include "entity/runtime/rgui_game_objects.h"
#include "platform/animation/animator.h"
#include "platform/objects/transform.h"
#include "scene_components/cameras/cg_controller.h"
#include "scene_components/cameras/rgui_cg_controller.h"
#include "tests/scene_components/scene_test.h"
#include "ui/controls/pointer/rgui_button.h"

namespace Quorvel {
namespace {

/// A one-second timeline with a track "Hero" and the entity cut-scene that plays it, with a skip button and two
/// option buttons.
class CutScene : public SceneTest {
 protected:
  CutScene() {
    timeline = New<TimelineAsset>();
    timeline->tracks.push_back({.name = "Hero", .clips = {{.start = 0, .duration = 1}}});
    timeline->tracks.push_back({.name = "Props", .type = TrackType::Group});
    // A second "Hero", nested in a group, shows which lookups stop at the first track of a name
    // and which reach them all.
    timeline->tracks[1].children.push_back({.name = "Hero", .type = TrackType::Activation});
    scene = &Build(R"({"name": "Scene", "components": {"Transform": {},
        "PlayableDirector": {"playOnAwake": false, "wrapMode": "None"},
        "CGController": {"skinBtn": "Skip", "operaBtns": ["First", "Second"]}},
      "children": [
        {"name": "Skip", "components": {"RectTransform": {}, "Image": {}, "Button": {}}},
        {"name": "First", "components": {"RectTransform": {}, "Image": {}, "Button": {}}},
        {"name": "Second", "components": {"RectTransform": {}, "Image": {}, "Button": {}}}]})");
    RunFrames();
    controller = &ComAt<RGUICGController>(*scene, "", ComType::CGController);
    director = controller->GetPlayableDirector();
    // The asset is set after the controller exists and before any Play.
    director->SetPlayableAsset(timeline);
    controller->SetPlayEndCallback([this] { ++ends; });
  }

  RGUIButton& Button(std::string_view name) { return ComAt<RGUIButton>(*scene, name, ComType::Button); }

  TimelineAsset* timeline;
  RGUINode* scene;
  RGUICGController* controller;
  PlayableDirector* director = nullptr;
  int ends = 0;
};

TEST_F(CutScene, TheEndCallbackRunsOnceHoweverThePlayEnds) {
  // Destruction has to stay last, because the earlier rounds play through the same node and press
  // its button.
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"it ends by itself", [] { RunFrames(60, 0.02f); }},
      {"the skip button", [this] { Button("Skip").Press(); }},
      {"its object is destroyed", [this] { RGUIGameObjects::DestroyImmediate(scene->GetGameObject()); }},
  };
  for (const auto& [why, end] : ways) {
    ends = 0;
    controller->Play();
    RunFrames(2, 0.02f);
    ASSERT_EQ(director->State(), PlayState::Playing) << why;
    end();
    // Extra frames after the end, so that a second call of the callback would be counted.
    RunFrames(5, 0.02f);
    EXPECT_EQ(ends, 1) << why;
    controller->SetPlayEndCallback([this] { ++ends; });
  }
}

TEST_F(CutScene, StopAndSkipWhilePausedRunNothing) {
  controller->Play();
  RunFrames(2, 0.02f);
  director->Pause();
  controller->Skip();
  EXPECT_EQ(ends, 0) << "skip only stops a playing director";
  director->Play();
  RunFrames(2, 0.02f);
  // Stop ends the play without the callback. The sixty frames after it go past the timeline's end,
  // to show that no late end is reported either.
  controller->Stop();
  RunFrames(60, 0.02f);
  EXPECT_EQ(ends, 0);
}

TEST_F(CutScene, ActorsTakeTheirTrackAndTheSecondReplacesTheFirst) {
  RGUINode& first = Entity("First", {}, R"("MeshFilter": {})");
  RGUINode& second = Entity("Second", {}, R"("MeshFilter": {})");
  auto* plain = New<SceneObject>("Plain");
  EXPECT_FALSE(controller->AddActor(plain, "Hero")) << "not an object of the runtime";
  EXPECT_FALSE(controller->AddActor(first.GetGameObject(), "Nobody"));
  // The call that failed for want of a track had already given the object its animator, and it is
  // not taken back.
  EXPECT_TRUE(first.GetGameObject()->GetComponent<Engine::Animator>()) << "the animator stays";

  ASSERT_TRUE(controller->AddActor(first.GetGameObject(), "Hero"));
  ASSERT_TRUE(controller->AddActor(second.GetGameObject(), "Hero"));
  // Bindings are keyed by the track itself, so the nested "Hero" is a different key and does not
  // answer here.
  const TrackAsset* hero = &timeline->tracks[0];
  EXPECT_EQ(director->GetGenericBinding(hero), second.GetGameObject()) << "the first output of that name";
  // Replacing an actor switches the earlier one off; it stays off until the play ends.
  EXPECT_FALSE(first.GetGameObject()->ActiveSelf());
  controller->Play();
  controller->Skip();
  EXPECT_TRUE(first.GetGameObject()->ActiveSelf()) << "the end gives every added actor back";
}

TEST_F(CutScene, OptionButtonsCallBackWithTheirIndexAndMutesReachNestedTracks) {
  std::vector<int> pressed;
  // Two buttons make 0 and 1 the valid indices, so -1 and 2 are ignored. "First" is index 0 and
  // has no callback, which leaves the single 1 from "Second".
  for (const int index : {-1, 1, 2}) controller->SetOperaBtnCallback(index, [&](int i) { pressed.push_back(i); });
  Button("First").Press();
  Button("Second").Press();
  EXPECT_EQ(pressed, std::vector<int>{1});
  // Unlike a binding, a mute goes to both tracks of that name, at the top and inside the group.
  controller->SetTrackMute("Hero", true);
  EXPECT_TRUE(timeline->tracks[0].muted);
  EXPECT_TRUE(timeline->tracks[1].children[0].muted);
}

/// The classic controller on plain objects, with the same timeline.
class ClassicCutScene : public SceneTest {
 protected:
  ClassicCutScene() {
    timeline = New<TimelineAsset>();
    timeline->tracks.push_back({.name = "Hero", .clips = {{.start = 0, .duration = 1}}});
    root = New<SceneObject>("Scene");
    director = root->AddComponent<PlayableDirector>();
    director->playOnAwake = false;
    director->extrapolationMode = DirectorWrapMode::None;
    director->SetPlayableAsset(timeline);
    box = New<SceneObject>("Box");
    controller = root->AddComponent<CGController>();
    // The operation starts at 0.2 s and takes 2 s to bring the box to scale 1 and to the place (1,
    // 2, 3).
    CGController::FrameOpera grow;
    grow.frame = 0.2;
    grow.operaType = CGController::FrameOperaType::ControlSize;
    grow.value = 1;
    grow.param1 = 2;
    grow.param2 = "1,2,3";
    grow.param3 = 0.5f;
    grow.obj = box;
    controller->frameOperaList = {grow};
    controller->SetPlayEndCallback([this] { ++ends; });
    RunFrames();
  }

  TimelineAsset* timeline;
  SceneObject* root;
  SceneObject* box;
  PlayableDirector* director;
  CGController* controller;
  int ends = 0;
};

TEST_F(ClassicCutScene, TheEndCallbackRunsOnceWhenSkippedOrDestroyed) {
  controller->Play();
  RunFrames(2, 0.02f);
  controller->Skip();
  // The first skip has already stopped the director, so the second finds nothing playing and must
  // not call back again.
  controller->Skip();
  RunFrames(3, 0.02f);
  EXPECT_EQ(ends, 1);

  controller->SetPlayEndCallback([this] { ++ends; });
  controller->Play();
  RunFrames(2, 0.02f);
  DestroyImmediate(root);
  RunFrames(2, 0.02f);
  EXPECT_EQ(ends, 2);
}

TEST_F(ClassicCutScene, AControlSizeOperationGrowsItsObjectAndNeedsThreeNumbers) {
  controller->Play();
  // The operation lasts until 0.2 + 2 = 2.2 s, longer than the one-second clip, so the clip is
  // stretched to keep the director playing.
  timeline->tracks[0].clips[0].duration = 3;
  RunFrames(60, 0.02f);  // 1.2 s: one second after the operation's time
  // The box is (1.2 - 0.2) / 2 = 0.5 of the way, in both scale and place.
  EXPECT_NEAR(box->GetTransform().LocalScale().x, 0.5f, 0.02f);
  EXPECT_NEAR(box->GetTransform().LocalPosition().x, 0.5f, 0.02f);
  RunFrames(40, 0.02f);
  // A hundred frames make 2 s, and (2 - 0.2) / 2 = 0.9.
  EXPECT_NEAR(box->GetTransform().LocalScale().x, 0.9f, 0.02f) << "it goes on growing to its full size";

  controller->Stop();
  // Back to full scale, so that an operation that did run would be seen to shrink the box first.
  box->GetTransform().SetLocalScale({1, 1, 1});
  controller->frameOperaList[0].param2 = "1,2";
  controller->Play();
  RunFrames(60, 0.02f);
  EXPECT_EQ(box->GetTransform().LocalScale().x, 1) << "two numbers are not a place";
}

}  // namespace
}  // namespace Quorvel
