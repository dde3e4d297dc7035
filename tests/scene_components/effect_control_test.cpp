/*
 * Effect controls and projectiles are stepped by quarter-second frames, and their states,
 * positions and callbacks are compared at known times. An effect goes from pending to playing,
 * fading out and stopping, and drives the particle systems and animators below it. A projectile
 * flies to its target, calls its hit and end callbacks, and starts the effect on its own node. The
 * projectile fixture builds on the effect one, so both share the frame length and the Lua
 * bindings. Callbacks append to a string or raise a counter, which shows both order and
 * repetition.
 */
#include "velmora/effects/effect_control.h"
#include "entity/script_rgui.h"
#include "platform/animation/animator.h"
#include "platform/particles/particle_system.h"
#include "scene_components/effects/effect_bindings.h"
#include "scene_components/effects/rgui_effect_control.h"
#include "scene_components/effects/rgui_projectile.h"
#include "tests/support/content/blob_sections.h"
#include "tests/support/content/entity_test.h"
#include "velmora/effects/projectiles.h"

namespace Quorvel {
namespace {

using State = RGUIEffectControl::PlayState;

/// Effects and projectiles on entity nodes, stepped by frames of a quarter second.
class SceneEffects : public EntityTest {
 protected:
  // A quarter is exact in binary, so summed frame times have no rounding error and can be compared
  // for equality.
  static constexpr float kFrame = 0.25f;

  SceneEffects() { BindSceneEffects(globals); }

  /// An effect control whose child carries a particle system that emits as long as it plays.
  RGUIEffectControl& Effect(std::string_view record) {
    // The record's text is pasted in as the control's fields, so it holds pairs without the outer
    // braces.
    root_ = &Build(
        fmt::format(R"({{"components": {{"EffectControl": {{{}}}}}, "children": [{{"name": "sparks"}}]}})", record));
    // The system is added after the node is built, so the control can't have collected it during
    // the build.
    auto* sparks = At(*root_, "sparks").GetGameObject()->AddComponent<ParticleSystem>();
    // Looping keeps the system emitting until something stops it, so whether it emits reflects
    // what the control did and not the system's own end.
    sparks->main.loop = true;
    sparks->emission.rateOverTime = 20;
    sparks->Stop(true, ParticleStopBehavior::StopEmittingAndClear);  // it woke up playing
    system_ = sparks;
    return ComAt<RGUIEffectControl>(*root_, "", ComType::EffectControl);
  }

  ParticleSystem& System() const { return *system_; }

  RGUINode* root_ = nullptr;
  Ref<ParticleSystem> system_;
};

TEST_F(SceneEffects, AnEffectStartsAfterItsDelayStopsAfterItsDurationAndEndsAfterItsFadeOut) {
  // The duration counts from Play and includes the delay: the effect emits from 1 to 2, fades from
  // 2 to 3 and then stops.
  auto& effect = Effect(R"("delay": 1, "duration": 2, "fadeout": 1)");
  std::string heard;
  effect.FadeoutEvent.Add([&] { heard += "fade "; });
  effect.WaitFinsh([&] { heard += "finish "; });
  effect.Play();

  struct Step {
    float at;
    State state;
    bool emitting;
  };
  for (const auto& [at, state, emitting] : {Step{0.75f, State::Pending, false},
                                            {1.0f, State::Playing, true},
                                            {1.75f, State::Playing, true},
                                            {2.0f, State::Fadeouting, false},
                                            {2.75f, State::Fadeouting, false},
                                            {3.0f, State::Stopping, false}}) {
    // The steps are in rising order on one running effect. Quarter-second frames meet each time
    // exactly, so 0.75 is the last frame before the delay ends and 2.75 the last before the
    // fade-out does.
    ASSERT_TRUE(RunUntil([&] { return effect.Timer() >= at; }, kFrame, 20));
    EXPECT_EQ(effect.State(), state) << "at " << at;
    EXPECT_EQ(System().IsEmitting(), emitting) << "at " << at;
  }
  EXPECT_EQ(heard, "fade finish ");
  RunFrames(4, kFrame);
  EXPECT_EQ(heard, "fade finish ") << "each callback is heard once";
  EXPECT_EQ(effect.Timer(), 3.0f) << "a stopped effect keeps its time";
}

TEST_F(SceneEffects, PauseAndResumeActOnlyFromTheirOwnStatesAndReplayingStopsFirst) {
  auto& effect = Effect(R"("looping": true, "delay": 0.5, "duration": 1, "fadeout": 0.5)");
  effect.Play();
  effect.Pause();
  effect.Resume();
  EXPECT_EQ(effect.State(), State::Pending) << "neither acts before the effect plays";

  // Three frames make 0.75 s, past the delay of 0.5.
  RunFrames(3, kFrame);
  ASSERT_EQ(effect.State(), State::Playing);
  // Eight more bring the timer to about 2.75, where an effect that doesn't loop would have passed
  // both its duration and its fade-out.
  RunFrames(8, kFrame);
  EXPECT_EQ(effect.State(), State::Playing) << "a looping effect plays past its duration";

  effect.Pause();
  EXPECT_TRUE(System().IsPaused());
  const float pausedAt = effect.Timer();
  RunFrames(2, kFrame);
  // The timer stands still during a pause, so paused time counts towards neither the duration nor
  // the fade-out.
  EXPECT_EQ(effect.Timer(), pausedAt);
  effect.Resume();
  EXPECT_TRUE(System().IsEmitting());

  int fades = 0;
  effect.FadeoutEvent.Add([&] { ++fades; });
  // Playing again first stops the running round: the fade event fires once and emission ends at
  // once, before the effect is pending again.
  effect.Play();
  EXPECT_EQ(std::tuple(fades, effect.State(), System().IsEmitting()), std::tuple(1, State::Pending, false));
  RunFrames(1, kFrame);
  EXPECT_EQ(effect.State(), State::Playing) << "the timer went on, so the delay has long passed";

  effect.Stop();
  // The timer is already near 3, far beyond the fade-out of 0.5, so a single frame is enough to
  // finish.
  RunFrames(1, kFrame);
  EXPECT_EQ(effect.State(), State::Stopping) << "the fade-out of a looping effect counts from its start";
}

TEST_F(SceneEffects, AnEffectRestartsHoldsAndSwitchesOffTheAnimatorsBelowIt) {
  auto& effect = Effect(R"("delay": 0, "duration": 1, "fadeout": 1)");
  auto* animator = At(*root_, "sparks").GetGameObject()->AddComponent<Animator>();
  // Switched off beforehand, so that finding it on later proves that the effect did it.
  animator->SetEnabled(false);
  effect.SetPlaybackSpeed(2);
  effect.Play();
  RunFrames(1, kFrame);
  EXPECT_EQ(std::tuple(animator->Enabled(), animator->speed), std::tuple(true, 2.f));
  effect.Pause();
  // A pause holds the animator by setting its speed to 0 and leaves it enabled. Resuming puts back
  // the playback speed, 2, and not a plain 1.
  EXPECT_EQ(animator->speed, 0);
  effect.Resume();
  EXPECT_EQ(animator->speed, 2);
  // The timer runs at the playback speed: three frames give 3 x 0.25 x 2 = 1.5, between the end of
  // the duration at 1 and of the fade-out at 2. Unscaled it would be 0.75 and still playing.
  RunFrames(2, kFrame);
  EXPECT_EQ(effect.State(), State::Fadeouting);
  EXPECT_FALSE(animator->Enabled());
}

TEST_F(SceneEffects, ReleasingAnEffectForgetsItsSystemsAndItsCallbacks) {
  auto& effect = Effect(R"("looping": true, "delay": 0, "duration": 4, "fadeout": 2)");
  bool finished = false;
  effect.WaitFinsh([&] { finished = true; });
  effect.Play();
  RunFrames(1, kFrame);
  effect.Release();
  // Release puts the settings back to their defaults, whatever the record said, and drops the
  // waiting callbacks without running them.
  EXPECT_EQ(std::tuple(effect.looping, effect.delay, effect.duration, effect.fadeout, effect.State(), effect.Timer()),
            std::tuple(false, 0.0f, 5.0f, 1.0f, State::Stopping, 0.0f));
  EXPECT_TRUE(effect.FinishEvent.Empty() && effect.FadeoutEvent.Empty() && !finished);
}

TEST_F(SceneEffects, ItsEventsTakeSeveralListenersAndWaitFinshReplacesThemAll) {
  auto& effect = Effect(R"("delay": 0, "duration": 0.5, "fadeout": 0.5)");
  std::string heard;
  // Its address alone serves as the key, by which RemoveOwner takes out the one listener added
  // with it.
  const int owner = 0;
  effect.FadeoutEvent.Add([&] { heard += "fade1 "; });
  effect.FadeoutEvent.Add([&] { heard += "fade2 "; }, &owner);
  effect.FadeoutEvent.Add([&] { heard += "fade3 "; });
  effect.FadeoutEvent.RemoveOwner(&owner);
  effect.FinishEvent.Add([&] { heard += "dropped "; });
  // WaitFinsh throws out the listeners added to the finish event before it, so "dropped" is not
  // heard. The listener added inside the callback must neither run in the same round nor be
  // cleared with it, which leaves a size of 1.
  effect.WaitFinsh([&] {
    heard += "finish ";
    effect.FinishEvent.Add([&] { heard += "next "; });  // for the next round only
  });
  effect.Play();
  RunFrames(6, kFrame);
  EXPECT_EQ(heard, "fade1 fade3 finish ");
  // The fade event lets go of its listeners once they have been called.
  EXPECT_TRUE(effect.FadeoutEvent.Empty());
  EXPECT_EQ(effect.FinishEvent.Size(), 1u);
}

/// A projectile at the origin and a target on the x axis.
class Projectiles : public SceneEffects {
 protected:
  // Both kinds are read through the same class; the kind picks the record's name and the type the
  // component is looked up by.
  RGUIProjectileSingle& Shot(std::string_view record, std::string_view kind = "ProjectileSingle") {
    RGUINode& root = Build(fmt::format(R"({{"children": [{{"name": "shot", "components": {{"{}": {{{}}}}}}},
                                                         {{"name": "target"}}]}})",
                                       kind, record));
    target = At(root, "target").transform;
    // The target is ten units along x, so the distance flown can be read from the shot's x.
    target->SetPosition({10, 0, 0});
    At(root, "shot").transform->SetPosition({});
    return ComAt<RGUIProjectileSingle>(root, "shot",
                                       kind == "Projectile" ? ComType::Projectile : ComType::ProjectileSingle);
  }

  Ref<Transform> target;
};

TEST_F(Projectiles, AStraightShotSpeedsUpEachFrameAndCallsItsHitBeforeItsEnd) {
  auto& shot = Shot(R"("speed": 4, "acceleration": 8)");
  std::string heard;
  shot.Play(
      {1, 1, 1}, target.Get(), 0, [&] { heard += "hit "; }, [&] { heard += "end "; });
  Transform& transform = *shot.GetNode()->transform;

  float travelled = 0;
  // The speed is raised before the move, so the first frame already flies at 4 + 8 x 0.25 = 6.
  for (float expected : {6.0f, 8.0f, 10.0f}) {  // (4 + 8 k / 4) / 4 more each frame: 1.5, 2, 2.5
    RunFrames(1, kFrame);
    travelled += expected / 4;
    EXPECT_NEAR(transform.Position().x, travelled, 1e-4f);
    EXPECT_NEAR(transform.Position().y, 0, 1e-6f) << "no swing without multipliers";
  }
  EXPECT_NEAR(Dot(transform.Forward(), {1, 0, 0}), 1, 1e-4f) << "it faces the target";
  EXPECT_EQ(heard, "");
  // Six units are flown by now and the next frames add 3 and 3.5, which would pass 10. The last
  // move must end exactly on the target instead.
  ASSERT_TRUE(RunUntil([&] { return !shot.IsFlying(); }, kFrame, 10));
  EXPECT_EQ(transform.Position(), (Vector3{10, 0, 0}));
  EXPECT_EQ(heard, "hit end ");
  RunFrames(2, kFrame);
  EXPECT_EQ(heard, "hit end ");
}

TEST_F(Projectiles, SwingsAreAddedToTheStraightPathAfreshEachFrame) {
  auto& shot = Shot(R"("speed": 4, "acceleration": 0, "moveXMultiplier": 2, "moveYMultiplier": 3)");
  shot.Play(
      {}, target.Get(), 0, [] {}, nullptr);
  Transform& transform = *shot.GetNode()->transform;
  // The shot covers 4 x 0.25 = 1 a frame while the offsets stay at 3 up and 2 sideways. If they
  // were added to the last position, the height would read 3, 6, 9.
  for (float x : {1.0f, 2.0f, 3.0f}) {
    RunFrames(1, kFrame);
    // The flat curves give 1 all along: along the way crossed with up, and up.
    EXPECT_NEAR(transform.Position().x, x, 1e-4f);
    EXPECT_NEAR(transform.Position().y, 3, 1e-4f);
    EXPECT_NEAR(transform.Position().z, 2, 1e-4f);
  }
}

TEST_F(Projectiles, ATargetGoneBeforeTheFirstUpdateIsStillFlownTo) {
  auto& shot = Shot(R"("speed": 100)");
  auto* gone = New<SceneObject>();
  gone->GetTransform().SetPosition({10, 0, 0});
  shot.Play({}, &gone->GetTransform(), 0, nullptr, [] {});
  // The target goes before any frame has run, so its position must have been noted during Play. At
  // speed 100 a frame covers 25 units, more than the 10 needed.
  ObjectTable::Destroy(*gone);
  ASSERT_TRUE(RunUntil([&] { return !shot.IsFlying(); }, kFrame, 4));
  EXPECT_EQ(shot.GetNode()->transform->Position(), (Vector3{10, 0, 0}));
}

// The general kind's block points at a record stored under the single kind, and asking by the
// general kind must find that same record.
TEST_F(Projectiles, TheGeneralKindTakesItsRecordFromTheSingleProjectilesPool) {
  // One curve; a single-projectile record at speed 7 with that curve twice and no names; a block of the general kind.
  std::vector<Bytes> sections = EmptyBlobSections(13);
  sections[1] = Bytes(16);  // the four number pools
  sections[2] = Bytes(12);  // the three vector pools
  sections[5] = {1, 0, 0, 0, 1, 2,    4,    0, 0, 0, 0x3f, 0, 0, 0, 0x40, 0,
                 0, 0, 0, 0, 0, 0x80, 0x3f, 0, 0, 0, 0,    0, 0, 0, 0,    3};
  Bytes fields = {0, 0, 0xe0, 0x40, 0, 0, 0x80, 0x3f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  fields.insert(fields.end(), 8, 0xff);
  sections[10] = OneRecordSection(ComType::ProjectileSingle, fields);
  sections[11] = {1, 0, 0, 0, 1, static_cast<uint8_t>(ComType::Projectile), 1, 0, 0, 0, 0};
  RecordBlob blob;
  ASSERT_TRUE(blob.Read(sections)) << "its block names a record that the shared pool holds";
  EXPECT_EQ(blob.First<ProjectileSingleItem>(ComType::Projectile).speed, 7);
}

TEST_F(Projectiles, BothKindsReadTheSingleProjectilesRecordsAndLaunchTheNodesEffect) {
  for (const char* kind : {"Projectile", "ProjectileSingle"}) {
    auto& shot = Shot(R"("speed": 7, "acceleration": 1, "hitEffectWithRotation": false)", kind);
    EXPECT_EQ(std::tuple(shot.Item().speed, shot.Item().acceleration, shot.Item().hitEffectWithRotation),
              std::tuple(7.0f, 1.0f, false))
        << kind;
  }

  RGUINode& root = Build(R"({"components": {"EffectControl": {"delay": 0.5}, "Projectile": {}}})");
  auto& shot = ComAt<RGUIProjectileSingle>(root, "", ComType::Projectile);
  auto& effect = ComAt<RGUIEffectControl>(root, "", ComType::EffectControl);
  ASSERT_EQ(shot.Effect(), &effect);
  // Scripts find it by the classic class in its place, not by its own.
  ASSERT_EQ(ScriptRGUI::GetComponent(*root.GetGameObject(), Velmora::Projectile::kType), &shot);
  EXPECT_EQ(ScriptRGUI::GetComponent(*root.GetGameObject(), RGUIProjectileSingle::kType), nullptr);
  // Asking to add the component is refused as well, so no second projectile appears on the node.
  EXPECT_EQ(ScriptRGUI::GetOrAddComponent(*root.GetGameObject(), RGUIProjectileSingle::kType), nullptr);
  globals.Constant("shot", &shot);
  // The counter is a Lua global because a later chunk reads it.
  ASSERT_TRUE(RunLua(R"(
    hits = 0
    shot:Play(Engine.Vector3.New(1, 1, 1), nil, 0, function() hits = hits + 1 end, nil))"));
  // Launching the shot also played the node's effect, which now waits out its delay.
  EXPECT_EQ(effect.State(), State::Pending);
  // Two frames make 0.5 s, exactly the effect's delay.
  RunFrames(2, kFrame);
  EXPECT_TRUE(RunLua("assert(hits == 1)")) << "a shot with no target arrives where it stands";
  EXPECT_EQ(effect.State(), State::Playing);
}

}  // namespace
}  // namespace Quorvel
