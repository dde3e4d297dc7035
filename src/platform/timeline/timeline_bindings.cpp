/*
 * Exposes the timeline asset and the director to scripts, mostly by passing member pointers to the
 * module. Scripts name tracks by their names, so small lambdas look those up in the asset and pass
 * the track pointers on to the director.
 */
#include "platform/timeline/timeline_bindings.h"

#include "platform/script/script_function.h"
#include "platform/timeline/playable_director.h"

namespace Engine {

void BindTimeline(ScriptModule& globals) {
  ScriptModule m = globals.Module("Engine");
  // The names stand in the order of the enumerators.
  m.Enum<PlayState>("PlayState", {"Paused", "Playing"});
  m.Enum<DirectorWrapMode>("DirectorWrapMode", {"Hold", "Loop", "None"});
  m.Enum<DirectorUpdateMode>("DirectorUpdateMode", {"DSPClock", "GameTime", "UnscaledGameTime", "Manual"});
  m.Class<TimelineAsset>("TimelineAsset")
      .Property("duration", &TimelineAsset::Duration)
      .Property("outputTrackCount", [](TimelineAsset& a) { return static_cast<int>(a.Outputs().size()); })
      .Method("SetTrackMute", [](TimelineAsset& a, std::string_view name, bool muted) {
        // Mutes every track of that name; a group so named silences what it holds.
        for (TrackAsset* track : a.FindTracks(name)) track->muted = muted;
      });
  using D = PlayableDirector;
  m.Class<D>("PlayableDirector")
      .Property("playableAsset", &D::PlayableAsset, &D::SetPlayableAsset)
      .Property("state", &D::State)
      .Property("time", &D::Time, &D::SetTime)
      .Property("duration", &D::Duration)
      .Property("rootSpeed", &D::RootSpeed, &D::SetRootSpeed)
      .Field("initialTime", &D::initialTime)
      .Field("playOnAwake", &D::playOnAwake)
      .Field("extrapolationMode", &D::extrapolationMode)
      .Field("timeUpdateMode", &D::timeUpdateMode)
      .Method(
          "Play", [](D& d) { d.Play(); }, [](D& d, TimelineAsset* asset) { d.Play(asset); })
      .Method("Pause", &D::Pause)
      .Method("Resume", &D::Resume)
      .Method("Stop", &D::Stop)
      .Method("Evaluate", &D::Evaluate)
      .Method("RebuildGraph", &D::RebuildGraph)
      .Method("SetTrackBinding",
              [](D& d, std::string_view trackName, Object* target) {
                TimelineAsset* asset = d.PlayableAsset();
                if (!asset) return false;
                // The first output of that name is bound and later ones of the same name are left
                // alone. A null target clears the binding. A graph already built keeps its old
                // targets until it is rebuilt.
                for (const PlayableBinding& output : asset->Outputs()) {
                  if (output.streamName != trackName) continue;
                  d.SetGenericBinding(output.sourceObject, target);
                  return true;
                }
                return false;
              })
      .Method("ListenSignal", [](D& d, const ScriptFunction& f) {
        // The listener holds its own copy of the function, since it is called long after this call
        // returns. An empty function is not added.
        if (f) d.OnSignal().Add([f](const SignalMarker& marker) { f(marker.name, marker.time); }, f.Identity());
      });
}

}  // namespace Engine
