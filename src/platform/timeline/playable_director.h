#pragma once

#include <memory>
#include <vector>

#include "platform/objects/behaviour.h"
#include "platform/objects/callbacks/listeners.h"
#include "platform/timeline/timeline_asset.h"

namespace Engine {

enum class PlayState : uint8_t { Paused, Playing };
/// What happens at the end: hold the last frame and go on playing, loop, or stop.
enum class DirectorWrapMode : uint8_t { Hold, Loop, None };
/// Which clock moves the time; a manual director moves only by SetTime and Evaluate.
enum class DirectorUpdateMode : uint8_t { DSPClock, GameTime, UnscaledGameTime, Manual };

/// Plays a timeline on the objects bound to its outputs. Animation tracks lay their clips over the bound animator's
/// own play; activation and control tracks show objects while their clips last; audio tracks play their clips on the
/// bound audio source; signal tracks tell the listeners of OnSignal. It moves on in the updates, before animators.
///
/// The graph is what Play builds from the asset, the bindings and the mute flags; changes to those reach it at the
/// next RebuildGraph. Objects that the tracks showed or hid get their state from before the play back when it stops.
class PlayableDirector : public Behaviour {
  ENGINE_OBJECT(PlayableDirector, Behaviour);

 public:
  PlayableDirector();
  ~PlayableDirector() override;

  DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;
  DirectorWrapMode extrapolationMode = DirectorWrapMode::Hold;
  bool playOnAwake = true;
  /// Where Play starts after a stop.
  double initialTime = 0;

  TimelineAsset* PlayableAsset() const { return asset_.Get(); }
  /// Stops a graph that plays the old one.
  void SetPlayableAsset(TimelineAsset* asset);

  /// From the start (after a stop) or from where it paused.
  void Play();
  void Play(TimelineAsset* asset);
  void Pause();
  void Resume();
  /// Ends the play: the graph is torn down, tracks let go of what they moved, and the time goes back to the start.
  void Stop();
  /// Applies the tracks at the present time without moving it.
  void Evaluate();
  void RebuildGraph();
  bool IsGraphValid() const { return graph_ != nullptr; }

  PlayState State() const { return state_; }
  double Time() const { return time_; }
  void SetTime(double seconds);
  double Duration() const;
  /// The speed of the graph's root; 0 holds the time.
  double RootSpeed() const { return rootSpeed_; }
  void SetRootSpeed(double speed);

  /// What an output's track drives: a scene object, or one of its components.
  Object* GetGenericBinding(const TrackAsset* track) const;
  void SetGenericBinding(const TrackAsset* track, Object* target);
  void ClearGenericBinding(const TrackAsset* track) { SetGenericBinding(track, nullptr); }

  Listeners<const SignalMarker&>& OnSignal() { return onSignal_; }
  Listeners<>& Played() { return played_; }
  Listeners<>& Stopped() { return stopped_; }

  void Describe(Fields& f) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Graph;
  struct Binding {
    const TrackAsset* track;
    Ref<Object> target;
  };

  void OnUpdate() override;
  /// Applies the tracks at `time_`, passing the signals between `from` (excluded) and `time_`.
  void Apply(double from);
  void TearDownGraph();

  Ref<TimelineAsset> asset_;
  std::vector<Binding> bindings_;
  std::unique_ptr<Graph> graph_;
  PlayState state_ = PlayState::Paused;
  double time_ = 0;
  double rootSpeed_ = 1;
  Listeners<const SignalMarker&> onSignal_;
  Listeners<> played_;
  Listeners<> stopped_;
};

}  // namespace Engine
