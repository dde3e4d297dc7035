/*
 * Polls one group of assets at a time until it is complete, then passes it to the derived class
 * through Apply and reports to the callback. StartPass chooses the group and polls once itself;
 * later polls come from Update. One loadState_ serves both passes, so full detail can start only
 * after a pass has ended.
 */
#include "scenes/assets/two_pass_loader.h"

#include "foundation/time/srp_time.h"
#include "loading/tables/database.h"
#include "platform/assets/asset.h"
#include "platform/objects/log.h"
#include "pools/core/asset_pools.h"

namespace Quorvel {

bool AssetGroup::Add(WebGLAssetPools& pools, int32_t guidStrId, size_t slot, const Type* kind) {
  const std::optional<AssetPath> path = WebGLDatabase::GuidToPath(guidStrId);
  if (path) {
    items_.push_back({&pools, std::string(path->bundleName), std::string(path->assetName), slot, kind, nullptr});
  }
  return path.has_value();
}

bool AssetGroup::Poll(LoadPriority priority) {
  // The loop goes on past a missing asset, so that all are requested in the first poll instead of
  // one after another.
  bool areAllIn = true;
  for (LoadItem& item : items_) {
    if (!item.asset.IsSet()) {
      Asset* asset = item.assetPools->TryGetOrLoadAsset(item.abName, item.assetName, priority, true);
      if (asset && item.kind && !asset->IsA(*item.kind)) {
        // Of no use to the owner, so it is still to come; the reference goes back, or each poll would add one.
        item.assetPools->ReleaseAsset(item.abName, item.assetName);
        asset = nullptr;
      }
      // Once set, the item is not asked for again, and so holds a single reference for Release to
      // return.
      item.asset = asset;
    }
    if (!item.asset.IsSet()) areAllIn = false;
  }
  return areAllIn;
}

void AssetGroup::Release() {
  for (const LoadItem& item : items_) {
    if (item.asset.IsSet()) item.assetPools->ReleaseAsset(item.abName, item.assetName);
  }
  items_.clear();
}

void TwoPassLoader::StartPass(bool isUseLod, std::function<void(bool)> complete) {
  if (isUseLod && loadLodAssetList_.Items().empty()) {
    Log::Error("[{}] 资源需要重新提取, 否则将影响渲染效果! {}", tag_, sceneName_);
    // Counts as ended although nothing was loaded, or full detail would be refused for good.
    loadState_ = LoadState::LoadSucc;
    if (complete) complete(false);
    return;
  }
  if (!isUseLod && loadState_ != LoadState::LoadSucc) {
    return Log::Error("[{}] {}失败，清晰图必须在LOD加载完成后才能启动, {}, {}", tag_, operation_, sceneName_,
                      loadState_ == LoadState::None ? "None" : "Loading");
  }
  isUseLod_ = isUseLod;
  loadCompleteCallback_ = std::move(complete);
  loadState_ = LoadState::Loading;
  // Only a low-detail pass heeds this: started at 100, it may give up from 130 on.
  lodDeadline_ = SRPTime::GetFrameTime() + kLowDetailPatienceSeconds;
  Update();
}

void TwoPassLoader::Update() {
  if (loadState_ != LoadState::Loading) return;
  AssetGroup& group = isUseLod_ ? loadLodAssetList_ : loadAssetList_;
  if (group.Items().empty() && !isEmptyPassComplete_) return;
  const bool areAllIn = group.Poll(isUseLod_ ? LoadPriority::WxSync : LoadPriority::High);
  const bool isOverdue = isUseLod_ && isGivingUpLowDetail_ && SRPTime::GetFrameTime() >= lodDeadline_;
  if (!areAllIn && !isOverdue) return;
  // Set before Apply and the callback, so that the callback can start the full pass from inside.
  // The exchange below keeps the callback stored by that nested call from being lost.
  loadState_ = LoadState::LoadSucc;
  Apply(group.Items());
  if (const auto complete = std::exchange(loadCompleteCallback_, nullptr)) complete(areAllIn);
}

// A pass still running ends without its callback.
void TwoPassLoader::ReleaseAssets() {
  loadAssetList_.Release();
  loadLodAssetList_.Release();
  loadCompleteCallback_ = nullptr;
  loadState_ = LoadState::None;
}

}  // namespace Quorvel
