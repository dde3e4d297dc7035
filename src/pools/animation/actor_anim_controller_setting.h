#pragma once

#include <unordered_map>
#include <vector>

#include "loading/download/load_priority.h"
#include "platform/animation/animator_controller.h"

namespace Quorvel {

/// The animator override controller of one kind of actor, whose small stand-by clips are replaced by the full clips,
/// downloaded only when an actor's state first needs them. It counts the actors that use it; the last to go gives every
/// clip back.
class ActorAnimControllerSetting : public Asset {
  ENGINE_OBJECT(ActorAnimControllerSetting, Asset);

 public:
  enum class OverrideClipState { None, Loading, Override };

  /// One slot: a stand-by clip of the controller and where its full clip lies.
  struct OverrideClipItem {
    Ref<AnimationClip> clip;
    std::string overrideBundleName;
    std::string overrideAssetName;
    /// The full clip's length in seconds.
    float length = 0;

    void Describe(Fields& f);
  };

  Ref<AnimatorOverrideController> sourceController;
  std::vector<OverrideClipItem> overrideClipItems;
  /// A setting made from entity data may list no slot; a stored one must list some.
  bool isEmptyAllowed = false;

  void IncRef();
  void DecRef();
  /// Asks for the full clip of a stand-by clip; another clip becomes the one shown meanwhile, if there is none yet.
  void TryActiveClip(AnimationClip* clip);
  /// At most once a frame: takes the full clips that have come.
  void TryUpdateCheckClipLoad();
  bool IsActiveClip(AnimationClip* clip) const;
  bool IsActiveClipsAllLoaded() const { return loadingSlotList_.empty(); }
  bool IsAllOVerrided() const { return overridedCount_ >= std::ssize(overrideClipItems); }
  bool IsHaveDefaultClip() const { return overrideClipItems.empty() || defaultClip_; }
  AnimationClip* GetActiveClipInName(std::string_view clipName) const;
  /// The full clip's length for a stand-by clip; the clip's own otherwise.
  float GetAnimationClipLength(AnimationClip* clip);
  void SetLoadPriority(LoadPriority loadPriority);
  int RefCount() const { return refCount_; }

  void Describe(Fields& f) override;

 private:
  bool TryInitialize();
  /// Whether the slot's full clip is in place.
  bool TryOverride(int slot);
  void ReleaseAllClips();

  std::vector<int> loadedOverrideSlotList_;
  std::vector<int> loadingSlotList_;
  int refCount_ = 0;
  Ref<AnimationClip> defaultClip_;
  std::vector<OverrideClipState> overrideClipStates_;
  std::unordered_map<Ref<AnimationClip>, int> clipIndexDic_;
  bool isInitialized_ = false;
  int overridedCount_ = 0;
  LoadPriority loadPriority_ = LoadPriority::ActorAnimationClip;
  int lastCheckFrameCount_ = -1;
};

}  // namespace Quorvel
