#include "classic/actors/actor_anim_controller.h"

#include "classic/actors/actor_render.h"

#include "foundation/tables/system_infos.h"
#include "loading/residency/memory.h"
#include "platform/objects/scene_object.h"
#include "pools/animation/animation_clip_pools.h"
#include "tests/support/content/content_test.h"
#include "tests/support/content/rig_sources.h"

namespace Quorvel {
namespace {

/// An actor whose controller rests in a state of its own clip and walks and runs on stand-by clips, whose full clips
/// are downloads of two seconds' length.
class ActorAnimControllerTest : public ContentTest {
 protected:
  ActorAnimControllerTest() {
    SystemInfos::SetIsAssetBundle(true);
    Boot({{"content/m/walk.gltf", RigGltf()},
          {"content/m/run.gltf", RigGltf()},
          {"content/m/jump.gltf", RigGltf()},
          {"content/m/rig.bin", RigBuffer()}});
    clips.Initialize();
    rest = Clip("rest");
    walk = Clip("walk_standby");
    run = Clip("run_standby");
    jump = Clip("jump_standby");
    base = New<AnimatorController>();
    base->parameters = {{"speed", AnimatorControllerParameterType::Float}};
    const auto to = [](const char* state, AnimatorConditionMode mode, float threshold) {
      return AnimatorStateTransition{.destination = state, .duration = 0, .conditions = {{mode, "speed", threshold}}};
    };
    base->layers.push_back({.name = "Base",
                            .states = {{.name = "Rest", .motion = rest, .transitions = {to("Walk", Greater, 0.5f)}},
                                       {.name = "Walk", .motion = walk, .transitions = {to("Run", Greater, 4)}},
                                       {.name = "Run", .motion = run}}});
    for (AnimatorState& state : base->layers[0].states) state.behaviours = {New<ActorAnimStateMachineBehaviour>()};
    setting = New<ActorAnimControllerSetting>();
    setting->sourceController = New<AnimatorOverrideController>(base);
    setting->overrideClipItems = {
        {walk, "m", "walk.gltf", 1.5f}, {run, "m", "run.gltf", 0.8f}, {jump, "m", "jump.gltf", 1}};
  }
  ~ActorAnimControllerTest() override {
    clips.OnGameStop();
    SystemInfos::SetIsAssetBundle(false);
    WebGLMemory::memoryCapacity = MemoryCapacity::Low;
  }

  void OnFrame() override { clips.Update(); }

  static constexpr auto Greater = AnimatorConditionMode::Greater;

  static AnimationClip* Clip(std::string_view name) {
    auto* clip = New<AnimationClip>();
    clip->SetName(name);
    return clip;
  }

  /// An actor shown in the interface, so that it animates without a camera.
  ActorAnimController& Actor() {
    auto* object = New<SceneObject>("actor");
    object->SetActive(false);
    auto* animator = object->AddComponent<Animator>();
    animator->SetRuntimeController(setting->sourceController.Get());
    object->AddComponent<ActorRender>();
    auto* controller = object->AddComponent<ActorAnimController>();
    controller->SetAnimator(animator);
    controller->SetSetting(setting);
    controller->SetIsInUI(true);
    object->SetActive(true);
    return *controller;
  }

  bool AwaitActive(AnimationClip* clip) {
    return RunUntil([&] { return setting->IsActiveClip(clip); }, kFrameSeconds, 200);
  }

  static bool IsHidden(const ActorAnimController& actor) { return actor.actorRender->isForceRenderingOffInAnim; }

  AnimationClip* Shown(AnimationClip* clip) const { return setting->sourceController->Get(clip); }

  AnimationClipPools& clips = AnimationClipPools::Instance();
  AnimatorController* base;
  AnimationClip* rest;
  AnimationClip* walk;
  AnimationClip* run;
  AnimationClip* jump;
  ActorAnimControllerSetting* setting;
};

TEST_F(ActorAnimControllerTest, StandByClipsGiveWayToFullClipsAsTheStatesNeedThem) {
  ActorAnimController& actor = Actor();
  RunFrames(2);
  EXPECT_TRUE(actor.IsInitialized());
  EXPECT_EQ(setting->RefCount(), 1);
  EXPECT_EQ(actor.GetAnimator()->cullingMode, AnimatorCullingMode::AlwaysAnimate);
  EXPECT_TRUE(setting->IsHaveDefaultClip());  // The rest clip is no stand-by clip: it is what waiting states show.
  EXPECT_FLOAT_EQ(actor.GetAnimationClipLength(walk), 1.5f);  // Known before the download.
  EXPECT_FLOAT_EQ(actor.GetAnimationClipLength(rest), rest->Length());

  actor.GetAnimator()->SetFloat("speed", 2);
  RunFrames(1);
  EXPECT_EQ(Shown(walk), rest);  // Entering Walk started its download; the rest clip stands in.
  EXPECT_FALSE(actor.IsActiveClipsAllLoaded());
  ASSERT_TRUE(AwaitActive(walk));
  ASSERT_NE(Shown(walk), nullptr);
  EXPECT_NE(Shown(walk), rest);
  EXPECT_FLOAT_EQ(Shown(walk)->Length(), 2);
  EXPECT_TRUE(actor.IsActiveClipsAllLoaded());

  // Waits for the run clip; a name that no slot has is ignored.
  int called = 0;
  EXPECT_FALSE(IsHidden(actor));
  actor.PreActiveClip("nothing,run_standby", true, [&] { ++called; });
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(IsHidden(actor));        // Until the clip that it waits for is in.
  EXPECT_EQ(Shown(run), Shown(walk));  // The last full clip that came stands in.
  ASSERT_TRUE(RunUntil([&] { return called > 0; }, kFrameSeconds, 200));
  EXPECT_FALSE(IsHidden(actor));
  RunFrames(2);
  EXPECT_EQ(called, 1);
  actor.PreActiveClip("run_standby,walk_standby", true, [&] { ++called; });  // Both are in: called at once.
  EXPECT_EQ(called, 2);
  actor.PreActiveClip("jump_standby", false, [&] { ++called; });
  ASSERT_TRUE(AwaitActive(jump));
  EXPECT_EQ(called, 3);
  EXPECT_TRUE(setting->IsAllOVerrided());
  actor.PreActiveClip("run_standby", true, [&] { ++called; });
  EXPECT_EQ(called, 4) << "everything is in: called at once, inside the call";
  RunFrames(1);
  EXPECT_EQ(called, 4);

  Engine::DestroyImmediate(&actor.GetObject());
  EXPECT_EQ(setting->RefCount(), 0);
  EXPECT_EQ(Shown(walk), nullptr);  // The last user gave every clip back.
  EXPECT_EQ(Shown(run), nullptr);
}

// The clips of the first states are activated on the first update, though a culled animator has not stepped yet.
TEST_F(ActorAnimControllerTest, ACulledActorAsksForTheClipItStartsOnAtItsFirstUpdate) {
  base->layers[0].defaultState = "Walk";
  ActorAnimController& actor = Actor();
  actor.SetIsInUI(false);  // and no main camera: culled completely
  RunFrames(1);
  ASSERT_EQ(actor.GetAnimator()->cullingMode, AnimatorCullingMode::CullCompletely);
  EXPECT_TRUE(IsHidden(actor)) << "a stand-by clip first, and no clip to show meanwhile";
  ASSERT_TRUE(AwaitActive(walk));
  RunFrames(1);
  EXPECT_FALSE(IsHidden(actor));
}

TEST_F(ActorAnimControllerTest, ADisabledActorGivesItsClipsBackUnlessTheDeviceHasRoomOrItIsTheMainRole) {
  struct Case {
    const char* why;
    MemoryCapacity memory;
    bool isMainRole;
    int heldWhileDisabled;
  };
  for (const auto& [why, memory, isMainRole, held] :
       {Case{"small device", MemoryCapacity::Normal, false, 0}, Case{"big device", MemoryCapacity::Big, false, 1},
        Case{"main role", MemoryCapacity::Low, true, 1}}) {
    WebGLMemory::memoryCapacity = memory;
    ActorAnimController& actor = Actor();
    actor.SetIsMainRole(isMainRole);
    actor.GetObject().SetActive(false);
    EXPECT_EQ(setting->RefCount(), held) << why;
    actor.GetObject().SetActive(true);
    EXPECT_EQ(setting->RefCount(), 1) << why;  // Taken again on enable, or still held.
    Engine::DestroyImmediate(&actor.GetObject());
    EXPECT_EQ(setting->RefCount(), 0) << why;
  }
}

TEST_F(ActorAnimControllerTest, ACallbackMayEndItsControllerOrWaitAgain) {
  // A callback that disables a hidden actor, which gives its clips back: shown, and not hidden again after the call.
  WebGLMemory::memoryCapacity = MemoryCapacity::Normal;
  ActorAnimController& doomed = Actor();
  int called = 0;
  doomed.PreActiveClip("run_standby", true, [] { ADD_FAILURE() << "replaced before it was due"; });
  EXPECT_TRUE(IsHidden(doomed));
  doomed.PreActiveClip("none", false, [&] {
    ++called;
    doomed.GetObject().SetActive(false);
  });
  EXPECT_EQ(called, 0);  // The hiding wait is not over.
  ASSERT_TRUE(RunUntil([&] { return called > 0; }, kFrameSeconds, 200));
  EXPECT_EQ(setting->RefCount(), 0);
  EXPECT_FALSE(IsHidden(doomed));
  RunFrames(2);
  EXPECT_EQ(called, 1);
  // The same inside the call that asked, before the actor has anything to show.
  ActorAnimController& fresh = Actor();
  fresh.PreActiveClip("none", false, [&] { fresh.GetObject().SetActive(false); });
  EXPECT_FALSE(IsHidden(fresh));

  // A newer wait drops the older callback; a callback that waits again from inside its call is called once more when
  // that clip is in.
  ActorAnimController& actor = Actor();
  std::string heard;
  actor.PreActiveClip("walk_standby", false, [&] { heard += "dropped "; });
  actor.PreActiveClip("walk_standby", false, [&] {
    heard += "first ";
    actor.PreActiveClip("jump_standby", false, [&] { heard += "second"; });
  });
  ASSERT_TRUE(AwaitActive(walk));
  EXPECT_EQ(heard, "first ");
  ASSERT_TRUE(AwaitActive(jump));
  RunFrames(2);
  EXPECT_EQ(heard, "first second");
}

TEST_F(ActorAnimControllerTest, ARestartInTheMiddleOfADownloadLeavesNothingBehind) {
  for (const bool poolsFirst : {true, false}) {
    ActorAnimController& actor = Actor();
    int called = 0;
    actor.PreActiveClip("walk_standby", true, [&] { ++called; });
    EXPECT_EQ(Shown(walk), nullptr) << poolsFirst;  // Loading, with nothing yet to stand in.
    EXPECT_TRUE(IsHidden(actor));
    EXPECT_FALSE(setting->IsActiveClipsAllLoaded());
    if (poolsFirst) clips.OnGameStop();
    Engine::DestroyImmediate(&actor.GetObject());
    if (!poolsFirst) clips.OnGameStop();
    EXPECT_EQ(setting->RefCount(), 0);
    EXPECT_TRUE(setting->IsActiveClipsAllLoaded());  // The download was cancelled with the last user.
    EXPECT_EQ(clips.GetClipCount(), 0);
    clips.Initialize();
    RunFrames(3);
    EXPECT_EQ(called, 0) << poolsFirst;

    // The next game starts from nothing and gets its clip.
    ActorAnimController& again = Actor();
    again.PreActiveClip("walk_standby", true, [&] { ++called; });
    ASSERT_TRUE(RunUntil([&] { return called > 0; }, kFrameSeconds, 200)) << poolsFirst;
    EXPECT_TRUE(setting->IsActiveClip(walk));
    Engine::DestroyImmediate(&again.GetObject());
    clips.OnGameStop();  // So that the next round downloads again.
    clips.Initialize();
  }
}

}  // namespace
}  // namespace Quorvel
