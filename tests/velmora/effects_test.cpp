/*
 * Runs effect playback, follow and look-at constraints, projectile flights and a spinner through
 * fixed frame steps, and compares states, positions and callback order with values worked out by
 * hand. An effect control drives the particle system, animator and animation below it through
 * pending, playing, paused and stopped. Projectiles fly from the origin to a target on the x axis
 * and report a hit and then completion. Callbacks append to a string, which proves both their
 * order and that they are not repeated.
 */
#include <cmath>

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/assets/object_template.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
#include "platform/particles/particle_system.h"
#include "tests/support/engine_test.h"
#include "velmora/effects/effect_control.h"
#include "velmora/effects/projectiles.h"

namespace Velmora {
namespace {

using State = EffectPlayback::PlayState;

AnimationClip* Spin() {
  auto* clip = New<AnimationClip>();
  clip->SetName("Spin");
  clip->wrapMode = WrapMode::Loop;
  // A full turn in one second, looped.
  clip->SetCurves({{"", "localEulerAnglesRaw.y", {{{0, 0}, {1, 360}}}}});
  return clip;
}

/// An effect control over a particle system, an animator and a clip-list animation that waits to be played.
class ClassicEffects : public EngineTest {
 protected:
  ClassicEffects() {
    root = New<SceneObject>("Effect");
    // The object is inactive while its parts are added and configured, and is activated last, so
    // the components start with their final settings. Each part has its own automatic start
    // switched off, so what runs later was started by the effect.
    root->SetActive(false);
    effect = root->AddComponent<EffectControl>();
    auto* sparks = New<SceneObject>("Sparks");
    sparks->GetTransform().SetParent(&root->GetTransform());
    system = sparks->AddComponent<ParticleSystem>();
    system->main.playOnAwake = false;
    system->emission.rateOverTime = 20;
    auto* circle = New<SceneObject>("Circle");
    circle->GetTransform().SetParent(&root->GetTransform());
    animator = circle->AddComponent<Animator>();
    animator->SetEnabled(false);
    animation = circle->AddComponent<Animation>();
    animation->playAutomatically = false;
    animation->clip = Spin();
    animation->AddClip(animation->clip.Get(), "Spin");
    root->SetActive(true);
  }

  float SpinSpeed() const { return animation->GetState("Spin")->speed; }

  SceneObject* root;
  EffectControl* effect;
  ParticleSystem* system;
  Animator* animator;
  Animation* animation;
};

TEST_F(ClassicEffects, AnEffectPlaysItsPartsAfterTheDelayAndFadesAndFinishesOnTime) {
  struct Case {
    float playbackSpeed;
    float fadesAt, finishesAt;  // In seconds of frames.
  };
  // Doubling the playback speed halves both times: 5 and 6 s become 2.5 and 3 s.
  for (const auto& [playbackSpeed, fadesAt, finishesAt] : {Case{1, 5, 6}, {2, 2.5f, 3}}) {
    // Both cases share one effect, so the second has to start from a reset one.
    effect->Reset();
    effect->SetPlaybackSpeed(playbackSpeed);
    std::string heard;
    // Captured by reference and raised before each frame, so a callback reads the time of its own
    // frame. Steps of 0.25 add up exactly in a float, which is why the times can be compared as
    // text.
    float seconds = 0;
    effect->WaitFadout([&] { heard += "fade at " + std::to_string(seconds) + " "; });
    effect->WaitFinsh([&] { heard += "finish at " + std::to_string(seconds); });
    effect->Play();
    // Play does not start the parts itself. They wait for the delay, which the first frame uses
    // up.
    EXPECT_EQ(effect->State(), State::Pending);
    EXPECT_FALSE(system->IsEmitting());
    seconds = 0.25f;  // Each callback hears the time of the frame that it runs in.
    RunFrames(1, 0.25f);
    EXPECT_EQ(effect->State(), State::Playing);
    EXPECT_TRUE(system->IsEmitting());
    EXPECT_TRUE(animator->Enabled());
    EXPECT_TRUE(animation->IsPlaying());
    EXPECT_EQ(animator->speed, playbackSpeed) << "the parts take the playback speed";
    while (seconds < 8) {
      seconds += 0.25f;
      RunFrames(1, 0.25f);
    }
    EXPECT_EQ(heard, "fade at " + std::to_string(fadesAt) + " finish at " + std::to_string(finishesAt));
    EXPECT_FALSE(system->IsEmitting());
    EXPECT_FALSE(animator->Enabled()) << "a stopped effect switches its animators off";
    EXPECT_FALSE(animation->IsPlaying()) << "and stops an animation that does not play by itself";
  }
}

TEST_F(ClassicEffects, PausingHoldsEveryPartAndTheTimerAndResumingGoesOn) {
  // Keeps the effect from fading out by itself while the test pauses and resumes it.
  effect->looping = true;
  effect->Play();
  RunFrames(1, 0.25f);
  effect->Pause();
  // The animator and the animation are held by a speed of 0 and not stopped, so that resuming can
  // give them back speed 1 and continue from where they were.
  EXPECT_EQ(std::tuple(effect->IsPaused(), system->IsPaused(), animator->speed, SpinSpeed()),
            std::tuple(true, true, 0.f, 0.f));
  const float pausedAt = effect->Timer();
  // A whole second passes while paused, and the timer must not move.
  RunFrames(4, 0.25f);
  EXPECT_EQ(effect->Timer(), pausedAt);
  effect->Resume();
  EXPECT_EQ(std::tuple(effect->State(), system->IsEmitting(), animator->speed, SpinSpeed()),
            std::tuple(State::Playing, true, 1.f, 1.f));
  effect->Resume();
  effect->Play();
  EXPECT_EQ(effect->State(), State::Pending) << "playing again stops first and waits for the delay";
  EXPECT_FALSE(animator->Enabled());
}

TEST_F(ClassicEffects, ConstraintsFollowAndFaceTheirTargetAfterTheUpdates) {
  auto* target = New<SceneObject>("Target");
  target->GetTransform().SetPosition({2, 0, 0});
  auto* follower = New<SceneObject>("Follower")->AddComponent<FollowConstraint>();
  follower->target = &target->GetTransform();
  // The offset turns with the target: at 0 degrees the follower stands at (2, 0, 1), at 90 degrees
  // at (3, 0, 0) and at 180 degrees at (2, 0, -1).
  follower->offset = {0, 0, 1};
  auto* looker = New<SceneObject>("Looker")->AddComponent<LookAtConstraint>();
  looker->target = &target->GetTransform();
  for (const float turn : {0.f, 90.f, 180.f}) {
    target->GetTransform().SetEulerAngles({0, turn, 0});
    RunFrames(1);
    const Vector3 expected = Vector3{2, 0, 0} + target->GetTransform().Forward();
    EXPECT_LT(Distance(follower->GetTransform().Position(), expected), 1e-4f) << turn;
    EXPECT_LT(Distance(follower->GetTransform().Forward(), target->GetTransform().Forward()), 1e-4f) << turn;
    // The looker depends on the target's position and not on its turn, so it faces along x in all
    // three rounds.
    EXPECT_LT(Distance(looker->GetTransform().Forward(), Vector3{1, 0, 0}), 1e-4f) << turn;
  }
}

/// A projectile at the origin with an effect control of its own, and a target on the x axis.
class ClassicProjectiles : public EngineTest {
 protected:
  ClassicProjectiles() {
    auto* object = New<SceneObject>("Shot");
    object->SetActive(false);
    effect = object->AddComponent<EffectControl>();
    shot = object->AddComponent<ProjectileSingle>();
    shot->speed = 10;
    // Without acceleration the shot covers 10 units a second, so the 10 units to the target take
    // ten frames of 0.1 s.
    shot->acceleration = 0;
    object->SetActive(true);
    target = New<SceneObject>("Target");
    target->GetTransform().SetPosition({10, 0, 0});
  }

  void Fire() {
    shot->Play(
        {1, 1, 1}, &target->GetTransform(), 0, [this] { heard += "hit "; }, [this] { heard += "done "; });
  }
  Vector3 Where() const { return shot->GetTransform().Position(); }

  EffectControl* effect;
  ProjectileSingle* shot;
  SceneObject* target;
  std::string heard;
};

TEST_F(ClassicProjectiles, AShotRestartsItsEffectFliesSwervingAndCallsBackOnArrival) {
  // Adds a sideways lift to the straight path. Halfway, the shot is at (5, 1, 0), so the direction
  // to the target at (10, 0, 0) is (5, -1, 0).
  shot->moveYMultiplier = 1;
  Fire();
  EXPECT_EQ(effect->State(), State::Pending);
  RunFrames(5, 0.1f);
  EXPECT_NEAR(Where().x, 5, 1e-4f);
  EXPECT_NEAR(Where().y, 1, 1e-4f) << "the flat curve lifts it by the multiplier";
  EXPECT_LT(Distance(shot->GetTransform().Forward(), Normalized(Vector3{5, -1, 0})), 1e-4f) << "it faces the target";
  EXPECT_EQ(heard, "");
  RunFrames(5, 0.1f);
  EXPECT_EQ(heard, "hit done ") << "both in the arrival frame, in order";
  // An exact comparison, unlike the tolerances in mid-flight: on arrival the lift is gone and the
  // shot is at the target's own position.
  EXPECT_EQ(Where(), (Vector3{10, 0, 0}));
  // Further frames after landing must not call back again.
  RunFrames(2, 0.1f);
  EXPECT_EQ(heard, "hit done ");
}

TEST_F(ClassicProjectiles, TheAuthorsObjectGoesWithACopyAndTheFlightIgnoresIt) {
  auto* preview = New<SceneObject>("Preview");
  preview->GetTransform().SetParent(&shot->GetTransform());
  EXPECT_FALSE(shot->editorPreObj);
  shot->editorPreObj = preview;
  SceneObject& copy = *Instantiate(shot->GetObject(), nullptr);
  // The reference points inside the copied tree, so the copy must refer to its own Preview child
  // and not to the one under the original shot.
  EXPECT_EQ(copy.GetComponent<ProjectileSingle>()->editorPreObj.Get(),
            &copy.GetTransform().Find("Preview")->GetObject());
  DestroyImmediate(&copy);
  Fire();
  RunFrames(10, 0.1f);
  EXPECT_EQ(heard, "hit done ");
}

TEST_F(ClassicProjectiles, AShotWhoseTargetIsDestroyedFliesToWhereItLastWas) {
  Fire();
  RunFrames(3, 0.1f);
  target->GetTransform().SetPosition({10, 0, 4});
  // Lets the shot see the moved target once. The position from this frame is the one it keeps
  // after the target is destroyed.
  RunFrames(1, 0.1f);
  DestroyImmediate(target);
  // The frame count is not fixed here: after three frames the shot is at (3, 0, 0), and (10, 0, 4)
  // is about 8.06 units away instead of the 7 that were left before.
  ASSERT_TRUE(RunUntil([&] { return !shot->IsFlying(); }, 0.1f));
  EXPECT_EQ(Where(), (Vector3{10, 0, 4}));
  EXPECT_EQ(heard, "hit done ");
}

TEST_F(ClassicProjectiles, SeveralFlightsCallHitedAtTheFirstLandingAndCompleteAtTheLast) {
  auto* many = New<SceneObject>("Volley")->AddComponent<ProjectileMulitiply>();
  std::string calls;
  many->Play(
      {1, 1, 1}, &target->GetTransform(), 0, [&] { calls += "hit "; }, [&] { calls += "done "; });
  // With an empty flight list there is no landing to wait for, so completion has to come without
  // one, or the caller would wait forever.
  RunFrames(1);
  EXPECT_EQ(calls, "done ") << "no flights: complete at once, never hited";

  // Flying effects and hit effects are copies of these, made where the flight is.
  auto* flying = New<SceneObject>("Bolt")->AddComponent<EffectControl>();
  auto* hit = New<SceneObject>("Burst")->AddComponent<EffectControl>();
  many->projectileObjects.resize(2);
  for (size_t i = 0; i < 2; ++i) {
    ProjectileObject& flight = many->projectileObjects[i];
    flight.effectPrefab = flying;
    flight.hitEffect = hit;
    // The delays are 0 and 0.5 s at the same speed, so the landings fall about half a second
    // apart. That leaves a gap in which the first flight is over and the second is still going.
    flight.delay = i * 0.5f;
    flight.speedBase = 10;
    flight.speedMultiplier = 0;
    flight.moveXMultiplier = flight.moveYMultiplier = 0;
  }
  calls.clear();
  many->Play(
      {1, 1, 1}, &target->GetTransform(), 0, [&] { calls += "hit "; }, [&] { calls += "done "; });
  // Refused because the first volley is in the air. Its completion callback runs before Play
  // returns, with no frame in between, and the running volley keeps its own callbacks.
  many->Play({1, 1, 1}, nullptr, 0, nullptr, [&] { calls += "refused "; });
  EXPECT_EQ(calls, "refused ") << "a second volley while one flies only hears its complete";
  ASSERT_TRUE(RunUntil([&] { return calls.find("hit") != std::string::npos; }, 0.1f));
  EXPECT_FALSE(many->projectileObjects[0].Playing());
  EXPECT_TRUE(many->projectileObjects[1].Playing());
  ASSERT_TRUE(RunUntil([&] { return calls.find("done") != std::string::npos; }, 0.1f));
  EXPECT_EQ(calls, "refused hit done ");
  int bursts = 0;
  // Copies carry the "(Clone)" suffix, so the original Burst and the Bolts are left out. Each
  // match adds 1, as a bool converted to int.
  ObjectTable::ForEach(EffectControl::kType, [&](Object& each) { bursts += each.Name() == "Burst(Clone)"; });
  EXPECT_EQ(bursts, 2) << "each landing plays a copy of the hit effect";
}

TEST_F(ClassicProjectiles, ASpinnerTurnsAboutItsOwnAxes) {
  auto* spinner = New<SceneObject>("Spinner")->AddComponent<RotateThis>();
  // Ten frames of 0.1 s make one second, hence a quarter turn that carries up from y to z.
  RunFrames(10, 0.1f);
  EXPECT_LT(Distance(spinner->GetTransform().Up(), Vector3{0, 0, 1}), 1e-3f) << "90 degrees a second about x";
}

}  // namespace
}  // namespace Velmora
