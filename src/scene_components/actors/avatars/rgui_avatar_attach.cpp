/*
 * Loads avatars from the avatar pool and sets each on the animator of a linked node, asking again
 * every frame until it arrives. Two lists run in step by index: avatars_ says what to load and for
 * which animator, loadedAvatarAssets_ how far each load has come. Awaking sizes the second from
 * the first, so the record must be read before that.
 */
#include "scene_components/actors/avatars/rgui_avatar_attach.h"

#include "entity/components/inspector_rows.h"
#include "entity/data/com_kinds.h"
#include "entity/nodes/rgui_runners.h"
#include "foundation/containers/object_pool.h"
#include "pools/animation/avatar_pools.h"
#include "scene_components/actors/avatars/rgui_avatar_offset.h"

namespace Quorvel {
namespace {

/// Shared by all avatar attachments; an item comes back cleared.
ObjectPool<RGUIAvatarAttach::AvatarLoadedItem> avatarLoadedItemPool([](RGUIAvatarAttach::AvatarLoadedItem& item) {
  item = RGUIAvatarAttach::AvatarLoadedItem();
});

}  // namespace

void AvatarAttachRecord::Describe(RecordFields& f) {
  f.Array<uint8_t>("avatars", avatars, [&f](AvatarItem& item) {
    f.Record({}, [&] {
      f.Link<uint16_t>("animator", item.animatorLinkID);
      f.Asset("avatar", item.avatar);
    });
  });
}

size_t RGUIAvatarAttach::LentLoadedItemCount() { return avatarLoadedItemPool.LentCount(); }

void RGUIAvatarAttach::Release() {
  // Must come before the clearing below: the slots say which loads to give back, and they are
  // themselves on loan from the item pool.
  ReleaseAvatars();
  avatars_.clear();
  loadedAvatarAssets_.clear();
  isAwake_ = false;
}

void RGUIAvatarAttach::ReadInPool(int index) {
  avatars_.clear();
  for (const AvatarAttachRecord::AvatarItem& item : Record<AvatarAttachRecord>(index).avatars) {
    avatars_.push_back({.animatorLinkID = item.animatorLinkID,
                        .avatarBundle = std::string(item.avatar.bundle),
                        .avatarAsset = std::string(item.avatar.asset)});
  }
}

void RGUIAvatarAttach::OnLinkInNodeTree() {
  for (AvatarItem& item : avatars_) {
    const RGUINode* linked = Linked(item.animatorLinkID);
    SceneObject* object = linked ? linked->GetGameObject() : nullptr;
    item.animator = object ? object->GetComponent<Animator>() : nullptr;
  }
}

void RGUIAvatarAttach::OnAwakeInNodeTree() {
  // Slots start null and are borrowed on the first TryGetAvatar, so a component that never updates
  // borrows none.
  loadedAvatarAssets_.assign(avatars_.size(), nullptr);
  isAwake_ = true;
}

void RGUIAvatarAttach::OnEnableInNodeTree() { RGUIRunners::AddUpdate(this); }
// Only the asking stops here; avatars already loaded and requests under way are kept until the
// release.
void RGUIAvatarAttach::OnDisableInNodeTree() { RGUIRunners::RemoveUpdate(this); }
void RGUIAvatarAttach::OnDestroyInNodeTree() { ReleaseAvatars(); }
void RGUIAvatarAttach::OnUpdate() { TryGetAvatar(false); }

void RGUIAvatarAttach::TryGetAvatar(bool isRetryDownloadAgain) {
  if (!isAwake_) return;
  // By index: setting an avatar plays the animator's state again, and what that runs may release this component.
  for (size_t i = 0; i < avatars_.size() && i < loadedAvatarAssets_.size(); ++i) {
    AvatarLoadedItem*& slot = loadedAvatarAssets_[i];
    if (!slot) slot = avatarLoadedItemPool.Get();
    if (slot->loadState == LoadState::Loaded || slot->loadState == LoadState::UnNeedLoad) continue;
    AvatarItem& item = avatars_[i];
    Animator* animator = item.animator.Get();
    if (!animator) {
      // Settles the slot for good: later frames skip it, and the release finds nothing to cancel
      // or give back.
      slot->loadState = LoadState::UnNeedLoad;
      continue;
    }
    // The slot keeps its own copy of the names, which ReleaseAvatars uses to cancel or return the
    // load.
    slot->abName = item.avatarBundle;
    slot->assetName = item.avatarAsset;
    slot->loadState = LoadState::Loading;
    Avatar* avatar = AvatarPools::Instance().TryGetOrLoadAvatar(item.avatarBundle, item.avatarAsset,
                                                                LoadPriority::ActorAnimationClip, isRetryDownloadAgain);
    // The slot stays at Loading, so the next frame asks again.
    if (!avatar) continue;
    // Marked before Play, since what that runs may release this component, and the release must
    // then return the avatar rather than cancel a load.
    slot->loadState = LoadState::Loaded;
    item.avatar = avatar;
    // Read before the avatar changes, so that the same state of layer 0 can be played afterwards.
    const int32_t state = animator->GetCurrentAnimatorStateInfo(0).shortNameHash;
    animator->SetAvatar(avatar);
    animator->Play(state);
  }
}

void RGUIAvatarAttach::ReleaseAvatars() {
  AvatarPools& pools = AvatarPools::Instance();
  for (AvatarLoadedItem*& slot : loadedAvatarAssets_) {
    if (!slot) continue;
    // For slots at Loaded, Loading and UnNeedLoad, this makes one return and one cancel, and all
    // three items go back to the item pool.
    if (slot->loadState == LoadState::Loading) pools.TryCancleLoadAsset(slot->abName, slot->assetName);
    if (slot->loadState == LoadState::Loaded) pools.ReleaseAvatar(slot->abName, slot->assetName);
    // Nulling the slot makes a second call harmless, as when OnDestroyInNodeTree is followed by
    // Release.
    avatarLoadedItemPool.Release(std::exchange(slot, nullptr));
  }
  // Also ends a TryGetAvatar loop that is still running further up the stack, because it checks
  // the size before each step.
  avatars_.clear();
}

void RGUIAvatarAttach::GetInspectorInfo(InspectorRows& rows) const {
  for (const AvatarItem& item : avatars_) {
    rows.Object("Animator", item.animator.Get());
    rows.Int("animatorLinkID", item.animatorLinkID);
    rows.Label("avatarBundle", item.avatarBundle);
    rows.Label("avatarAsset", item.avatarAsset);
    rows.Object("Avatar", item.avatar.Get());
  }
}

void RegisterAvatarKinds() {
  ComKinds::Add<RGUIAvatarAttach, AvatarAttachRecord>(ComType::AvatarAttach);
  ComKinds::Add<RGUIAvatarOffset, AvatarOffsetRecord>(ComType::AvatarOffset);
}

}  // namespace Quorvel
