/*
 * Starts the avatar pool and, apart from it, counts how many template items use each avatar.
 * ApplyAvatars and ReleaseAvatars must be called in pairs over an unchanged list, since each adds
 * or removes one use per item.
 */
#include "pools/animation/avatar_pools.h"

#include "foundation/log/logs.h"
#include "platform/assets/fields/fields.h"

namespace Quorvel {

void AvatarPools::Initialize() { Start({.loadRequester = LoadRequester::AvatarPool}); }

void AvatarAttach::AvatarItem::Describe(Fields& f) {
  f.Field("animator", animator);
  f.Field("avatar", avatar);
}

void AvatarAttach::ApplyAvatars() {
  for (const AvatarItem& item : avatars) {
    if (Animator* animator = item.animator.Get()) animator->SetAvatar(item.avatar.Get());
    // Counted even when the animator is gone, because ReleaseAvatars does not look at animators
    // and the two must balance.
    AvatarAttachs::OnGetAvatar(item.avatar.Get());
  }
}

void AvatarAttach::ReleaseAvatars() {
  for (const AvatarItem& item : avatars) AvatarAttachs::ReleaseAvatar(item.avatar.Get());
}

void AvatarAttach::Describe(Fields& f) { f.Field("avatars", avatars); }

std::unordered_map<Ref<Avatar>, int>& AvatarAttachs::Counts() {
  static std::unordered_map<Ref<Avatar>, int> counts;
  return counts;
}

void AvatarAttachs::OnGetAvatar(Avatar* avatar) {
  if (avatar) ++Counts()[avatar];
}

void AvatarAttachs::ReleaseAvatar(Avatar* avatar) {
  if (!avatar) return;
  const auto found = Counts().find(avatar);
  if (found == Counts().end()) {
    WebGLLogs::LogError(
        WebGLLogType::Error_One,
        fmt::format("[AvatarAttachs] ReleaseAvatar Error, BigBug!!!! avatar不存在0, {0}", avatar->Name()));
    return;
  }
  // With two uses, the first release leaves 1 and keeps the avatar; the second reaches 0, drops
  // the entry and destroys it.
  if (--found->second < 1) {
    Counts().erase(found);
    Destroy(avatar);
  }
}

int AvatarAttachs::UseCount(Avatar* avatar) {
  const auto found = Counts().find(avatar);
  return found == Counts().end() ? 0 : found->second;
}

}  // namespace Quorvel
