/*
 * Loads a timeline asset and the clips its animation tracks name, then wires them into a director.
 * Initialize turns ids into load entries, Step is polled until it returns true, and Apply then
 * looks the entries up and hands them to BindOutputs. Clips are asked of their pool again at each
 * Step until they come, while the timeline is requested once and arrives through a callback that
 * writes into the shared playable_ entry. GiveBack returns what is held; Reset also drops the
 * entries and the load state.
 */
#include "pools/animation/timeline_asset_loads.h"

#include <algorithm>

#include "entity/creation/asset_load_pools.h"
#include "foundation/log/logs.h"
#include "foundation/tables/system_infos.h"
#include "loading/tables/database.h"
#include "platform/timeline/playable_director.h"
#include "pools/animation/animation_clip_pools.h"

namespace Quorvel {

TimelineAssetLoads::TimelineAssetLoads() = default;
TimelineAssetLoads::~TimelineAssetLoads() = default;

void TimelineAssetLoads::Initialize(int32_t playableAssetGuidStrId, std::span<const TrackItem> tracks) {
  if (isInitialized_ || !SystemInfos::s_isAssetBundle) return;
  isInitialized_ = true;
  playable_.reset();
  // An id that does not resolve gets no entry, so it never holds up Step. Without a playable_
  // entry Step cannot return true.
  if (const auto path = WebGLDatabase::GuidToPath(playableAssetGuidStrId)) {
    playable_ = std::make_shared<AssetLoadItem>(
        AssetLoadItem{std::string(path->bundleName), std::string(path->assetName), LoadState::None, nullptr, 0});
  }
  clips_.clear();
  for (const TrackItem& track : tracks) {
    if (track.trackType != TrackType::AnimationTrack) continue;
    for (const int32_t id : track.assetGuidStrIds) {
      // Tracks may share a clip. One entry for each id keeps one pool load matched by one release:
      // ids 7, 7, 9 make two entries.
      if (FindClip(id)) continue;
      if (const auto path = WebGLDatabase::GuidToPath(id)) {
        clips_.push_back({id, {std::string(path->bundleName), std::string(path->assetName)}});
      }
    }
  }
}

const TimelineAssetLoads::Clip* TimelineAssetLoads::FindClip(int32_t id) const {
  const auto found = std::ranges::find(clips_, id, &Clip::id);
  // The pointer goes into clips_, so it holds only until that vector is next changed.
  return found == clips_.end() ? nullptr : &*found;
}

bool TimelineAssetLoads::Step(bool clipsWithoutTimeline) {
  if (!isInitialized_ || state_ == LoadState::Loaded || (!playable_ && !clipsWithoutTimeline)) return false;
  size_t loaded = 0;
  AnimationClipPools& pool = AnimationClipPools::Instance();
  for (Clip& clip : clips_) {
    AssetLoadItem& item = clip.item;
    if (item.loadState != LoadState::Loaded) {
      // A clip that the pool cannot give yet stays at Loading and is asked for again at the next
      // Step.
      item.loadState = state_ = LoadState::Loading;
      if (AnimationClip* got = pool.TryGetOrLoadClip(item.abName, item.assetName, LoadPriority::WxSync, true)) {
        item.asset = got;
        item.loadState = LoadState::Loaded;
      }
    }
    if (item.loadState == LoadState::Loaded) ++loaded;
  }
  // Without a timeline the clips are held, and nothing is ever applied.
  if (!playable_) return false;
  // Asked once: the service holds the request until it ends, and a failure leaves the attachment waiting.
  if (playable_->loadState == LoadState::None) {
    // Set before the call, so that a completion running inside LoadAsset is not overwritten with
    // Loading.
    playable_->loadState = state_ = LoadState::Loading;
    // The callback holds the entry weakly and does not capture this: after Reset or destruction
    // the lock fails and the late result is dropped.
    const std::weak_ptr<AssetLoadItem> entry = playable_;
    playable_->loadId = AssetLoadPools::LoadAsset(
        playable_->abName, playable_->assetName, TimelineAsset::kType,
        [entry](int id, Object* asset) {
          const std::shared_ptr<AssetLoadItem> item = entry.lock();
          if (!item || !asset) return;
          item->asset = asset;
          item->loadId = id;
          item->loadState = LoadState::Loaded;
        },
        LoadPriority::WxSync, true, false);
  }
  // With three clips, two of them loaded, this waits. With no clips the timeline alone decides.
  if (loaded < clips_.size() || playable_->loadState != LoadState::Loaded) return false;
  // From here on the first check of Step returns false, so the caller sees true once and applies
  // once.
  state_ = LoadState::Loaded;
  return true;
}

void TimelineAssetLoads::Apply(PlayableDirector* director, std::span<Object* const> bindingObjects,
                               std::span<const TrackItem> tracks, std::string_view name) const {
  if (clips_.empty() || !director || !playable_) return;
  auto* timeline = Cast<TimelineAsset>(playable_->asset.Get());
  // The director is handed the result of the cast even when it is null; only the binding and the
  // replay need a timeline.
  director->SetPlayableAsset(timeline);
  if (!timeline) return;
  BindOutputs(
      *timeline, *director, bindingObjects, tracks,
      [this](int32_t id) -> std::optional<Object*> {
        const Clip* loaded = FindClip(id);
        return loaded ? std::optional<Object*>(loaded->item.asset.Get()) : std::nullopt;
      },
      name);
  if (director->playOnAwake) {
    director->Stop();
    director->Play();
  }
}

void TimelineAssetLoads::BindOutputs(TimelineAsset& timeline, PlayableDirector& director,
                                     std::span<Object* const> bindingObjects, std::span<const TrackItem> tracks,
                                     const std::function<std::optional<Object*>(int32_t)>& loadedClip,
                                     std::string_view name) {
  // Here j counts the outputs that are not control tracks, and i the track items used up. Take
  // outputs Control, Animation, another kind, Animation, with binding objects A, B, C and two
  // animation items: the first animation track gets A and item 0, the other kind gets B, and the
  // last track gets C and item 1.
  size_t j = 0;
  size_t i = 0;
  for (const PlayableBinding& output : timeline.Outputs()) {
    TrackAsset& source = *output.sourceObject;
    if (source.type == Engine::TrackType::Control) continue;
    if (j < bindingObjects.size()) director.SetGenericBinding(&source, bindingObjects[j]);
    ++j;
    if (i >= tracks.size() || source.type != Engine::TrackType::Animation ||
        tracks[i].trackType != TrackType::AnimationTrack) {
      continue;
    }
    const std::vector<int32_t>& ids = tracks[i].assetGuidStrIds;
    ++i;
    std::span<TimelineClip> clips = source.GetClips();
    for (size_t k = 0; k < clips.size(); ++k) {
      // The clips of a track match its ids by position. When the ids run out, the remaining clips
      // keep the asset they have, and the walk goes on with the next output.
      if (k >= ids.size()) {
        WebGLLogs::LogError(
            WebGLLogType::Error_One,
            fmt::format("[TrimelineAssetAttach] 1 ApplyAllAssets，animtionClip使用出错，请重新收集资源, {}", name));
        break;
      }
      // No value means that the id has no load entry, which ends this track. A null object inside
      // the value is not an error here and is passed on to the cast.
      const std::optional<Object*> loaded = loadedClip(ids[k]);
      if (!loaded) {
        WebGLLogs::LogError(
            WebGLLogType::Error_One,
            fmt::format("[TrimelineAssetAttach] 2 ApplyAllAssets，animtionClip使用出错，请重新收集资源, {}", name));
        break;
      }
      clips[k].asset = Cast<AnimationClip>(*loaded);
    }
  }
}

void TimelineAssetLoads::GiveBack() {
  // Clearing the flag here makes a second call do nothing, so no clip is released twice.
  if (!std::exchange(isInitialized_, false)) return;
  AnimationClipPools& pool = AnimationClipPools::Instance();
  for (Clip& clip : clips_) {
    // Only a clip that came has a hold to return, under the same names it was asked for.
    if (clip.item.loadState == LoadState::Loaded) pool.ReleaseClip(clip.item.abName, clip.item.assetName);
    clip.item.loadState = LoadState::None;
    clip.item.asset = nullptr;
  }
  if (playable_ && playable_->loadId > 0) AssetLoadPools::Release(std::exchange(playable_->loadId, 0));
}

void TimelineAssetLoads::Reset() {
  // Must come before the entries are cleared, since the releases need their names and load id.
  GiveBack();
  clips_.clear();
  playable_.reset();
  state_ = LoadState::None;
}

}  // namespace Quorvel
