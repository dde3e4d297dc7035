#pragma once

#include <functional>
#include <string_view>

#include "platform/timeline/playable_director.h"

namespace Quorvel {

using namespace Engine;

/// What the entity and the classic cut-scene controllers share: the director, the end that is seen once a play, and
/// the track operations. The end callback is taken out of its slot before it runs, so that it runs once however the
/// play ends (by itself, skipped, or its object destroyed) and may start the next play or destroy the controller.
class CutScenePlay {
 public:
  Ref<PlayableDirector> director;
  std::function<void()> endCallback;
  bool lasIsPlaying = false;

  bool IsPlaying() const { return director && director->State() == PlayState::Playing; }
  /// Rebuilds the graph, so that mutes and bindings take effect, and plays.
  void Play();
  /// Stops without the end callback, which is forgotten.
  void Stop();
  /// True in the frame in which a play was seen to end; the caller then ends the play.
  bool DetectEnd();
  /// Runs the end callback, if any, once.
  void RunEndCallback();

  /// Every track of that name, nested in groups too.
  void SetTrackMute(std::string_view trackName, bool muted);
  /// The first output whose stream has that name; null without one or without a timeline.
  TrackAsset* FindOutput(std::string_view trackName) const;
  void SetSpeed(double speed);
};

}  // namespace Quorvel
