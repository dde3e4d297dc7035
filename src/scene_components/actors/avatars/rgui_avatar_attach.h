#pragma once

#include <string>
#include <vector>

#include "entity/components/rgui_com.h"

namespace Engine {
class Animator;
class Avatar;
}  // namespace Engine

namespace Quorvel {

struct AvatarAttachRecord {
  static constexpr std::string_view kPoolName = "RGUIAvatarAttachComDataPool";

  struct AvatarItem {
    LinkId animatorLinkID = kNoLink;
    AssetNames avatar;
  };
  std::vector<AvatarItem> avatars;

  void Describe(RecordFields& f);
};

/// Streams the avatars of an actor's animators from their bundles and gives each to its animator when it arrives,
/// playing again the state the animator was in. The avatar stays on the animator after the component goes.
class RGUIAvatarAttach final : public RGUICom {
  ENGINE_OBJECT(RGUIAvatarAttach, RGUICom);

 public:
  enum class LoadState { None, Loading, Loaded, UnNeedLoad };

  struct AvatarItem {
    LinkId animatorLinkID = kNoLink;
    Ref<Animator> animator;
    std::string avatarBundle;
    std::string avatarAsset;
    Ref<Avatar> avatar;
  };

  /// What has become of one item's avatar. Shared by all avatar attachments through a pool.
  struct AvatarLoadedItem {
    std::string abName;
    std::string assetName;
    LoadState loadState = LoadState::None;
  };

  void Release() override;
  void ReadInPool(int index) override;
  void OnLinkInNodeTree() override;
  void OnAwakeInNodeTree() override;
  void OnEnableInNodeTree() override;
  void OnDisableInNodeTree() override;
  void OnDestroyInNodeTree() override;
  void OnUpdate() override;
  void GetInspectorInfo(InspectorRows& rows) const override;

  /// Asks the pool for every avatar not yet in place; an avatar that has come is set at once.
  void TryGetAvatar(bool isRetryDownloadAgain);
  /// Cancels the loads under way and gives back the avatars that came.
  void ReleaseAvatars();

  const std::vector<AvatarItem>& Avatars() const { return avatars_; }
  /// Null for a slot not used yet.
  const AvatarLoadedItem* LoadedItem(size_t index) const {
    return index < loadedAvatarAssets_.size() ? loadedAvatarAssets_[index] : nullptr;
  }
  static size_t LentLoadedItemCount();

 private:
  std::vector<AvatarItem> avatars_;
  std::vector<AvatarLoadedItem*> loadedAvatarAssets_;
  bool isAwake_ = false;
};

void RegisterAvatarKinds();

}  // namespace Quorvel
