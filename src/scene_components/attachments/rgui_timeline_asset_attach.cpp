/*
 * Loads a timeline asset with the assets of its tracks, then applies them to a playable director
 * together with the objects they bind to. ReadInPool copies the record, OnLinkInNodeTree resolves
 * the binding links, and enabling hands the ids and tracks to loads_. OnUpdate steps the loads and
 * applies the result when a step reports true. The order of the bindings carries meaning, so a
 * link that fails leaves a null in its place.
 */
#include "scene_components/attachments/rgui_timeline_asset_attach.h"

#include "entity/components/inspector_rows.h"
#include "entity/data/classic_node.h"
#include "entity/data/com_kinds.h"
#include "entity/nodes/rgui_runners.h"
#include "platform/animation/animation_clip.h"
#include "platform/timeline/playable_director.h"
#include "platform/timeline/timeline_asset.h"
#include "pools/animation/timeline_asset_attach.h"

namespace Quorvel {

void TimelineAssetAttachItem::Describe(RecordFields& f) {
  f.AssetId("playableAssetGuidStrId", playableAssetGuidStrId);
  f.Array<uint8_t>("tracks", trackItems, [&f](TimelineAssetLoads::TrackItem& track) {
    f.Record({}, [&] {
      // Tracks of other kinds are kept, and load nothing.
      f.OpenEnum("trackType", track.trackType, {"AnimationTrack"});
      f.Array<uint8_t>("assetGuidStrIds", track.assetGuidStrIds, [&f](int32_t& id) { f.AssetId({}, id); });
    });
  });
  f.Links<uint8_t, uint16_t>("bindingObjects", bindingObjectLinkIds);
}

void TimelineAssetAttachItem::ListAttachAssets(std::vector<AttachAsset>& assets) const {
  // The timeline itself is listed first, even when the record has no tracks.
  assets.push_back({playableAssetGuidStrId, &TimelineAsset::kType});
  // Only the clips of animation tracks are ever loaded.
  for (const TimelineAssetLoads::TrackItem& track : trackItems) {
    if (track.trackType != TimelineAssetLoads::TrackType::AnimationTrack) continue;
    for (const int32_t clip : track.assetGuidStrIds) assets.push_back({clip, &AnimationClip::kType});
  }
}

void TimelineAssetAttachItem::ToClassic(ClassicNode& node) const {
  auto& attach = node.Add<TimelineAssetAttach>();
  attach.playableAssetGuidStrId = playableAssetGuidStrId;
  attach.tracks = trackItems;
  // A link that finds nothing keeps its place, so that later objects bind to their own outputs.
  attach.bindingObjects.resize(bindingObjectLinkIds.size());
  for (size_t i = 0; i < bindingObjectLinkIds.size(); ++i) {
    // Each callback writes to its own slot of the list sized above. With three links of which the
    // second finds nothing, slots 0 and 2 are filled and slot 1 stays null.
    node.WithLinkedObject(bindingObjectLinkIds[i],
                          [&attach, i](SceneObject& object) { attach.bindingObjects[i] = &object; });
  }
}

void RGUITimelineAssetAttach::ReadInPool(int index) {
  const auto& item = Record<TimelineAssetAttachItem>(index);
  playableAssetGuidStrId_ = item.playableAssetGuidStrId;
  // The tracks and links are copied, so the component can clear its own in Release without
  // touching the pooled record.
  tracks_ = item.trackItems;
  bindingLinks_ = item.bindingObjectLinkIds;
}

void RGUITimelineAssetAttach::OnLinkInNodeTree() {
  // Cleared first, since a second linking would otherwise append and shift the positions that
  // bindings depend on.
  bindingObjects_.clear();
  for (const LinkId link : bindingLinks_) {
    const RGUINode* linked = Linked(link);
    bindingObjects_.emplace_back(linked ? linked->GetGameObject() : nullptr);
  }
}

void RGUITimelineAssetAttach::OnEnableInNodeTree() {
  // Needs the data from ReadInPool. The bindings are not passed here; they are used when the loads
  // are applied.
  loads_.Initialize(playableAssetGuidStrId_, tracks_);
  RGUIRunners::AddUpdate(this);
}

// The loads are not reset here, so disabling pauses their stepping and Release is what lets them
// go.
void RGUITimelineAssetAttach::OnDisableInNodeTree() { RGUIRunners::RemoveUpdate(this); }

void RGUITimelineAssetAttach::OnUpdate() {
  // Nothing is bound until a step reports true; in other updates the method ends here.
  if (!loads_.Step()) return;
  std::vector<Object*> bound;
  // Null entries are passed on as well, which keeps the positions in bound equal to those in
  // bindingLinks_.
  for (const Ref<SceneObject>& each : bindingObjects_) bound.push_back(each.Get());
  // The director is looked up at this moment, not during linking, so it is the one found under the
  // node when the assets are applied.
  loads_.Apply(Cast<PlayableDirector>(node->GetComponentInChildren(ComType::PlayableDirector, false)), bound, tracks_,
               Name());
}

void RGUITimelineAssetAttach::Release() {
  // Resets the loads along with the ids, tracks and bindings, so that a reused component starts
  // with nothing from its last record.
  loads_.Reset();
  playableAssetGuidStrId_ = 0;
  tracks_.clear();
  bindingLinks_.clear();
  bindingObjects_.clear();
}

void RGUITimelineAssetAttach::GetInspectorInfo(InspectorRows& rows) const {
  rows.Int("playableAssetGuidStrId", playableAssetGuidStrId_);
  // Has a name for animation tracks alone, although a record may keep tracks of other kinds, whose
  // numbers lie outside this list.
  static constexpr std::string_view kTrackTypes[] = {"AnimationTrack"};
  rows.Int("tracks", static_cast<int>(tracks_.size()));
  rows.Indent(1);
  for (const TimelineAssetLoads::TrackItem& track : tracks_) {
    rows.Enum("trackType", EnumName(kTrackTypes, static_cast<int>(track.trackType)));
    for (int32_t id : track.assetGuidStrIds) rows.Int("guidStrId", id);
  }
  rows.Indent(-1);
  // Counts the slots, including those whose link found no object.
  rows.Int("bingdingObjects", static_cast<int>(bindingObjects_.size()));
  rows.Indent(1);
  for (const Ref<SceneObject>& each : bindingObjects_) rows.Object(each.Get());
  rows.Indent(-1);
}

}  // namespace Quorvel
