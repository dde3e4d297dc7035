#pragma once

#include <functional>
#include <string_view>

#include "platform/objects/scene_object.h"
#include "platform/objects/transform.h"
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
  /// The shell's own undoing at the end of a play, before the end callback.
  std::function<void()> clear;

  bool IsPlaying() const { return director && director->State() == PlayState::Playing; }
  /// Rebuilds the graph, so that mutes and bindings take effect, and plays.
  void Play();
  /// Stops and clears without the end callback, which is forgotten.
  void Stop();
  /// Only while the director plays: stops it and ends the play.
  void Skip();
  /// True in the frame in which a play was seen to end; the caller then ends the play.
  bool DetectEnd();
  /// Clears, then runs the end callback, if any, once.
  void End();
  /// Ends a play that is under way, as its object goes.
  void EndIfUnderway();
  /// Forgets the director and the callback; keeps `clear`.
  void Reset();

  /// Every track of that name, nested in groups too.
  void SetTrackMute(std::string_view trackName, bool muted);
  /// The first output whose stream has that name; null without one or without a timeline.
  TrackAsset* FindOutput(std::string_view trackName) const;
  void SetSpeed(double speed);
  /// Binds the first output of that name to the actor, deactivating the one it drove; false without such an output.
  /// `handOver` runs before that swap, with the object the output drove, when it drove one.
  bool PutActor(SceneObject& newActor, std::string_view trackName,
                const std::function<void(SceneObject& oldActor)>& handOver = {});

  /// Only for an object with a level-of-detail group: sets the group's enabled flag, and that of every active skinned
  /// renderer below the object whose name contains "LOD", so that an actor shows whole while the timeline moves it.
  static void SetLODGroupEnabeld(SceneObject& object, bool enabled);
};

/// Moves each role effect that follows something onto the part of the new actor named like what it follows, when the
/// actor has such a part. `find` looks a name up in the actor, the actor itself first.
template <class Effects, class Find>
void RetargetRoleEffects(const Effects& effects, const Find& find) {
  for (const auto& held : effects) {
    auto* effect = held.Get();
    const Transform* target = effect ? effect->Target() : nullptr;
    if (!target) continue;
    if (Transform* part = find(target->GetObject().Name())) effect->SetTarget(part);
  }
}

}  // namespace Quorvel
