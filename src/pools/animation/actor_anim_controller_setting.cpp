/*
 * Moves each override slot from None through Loading to Override, or straight to Override when the
 * pool already holds the full clip. IncRef builds the index from stand-by clip to slot number,
 * TryActiveClip starts a slot, and TryUpdateCheckClipLoad polls the pool for slots still loading.
 * The states, the two slot lists and the index all use the slot's position in overrideClipItems,
 * so that list must not be reordered while the setting is in use. When DecRef brings the count to
 * zero, every slot goes back to None and its clip or pending load is given up.
 */
#include "pools/animation/actor_anim_controller_setting.h"

#include "foundation/log/logs.h"
#include "foundation/time/srp_time.h"
#include "platform/assets/fields/fields.h"
#include "pools/animation/animation_clip_pools.h"

namespace Quorvel {

void ActorAnimControllerSetting::OverrideClipItem::Describe(Fields& f) {
  f.Field("clip", clip);
  f.Field("overrideBundleName", overrideBundleName);
  f.Field("overrideAssetName", overrideAssetName);
  f.Field("length", length);
}

void ActorAnimControllerSetting::Describe(Fields& f) {
  f.Field("sourceController", sourceController);
  f.Field("overrideClipItems", overrideClipItems);
}

// Runs once until ReleaseAllClips clears the flag. A failed check leaves the flag unset, so the
// next call checks and logs again.
bool ActorAnimControllerSetting::TryInitialize() {
  if (isInitialized_) return true;
  if ((overrideClipItems.empty() && !isEmptyAllowed) || !sourceController) {
    WebGLLogs::LogError(WebGLLogType::Error_One, fmt::format("[ActorAnimControllerSetting] 配置出错 {0}", Name()));
    return false;
  }
  if (overrideClipStates_.size() != overrideClipItems.size()) {
    overrideClipStates_.assign(overrideClipItems.size(), OverrideClipState::None);
  }
  // The index survives ReleaseAllClips and is built only while empty, so a later first user does
  // not pay for it again.
  if (clipIndexDic_.empty()) {
    for (size_t slot = 0; slot < overrideClipItems.size(); ++slot) {
      const Ref<AnimationClip>& clip = overrideClipItems[slot].clip;
      if (!clip) {
        WebGLLogs::LogError(
            WebGLLogType::Error_One,
            fmt::format("[ActorAnimControllerSetting] TryInitialize失败！clip不存在，可能没有使用shared目录中的小"
                        "clip, 而被打包时过滤: {0}, {1}",
                        Name(), slot));
        // The slot keeps its number although it gets no entry: items A, null, B give A slot 0 and
        // B slot 2.
        continue;
      }
      // When two slots share a stand-by clip, emplace keeps the first one.
      clipIndexDic_.emplace(clip, static_cast<int>(slot));
    }
  }
  isInitialized_ = true;
  return true;
}

void ActorAnimControllerSetting::IncRef() {
  TryInitialize();
  ++refCount_;
}

void ActorAnimControllerSetting::DecRef() {
  if (--refCount_ < 0) {
    WebGLLogs::LogError(WebGLLogType::Error_One,
                        fmt::format("[ActorAnimControllerSetting] BigBug!!! {0}，引用小于0", Name()));
  }
  if (refCount_ <= 0) ReleaseAllClips();
}

void ActorAnimControllerSetting::TryActiveClip(AnimationClip* clip) {
  if (!isInitialized_ || !clip) return;
  const auto found = clipIndexDic_.find(clip);
  if (found == clipIndexDic_.end()) {
    // A clip outside the index has no full version to fetch, so it can serve as the fallback that
    // TryOverride puts into loading slots. The first such clip stays until a full clip replaces
    // it.
    if (!defaultClip_) defaultClip_ = clip;
    return;
  }
  // A slot already Loading is not asked for again here; TryUpdateCheckClipLoad finishes it.
  if (overrideClipStates_[found->second] == OverrideClipState::None) TryOverride(found->second);
}

// Called with a slot in None to start it and with one in Loading to poll it. Only the change from
// None adds to loadingSlotList_, so the polling loop can erase from that list while calling this.
bool ActorAnimControllerSetting::TryOverride(int slot) {
  OverrideClipState& state = overrideClipStates_[slot];
  if (state == OverrideClipState::Override) return true;
  const OverrideClipItem& item = overrideClipItems[slot];
  AnimationClipPools& pools = AnimationClipPools::Instance();
  // TryGetClip adds a reference, which the entry in loadedOverrideSlotList_ stands for until
  // ReleaseAllClips returns it.
  if (AnimationClip* full = pools.TryGetClip(item.overrideBundleName, item.overrideAssetName)) {
    defaultClip_ = full;
    ++overridedCount_;
    sourceController->Set(item.clip.Get(), full);
    loadedOverrideSlotList_.push_back(slot);
    state = OverrideClipState::Override;
    return true;
  }
  if (state == OverrideClipState::None) {
    state = OverrideClipState::Loading;
    // Until it comes, the slot shows the last full clip that came, or its own stand-by clip.
    sourceController->Set(item.clip.Get(), defaultClip_.Get());
    loadingSlotList_.push_back(slot);
    // The request takes no reference, so a slot that is still loading is cancelled on release, not
    // released.
    pools.TryLoadClip(item.overrideBundleName, item.overrideAssetName, loadPriority_, true);
  }
  return false;
}

void ActorAnimControllerSetting::TryUpdateCheckClipLoad() {
  if (!isInitialized_ || loadingSlotList_.empty()) return;
  const int frame = SRPTime::GetFrameCount();
  // Actors share this setting, so several may call within one frame. The exchange stores the
  // current frame and compares the previous one: with 41 stored, the first call in frame 42 goes
  // on and the second finds 42 and returns.
  if (std::exchange(lastCheckFrameCount_, frame) == frame) return;
  // Going backwards keeps the erase harmless: removing index 1 of 4, 7, 9 moves 9 to index 1,
  // which has already been tried, and the loop goes on to index 0.
  for (size_t i = loadingSlotList_.size(); i-- > 0;) {
    if (TryOverride(loadingSlotList_[i])) loadingSlotList_.erase(loadingSlotList_.begin() + static_cast<ptrdiff_t>(i));
  }
}

// A slot that is still loading answers false, as does a clip outside the index.
bool ActorAnimControllerSetting::IsActiveClip(AnimationClip* clip) const {
  if (!isInitialized_ || !clip) return false;
  const auto found = clipIndexDic_.find(clip);
  return found != clipIndexDic_.end() && overrideClipStates_[found->second] == OverrideClipState::Override;
}

// Gives the stand-by clip itself, whatever the state of its slot, and the first one if names
// repeat.
AnimationClip* ActorAnimControllerSetting::GetActiveClipInName(std::string_view clipName) const {
  for (const OverrideClipItem& item : overrideClipItems) {
    if (item.clip && item.clip->Name() == clipName) return item.clip.Get();
  }
  return nullptr;
}

float ActorAnimControllerSetting::GetAnimationClipLength(AnimationClip* clip) {
  if (!clip) return 0;
  // Lengths can be asked for before any IncRef, so the index may have to be built here. If that
  // fails, the lookup finds nothing and the clip's own length is the answer.
  TryInitialize();
  const auto found = clipIndexDic_.find(clip);
  return found != clipIndexDic_.end() ? overrideClipItems[found->second].length : clip->Length();
}

void ActorAnimControllerSetting::SetLoadPriority(LoadPriority loadPriority) {
  // Pending loads are told only of a greater priority. A lower one is still stored below and
  // applies to slots started later.
  if (loadPriority > loadPriority_) {
    for (size_t i = loadingSlotList_.size(); i-- > 0;) {
      const OverrideClipItem& item = overrideClipItems[loadingSlotList_[i]];
      AnimationClipPools::Instance().TryChangeLoadPriority(item.overrideBundleName, item.overrideAssetName,
                                                           loadPriority);
    }
  }
  loadPriority_ = loadPriority;
}

// Leaves the stand-by clips and their index alone, so the next IncRef can start over from the same
// items.
void ActorAnimControllerSetting::ReleaseAllClips() {
  if (!isInitialized_ || !sourceController) return;
  defaultClip_ = nullptr;
  isInitialized_ = false;
  overridedCount_ = 0;
  AnimationClipPools& pools = AnimationClipPools::Instance();
  // The exchange empties the member list and loops over the old content, so no slot can be
  // released twice.
  for (const int slot : std::exchange(loadedOverrideSlotList_, {})) {
    const OverrideClipItem& item = overrideClipItems[slot];
    pools.ReleaseClip(item.overrideBundleName, item.overrideAssetName);
    // Mapping to null removes the override, so the controller no longer refers to a clip whose
    // reference was just returned.
    sourceController->Set(item.clip.Get(), nullptr);
  }
  for (const int slot : std::exchange(loadingSlotList_, {})) {
    const OverrideClipItem& item = overrideClipItems[slot];
    pools.TryCancleLoadAsset(item.overrideBundleName, item.overrideAssetName);
    sourceController->Set(item.clip.Get(), nullptr);
  }
  std::ranges::fill(overrideClipStates_, OverrideClipState::None);
}

}  // namespace Quorvel
