/*
 * Steps a PlayableDirector through simulated frames and compares the pose, clock, state and events
 * with values worked out by hand. The fixture builds one figure, its resting animator and a
 * two-second timeline, with the director on an object of its own. A test first changes tracks,
 * bindings or modes, then calls Play and lets RunFrames move the time. Since the animator alone
 * keeps the arm at 0, an x other than 0 comes from the timeline. A frame of length 0 writes the
 * pose again without moving the clock.
 */
#include "platform/animation/animator.h"
#include "platform/objects/loop/time.h"
#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
#include "platform/timeline/playable_director.h"
#include "tests/support/engine_test.h"

namespace Engine {
namespace {

// Both keys carry the same slope as their tangents, so the curve between them is straight: Line(0,
// 10, 1) has slope 10 and gives 5 at 0.5 s. The length is a divisor and must not be 0.
AnimationCurve Line(float from, float to, float seconds) {
  const float slope = (to - from) / seconds;
  return {{{0, from, slope, slope}, {seconds, to, slope, slope}}};
}

// The curve addresses the arm by the path "Arm" below the animated object, so the same clip can
// drive another figure that has a child of that name. It lasts one second.
AnimationClip* MakeClip(float from, float to) {
  auto* clip = New<AnimationClip>();
  clip->wrapMode = WrapMode::Once;
  clip->SetCurves({{"Arm", "localPosition.x", Line(from, to, 1)}});
  return clip;
}

/// A figure whose animator holds its arm at x = 0, and a timeline of two seconds with one animation track that moves
/// the arm from 0 to 10 over its first second, and a signal at 1.5 s.
class DirectorTest : public EngineTest {
 protected:
  DirectorTest() {
    figure = New<SceneObject>("Figure");
    arm = New<SceneObject>("Arm");
    arm->GetTransform().SetParent(&figure->GetTransform(), false);
    auto* controller = New<AnimatorController>();
    AnimatorControllerLayer& base = controller->layers.emplace_back();
    base.name = "Base";
    base.states.resize(1);
    base.states[0].name = "Idle";
    // A flat clip from 0 to 0 still writes the arm's x, which is what brings the arm back once the
    // timeline lets go.
    base.states[0].motion = MakeClip(0, 0);
    animator = figure->AddComponent<Animator>();
    animator->SetRuntimeController(controller);

    timeline = New<TimelineAsset>();
    TrackAsset& moves = timeline->tracks.emplace_back();
    moves.name = "Hero";
    moves.clips.push_back({.start = 0, .duration = 1, .asset = MakeClip(0, 10)});
    // The first track is filled in completely before this call, because growing the list may
    // invalidate the reference to it.
    TrackAsset& signals = timeline->tracks.emplace_back();
    signals.name = "Signals";
    signals.type = TrackType::Signal;
    signals.markers.push_back({1.5, "Bow"});
    // The length reaches past the clip's end at 1 s and the signal at 1.5 s, so the end of the
    // timeline is at 2 s whatever the tracks hold.
    timeline->fixedDuration = 2;

    holder = New<SceneObject>("Director");
    director = holder->AddComponent<PlayableDirector>();
    // Nothing may start by itself, as the tests still change tracks and modes before they call
    // Play.
    director->playOnAwake = false;
    director->SetPlayableAsset(timeline);
    director->SetGenericBinding(Output("Hero"), figure);
  }

  // Bindings are keyed by the track object, so this looks it up by its stream name. The search
  // runs over Outputs(), which also reaches tracks inside groups. The first match wins, and an
  // unknown name gives null.
  TrackAsset* Output(std::string_view name) {
    for (const PlayableBinding& output : timeline->Outputs()) {
      if (output.streamName == name) return output.sourceObject;
    }
    return nullptr;
  }
  float ArmX() const { return arm->GetTransform().LocalPosition().x; }

  SceneObject* figure;
  SceneObject* arm;
  Animator* animator;
  TimelineAsset* timeline;
  SceneObject* holder;
  PlayableDirector* director;
};

// At 0.5 s the line from 0 to 10 stands at 5. With an ease-in of one second the clip's weight
// there is 0.5, and the other half goes to the animator's 0, which makes 2.5.
TEST_F(DirectorTest, AnAnimationTrackPlaysOverTheAnimatorAndLetsGoAtTheEnd) {
  director->Play();
  RunFrames(25, 0.02f);  // 0.5 s
  EXPECT_NEAR(ArmX(), 5, 0.05);
  // Eased in over the whole second, the clip has half its say halfway.
  timeline->tracks[0].clips[0].easeInDuration = 1;
  // The clock stays at 0.5 s, so the change from 5 to 2.5 comes from the new ease alone, and it
  // needs no rebuild.
  RunFrames(1, 0);
  EXPECT_NEAR(ArmX(), 2.5, 0.05);
  director->Stop();
  // Stop resets the time, but the arm moves back when the animator writes its own pose in the next
  // frame.
  RunFrames(1);
  EXPECT_NEAR(ArmX(), 0, 1e-4) << "the controller's pose once the timeline stops";
  EXPECT_EQ(director->Time(), 0);
}

// Ten frames of 0.25 s make 2.5 s against a length of 2 s. Hold stays at 2, Loop carries the rest
// over to 0.5, and None ends paused at 0 with one Stopped event.
TEST_F(DirectorTest, WrapModesDecideWhatFollowsTheEnd) {
  struct Case {
    const char* why;
    DirectorWrapMode mode;
    PlayState state;
    double time;
    int stops;
  };
  for (const Case& c : {Case{"hold stays at the end, playing", DirectorWrapMode::Hold, PlayState::Playing, 2, 0},
                        Case{"loop starts again", DirectorWrapMode::Loop, PlayState::Playing, 0.5, 0},
                        Case{"none stops and goes back", DirectorWrapMode::None, PlayState::Paused, 0, 1}}) {
    // The case before may have left the director playing. Stopping it ahead of adding the listener
    // keeps that stop out of this case's count.
    director->Stop();
    director->extrapolationMode = c.mode;
    int stops = 0;
    const ListenerId id = director->Stopped().Add([&stops] { ++stops; });
    director->Play();
    RunFrames(10, 0.25f);  // 2.5 s: a frame counts at most a third of a second
    EXPECT_EQ(director->State(), c.state) << c.why;
    EXPECT_NEAR(director->Time(), c.time, 1e-6) << c.why;
    EXPECT_EQ(stops, c.stops) << c.why;
    // The listener refers to a local of this loop pass, so it has to go before the pass ends.
    director->Stopped().Remove(id);
  }
}

// With the time scale at 0, game time stands still while the unscaled and DSP clocks still gain 25
// * 0.02 = 0.5 s. In manual mode frames do not move the director at all.
TEST_F(DirectorTest, EachTimeModeFollowsItsOwnClock) {
  struct Case {
    DirectorUpdateMode mode;
    double time;
  };
  Time::SetTimeScale(0);
  for (const auto& [mode, time] :
       {Case{DirectorUpdateMode::GameTime, 0}, Case{DirectorUpdateMode::UnscaledGameTime, 0.5},
        Case{DirectorUpdateMode::DSPClock, 0.5}, Case{DirectorUpdateMode::Manual, 0}}) {
    director->Stop();
    director->timeUpdateMode = mode;
    director->Play();
    RunFrames(25, 0.02f);
    EXPECT_NEAR(director->Time(), time, 1e-4) << static_cast<int>(mode);
  }
  Time::SetTimeScale(1);
  // The loop's last case left the director playing in manual mode, so the time set here is the
  // time shown: 0.25 s of the line from 0 to 10 is 2.5.
  director->SetTime(0.25);
  director->Evaluate();
  RunFrames(1, 0);
  EXPECT_NEAR(ArmX(), 2.5, 0.05) << "a manual director shows where it is set";
}

// Two frames of 0.3 s reach 0.6 s and x = 6, and three paused frames change neither. Play then
// resumes from 0.6 instead of starting over, and three more seconds run into the end at 2, where
// the director still counts as playing.
TEST_F(DirectorTest, HoldShowsTheLastFrameAndPauseKeepsTheTime) {
  director->Play();
  RunFrames(2, 0.3f);
  director->Pause();
  RunFrames(3, 0.3f);
  EXPECT_NEAR(director->Time(), 0.6, 1e-6);
  EXPECT_NEAR(ArmX(), 6, 0.05) << "a paused timeline still holds its pose";
  director->Play();
  RunFrames(10, 0.3f);
  EXPECT_NEAR(director->Time(), 2, 1e-6);
  EXPECT_EQ(director->State(), PlayState::Playing);
}

TEST_F(DirectorTest, BindingsAndReplacedClipsTakeEffect) {
  // A new binding reaches the graph when it is rebuilt; the old figure lets go.
  SceneObject* other = New<SceneObject>("Other");
  SceneObject* otherArm = New<SceneObject>("Arm");
  otherArm->GetTransform().SetParent(&other->GetTransform(), false);
  other->AddComponent<Animator>();
  director->Play();
  RunFrames(25, 0.02f);
  // The getter reports the new object at once, while the running graph goes on moving the old
  // figure until it is rebuilt.
  director->SetGenericBinding(Output("Hero"), other);
  EXPECT_EQ(director->GetGenericBinding(Output("Hero")), other);
  RunFrames(1, 0);
  EXPECT_NEAR(ArmX(), 5, 0.05) << "the built graph keeps its binding";
  director->RebuildGraph();
  // The rebuild keeps the time, so the other arm appears at 5, the value for 0.5 s, and not at the
  // start.
  director->Play();
  RunFrames(1, 0);
  EXPECT_NEAR(otherArm->GetTransform().LocalPosition().x, 5, 0.05) << "an animator without a controller plays it alone";

  // A clip replaced in its place plays from the next frame, without a rebuild.
  timeline->tracks[0].clips[0].asset = MakeClip(100, 200);
  // Still at 0.5 s, halfway from 100 to 200, hence 150.
  RunFrames(1, 0);
  EXPECT_NEAR(otherArm->GetTransform().LocalPosition().x, 150, 0.5);
}

TEST_F(DirectorTest, MutedTracksInGroupsPlayNothingAfterARebuild) {
  TrackAsset group;
  group.name = "Cast";
  group.type = TrackType::Group;
  // The track moves into the group before the group takes over its slot; the other way round, the
  // assignment would overwrite the track.
  group.children.push_back(std::move(timeline->tracks[0]));
  timeline->tracks[0] = std::move(group);
  ASSERT_EQ(timeline->Outputs().size(), 2u) << "groups output nothing themselves";
  // The track has been moved, so the binding is made again for the object that Output finds now.
  director->SetGenericBinding(Output("Hero"), figure);
  for (TrackAsset* track : timeline->FindTracks("Hero")) track->muted = true;
  director->Play();
  RunFrames(25, 0.02f);
  // The binding is in place, so an arm at 0 instead of 5 shows that the mute reached the track
  // inside the group.
  EXPECT_NEAR(ArmX(), 0, 1e-4);
}

// The prop is bound to its track and shown from 0.5 to 1 s; the shot is found by its path below
// the director's object and shown from 0 to 1 s. The checks fall at 0, 0.6 and 1.2 s.
TEST_F(DirectorTest, ActivationAndControlTracksShowObjectsWhileTheirClipsLast) {
  SceneObject* prop = New<SceneObject>("Prop");
  prop->SetActive(false);
  SceneObject* shot = New<SceneObject>("Shot");
  shot->GetTransform().SetParent(&holder->GetTransform(), false);
  TrackAsset& activation = timeline->tracks.emplace_back();
  activation.name = "Prop";
  activation.type = TrackType::Activation;
  activation.clips.push_back({.start = 0.5, .duration = 0.5});
  TrackAsset& control = timeline->tracks.emplace_back();
  control.name = "Shots";
  control.type = TrackType::Control;
  control.clips.push_back({.start = 0, .duration = 1, .controlPath = "Shot"});
  director->SetGenericBinding(Output("Prop"), prop);

  director->Play();
  // No frame has run yet, so Play itself must apply the state for time 0.
  EXPECT_FALSE(prop->ActiveSelf());
  EXPECT_TRUE(shot->ActiveSelf());
  RunFrames(30, 0.02f);
  EXPECT_TRUE(prop->ActiveSelf());
  RunFrames(30, 0.02f);
  EXPECT_FALSE(prop->ActiveSelf());
  EXPECT_FALSE(shot->ActiveSelf());
  director->Stop();
  EXPECT_TRUE(shot->ActiveSelf()) << "back as it was before the play";
}

// Steps of 0.2 s pass the marker at 1.5 s in the eighth frame, at 1.6 s. The listener destroys the
// director while it is still delivering the signal, and the last two frames run without it, so the
// director must not be touched after RunFrames.
TEST_F(DirectorTest, SignalsArriveOnceAndMayDestroyTheDirector) {
  int heard = 0;
  director->OnSignal().Add([&](const SignalMarker& marker) {
    EXPECT_EQ(marker.name, "Bow");
    ++heard;
    DestroyImmediate(holder);
  });
  director->Play();
  RunFrames(10, 0.2f);
  EXPECT_EQ(heard, 1);
}

}  // namespace
}  // namespace Engine
