/*
 * Drives two cut-scene controllers, one on entity nodes and one on plain scene objects, through a
 * one-second timeline. The usual order is that a fixture gives the timeline to a director,
 * AddActor puts an actor on the track of a given name, Play starts, and the end runs the callback
 * and undoes what was done to the actors. The fixtures count callback runs in a shared integer.
 * Where play time matters, frames have a step of 0.02 s, so frame counts translate directly into
 * seconds.
 */
#include "entity/runtime/rgui_game_objects.h"
#include "platform/animation/animator.h"
#include "platform/animation/skinned_mesh_renderer.h"
#include "platform/graphics/scene/camera.h"
#include "platform/graphics/scene/lod_group.h"
#include "platform/objects/transform.h"
#include "scene_components/cameras/cut_scenes/camera_fade.h"
#include "scene_components/cameras/cut_scenes/cg_controller.h"
#include "scene_components/cameras/cut_scenes/rgui_cg_controller.h"
#include "scene_components/cameras/followers/attach_transform.h"
#include "scene_components/cameras/followers/rgui_attach_transform.h"
#include "tests/scene_components/scene_test.h"
#include "ui/controls/pointer/rgui_button.h"
#include "velmora/core/extensions.h"

namespace Quorvel {
namespace {

/// Gives an actor a level-of-detail group, and below it a renderer for a level ("BodyLOD0") and one for none ("Cape").
/// Returns the group; the renderers are found by name.
LODGroup& GiveLevels(SceneObject& actor) {
  auto& group = *actor.AddComponent<LODGroup>();
  for (const char* name : {"BodyLOD0", "Cape"}) {
    auto* part = New<SceneObject>(name);
    part->GetTransform().SetParent(&actor.GetTransform(), false);
    part->AddComponent<SkinnedMeshRenderer>();
  }
  // The level names no renderers, so switching BodyLOD0 off has to work from its name and not from
  // this list.
  group.lods = {{.screenRelativeTransitionHeight = 0.1f}};
  return group;
}

bool RendererOn(SceneObject& actor, std::string_view name) {
  return actor.GetTransform().Find(name)->GetObject().GetComponent<SkinnedMeshRenderer>()->Enabled();
}

/// What a cut-scene does to its actor's levels: off while it plays, "LOD" renderers with them; on again at the end.
template <class Controller>
void ExpectLevelsOffThenOn(Controller& controller, SceneObject& actor) {
  LODGroup& group = GiveLevels(actor);
  ASSERT_TRUE(controller.AddActor(&actor, "Hero"));
  // The levels go off as soon as the actor is added, before Play, and stay off until the end of
  // the play.
  EXPECT_FALSE(group.Enabled());
  EXPECT_FALSE(RendererOn(actor, "BodyLOD0"));
  EXPECT_TRUE(RendererOn(actor, "Cape")) << "only renderers named for a level";
  controller.Play();
  controller.Skip();
  EXPECT_TRUE(group.Enabled()) << "the end switches them on again";
  EXPECT_TRUE(RendererOn(actor, "BodyLOD0"));
}

/// A one-second timeline with a track "Hero" and the entity cut-scene that plays it, with a skip button and two
/// option buttons.
class CutScene : public SceneTest {
 protected:
  CutScene() {
    timeline = New<TimelineAsset>();
    timeline->tracks.push_back({.name = "Hero", .clips = {{.start = 0, .duration = 1}}});
    timeline->tracks.push_back({.name = "Props", .type = TrackType::Group});
    // This nested track shares its name with the first one. Binding an actor takes the top-level
    // track, while muting reaches both.
    timeline->tracks[1].children.push_back({.name = "Hero", .type = TrackType::Activation});
    scene = &Build(R"({"name": "Scene", "components": {"Transform": {},
        "PlayableDirector": {"playOnAwake": false, "wrapMode": "None"},
        "CGController": {"skinBtn": "Skip", "operaBtns": ["First", "Second"], "roleEffcts": ["Glow"]}},
      "children": [
        {"name": "Skip", "components": {"RectTransform": {}, "Image": {}, "Button": {}}},
        {"name": "Seat", "components": {"Transform": {"position": [5, 0, 0]}}},
        {"name": "Stand-in", "components": {"Transform": {},
            "AttachTransform": {"targetLinkId": "Seat", "offset": [0, 0, 1, 0], "rotation": [0, 0, 0, 0]}},
         "children": [{"name": "Hand", "components": {"Transform": {"position": [0, 1, 0]}}}]},
        {"name": "Glow", "components": {"Transform": {}, "AttachTransform": {"targetLinkId": "Stand-in/Hand",
            "offset": [0, 0, 0, 0], "rotation": [0, 0, 0, 0]}}},
        {"name": "First", "components": {"RectTransform": {}, "Image": {}, "Button": {}}},
        {"name": "Second", "components": {"RectTransform": {}, "Image": {}, "Button": {}}}]})");
    RunFrames();
    controller = &ComAt<RGUICGController>(*scene, "", ComType::CGController);
    director = controller->GetPlayableDirector();
    director->SetPlayableAsset(timeline);
    controller->SetPlayEndCallback([count = ends] { ++*count; });
  }

  RGUIButton& Button(std::string_view name) { return ComAt<RGUIButton>(*scene, name, ComType::Button); }

  TimelineAsset* timeline;
  RGUINode* scene;
  RGUICGController* controller;
  PlayableDirector* director = nullptr;
  /// Shared with the callbacks, which the objects' end at tear-down may still run after the fixture has gone.
  std::shared_ptr<int> ends = std::make_shared<int>(0);
};

TEST_F(CutScene, TheEndCallbackRunsOnceHoweverThePlayEnds) {
  // Sixty frames are 1.2 s and pass the end of the one-second clip. Destruction stands last,
  // because the other two ways need the scene and its button alive.
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"it ends by itself", [] { RunFrames(60, 0.02f); }},
      {"the skip button", [this] { Button("Skip").Press(); }},
      {"its object is destroyed", [this] { RGUIGameObjects::DestroyImmediate(scene->GetGameObject()); }},
  };
  for (const auto& [why, end] : ways) {
    *ends = 0;
    controller->Play();
    RunFrames(2, 0.02f);
    ASSERT_EQ(director->State(), PlayState::Playing) << why;
    end();
    RunFrames(5, 0.02f);
    EXPECT_EQ(*ends, 1) << why;
    controller->SetPlayEndCallback([count = ends] { ++*count; });
  }
}

TEST_F(CutScene, StopAndSkipWhilePausedRunNothing) {
  controller->Play();
  RunFrames(2, 0.02f);
  director->Pause();
  controller->Skip();
  EXPECT_EQ(*ends, 0) << "skip only stops a playing director";
  director->Play();
  RunFrames(2, 0.02f);
  controller->Stop();
  // This is 1.2 s, past the point where a play that was not really stopped would end and call
  // back.
  RunFrames(60, 0.02f);
  EXPECT_EQ(*ends, 0);
}

TEST_F(CutScene, ActorsTakeTheirTrackAndTheSecondReplacesTheFirst) {
  RGUINode& first = Entity("First", {}, R"("MeshFilter": {})");
  RGUINode& second = Entity("Second", {}, R"("MeshFilter": {})");
  auto* plain = New<SceneObject>("Plain");
  EXPECT_FALSE(controller->AddActor(plain, "Hero")) << "not an object of the runtime";
  // The call is refused for want of a track of that name, yet the actor keeps the animator, as the
  // next check shows.
  EXPECT_FALSE(controller->AddActor(first.GetGameObject(), "Nobody"));
  EXPECT_TRUE(first.GetGameObject()->GetComponent<Engine::Animator>()) << "the animator stays";

  ASSERT_TRUE(controller->AddActor(first.GetGameObject(), "Hero"));
  ASSERT_TRUE(controller->AddActor(second.GetGameObject(), "Hero"));
  // The track's address is the key of the binding, and it points into the tracks vector. Adding a
  // track after this could move the elements and leave the pointer dangling.
  const TrackAsset* hero = &timeline->tracks[0];
  EXPECT_EQ(director->GetGenericBinding(hero), second.GetGameObject()) << "the first output of that name";
  EXPECT_FALSE(first.GetGameObject()->ActiveSelf());
  controller->Play();
  controller->Skip();
  EXPECT_TRUE(first.GetGameObject()->ActiveSelf()) << "the end gives every added actor back";
}

TEST_F(CutScene, ANewActorTakesOverTheFollowerAndTheRoleEffectsOfTheOneItReplaces) {
  SceneObject& standIn = *At(*scene, "Stand-in").GetGameObject();
  director->SetGenericBinding(&timeline->tracks[0], &standIn);
  const auto actor = [this](std::string_view name, std::string_view own) -> RGUINode& {
    return Build(fmt::format(R"({{"name": "{}", "components": {{"Transform": {{}}{}}},
        "children": [{{"name": "Arm", "components": {{"Transform": {{}}}},
          "children": [{{"name": "Hand", "components": {{"Transform": {{"position": [0, 2, 0]}}}}}}]}}]}})",
                             name, own));
  };
  RGUINode& hero = actor("Hero", "");
  ASSERT_TRUE(controller->AddActor(hero.GetGameObject(), "Hero"));
  RunFrames();
  EXPECT_FALSE(standIn.ActiveSelf());
  auto* follower = hero.GetCom<RGUIAttachTransform>(ComType::AttachTransform);
  ASSERT_NE(follower, nullptr) << "a copy of the stand-in's follower";
  // The copied follower keeps Seat as its target: (5, 0, 0) plus the offset (0, 0, 1).
  EXPECT_TRUE(Near(hero.GetGameObject()->GetTransform().Position(), Vector3{5, 0, 1}));
  const Transform& heroHand = At(hero, "Arm/Hand").GetGameObject()->GetTransform();
  EXPECT_EQ(ComAt<RGUIAttachTransform>(*scene, "Glow", ComType::AttachTransform).Target(), &heroHand)
      << "found depth first in the new actor";
  RunFrames();  // the effect was placed before the actor's own follower moved the actor
  EXPECT_TRUE(Near(At(*scene, "Glow").GetGameObject()->GetTransform().Position(), heroHand.Position()));

  RGUINode& rider = actor("Rider", R"(, "AttachTransform": {})");
  auto& own = *rider.GetCom<RGUIAttachTransform>(ComType::AttachTransform);
  // Switched off beforehand, so that the check after AddActor shows the controller switching it
  // on. Its target staying null shows that an actor with a follower of its own gets nothing copied
  // into it.
  own.SetIsEnabled(false);
  ASSERT_TRUE(controller->AddActor(rider.GetGameObject(), "Hero"));
  EXPECT_TRUE(own.IsEnabled()) << "its own follower is switched on, as it stands";
  EXPECT_EQ(own.Target(), nullptr);
  controller->Play();
  controller->Skip();
  EXPECT_FALSE(follower->IsEnabled()) << "the end switches the actors' followers off";
  EXPECT_FALSE(own.IsEnabled());

  ASSERT_TRUE(controller->AddActor(rider.GetGameObject(), "Hero"));
  EXPECT_TRUE(own.IsEnabled()) << "a replay with the actor that the track still drives switches it on again";
}

TEST_F(CutScene, ARoleEffectFindsAnObjectAttachedUnderTheNewActorsBonesThatIsNoNodeOfItsTree) {
  RGUINode& hero = Build(R"({"name": "Hero", "components": {"Transform": {}},
      "children": [{"name": "Bone", "components": {"Transform": {}}}]})");
  // A plain object without a node, so the search has to walk the transforms; one through the nodes
  // of the entity tree would miss it.
  auto* hand = New<SceneObject>("Hand");
  hand->GetTransform().SetParent(&At(hero, "Bone").GetGameObject()->GetTransform(), false);
  ASSERT_TRUE(controller->AddActor(hero.GetGameObject(), "Hero"));
  EXPECT_EQ(ComAt<RGUIAttachTransform>(*scene, "Glow", ComType::AttachTransform).Target(), &hand->GetTransform());
}

TEST_F(CutScene, TheActorsLevelsOfDetailAreOffWhileItPlays) {
  ExpectLevelsOffThenOn(*controller, *Build(R"({"name": "Hero", "components": {"Transform": {}}})").GetGameObject());
}

TEST_F(CutScene, OptionButtonsCallBackWithTheirIndexAndMutesReachNestedTracks) {
  std::vector<int> pressed;
  // Two buttons exist, with indices 0 and 1, so -1 and 2 must be ignored. Index 0 gets no
  // callback, which is why pressing First adds nothing.
  for (const int index : {-1, 1, 2}) controller->SetOperaBtnCallback(index, [&](int i) { pressed.push_back(i); });
  Button("First").Press();
  Button("Second").Press();
  EXPECT_EQ(pressed, std::vector<int>{1});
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
    CGController::FrameOpera grow;
    // The growth test below shows how these values act: the operation starts 0.2 s into the play
    // and brings the box to the size in value, 1, over param1 = 2 seconds.
    grow.frame = 0.2;
    grow.operaType = CGController::FrameOperaType::ControlSize;
    grow.value = 1;
    grow.param1 = 2;
    grow.param2 = "1,2,3";
    grow.param3 = 0.5f;
    grow.obj = box;
    controller->frameOperaList = {grow};
    controller->SetPlayEndCallback([count = ends] { ++*count; });
    RunFrames();
  }

  TimelineAsset* timeline;
  SceneObject* root;
  SceneObject* box;
  PlayableDirector* director;
  CGController* controller;
  /// Shared with the callbacks, which the objects' end at tear-down may still run after the fixture has gone.
  std::shared_ptr<int> ends = std::make_shared<int>(0);
};

TEST_F(ClassicCutScene, TheEndCallbackRunsOnceWhenSkippedOrDestroyed) {
  controller->Play();
  RunFrames(2, 0.02f);
  controller->Skip();
  controller->Skip();
  RunFrames(3, 0.02f);
  EXPECT_EQ(*ends, 1);

  controller->SetPlayEndCallback([count = ends] { ++*count; });
  controller->Play();
  RunFrames(2, 0.02f);
  // The root carries both the director and the controller, so the play is cut off in the middle
  // and the callback has to come from the teardown of the components.
  DestroyImmediate(root);
  RunFrames(2, 0.02f);
  EXPECT_EQ(*ends, 2);
}

TEST_F(ClassicCutScene, ANewActorTakesOverTheFollowerAndTheRoleEffectsAndTheEndRemovesIt) {
  const auto withHand = [](std::string_view name) {
    auto* actor = New<SceneObject>(name);
    auto* arm = New<SceneObject>("Arm");
    arm->GetTransform().SetParent(&actor->GetTransform(), false);
    New<SceneObject>("Hand")->GetTransform().SetParent(&arm->GetTransform(), false);
    return actor;
  };
  SceneObject* standIn = withHand("Stand-in");
  auto* seat = New<SceneObject>("Seat");
  seat->GetTransform().SetPosition({5, 0, 0});
  auto* ride = standIn->AddComponent<AttachTransform>();
  ride->target = &seat->GetTransform();
  ride->follow.offset = {0, 0, 1};
  auto* glow = New<SceneObject>("Glow")->AddComponent<AttachTransform>();
  // FindByName reaches the hand below Arm. The same search in the hero gives the transform that
  // the effect must be moved to.
  glow->target = Velmora::FindByName(standIn->GetTransform(), "Hand");
  controller->roleEffcts = {glow};
  director->SetGenericBinding(&timeline->tracks[0], standIn);

  SceneObject* hero = withHand("Hero");
  ASSERT_TRUE(controller->AddActor(hero, "Hero"));
  EXPECT_FALSE(standIn->ActiveSelf());
  const AttachTransform* copy = hero->GetComponent<AttachTransform>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->target.Get(), &seat->GetTransform());
  EXPECT_EQ(glow->target.Get(), Velmora::FindByName(hero->GetTransform(), "Hand"));
  RunFrames();
  EXPECT_TRUE(Near(hero->GetTransform().Position(), Vector3{5, 0, 1}));

  controller->Play();
  controller->Skip();
  // The entity controller keeps the follower and switches it off, but this one takes the component
  // away. The check comes after a run of frames, and the pointer in copy must not be used any
  // more.
  RunFrames();
  EXPECT_EQ(hero->GetComponent<AttachTransform>(), nullptr) << "the end removes the actor's follower";
}

TEST_F(ClassicCutScene, TheActorsLevelsOfDetailAreOffWhileItPlays) {
  ExpectLevelsOffThenOn(*controller, *New<SceneObject>("Hero"));
}

TEST_F(ClassicCutScene, TheCameraFadeStartsAsThePlayComesWithinItsLengthOfTheEnd) {
  auto* fadeObject = New<SceneObject>("Fade");
  fadeObject->AddComponent<Camera>();
  auto* fade = fadeObject->AddComponent<CameraFadeInAndOut>();
  // The clip lasts 1 s, so the fade is due at 1 - 0.3 = 0.7 s: not yet after 30 frames, but after
  // 36 frames, which make 0.72 s.
  fade->time = 0.3f;
  controller->needFadeOut = true;
  controller->Play();
  RunFrames(30, 0.02f);  // 0.6 s of 1
  EXPECT_FALSE(fade->Enabled());
  RunFrames(6, 0.02f);
  EXPECT_TRUE(fade->Enabled());
  EXPECT_FALSE(controller->needFadeOut) << "once a play";
}

TEST_F(ClassicCutScene, AControlSizeOperationGrowsItsObjectAndNeedsThreeNumbers) {
  controller->Play();
  // The clip is made longer than the 2 s that this part runs, since a play of one second would end
  // long before the growth is done.
  timeline->tracks[0].clips[0].duration = 3;
  RunFrames(60, 0.02f);  // 1.2 s: one second after the operation's time
  EXPECT_NEAR(box->GetTransform().LocalScale().x, 0.5f, 0.02f);
  EXPECT_NEAR(box->GetTransform().LocalPosition().x, 0.5f, 0.02f);
  RunFrames(40, 0.02f);
  // At 2.0 s of play the operation has run for 1.8 of its 2 seconds, hence 1.8 / 2 = 0.9.
  EXPECT_NEAR(box->GetTransform().LocalScale().x, 0.9f, 0.02f) << "it goes on growing to its full size";

  controller->Stop();
  // The size is set back to 1, because an operation that still ran would leave about 0.5 here
  // after 60 frames.
  box->GetTransform().SetLocalScale({1, 1, 1});
  controller->frameOperaList[0].param2 = "1,2";
  controller->Play();
  RunFrames(60, 0.02f);
  EXPECT_EQ(box->GetTransform().LocalScale().x, 1) << "two numbers are not a place";
}

}  // namespace
}  // namespace Quorvel
