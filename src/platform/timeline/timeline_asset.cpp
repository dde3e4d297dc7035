/*
 * Works out clip weights and the ends of tracks and timelines, and describes the parts for
 * storing. Outputs and FindTracks share one walk through the nested tracks and return pointers
 * into their vectors, which hold only while no tracks are added or removed.
 */
#include "platform/timeline/timeline_asset.h"

#include <algorithm>

#include "platform/assets/fields/fields.h"

namespace Engine {

// The lower of the two ramps counts. A clip from 2 to 6 that eases in over 1 and out over 2 has
// weight 0.25 at 2.25 and 0.5 at 5. An ease of 0 is skipped, which avoids a division by 0.
float TimelineClip::WeightAt(double time) const {
  double weight = 1;
  if (easeInDuration > 0) weight = std::min(weight, (time - start) / easeInDuration);
  if (easeOutDuration > 0) weight = std::min(weight, (End() - time) / easeOutDuration);
  return static_cast<float>(std::clamp(weight, 0.0, 1.0));
}

void TimelineClip::Describe(Fields& f) {
  f.Field("displayName", displayName);
  f.Field("start", start);
  f.Field("duration", duration);
  f.Field("clipIn", clipIn);
  f.Field("timeScale", timeScale);
  f.Field("easeInDuration", easeInDuration);
  f.Field("easeOutDuration", easeOutDuration);
  f.Field("asset", asset);
  f.Field("controlPath", controlPath);
  // Written as a negated test so that NaN fails as well.
  if (f.IsReading() && !(duration >= 0 && start >= 0)) f.Fail("a clip starts or lasts below zero");
}

void SignalMarker::Describe(Fields& f) {
  f.Field("time", time);
  f.Field("name", name);
}

double TrackAsset::End() const {
  double end = 0;
  for (const TimelineClip& clip : clips) end = std::max(end, clip.End());
  for (const SignalMarker& marker : markers) end = std::max(end, marker.time);
  for (const TrackAsset& child : children) end = std::max(end, child.End());
  return end;
}

void TrackAsset::Describe(Fields& f) {
  f.Field("name", name);
  f.Enum("type", type, {"Group", "Animation", "Activation", "Control", "Audio", "Signal"});
  f.Field("muted", muted);
  f.Field("clips", clips);
  f.Field("markers", markers);
  f.Field("children", children);
  if (f.IsReading() && type != TrackType::Group && !children.empty()) f.Fail("only a group track holds tracks");
}

double TimelineAsset::Duration() const {
  if (fixedDuration > 0) return fixedDuration;
  double end = 0;
  // Muted tracks count too, so muting does not shorten the timeline.
  for (const TrackAsset& track : tracks) end = std::max(end, track.End());
  return end;
}

namespace {

// Visits a track before its children; stored bindings depend on this order through the indices of
// Outputs.
template <class Visit>
void Walk(std::vector<TrackAsset>& tracks, const Visit& visit) {
  for (TrackAsset& track : tracks) {
    visit(track);
    Walk(track.children, visit);
  }
}

}  // namespace

std::vector<PlayableBinding> TimelineAsset::Outputs() {
  std::vector<PlayableBinding> outputs;
  Walk(tracks, [&outputs](TrackAsset& track) {
    if (track.type != TrackType::Group) outputs.push_back({track.name, &track});
  });
  return outputs;
}

std::vector<TrackAsset*> TimelineAsset::FindTracks(std::string_view name) {
  std::vector<TrackAsset*> found;
  Walk(tracks, [&](TrackAsset& track) {
    if (track.name == name) found.push_back(&track);
  });
  return found;
}

void TimelineAsset::Describe(Fields& f) {
  f.Field("fixedDuration", fixedDuration);
  f.Field("tracks", tracks);
}

}  // namespace Engine
