#include <limits>

#include "platform/animation/animated_pose.h"
#include "platform/animation/animation.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/assets/fields/fields.h"
#include "platform/objects/object_heap.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
#include "tests/support/engine_test.h"

namespace Engine {
namespace {

/// From `from` to `to` in even steps over `seconds`.
AnimationCurve Line(float from, float to, float seconds) {
  const float slope = (to - from) / seconds;
  return {{{0, from, slope, slope}, {seconds, to, slope, slope}}};
}

AnimationClip* MakeClip(std::string_view name, float from, float to, WrapMode wrap = WrapMode::Loop) {
  auto* clip = New<AnimationClip>();
  clip->SetName(name);
  clip->wrapMode = wrap;
  clip->SetCurves({{"Arm", "localPosition.x", Line(from, to, 1)}});
  return clip;
}

AnimatorStateTransition When(std::string destination, AnimatorConditionMode mode, std::string parameter,
                             float threshold = 0, float duration = 0) {
  AnimatorStateTransition transition;
  transition.destination = std::move(destination);
  transition.duration = duration;
  transition.conditions.push_back({mode, std::move(parameter), threshold});
  return transition;
}

/// Counts what the state machine tells its behaviours, and can turn its own object off on entry.
class CountingBehaviour : public StateMachineBehaviour {
  ENGINE_OBJECT(CountingBehaviour, StateMachineBehaviour);

 public:
  void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
    ++entered;
    if (deactivates) animator.GetObject().SetActive(false);
  }
  void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override { ++updated; }
  void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { ++exited; }
  void Describe(Fields& f) override { f.Field("deactivates", deactivates); }

  bool deactivates = false;
  int entered = 0;
  int updated = 0;
  int exited = 0;
};

class AnimatorTest : public EngineTest {
 protected:
  AnimatorTest() {
    idle = MakeClip("Idle", 0, 0);
    walk = MakeClip("Walk", 0, 10);
    jump = MakeClip("Jump", 100, 200, WrapMode::Once);
    controller = New<AnimatorController>();
    controller->parameters = {{"speed", AnimatorControllerParameterType::Float},
                              {"jump", AnimatorControllerParameterType::Trigger}};
    AnimatorControllerLayer& base = controller->layers.emplace_back();
    base.name = "Base";
    base.states.resize(3);
    base.states[0].name = "Idle";
    base.states[0].motion = idle;
    base.states[0].transitions = {When("Walk", AnimatorConditionMode::Greater, "speed", 0.5f)};
    base.states[1].name = "Walk";
    base.states[1].motion = walk;
    base.states[1].transitions = {When("Idle", AnimatorConditionMode::Less, "speed", 0.5f)};
    base.states[2].name = "Jump";
    base.states[2].motion = jump;
    AnimatorStateTransition back;
    back.destination = "Idle";
    back.hasExitTime = true;
    back.exitTime = 1;
    back.duration = 0;
    base.states[2].transitions = {back};
    base.anyStateTransitions = {When("Jump", AnimatorConditionMode::If, "jump")};

    root = New<SceneObject>("Walker");
    arm = New<SceneObject>("Arm");
    arm->GetTransform().SetParent(&root->GetTransform());
    animator = root->AddComponent<Animator>();
  }

  float ArmX() const { return arm->GetTransform().LocalPosition().x; }
  bool IsIn(std::string_view state) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(state); }

  AnimationClip* idle;
  AnimationClip* walk;
  AnimationClip* jump;
  AnimatorController* controller;
  SceneObject* root;
  SceneObject* arm;
  Animator* animator;
};

TEST_F(AnimatorTest, PlaysTheDefaultStateAndFollowsConditions) {
  animator->SetRuntimeController(controller);
  EXPECT_TRUE(IsIn("Idle")) << "the state it starts in, before its first step";
  ASSERT_EQ(animator->GetCurrentAnimatorClipInfo(0).size(), 1u);
  EXPECT_EQ(animator->GetCurrentAnimatorClipInfo(0)[0].clip.Get(), idle);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
  RunFrames(1);
  EXPECT_TRUE(IsIn("Idle"));
  EXPECT_TRUE(IsIn("Base.Idle"));

  animator->SetFloat("speed", 1);
  RunFrames(1, 0.25f);
  EXPECT_TRUE(IsIn("Walk"));
  RunFrames(1, 0.25f);
  EXPECT_NEAR(ArmX(), 2.5f, 1e-4f);
  RunFrames(4, 0.25f);  // Loops past its end: the time goes on counting.
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.25f, 1e-4f);
  EXPECT_NEAR(ArmX(), 2.5f, 1e-4f);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 1);
}

TEST_F(AnimatorTest, TriggerIsSpentOnceAndExitTimeLeadsBack) {
  animator->SetRuntimeController(controller);
  RunFrames(1);
  animator->SetTrigger("jump");
  RunFrames(1, 0.25f);
  EXPECT_TRUE(IsIn("Jump"));
  EXPECT_FALSE(animator->GetBool("jump"));
  // Hand-worked: 0.25 s frames through a one-second clip that plays once, then back to Idle at its end.
  RunFrames(3, 0.25f);
  EXPECT_TRUE(IsIn("Jump"));
  EXPECT_NEAR(ArmX(), 175, 1e-3f);
  RunFrames(1, 0.25f);
  EXPECT_TRUE(IsIn("Idle"));
  RunFrames(4, 0.25f);
  EXPECT_TRUE(IsIn("Idle"));  // Not jumping again: the trigger went with the first transition.
}

TEST_F(AnimatorTest, CrossFadeBlendsBothStates) {
  animator->SetRuntimeController(controller);
  RunFrames(1);
  animator->CrossFadeInFixedTime(Animator::StringToHash("Walk"), 0.5f, 0, 0.5f);
  animator->SetFloat("speed", 1);  // Keeps it in Walk once there; a fade takes no other transition.
  RunFrames(1, 0.25f);
  EXPECT_TRUE(animator->IsInTransition(0));
  RunFrames(1, 0.25f);
  // Halfway through the fade, Walk at 0.75 of its loop: half of 7.5.
  EXPECT_NEAR(ArmX(), 3.75f, 1e-3f);
  EXPECT_NEAR(animator->GetNextAnimatorClipInfo(0).at(0).weight, 0.5f, 1e-4f);
  RunFrames(2, 0.25f);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_TRUE(IsIn("Walk"));
}

TEST_F(AnimatorTest, OverrideSwappedWhilePlayingReachesEveryAnimator) {
  auto* over = New<AnimatorOverrideController>(controller);
  auto* twin = New<SceneObject>("Twin");
  auto* twinArm = New<SceneObject>("Arm");
  twinArm->GetTransform().SetParent(&twin->GetTransform());
  auto* twinAnimator = twin->AddComponent<Animator>();
  for (Animator* each : {animator, twinAnimator}) {
    each->SetRuntimeController(over);
    each->SetFloat("speed", 1);
  }
  RunFrames(3, 0.25f);  // Idle, then Walk from the same frame on.
  EXPECT_NEAR(ArmX(), 5, 1e-4f);

  AnimationClip* backwards = MakeClip("Back", 0, -10);
  over->Set(walk, backwards);
  RunFrames(1, 0.25f);
  EXPECT_NEAR(ArmX(), -7.5f, 1e-4f);
  EXPECT_NEAR(twinArm->GetTransform().LocalPosition().x, -7.5f, 1e-4f);
  EXPECT_EQ(over->Get("Walk"), backwards);
  EXPECT_EQ(animator->GetCurrentAnimatorClipInfo(0).at(0).clip, backwards);

  over->Set(walk, nullptr);  // Back to the base's clip.
  RunFrames(2, 0.25f);
  EXPECT_NEAR(ArmX(), 2.5f, 1e-4f);
}

// Actors alike share what a clip's binding worked out; one whose bones differ, or stand elsewhere at rest, must not
// take another's.
TEST_F(AnimatorTest, ActorsOfOneClipEachMoveTheirOwnBones) {
  auto* both = New<AnimationClip>();
  both->wrapMode = WrapMode::Loop;
  both->SetCurves(
      {{"Arm", "localPosition.x", Engine::Line(0, 10, 1)}, {"Leg", "localPosition.y", Engine::Line(0, -4, 1)}});
  auto* plays = New<AnimatorController>();
  plays->layers.emplace_back().states.push_back({.name = "Go", .motion = both});
  struct Actor {
    SceneObject* root;
    Transform* arm;
    Transform* leg;
  };
  const auto make = [&](bool hasArm, float legAt = 0) {
    Actor actor{New<SceneObject>("Actor"), nullptr, nullptr};
    const auto bone = [&](const char* name) {
      Transform& bone = New<SceneObject>(name)->GetTransform();
      bone.SetParent(&actor.root->GetTransform());
      return &bone;
    };
    if (hasArm) actor.arm = bone("Arm");
    actor.leg = bone("Leg");
    actor.leg->SetLocalPosition({legAt, 0, 0});
    actor.root->AddComponent<Animator>()->SetRuntimeController(plays);
    return actor;
  };
  std::vector<Actor> actors{make(true), make(false), make(true, 3)};
  RunFrames(2, 0.1f);                // A state's first frame shows its start.
  DestroyImmediate(actors[0].root);  // The one that bound first goes; those alike keep playing.
  actors.erase(actors.begin());
  actors.push_back(make(true));
  RunFrames(3, 0.1f);
  for (const Actor& actor : actors) {
    const float seconds = actor.leg->LocalPosition().y / -4;
    EXPECT_GT(seconds, 0);
    if (actor.arm) {
      EXPECT_NEAR(actor.arm->LocalPosition().x, seconds * 10, 1e-4f);
    }
  }
  EXPECT_EQ(actors[0].leg->LocalPosition().x, 0);
  EXPECT_EQ(actors[1].leg->LocalPosition().x, 3);  // Its own rest, which no clip moves.
  EXPECT_EQ(actors[2].leg->LocalPosition().x, 0);
  EXPECT_NEAR(actors[0].leg->LocalPosition().y, -1.6f, 1e-4f);
  EXPECT_NEAR(actors[1].leg->LocalPosition().y, -1.6f, 1e-4f);
  EXPECT_NEAR(actors[2].leg->LocalPosition().y, -0.8f, 1e-4f);
}

TEST_F(AnimatorTest, BehaviourCallsAndOneThatTurnsItsObjectOff) {
  auto* counting = New<CountingBehaviour>();
  controller->layers[0].states[2].behaviours = {counting};
  animator->SetRuntimeController(controller);
  RunFrames(1);
  auto* own = animator->GetBehaviour<CountingBehaviour>();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, counting);  // Each animator has its own copy.

  animator->SetTrigger("jump");
  RunFrames(2, 0.25f);
  EXPECT_EQ(own->entered, 1);
  EXPECT_EQ(own->updated, 2);
  RunFrames(4, 0.25f);
  EXPECT_EQ(own->exited, 1);

  counting->deactivates = true;
  animator->Rebind();  // Takes the changed stored field into fresh copies.
  RunFrames(1);
  animator->SetTrigger("jump");
  RunFrames(2, 0.25f);
  EXPECT_FALSE(root->ActiveInHierarchy());
  EXPECT_EQ(AnimationSystem::AnimatorCount(), 0);
  root->SetActive(true);  // Enabling starts again from the default state.
  RunFrames(1);
  EXPECT_TRUE(IsIn("Idle"));
}

TEST_F(AnimatorTest, CullCompletelyWithoutVisibleRendererDoesNothing) {
  animator->SetRuntimeController(controller);
  animator->SetFloat("speed", 1);
  RunFrames(3, 0.25f);
  const float before = ArmX();
  animator->cullingMode = AnimatorCullingMode::CullCompletely;
  RunFrames(2, 0.25f);
  EXPECT_EQ(AnimationSystem::CulledCount(), 1);
  EXPECT_FLOAT_EQ(ArmX(), before);
}

// A culled crowd still reads each animator's running state every frame. Made on the object heap, those of a crowd lie
// together wherever earlier scenes left holes in the global heap, so that the frame's cost does not depend on them.
TEST_F(AnimatorTest, RunningStateIsMadeOnTheObjectHeap) {
  if (!ObjectHeap::kGroups) GTEST_SKIP() << "the address sanitizer sees every object through the global heap";
  const int64_t before = ObjectHeap::Allocations();
  animator->SetRuntimeController(controller);
  AnimationSystem::Update(0.1f, 0.1f);
  // The state with its count of holders, the pose, and the pose's tables.
  EXPECT_GE(ObjectHeap::Allocations() - before, 3);
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedAndIgnored) {
  animator->SetRuntimeController(controller);
  RunFrames(1);
  ExpectLog("no float parameter");
  ExpectLog("no state with hash");
  animator->SetFloat("nothing", 1);
  animator->Play("Nowhere");
  RunFrames(1);
  EXPECT_TRUE(IsIn("Idle"));
  EXPECT_EQ(animator->GetFloat("nothing"), 0);
}

class AnimatedPoseTest : public EngineTest {
 protected:
  /// An actor with an arm, whose pose layers `clip` at half weight over its rest.
  struct Actor {
    explicit Actor(float armAt) : root(New<SceneObject>("Actor")), arm(New<SceneObject>("Arm")) {
      arm->GetTransform().SetParent(&root->GetTransform());
      arm->GetTransform().SetLocalPosition({armAt, armAt, 0});
      pose = std::make_unique<AnimatedPose>(root->GetTransform());
    }
    Vector3 Arm() const { return arm->GetTransform().LocalPosition(); }

    SceneObject* root;
    SceneObject* arm;
    std::unique_ptr<AnimatedPose> pose;
  };
};

// Poses work their frames out one at a time in a shared place; one that starts while another is halfway must leave
// the other's layers as they were. Curves keyed at different times each find their own piece.
TEST_F(AnimatedPoseTest, FramesOfTwoPosesInterleavedKeepTheirOwnNumbers) {
  auto* clip = New<AnimationClip>();
  clip->wrapMode = WrapMode::Loop;
  AnimationCurve bent{{{0, 0, 0, 0}, {0.25f, 4, 0, 0}, {1, 0, 0, 0}}};
  clip->SetCurves({{"Arm", "localPosition.x", Engine::Line(0, 8, 1)}, {"Arm", "localPosition.y", bent}});
  Actor first(2);
  Actor second(10);
  const int a = first.pose->Bind(*clip);
  const int b = second.pose->Bind(*clip);
  for (const float seconds : {0.1f, 0.2f, 0.3f, 0.9f, 0.5f}) {
    first.pose->BeginLayer(false);
    first.pose->Sample(a, seconds, 1);
    second.pose->BeginLayer(false);
    second.pose->Sample(b, seconds, 1);
    second.pose->EndLayer(0.5f);
    first.pose->EndLayer(0.5f);
    second.pose->Apply();
    first.pose->Apply();
    for (const auto& [actor, rest] : {std::pair{&first, 2.f}, std::pair{&second, 10.f}}) {
      EXPECT_NEAR(actor->Arm().x, rest + (8 * seconds - rest) * 0.5f, 1e-4f) << seconds;
      EXPECT_NEAR(actor->Arm().y, rest + (bent.Evaluate(seconds) - rest) * 0.5f, 1e-4f) << seconds;
    }
  }
}

// Curves that share their key times share one search; each still gives exactly its own value, whether the time lies
// in a plain piece, a weighted one, a step, past a curve that ends early or at keys that share one time, and whether
// time moves on, jumps back or jumps ahead.
TEST_F(AnimatedPoseTest, GivesEachCurvesOwnValueWhateverItsKeys) {
  const Keyframe weighted{0.5f, 2, 1, 3, 0.9f, 0.1f, WeightedMode::Both};
  const float infinity = std::numeric_limits<float>::infinity();
  const std::vector<std::pair<const char*, AnimationCurve>> curves{
      {"localPosition.x", {{{0, 0, 0, 1}, {0.5f, 2, 1, 0}, {1, 1, 0, 0}}}},
      {"localPosition.y", {{{0, 3, 0, -2}, {0.5f, 1, 2, 0}, {1, 0, 0, 0}}}},  // Keyed as x is.
      {"localPosition.z", {{{0, 0, 0, 0}, weighted, {1, 1, 0, 0}}}},          // Keyed as x is, but weighted.
      {"localScale.x", {{{0, 1, 0, infinity}, {0.3f, 4, 0, 0}, {1, 2, 0, 0}}}},
      {"localScale.y", {{{0, 1, 0, 0}, {0.6f, 5, 0, 0}}}},  // Ends before the clip does.
      {"localScale.z", {{{0, 1, 0, 0}, {0.4f, 2, 0, 0}, {0.4f, 6, 0, 0}, {1, 3, 0, 0}}}},
  };
  auto* clip = New<AnimationClip>();
  clip->wrapMode = WrapMode::Loop;
  std::vector<ClipCurve> clipCurves;
  for (const auto& [property, curve] : curves) clipCurves.push_back({"Arm", property, curve});
  clip->SetCurves(clipCurves);
  Actor actor(0);
  const int bound = actor.pose->Bind(*clip);
  for (const float seconds : {0.1f, 0.2f, 0.45f, 0.5f, 0.55f, 0.1f, 0.4f, 0.65f, 0.95f, 0.3f, 0.99f}) {
    actor.pose->BeginLayer(false);
    actor.pose->Sample(bound, seconds, 1);
    actor.pose->EndLayer(1);
    actor.pose->Apply();
    const Transform& arm = actor.arm->GetTransform();
    const float got[] = {arm.LocalPosition().x, arm.LocalPosition().y, arm.LocalPosition().z,
                         arm.LocalScale().x,    arm.LocalScale().y,    arm.LocalScale().z};
    for (size_t i = 0; i < curves.size(); ++i) {
      EXPECT_NEAR(got[i], curves[i].second.Evaluate(seconds), 1e-5f) << curves[i].first << " at " << seconds;
    }
  }
}

// Layers over one another: a first clip whose curves drive channels in their own order, an override at half weight that
// moves a second bone and gives one component of its rotation, and an additive layer. Rotations keyed on the far
// side of the sphere are blended the short way round, and what no layer moves keeps its rest value.
TEST_F(AnimatedPoseTest, LayersBlendTheirChannelsTheShortWayRound) {
  const auto flat = [](float value) { return AnimationCurve{{{0, value, 0, 0}, {1, value, 0, 0}}}; };
  const auto clipOf = [](std::vector<ClipCurve> curves) {
    auto* clip = New<AnimationClip>();
    clip->wrapMode = WrapMode::Loop;
    clip->SetCurves(std::move(curves));
    return clip;
  };
  AnimationClip* base = clipOf({{"Arm", "localPosition.x", flat(2)},
                                {"Arm", "localPosition.y", flat(4)},
                                {"Arm", "localPosition.z", flat(6)},
                                {"Arm", "localRotation.x", flat(0)},
                                {"Arm", "localRotation.y", flat(0)},
                                {"Arm", "localRotation.z", flat(0)},
                                {"Arm", "localRotation.w", flat(-1)}});
  AnimationClip* over = clipOf({{"Leg", "localPosition.x", flat(9)},
                                {"Leg", "localRotation.z", flat(0.6f)},
                                {"Arm", "localRotation.x", flat(-0.6f)},
                                {"Arm", "localRotation.y", flat(0)},
                                {"Arm", "localRotation.z", flat(0)},
                                {"Arm", "localRotation.w", flat(-0.8f)}});
  AnimationClip* added = clipOf({{"Arm", "localPosition.x", Engine::Line(1, 3, 1)}});
  Actor actor(0);
  auto* leg = New<SceneObject>("Leg");
  leg->GetTransform().SetParent(&actor.root->GetTransform());
  leg->GetTransform().SetLocalPosition({5, 1, 0});
  actor.pose->Rebind();
  const int first = actor.pose->Bind(*base), second = actor.pose->Bind(*over), third = actor.pose->Bind(*added);
  for (int frame = 0; frame < 2; ++frame) {
    actor.pose->BeginLayer(false);
    actor.pose->Sample(first, 0.5f, 1);
    actor.pose->EndLayer(1);
    actor.pose->BeginLayer(false);
    actor.pose->Sample(second, 0.5f, 1);
    actor.pose->EndLayer(0.5f);
    actor.pose->BeginLayer(true);
    actor.pose->Sample(third, 0.5f, 1);
    actor.pose->EndLayer(0.5f);
    actor.pose->Apply();

    const Transform& arm = actor.arm->GetTransform();
    const Transform& legs = leg->GetTransform();
    const float armTurn = 0.3f / std::sqrt(0.3f * 0.3f + 0.9f * 0.9f), legTurn = 0.3f / std::sqrt(0.3f * 0.3f + 1);
    const std::pair<const char*, std::pair<float, float>> checks[] = {
        {"arm x: base, then half of the added climb", {arm.LocalPosition().x, 2.5f}},
        {"arm y: base only", {arm.LocalPosition().y, 4}},
        {"arm z: base only", {arm.LocalPosition().z, 6}},
        {"arm turned half way, the short way", {arm.LocalRotation().x, armTurn}},
        {"arm's turn has no other axis", {arm.LocalRotation().z, 0}},
        {"arm's turn is not the long way round", {arm.LocalRotation().w, 3 * armTurn}},
        {"leg x: half way to the override", {legs.LocalPosition().x, 7}},
        {"leg y: at rest", {legs.LocalPosition().y, 1}},
        {"leg turned half way about z, the rest of it at rest", {legs.LocalRotation().z, legTurn}},
        {"leg's turn keeps the rest's w", {legs.LocalRotation().w, legTurn / 0.3f}},
    };
    for (const auto& [what, values] : checks)
      EXPECT_NEAR(values.first, values.second, 1e-5f) << what << ", frame " << frame;
  }
}

// A pose keeps its bones as pointers while nothing below its root is destroyed or leaves. One that left is still
// written, and once it is destroyed out there, no longer: a transform made where it lay is not moved.
TEST_F(AnimatedPoseTest, WritesItsBonesForAsLongAsTheyLiveWhereverTheyWent) {
  auto* clip = New<AnimationClip>();
  clip->wrapMode = WrapMode::Loop;
  clip->SetCurves(
      {{"Arm", "localPosition.x", Engine::Line(0, 8, 1)}, {"Leg", "localPosition.x", Engine::Line(0, 8, 1)}});
  Actor actor(0);
  auto* leg = New<SceneObject>("Leg");
  leg->GetTransform().SetParent(&actor.root->GetTransform());
  const int bound = actor.pose->Bind(*clip);
  const auto frame = [&](float seconds) {
    actor.pose->BeginLayer(false);
    actor.pose->Sample(bound, seconds, 1);
    actor.pose->EndLayer(1);
    actor.pose->Apply();
  };
  frame(0.25f);
  EXPECT_NEAR(actor.Arm().x, 2, 1e-4f);

  auto* elsewhere = New<SceneObject>("Elsewhere");
  actor.arm->GetTransform().SetParent(&elsewhere->GetTransform());
  frame(0.5f);
  EXPECT_NEAR(actor.Arm().x, 4, 1e-4f);
  EXPECT_NEAR(leg->GetTransform().LocalPosition().x, 4, 1e-4f);

  DestroyImmediate(actor.arm);
  ObjectTable::Collect();
  auto* after = New<SceneObject>("After");
  frame(0.75f);
  EXPECT_EQ(after->GetTransform().LocalPosition().x, 0);
  EXPECT_NEAR(leg->GetTransform().LocalPosition().x, 6, 1e-4f);

  DestroyImmediate(leg);
  ObjectTable::Collect();
  auto* last = New<SceneObject>("Last");
  frame(0.5f);
  EXPECT_EQ(last->GetTransform().LocalPosition().x, 0);
}

TEST(AnimatorNameHash, IsTheCrc32OfTheName) {
  EXPECT_EQ(AnimatorNameHash(""), 0);
  EXPECT_EQ(static_cast<uint32_t>(AnimatorNameHash("123456789")), 0xCBF43926u);
}

class ClipListAnimationTest : public EngineTest {};

TEST_F(ClipListAnimationTest, PlaysClipsByNameAndStopsOneThatPlaysOnce) {
  auto* root = New<SceneObject>("Door");
  auto* arm = New<SceneObject>("Arm");
  arm->GetTransform().SetParent(&root->GetTransform());
  AnimationClip* open = MakeClip("Open", 0, 10, WrapMode::Once);
  AnimationClip* shake = MakeClip("Shake", 0, 4);
  root->SetActive(false);
  auto* animation = root->AddComponent<Animation>();
  animation->AddClip(open, "Open");
  animation->AddClip(shake, "Shake");
  animation->clip = open;
  root->SetActive(true);
  EXPECT_TRUE(animation->IsPlaying("Open"));
  RunFrames(2, 0.25f);
  EXPECT_NEAR(arm->GetTransform().LocalPosition().x, 5, 1e-4f);
  RunFrames(3, 0.25f);
  EXPECT_NEAR(arm->GetTransform().LocalPosition().x, 10, 1e-4f);
  EXPECT_FALSE(animation->IsPlaying());

  animation->GetState("Shake")->speed = 2;
  EXPECT_TRUE(animation->Play("Shake"));
  RunFrames(1, 0.25f);
  EXPECT_NEAR(arm->GetTransform().LocalPosition().x, 2, 1e-4f);
  EXPECT_FALSE(animation->Play("Missing"));
  animation->RemoveClip("Shake");
  EXPECT_EQ(animation->GetClipCount(), 1);
}

}  // namespace
}  // namespace Engine
