#include "classic/actors/actor_anim_controller.h"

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
    Boot({{"content/m/walk.gltf", RigGltf()}, {"content/m/run.gltf", RigGltf()}, {"content/m/rig.bin", RigBuffer()}});
    clips.Initialize();
    rest = Clip("rest");
    walk = Clip("walk_standby");
    run = Clip("run_standby");
    auto* base = New<AnimatorController>();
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
    setting->overrideClipItems = {{walk, "m", "walk.gltf", 1.5f}, {run, "m", "run.gltf", 0.8f}};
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

  AnimationClip* Shown(AnimationClip* clip) const { return setting->sourceController->Get(clip); }

  AnimationClipPools& clips = AnimationClipPools::Instance();
  AnimationClip* rest;
  AnimationClip* walk;
  AnimationClip* run;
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
  actor.PreActiveClip("nothing,run_standby", true, [&] { ++called; });
  EXPECT_EQ(called, 0);
  EXPECT_EQ(Shown(run), Shown(walk));  // The last full clip that came stands in.
  ASSERT_TRUE(RunUntil([&] { return called > 0; }, kFrameSeconds, 200));
  RunFrames(2);
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(setting->IsAllOVerrided());
  actor.PreActiveClip("run_standby", true, [&] { ++called; });  // Everything is in: no call at all.
  RunFrames(1);
  EXPECT_EQ(called, 1);

  Engine::DestroyImmediate(&actor.GetObject());
  EXPECT_EQ(setting->RefCount(), 0);
  EXPECT_EQ(Shown(walk), nullptr);  // The last user gave every clip back.
  EXPECT_EQ(Shown(run), nullptr);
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
  // Destroying the actor from inside the call: its clips go, and nothing more is done with it.
  ActorAnimController& doomed = Actor();
  int called = 0;
  doomed.PreActiveClip("none", true, [&] {
    ++called;
    Engine::DestroyImmediate(&doomed.GetObject());
  });
  EXPECT_EQ(called, 1);
  EXPECT_EQ(setting->RefCount(), 0);
  RunFrames(2);
  EXPECT_EQ(called, 1);

  // Asking again from inside the call: the new wait stands, and its callback is called once when the clip is in.
  ActorAnimController& actor = Actor();
  std::string heard;
  actor.PreActiveClip("none", false, [&] {
    heard += "first ";
    actor.PreActiveClip("run_standby", false, [&] { heard += "second "; });
  });
  EXPECT_EQ(heard, "first ");
  ASSERT_TRUE(AwaitActive(run));
  RunFrames(2);
  EXPECT_EQ(heard, "first second ");

  // A newer wait drops the older callback without calling it.
  actor.PreActiveClip("walk_standby", false, [&] { heard += "dropped "; });
  actor.PreActiveClip("walk_standby", false, [&] { heard += "third"; });
  ASSERT_TRUE(AwaitActive(walk));
  RunFrames(2);
  EXPECT_EQ(heard, "first second third");
}

TEST_F(ActorAnimControllerTest, ARestartInTheMiddleOfADownloadLeavesNothingBehind) {
  for (const bool poolsFirst : {true, false}) {
    ActorAnimController& actor = Actor();
    int called = 0;
    actor.PreActiveClip("walk_standby", true, [&] { ++called; });
    EXPECT_EQ(Shown(walk), nullptr) << poolsFirst;  // Loading, with nothing yet to stand in.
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
