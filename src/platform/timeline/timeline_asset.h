#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/assets/asset.h"

namespace Engine {

enum class TrackType : uint8_t { Group, Animation, Activation, Control, Audio, Signal };

/// A stretch of a track. What it plays depends on the track: an animation clip, an audio clip, or (for a control
/// track) the object at `controlPath` below the director's object, which is active while the clip lasts.
struct TimelineClip {
  std::string displayName;
  double start = 0;
  double duration = 0;
  /// Seconds into the asset at which the clip begins.
  double clipIn = 0;
  double timeScale = 1;
  /// The clip's weight grows from 0 over the first and falls to 0 over the last so many seconds.
  double easeInDuration = 0;
  double easeOutDuration = 0;
  Ref<Object> asset;
  std::string controlPath;

  double End() const { return start + duration; }
  bool Covers(double time) const { return time >= start && time < End(); }
  /// How much of the clip shows at a time it covers.
  float WeightAt(double time) const;
  /// Seconds into the asset at a timeline time.
  double LocalTime(double time) const { return (time - start) * timeScale + clipIn; }
  void Describe(Fields& f);
};

/// A moment of a signal track; the director tells its listeners when its time passes.
struct SignalMarker {
  double time = 0;
  std::string name;
  void Describe(Fields& f);
};

/// One track. Group tracks hold others and output nothing themselves; a muted track (or one in a muted group) plays
/// nothing once the director's graph is rebuilt.
class TrackAsset {
 public:
  std::string name;
  TrackType type = TrackType::Animation;
  bool muted = false;
  std::vector<TimelineClip> clips;
  std::vector<SignalMarker> markers;
  std::vector<TrackAsset> children;

  std::span<TimelineClip> GetClips() { return clips; }
  std::span<const TimelineClip> GetClips() const { return clips; }
  /// The end of its last clip or marker, over its children too.
  double End() const;
  void Describe(Fields& f);
};

/// What one output of a timeline is: the stream's name (its track's) and the track that is its source.
struct PlayableBinding {
  std::string_view streamName;
  TrackAsset* sourceObject = nullptr;
};

/// A cut-scene's tracks. Its outputs are its tracks in order, groups opened depth first, groups themselves left out.
class TimelineAsset : public Asset {
  ENGINE_OBJECT(TimelineAsset, Asset);

 public:
  std::vector<TrackAsset> tracks;
  /// Seconds; 0 takes the end of the last clip or marker.
  double fixedDuration = 0;

  double Duration() const;
  std::vector<PlayableBinding> Outputs();
  /// Every track named so, at any depth.
  std::vector<TrackAsset*> FindTracks(std::string_view name);
  void Describe(Fields& f) override;
};

}  // namespace Engine
