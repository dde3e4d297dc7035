/*
 * Checks how TimelineAssetLoads::BindOutputs ties scene objects and loaded clips to the tracks of
 * a timeline. The fixture builds one control track and two animation tracks, and Bind hands over
 * two objects, one list of clip ids for each animation track, and a lookup from id to clip. The
 * tests then read the bindings from the director and the clips from the timeline.
 */
#include "platform/animation/animation_clip.h"
#include "platform/objects/scene_object.h"
#include "platform/timeline/playable_director.h"
#include "pools/animation/timeline_asset_loads.h"
#include "tests/support/engine_test.h"

namespace Quorvel {
namespace {

using Track = TimelineAssetLoads::TrackItem;

/// A timeline whose outputs are a control track, an animation track "A" of two clips and one "B" of one clip, and
/// the clips loaded for the ids 1, 2 and 3.
class TimelineAttachTest : public EngineTest {
 protected:
  TimelineAttachTest() {
    timeline = New<TimelineAsset>();
    timeline->tracks.push_back({.name = "Shots", .type = Engine::TrackType::Control});
    timeline->tracks.push_back({.name = "A", .clips = {{.start = 0, .duration = 1}, {.start = 1, .duration = 1}}});
    timeline->tracks.push_back({.name = "B", .clips = {{.start = 0, .duration = 2}}});
    director = New<SceneObject>("Cut")->AddComponent<PlayableDirector>();
    director->SetPlayableAsset(timeline);
    for (int id = 1; id <= 3; ++id) loaded[id] = New<AnimationClip>();
    first = New<SceneObject>("First");
    second = New<SceneObject>("Second");
  }

  void Bind(const std::vector<Track>& tracks) {
    // Neither this list nor the track items have an entry for the control track, so entry 0
    // belongs to tracks[1] and entry 1 to tracks[2].
    Object* const bindings[] = {first, second};
    // The lookup gives nullopt for an id that was not loaded, which is distinct from an id whose
    // object is null.
    TimelineAssetLoads::BindOutputs(
        *timeline, *director, bindings, tracks,
        [this](int32_t id) -> std::optional<Object*> {
          if (!loaded.contains(id)) return std::nullopt;
          return loaded[id];
        },
        "Cut");
  }
  Object* ClipOf(size_t track, size_t clip) const { return timeline->tracks[track].clips[clip].asset.Get(); }

  TimelineAsset* timeline;
  PlayableDirector* director;
  std::map<int32_t, AnimationClip*> loaded;
  SceneObject* first;
  SceneObject* second;
};

TEST_F(TimelineAttachTest, ControlTracksTakeNoBindingAndAnimationTracksTakeTheirClipsInOrder) {
  Bind({{.assetGuidStrIds = {1, 2}}, {.assetGuidStrIds = {3}}});
  EXPECT_EQ(director->GetGenericBinding(&timeline->tracks[0]), nullptr);
  EXPECT_EQ(director->GetGenericBinding(&timeline->tracks[1]), first);
  EXPECT_EQ(director->GetGenericBinding(&timeline->tracks[2]), second);
  EXPECT_EQ(ClipOf(1, 0), loaded[1]);
  EXPECT_EQ(ClipOf(1, 1), loaded[2]);
  EXPECT_EQ(ClipOf(2, 0), loaded[3]);
}

TEST_F(TimelineAttachTest, MissingIdsStopFillingOnlyTheirOwnTrack) {
  struct Case {
    const char* why;
    std::vector<int32_t> ids;
    const char* log;
  };
  // With the ids {2} the first clip is filled and the second has no id left. With {9, 2} filling
  // stops at 9, so the second clip stays empty although 2 is loaded.
  for (const Case& c : {Case{"fewer ids than clips", {2}, "1 ApplyAllAssets"},
                        Case{"an id that was not loaded", {9, 2}, "2 ApplyAllAssets"}}) {
    // Both cases use the same timeline, so clips filled by the first would hide a gap in the
    // second.
    for (TrackAsset& track : timeline->tracks) {
      for (TimelineClip& clip : track.clips) clip.asset = nullptr;
    }
    ExpectLog(c.log);
    Bind({{.assetGuidStrIds = c.ids}, {.assetGuidStrIds = {3}}});
    EXPECT_EQ(ClipOf(1, 1), nullptr) << c.why << ": the rest is left as it was";
    EXPECT_EQ(ClipOf(2, 0), loaded[3]) << c.why << ": the next track is filled all the same";
  }
}

}  // namespace
}  // namespace Quorvel
