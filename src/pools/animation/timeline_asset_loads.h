#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/objects/object.h"

namespace Engine {
class PlayableDirector;
class TimelineAsset;
}  // namespace Engine

namespace Quorvel {

using namespace Engine;

/// What a timeline attachment does, for the entity one and the classic one alike: it loads a timeline asset and the
/// clips of its animation tracks by asset id, and once all of them are in it gives the director the timeline, binds
/// its outputs and puts each clip in its place. Until then nothing is applied. Assets are held until GiveBack.
class TimelineAssetLoads {
 public:
  enum class LoadState : uint8_t { None, Loading, Loaded };
  /// Stored data may hold other kinds as well: their tracks are kept and load nothing.
  enum class TrackType : uint8_t { AnimationTrack };
  struct TrackItem {
    TrackType trackType = TrackType::AnimationTrack;
    std::vector<int32_t> assetGuidStrIds;
  };
  struct AssetLoadItem {
    std::string abName;
    std::string assetName;
    LoadState loadState = LoadState::None;
    Ref<Object> asset;
    /// The timeline asset's hold with the load service; 0 for none.
    int loadId = 0;
  };

  TimelineAssetLoads();
  ~TimelineAssetLoads();

  bool IsInitialized() const { return isInitialized_; }
  LoadState State() const { return state_; }
  /// Once until Reset, in asset-bundle mode only: makes a load entry for each id that the asset database resolves.
  void Initialize(int32_t playableAssetGuidStrId, std::span<const TrackItem> tracks);
  /// One frame's loading. True in the frame in which the last asset came, when the caller applies. Without a timeline
  /// asset nothing loads, unless `clipsWithoutTimeline`: then the clips still load, and nothing is applied.
  bool Step(bool clipsWithoutTimeline = false);
  /// `director` may be null, which applies nothing. `name` is the owner's, for the log.
  void Apply(PlayableDirector* director, std::span<Object* const> bindingObjects, std::span<const TrackItem> tracks,
             std::string_view name) const;
  /// Gives back every asset that came and the timeline's hold. Loads still under way are left to the pools.
  void GiveBack();
  /// The walk of Apply over a timeline's outputs: control tracks pass by; the others bind in order to the binding
  /// objects, and animation tracks take in order the clips of the animation track items. `loadedClip` gives the clip
  /// loaded for an id, or no value for an id without a load entry.
  static void BindOutputs(TimelineAsset& timeline, PlayableDirector& director, std::span<Object* const> bindingObjects,
                          std::span<const TrackItem> tracks,
                          const std::function<std::optional<Object*>(int32_t)>& loadedClip, std::string_view name);
  void Reset();

  size_t ClipEntryCount() const { return clips_.size(); }

 private:
  struct Clip {
    int32_t id;
    AssetLoadItem item;
  };
  const Clip* FindClip(int32_t id) const;

  std::vector<Clip> clips_;  ///< One entry for each distinct id, in the order first named.
  /// Shared with the completion, which may come after this is gone.
  std::shared_ptr<AssetLoadItem> playable_;
  LoadState state_ = LoadState::None;
  bool isInitialized_ = false;
};

}  // namespace Quorvel
