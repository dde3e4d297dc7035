#pragma once

#include <unordered_map>
#include <vector>

#include "foundation/containers/singleton.h"
#include "platform/animation/animator.h"
#include "pools/core/typed_pool.h"

namespace Quorvel {

/// The pool of avatars, which entity objects load by id.
class AvatarPools : public TypedPool<Avatar>, public Singleton<AvatarPools> {
 public:
  void Initialize();

  /// An avatar that it gives carries one reference; an asset of another type is answered as null.
  Avatar* TryGetOrLoadAvatar(Name bundleName, Name assetName, LoadPriority loadPriority, bool isRetryDownloadAgain,
                             MemoryTag memoryTag = MemoryTag::Defualt) {
    return GetOrLoad(bundleName, assetName, loadPriority, isRetryDownloadAgain, memoryTag);
  }
  void ReleaseAvatar(Name bundleName, Name assetName) { pools.ReleaseAsset(bundleName, assetName); }
  void TryCancleLoadAsset(Name bundleName, Name assetName) { pools.TryCancleLoadAsset(bundleName, assetName); }
};

/// Pairs animators of a template with the avatars that the template names, on the template's root. The template pool
/// applies them when it has loaded the template, and gives them back when it unloads it.
class AvatarAttach : public Component {
  ENGINE_OBJECT(AvatarAttach, Component);

 public:
  struct AvatarItem {
    Ref<Animator> animator;
    Ref<Avatar> avatar;

    void Describe(Fields& f);
  };

  /// Every animator that exists takes its avatar, and every item counts a use of its avatar.
  void ApplyAvatars();
  void ReleaseAvatars();

  std::vector<AvatarItem> avatars;

  void Describe(Fields& f) override;
};

/// How many loaded templates use each avatar. An avatar that none uses any more is unloaded.
class AvatarAttachs {
 public:
  static void OnGetAvatar(Avatar* avatar);
  static void ReleaseAvatar(Avatar* avatar);
  static int UseCount(Avatar* avatar);

 private:
  static std::unordered_map<Ref<Avatar>, int>& Counts();
};

}  // namespace Quorvel
