#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "loading/download/load_priority.h"
#include "platform/objects/object.h"

namespace Engine {
class Asset;
}

namespace Quorvel {

class WebGLAssetPools;

/// What the name of a bundle of low-detail map textures contains.
inline constexpr std::string_view kLowDetailBundleMark = "env_textures_lod1";
/// A streamed map's low-detail pass that takes longer gives up, so that one lost asset cannot hold up every later
/// change of map. A classic scene's waits as long as the pools retry.
inline constexpr float kLowDetailPatienceSeconds = 30;

/// Assets that are of use only together. It asks their pools until all are in, and holds them until Release.
class AssetGroup {
 public:
  struct LoadItem {
    WebGLAssetPools* assetPools;
    std::string abName;
    std::string assetName;
    /// What the owner wants it for.
    size_t slot;
    /// What the asset must be to count as in; null for anything.
    const Type* kind;
    Ref<Asset> asset;
  };

  /// False, with nothing added, for an id that the asset database does not know.
  bool Add(WebGLAssetPools& pools, int32_t guidStrId, size_t slot, const Type* kind = nullptr);
  /// True once all are in. A failed download is tried again, and so is an asset of another kind.
  bool Poll(LoadPriority priority);
  void Release();

  std::span<const LoadItem> Items() const { return items_; }

 private:
  std::vector<LoadItem> items_;
};

/// Loads one group of assets in low detail, before its map is shown, and afterwards another in full.
class TwoPassLoader {
 public:
  enum class LoadState { None, Loading, LoadSucc };

  void Update();
  LoadState GetLoadState() const { return loadState_; }

 protected:
  /// The two names are for the log.
  TwoPassLoader(std::string_view tag, std::string_view operation) : tag_(tag), operation_(operation) {}
  ~TwoPassLoader() = default;

  /// `complete` may run inside the call. It gets false if there is nothing to load in low detail, or, where the loader
  /// gives up, that takes too long. Full detail is refused before low detail has ended.
  void StartPass(bool isUseLod, std::function<void(bool)> complete);
  void ReleaseAssets();
  /// At the end of each pass. After one that gave up, some items have no asset.
  virtual void Apply(std::span<const AssetGroup::LoadItem> items) = 0;

  std::string sceneName_;
  AssetGroup loadAssetList_;
  AssetGroup loadLodAssetList_;
  /// Whether a low-detail pass ends after kLowDetailPatienceSeconds with what it has.
  bool isGivingUpLowDetail_ = true;
  /// Whether a pass with nothing to load ends at once; otherwise it stays loading.
  bool isEmptyPassComplete_ = true;

 private:
  std::string_view tag_;
  std::string_view operation_;
  std::function<void(bool)> loadCompleteCallback_;
  LoadState loadState_ = LoadState::None;
  float lodDeadline_ = 0;
  bool isUseLod_ = false;
};

}  // namespace Quorvel
