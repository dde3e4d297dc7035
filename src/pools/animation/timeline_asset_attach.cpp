/*
 * Passes a template's timeline ids and tracks to TimelineAssetLoads when enabled, steps the
 * loading on each update, and applies the result to the director once Step reports true.
 */
#include "pools/animation/timeline_asset_attach.h"

#include "platform/assets/fields/fields.h"
#include "platform/objects/scene_object.h"
#include "platform/timeline/playable_director.h"

namespace Quorvel {

void TimelineAssetAttach::Describe(Fields& f) {
  f.Field("playableAssetGuidStrId", playableAssetGuidStrId);
  f.Array("tracks", tracks, [&f](TimelineAssetLoads::TrackItem& track) {
    f.Record({}, [&] {
      f.Enum("trackType", track.trackType, {"AnimationTrack"});
      f.Field("assetGuidStrIds", track.assetGuidStrIds);
    });
  });
  f.Field("bindingObjects", bindingObjects);
}

void TimelineAssetAttach::OnEnable() { loads_.Initialize(playableAssetGuidStrId, tracks); }

void TimelineAssetAttach::OnUpdate() {
  // A template whose timeline asset is unknown still fetches its clips.
  if (!loads_.Step(true)) return;
  std::vector<Object*> bound;
  // An object that is gone is passed as null, not skipped, because bindings match outputs by
  // position and a gap would shift all later ones.
  for (const Ref<Object>& each : bindingObjects) bound.push_back(each.Get());
  loads_.Apply(GetObject().GetComponentInChildren<PlayableDirector>(), bound, tracks, Name());
}

}  // namespace Quorvel
