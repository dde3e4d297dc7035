/*
 * Advances tweens in known steps, mostly quarter seconds, and compares what their setters received
 * with values worked out by hand. Ramp supplies an even run from 0 to 100, Quarters moves the time
 * and records the fixture's value, and a shared callback counts completions. Tweens live in one
 * common registry, so a test can select, count or kill them through Tweens. A Ref<Tween> turns
 * false once its tween is gone, which is how the tests see a tween die.
 */
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/tween/transform_tweens.h"
#include "platform/tween/tween_bindings.h"
#include "tests/support/script_test.h"

namespace Engine {
namespace {

using testing::ElementsAre;

class TweenTest : public ScriptTest {
 protected:
  /// From 0 to 100 in one second at even speed.
  Tween& Ramp(float& target) {
    // The setter keeps a reference to the target, which therefore has to outlive the tween. Even
    // speed makes a quarter second worth exactly 25.
    return Tweens::FromTo(0.f, 100.f, 1, [&target](float now) { target = now; }).SetEase(Ease::Linear);
  }

  /// The value after each of so many quarter seconds.
  std::vector<float> Quarters(int count) {
    // Only the fixture's value is recorded; other targets have to be checked apart. Quarter
    // seconds are exact in binary, which lets the tests compare floats for equality.
    std::vector<float> seen;
    for (; count > 0; --count) {
      RunFrames(1, 0.25f);
      seen.push_back(value);
    }
    return seen;
  }

  // Starts outside the ramp's range, so a tween that has not written yet can be told from one that
  // wrote its start of 0.
  float value = -1;
  int completions = 0;
  Tween::Callback count = [this] { ++completions; };
};

// An unset ease and a number outside the enum give the same curve: 1 - 0.5 * 0.5 = 0.75.
// InOutCubic at 0.75 is 1 - 0.5^3 / 2 = 0.9375. The back and elastic curves leave the range from 0
// to 1, so results must not be clamped.
TEST(Ease, FollowsTheStandardCurves) {
  const std::tuple<Ease, float, float> cases[] = {
      {Ease::Unset, 0.5f, 0.75f},        {Ease(200), 0.5f, 0.75f},
      {Ease::InSine, 0.5f, 0.29289f},    {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::OutQuint, 0.5f, 0.96875f},  {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutCirc, 0.5f, 0.86603f},   {Ease::OutElastic, 0.15f, 1.35355f},
      {Ease::InBack, 0.5f, -0.0877f},    {Ease::InOutBack, 0.25f, -0.09968f},
      {Ease::OutBounce, 0.5f, 0.76563f}, {Ease::Flash, 2 / 3.f, 0},
  };
  for (const auto& [ease, time, expected] : cases) EXPECT_NEAR(EvaluateEase(ease, time), expected, 1e-4f) << int(ease);

  // The loop runs by number up to InOutFlash, so an ease placed after that one would go unchecked.
  // The times lie just inside the ends, where a curve that jumps shows up even if the ends
  // themselves are treated apart.
  for (int ease = 0; ease <= int(Ease::InOutFlash); ++ease) {
    EXPECT_NEAR(EvaluateEase(Ease(ease), 1e-6f), 0, 0.01f) << ease;
    EXPECT_NEAR(EvaluateEase(Ease(ease), 1 - 1e-6f), 1, 0.01f) << ease;
  }
}

// The letters record the order of calls: one read of the start, then a set and an update for three
// frames, then the completion. The fourth quarter adds nothing, as the tween is dead by then.
TEST_F(TweenTest, ReadsItsStartOnceAfterItsDelayAndCompletesOnce) {
  std::string calls;
  const auto set = [&](float now) { value = now, calls += 's'; };
  const Ref<Tween> tween = &Tweens::To([&] { return calls += 'g', value; }, set, 100.f, 0.5f)
                                .SetEase(Ease::Linear)
                                .SetDelay(0.3f)
                                .SetSnapping()
                                .OnUpdate([&] { calls += 'u'; })
                                .OnComplete([&] { calls += 'c'; });
  Quarters(1);
  // The delay of 0.3 s is not over after one quarter, so the start is read as 1 and not as -1. At
  // 0.5 s the tween is 0.2 s in: 1 + 99 * 0.4 = 40.6, which snaps to 41.
  value = 1;
  EXPECT_THAT(Quarters(4), ElementsAre(41, 90, 100, 100));
  EXPECT_EQ(calls, "gsususuc");
  EXPECT_FALSE(tween);
}

TEST_F(TweenTest, Loops) {
  const std::pair<LoopType, std::vector<float>> cases[] = {
      {LoopType::Restart, {25, 50, 75, 0, 25, 50, 75, 100}},
      {LoopType::Yoyo, {25, 50, 75, 100, 75, 50, 25, 0}},
      {LoopType::Incremental, {25, 50, 75, 100, 125, 150, 175, 200}},
  };
  // Eight quarters cover both loops. At exactly one second Restart already shows the second loop's
  // 0, while the very end shows 100. No tween may be left over, or it would write into the next
  // case's value.
  for (const auto& [type, expected] : cases) {
    Ramp(value).SetLoops(2, type);
    EXPECT_EQ(Quarters(8), expected);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
  }

  // With a length of 0, a frame's time would hold endlessly many loops; one step a frame keeps the
  // update from hanging.
  Tweens::Animate(0, [&](float, bool) { ++completions; }).SetLoops(Tween::kEndless, LoopType::Yoyo);
  RunFrames(3);
  EXPECT_EQ(completions, 3) << "an endless tween of no length steps once a frame";
}

// 2^62 + 1 needs more digits than a double holds, so an end reached by floating-point arithmetic
// would lose the 1. The span between the ends, 2^63 + 2, does not even fit in an int64_t.
TEST_F(TweenTest, KeepsTheEndsOfLargeIntegersExact) {
  constexpr int64_t kHuge = (int64_t{1} << 62) + 1;
  int64_t number = 0;
  Tweens::FromTo(-kHuge, kHuge, 1, [&](int64_t now) { number = now; }).Complete();
  EXPECT_EQ(number, kHuge);
}

TEST_F(TweenTest, OnlyUnscaledTweensRunWhileTimeStands) {
  float scaled = -1;
  Ramp(scaled);
  Ramp(value).SetUnscaled();
  Time::SetTimeScale(0);
  EXPECT_THAT(Quarters(2), ElementsAre(25, 50));
  // The scaled tween has started and written its 0 in place of -1, but has not moved on.
  EXPECT_EQ(scaled, 0);
  Time::SetTimeScale(1);
}

// One tween carries the object as its target and the other as its id, and a call with the object
// reaches both. The returned numbers count tweens that the call changed: both already run forward
// at first, hence 0.
TEST_F(TweenTest, IsSelectedByTargetOrId) {
  Object target;
  float other = 0;
  Ramp(value).SetTarget(&target).SetAutoKill(false).OnComplete(count);
  Ramp(other).SetId(&target).OnComplete(count);
  const Ref<Tween> unrelated = &Tweens::Animate(9, nullptr);
  Quarters(2);

  EXPECT_EQ(Tweens::PlayForward(target), 0);
  EXPECT_EQ(Tweens::PlayBackwards(target), 2);
  // From 50 they run back to 0 and wait there. Reaching the start is no completion, so both can
  // still be sent forward again.
  EXPECT_THAT(Quarters(3), ElementsAre(25, 0, 0));
  EXPECT_EQ(Tweens::PlayForward(target), 2);
  EXPECT_THAT(Quarters(1), ElementsAre(25));
  // Killing with true completes them first, which puts the other value at 100 and calls both
  // callbacks.
  EXPECT_EQ(Tweens::Kill(target, true), 2);
  EXPECT_EQ(other, 100);
  EXPECT_EQ(completions, 2);
  EXPECT_TRUE(unrelated);
}

// The second quarter leaves the value at 25, since a failing node check ends the tween before it
// writes.
TEST_F(TweenTest, DiesWithItsNodeWithoutCompletingAndLeavesNothingToItsSuccessor) {
  bool isNodeValid = true;
  Tween& first = Ramp(value).SetRecyclable().BindToNode([&] { return isNodeValid; }).OnComplete(count);
  const Ref<Tween> old = &first;
  Quarters(1);
  isNodeValid = false;
  EXPECT_THAT(Quarters(1), ElementsAre(25));

  // The new tween reuses the old one's memory, yet the old reference stays dead. The node check
  // still answers false here, so reaching 100 with no completion counted shows that neither check
  // nor callback was inherited.
  EXPECT_EQ(&Ramp(value), &first);
  EXPECT_FALSE(old);
  EXPECT_THAT(Quarters(4), ElementsAre(25, 50, 75, 100));
  EXPECT_EQ(completions, 0);
}

// One loop lasts 1 + 0.25 + 0.5 = 1.75 s, as the joined ramp shares the first second. After eight
// quarters the second loop is 0.25 s in, so both ramps stand at 25 and the callbacks have run at
// the start, at the end and at the start again.
TEST_F(TweenTest, ASequenceRunsItsMembersInTurnInEveryLoop) {
  float joined = -1;
  Tween& down = Tweens::FromTo(100.f, 0.f, 0.5f, [&](float now) { value = now; }).SetEase(Ease::Linear);
  Tweens::Sequence()
      .AppendCallback(count)
      .Append(Ramp(value))
      .Join(Ramp(joined))
      .AppendInterval(0.25f)
      .Append(down)
      .AppendCallback(count)
      .SetLoops(2);

  EXPECT_THAT(Quarters(8), ElementsAre(25, 50, 75, 100, 100, 50, 0, 25));
  EXPECT_EQ(joined, 25);
  EXPECT_EQ(completions, 3);
  Quarters(6);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(completions, 4);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// A node bound to the sequence itself is ignored, while one failing member takes the whole
// sequence down.
TEST_F(TweenTest, ASequenceIsAsValidAsItsMembers) {
  const auto gone = [] { return false; };
  const Ref<Tween> boundItself = &Tweens::Sequence().Append(Ramp(value)).BindToNode(gone);
  const Ref<Tween> withBoundMember = &Tweens::Sequence().Append(Ramp(value).BindToNode(gone));
  RunFrames();
  EXPECT_TRUE(boundItself);
  EXPECT_FALSE(withBoundMember);
}

// The order of creation matters: the second tween's callback kills the third before its turn. The
// step that throws ends its own tween without completing it. The ramp begun in the callback takes
// its first step a frame later, hence -1 and then 25.
TEST_F(TweenTest, CallbacksMayKillEverythingStartMoreOrFail) {
  Tweens::Animate(0, [](float, bool) { throw std::runtime_error("broken step"); }).OnComplete(count);
  Tweens::Animate(0, nullptr).OnComplete([&] {
    Tweens::KillAll();
    Ramp(value);
  });
  Tweens::Animate(0, nullptr).OnComplete(count);
  ExpectLog("broken step");
  EXPECT_THAT(Quarters(2), ElementsAre(-1, 25));
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, TransformTweensShareAxesTakeTheShortWayAndOutliveTheirObject) {
  Transform& transform = New<SceneObject>()->GetTransform();
  DOLocalMoveAxis(transform, 0, 8, 0.5f);
  DOLocalMoveAxis(transform, 1, 4, 0.25f);
  // From 0 to 300 degrees the short way is 60 degrees backwards, so halfway stands at -30, which
  // reads as 330.
  DOLocalRotate(transform, {0, 0, 300}, 0.5f).SetEase(Ease::Linear);
  DOPunchScale(transform, {1, 1, 1}, 0.5f);
  Quarters(1);
  EXPECT_NEAR(transform.LocalEulerAngles().z, 330, 0.01f);
  EXPECT_NE(transform.LocalScale(), Vector3::One());
  Quarters(1);
  EXPECT_EQ(transform.LocalPosition(), (Vector3{8, 4, 0}));
  EXPECT_EQ(transform.LocalScale(), Vector3::One());

  DOMove(transform, {}, 0.5f).OnComplete(count);
  // The tween runs to its end and completes although its transform is gone, so its steps must not
  // touch the dead object.
  DestroyImmediate(&transform.GetObject());
  Quarters(2);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ScriptsChainTweensAndMayKillOneThatIsGone) {
  // Has to come before the script, which looks up Engine.Tweening as it runs.
  BindTweens(globals);
  // Names without "local" stay in the globals, where the later scripts find them. The move is
  // halfway at x = 5 when the scale ends at 0.25 s; the count follows it in the sequence and ends
  // at 0.5 s together with the move.
  ASSERT_TRUE(RunLua(R"(
    local T = Engine.Tweening
    transform, number = Engine.SceneObject("mover").transform, 0
    move = transform:DOLocalMoveX(10, 0.5):SetEase(T.Ease.Linear):OnComplete(function() done = true end)
    local count = T.Tweens.To(function() return number end, function(now) number = now end, 6, 0.25)
    T.Tweens.Sequence():Append(transform:DOScale(2, 0.25)):Append(count))"));
  Quarters(1);
  EXPECT_TRUE(RunLua("assert(transform.localPosition.x == 5 and transform.localScale.z == 2 and move:IsPlaying())"));
  Quarters(1);
  EXPECT_TRUE(RunLua("assert(done and number == 6 and not move:IsActive()) move:Kill()"));
}

}  // namespace
}  // namespace Engine
